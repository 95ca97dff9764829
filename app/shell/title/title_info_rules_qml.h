#pragma once

// The information tab's layout rules as QML calls them.

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqml.h>

namespace quorvinel {

class TitleInfoRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TitleInfoRules(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE double wideLeftColumnWidth(double availableWidth) const;
    Q_INVOKABLE bool peopleInLeftColumn(bool hasGallery, bool desktop, bool tablet, bool hasNextEpisode) const;
    // The panel's fields as ReleasePanelInput names them; the answer as
    // ReleasePanelLayout names its fields, "taxonomy" one of "none",
    // "columns", "tabbed", "sideBySide", "stacked".
    Q_INVOKABLE QVariantMap releasePanelLayout(const QVariantMap& input) const;
    // {showDescription, showCharacters, showScreenshots, hasGallery}.
    Q_INVOKABLE QVariantMap infoBlocks(bool hasInformation, bool descriptionSetting, bool charactersSetting,
                                       bool screenshotsSetting, bool hasDescriptionText, int characterCount,
                                       int screenshotCount) const;
    Q_INVOKABLE bool descriptionFolds(const QString& text) const;
    // Whether a next-episode time (a date or nothing) still lies ahead on the app clock.
    Q_INVOKABLE bool isFutureTime(const QVariant& time) const;
};

}  // namespace quorvinel
