#include "shell/home/home_top_bar_rules.h"

namespace quorvinel::home {

HomeTopBarSizes homeTopBarSizes(const HomeTopBarLayout& layout) {
    const bool narrow = layout.width < 350;
    const bool small = layout.width < 380;
    const bool dense = layout.effectivePixelRatio >= 2.05 && layout.width <= 430 && !layout.wide;
    const bool phoneLandscape = layout.phone && layout.landscape;
    HomeTopBarSizes sizes;
    sizes.densePhone = dense;
    sizes.compact = dense || narrow || phoneLandscape || layout.landscape;
    if (layout.wide) {
        sizes.buttonSize = 40;
        sizes.searchBoxHeight = 42;
    } else if (dense) {
        sizes.buttonSize = narrow ? 32 : 34;
        sizes.searchBoxHeight = narrow ? 38 : 40;
    } else if (phoneLandscape) {
        sizes.buttonSize = 31;
        sizes.searchBoxHeight = 34;
    } else if (narrow) {
        sizes.buttonSize = 36;
        sizes.searchBoxHeight = 40;
    } else if (layout.landscape) {
        sizes.buttonSize = 34;
        sizes.searchBoxHeight = 38;
    } else if (small) {
        sizes.buttonSize = 38;
        sizes.searchBoxHeight = 44;
    }
    return sizes;
}

std::chrono::milliseconds searchChromeDuration(bool showing, bool instant, bool phone) {
    using std::chrono::milliseconds;
    if (instant) return milliseconds(0);
    if (phone) return milliseconds(showing ? 440 : 260);
    return milliseconds(showing ? 280 : 220);
}

int todayDayNumber(const QDate& date) { return date.year() * 10000 + date.month() * 100 + date.day(); }

QString dailyWheelHomeDialogClosedKey(qint64 userId) {
    return QStringLiteral("daily_wheel_home_dialog_closed_day_key_") +
           (userId > 0 ? QString::number(userId) : QStringLiteral("guest"));
}

QVariantMap HomeTopBarRules::sizes(double width, bool landscape, bool phone, double effectivePixelRatio,
                                   bool wide) const {
    const HomeTopBarSizes s = homeTopBarSizes({width, landscape, phone, effectivePixelRatio, wide});
    return {{QStringLiteral("buttonSize"), s.buttonSize},
            {QStringLiteral("searchBoxHeight"), s.searchBoxHeight},
            {QStringLiteral("densePhone"), s.densePhone},
            {QStringLiteral("compact"), s.compact}};
}

}  // namespace quorvinel::home

#include "moc_home_top_bar_rules.cpp"
