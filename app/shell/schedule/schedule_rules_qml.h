#pragma once

// The schedule's layout and footer rules for its views.

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqml.h>

namespace quorvinel {

class ScheduleRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE bool usesTwoColumns(bool landscape, double availableWidth, int titleCount) const;
    // {placement: "none" | "column" | "below", columnWidth, sideBySide}
    Q_INVOKABLE QVariantMap episodeLayout(double innerWidth, bool twoColumn, bool hasCurrent, bool hasNext) const;
    Q_INVOKABLE QString loadMoreLabel(double loaded, double total) const;
    Q_INVOKABLE QString paginationText(double loaded, double total) const;
    Q_INVOKABLE QString shownOfTotal(double loaded, double total) const;
};

}  // namespace quorvinel
