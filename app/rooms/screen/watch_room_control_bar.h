#pragma once

#include <QList>
#include <QString>

namespace quorvinel {

// A room's playback time: "4:05" below an hour, "1:02:09" from one on;
// negative, infinite or undefined counts as 0.
QString formatPlaybackTime(double seconds);

// The bar's speed: "1×", "1.50×", "0.75×".
QString roomSpeedLabel(double speed);

struct RoomSpeedChoice {
    double speed;
    QString label;  // the menu's own form: "1.5×"
};
const QList<RoomSpeedChoice>& roomSpeedChoices();

// How the control bar lays out at a width.
struct RoomControlBarLayout {
    bool oneRow = false;
    int volumeWidth = 0;  // 0: no volume control
    bool roomButton = false;
};
RoomControlBarLayout roomControlBarLayout(double width, bool wideLayout, double devicePixelRatio, bool chatHidden);

// "muted", "low" or "high": the volume control's speaker.
QString roomVolumeIcon(double volume);

}  // namespace quorvinel
