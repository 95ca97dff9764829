#pragma once

// The phone and narrow-window information tab's rules as QML calls them.
// The answers are maps named after the C++ structs' fields.

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqml.h>

namespace quorvinel {

class TitlePhoneRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TitlePhoneRules(QObject* parent = nullptr) : QObject(parent) {}

    // "phonePortrait", "phoneLandscape", "wide" or "compact".
    Q_INVOKABLE QString infoLayout(double width, double height, bool phone, bool tablet, bool tv) const;
    Q_INVOKABLE bool ongoing(const QVariant& anime) const;
    Q_INVOKABLE QVariantMap portraitPeople(bool ongoing, bool showCharacters, bool hasCharacters,
                                           bool showScreenshots, bool hasScreenshots) const;
    Q_INVOKABLE double portraitPadding(double screenWidth) const;
    Q_INVOKABLE QVariantMap landscapeLayout(double width, double height, bool peopleAvailable,
                                            bool nextReleaseKnown) const;
    // The fields of CompactInfoInput plus layoutWidth, layoutHeight, mayLoadCards and
    // cards ("pending", "cards", "empty"); the answer adds the top part's fields.
    Q_INVOKABLE QVariantMap compactLayout(const QVariantMap& input) const;
    // The fields of MobileHeaderInput.
    Q_INVOKABLE QVariantMap headerLayout(const QVariantMap& input) const;
    Q_INVOKABLE double peopleTopHeight(double maxHeight, double textScale) const;
    Q_INVOKABLE double countdownTopHeight(double maxHeight, double maxWidth, double textScale) const;
    Q_INVOKABLE QVariantMap taxonomyStrip(double screenWidth, double textScale) const;
    Q_INVOKABLE bool metadataCompact(double screenWidth) const;
    // {scoreText ("" without a score), scoreColor, statusLabel, subLabel, inList, height}.
    Q_INVOKABLE QVariantMap actionsBar(const QVariant& rating, int code, const QString& label,
                                       double textScale) const;
    Q_INVOKABLE QVariantMap avatarSize(double maxWidth, double maxHeight, bool rowLayout) const;
    Q_INVOKABLE QString twoLineName(const QString& name) const;
    // {size, iconSize, enabled, label} of a character's favourite badge.
    Q_INVOKABLE QVariantMap favoriteBadge(bool favorite, bool busy, bool locked, bool compact, bool hasToggle) const;
    // {widths, hidden, moreWidth, single} for labels in the chips' font.
    Q_INVOKABLE QVariantMap fitChips(const QStringList& labels, double width, bool compact, double pixelSize) const;
    Q_INVOKABLE QString watchOrderSummary(const QVariant& anime) const;
    Q_INVOKABLE QString commentsSheetTitle(const QVariant& count) const;
    Q_INVOKABLE QString countLine(int count) const;
    // {year, typeLabel, episodesText, durationText, film} of a title.
    Q_INVOKABLE QVariantMap typeMetadata(const QVariant& anime) const;
    Q_INVOKABLE QString strippedEpisodeLabel(const QString& label) const;
};

}  // namespace quorvinel
