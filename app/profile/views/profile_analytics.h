#pragma once

// The list statistics panel's arithmetic: the width classes and the widths
// of its columns and ring, the six status slices in their order and
// colours, and the watch time text.

#include "core/users/list_statistics.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace quorvinel {

struct ProfileAnalyticsLayout {
    bool veryNarrow = false;
    bool narrow = false;
    bool dashboard = false;
    bool wide = false;
    double gap = 16;
    double legendWidth = 0;
    double chartWidth = 0;
    double diameter = 104;
    double thickness = 14;
    // The legend tiles' least height and the summary icons' square.
    double legendRowHeight = 42;
    double summaryIconSize = 36;
    bool operator==(const ProfileAnalyticsLayout&) const = default;
};

// The chart row for a content width (a width that is no number counts as 0).
ProfileAnalyticsLayout profileAnalyticsLayout(double width, double devicePixelRatio, bool desktop);

struct ProfileStatusSlice {
    int code = 0;
    QString label;
    qint64 count = 0;
    QColor color;
};
// Watching, planned, watched, postponed, dropped, rewatching: always six.
QList<ProfileStatusSlice> profileStatusSlices(const ListStatistics& statistics);

// "~ 1 день 1 час", "~ 2 hours 5 minutes", … in "en", "uk" or else Russian.
QString formatWatchTime(qint64 minutes, const QString& language);

// The same for QML: ProfileAnalyticsRules.layout(w, dpr, desktop) and friends.
class ProfileAnalyticsRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE QVariantMap layout(double width, double devicePixelRatio, bool desktop) const;
    // The six slices of a statistics map (ListStatistics::toVariantMap).
    Q_INVOKABLE QVariantList slices(const QVariant& statistics) const;
    // The app language's watch time text.
    Q_INVOKABLE QString watchTime(double minutes) const;
};

}  // namespace quorvinel
