#include "rooms/screen/watch_room_control_bar.h"

#include <cmath>

namespace quorvinel {

QString formatPlaybackTime(double seconds) {
    const qint64 total = std::isfinite(seconds) && seconds > 0 ? qint64(std::llround(seconds)) : 0;
    const qint64 hours = total / 3600;
    const qint64 minutes = (total % 3600) / 60;
    const qint64 secs = total % 60;
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (hours < 1) return QString::number(minutes) + u':' + two(secs);
    return QString::number(hours) + u':' + two(minutes) + u':' + two(secs);
}

QString roomSpeedLabel(double speed) {
    if (!std::isfinite(speed) || speed <= 0) speed = 1;
    const bool whole = std::abs(speed - std::round(speed)) < 1e-9;
    return (whole ? QString::number(qint64(std::llround(speed))) : QString::number(speed, 'f', 2)) + QStringLiteral("×");
}

const QList<RoomSpeedChoice>& roomSpeedChoices() {
    static const QList<RoomSpeedChoice> choices = {
        {0.75, QStringLiteral("0.75×")}, {1.0, QStringLiteral("1×")}, {1.25, QStringLiteral("1.25×")},
        {1.5, QStringLiteral("1.5×")},   {2.0, QStringLiteral("2×")},
    };
    return choices;
}

RoomControlBarLayout roomControlBarLayout(double width, bool wideLayout, double devicePixelRatio, bool chatHidden) {
    RoomControlBarLayout layout;
    layout.oneRow = width >= 520 && (wideLayout || devicePixelRatio < 2.5 || width >= 680);
    if (layout.oneRow) {
        layout.volumeWidth = 154;
        layout.roomButton = chatHidden;
    } else {
        layout.volumeWidth = width >= 430 ? 128 : 0;
        layout.roomButton = chatHidden && width >= 390;
    }
    return layout;
}

QString roomVolumeIcon(double volume) {
    if (!(volume > 0.001)) return QStringLiteral("muted");
    return volume < 0.45 ? QStringLiteral("low") : QStringLiteral("high");
}

}  // namespace quorvinel
