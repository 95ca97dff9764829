#pragma once

// The home top bar's small rules: its sizes by layout class, the show and
// hide timing of the search chrome, and the daily-wheel badge's day key.

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <chrono>

namespace quorvinel::home {

struct HomeTopBarLayout {
    double width = 0;
    bool landscape = false;
    bool phone = false;
    // Device pixels per logical pixel over the app's screen scale.
    double effectivePixelRatio = 1;
    // A tablet, desktop or TV layout, or a width of 900 or more, or a
    // shortest side of 700 or more (and not a phone).
    bool wide = false;
};

struct HomeTopBarSizes {
    double buttonSize = 40;
    double searchBoxHeight = 44;
    bool densePhone = false;
    // The daily-wheel button's compact look.
    bool compact = false;
};

HomeTopBarSizes homeTopBarSizes(const HomeTopBarLayout& layout);

// Zero while the overlay is active or the box has the focus; phones 440 ms
// to show and 260 ms to hide, other form factors 280 ms and 220 ms.
std::chrono::milliseconds searchChromeDuration(bool showing, bool instant, bool phone);

// Year × 10000 + month × 100 + day of the local date.
int todayDayNumber(const QDate& date = QDate::currentDate());
// "daily_wheel_home_dialog_closed_day_key_<id>", or "…_guest" for id 0.
QString dailyWheelHomeDialogClosedKey(qint64 userId);

// The rules for QML: HomeTopBarRules.sizes(width, landscape, phone, ratio, wide).
class HomeTopBarRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // { buttonSize, searchBoxHeight, densePhone, compact }
    Q_INVOKABLE QVariantMap sizes(double width, bool landscape, bool phone, double effectivePixelRatio,
                                  bool wide) const;
    Q_INVOKABLE int chromeDuration(bool showing, bool instant, bool phone) const {
        return int(searchChromeDuration(showing, instant, phone).count());
    }
};

}  // namespace quorvinel::home
