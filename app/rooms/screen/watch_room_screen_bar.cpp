// What the control bar shows: the room's time, whether this member may
// seek, the speed, and the bar's layout at its width.

#include "rooms/screen/watch_room_screen_state.h"

#include "core/texts/translate.h"
#include "rooms/screen/watch_room_control_bar.h"

#include <QVariantList>

#include <algorithm>
#include <cmath>

namespace quorvinel {

QVariantMap WatchRoomScreenState::controlBarValues(double width, bool wide, double devicePixelRatio) const {
    const auto seconds = [](player::Micros m) { return double(m.count()) / 1e6; };
    double position = room_ ? room_->position : 0;
    double duration = room_ ? room_->duration : 0;
    double speed = room_ ? room_->speed : 1;
    const bool voice = voiceRoom();
    const Controller controller = voice ? nullptr : internalController();
    if (voice) {
        if (kodikPosition > 0) position = kodikPosition;
        if (!(duration > 0)) duration = kodikDuration;
        speed = kodikSpeed;
    } else if (controller && controller->value().isInitialized) {
        const player::PlayerValue value = controller->value();
        position = seconds(value.position);
        duration = seconds(value.duration);
        speed = value.playbackSpeed;
    }
    if (!std::isfinite(position) || position < 0) position = 0;
    if (!std::isfinite(duration) || duration < 0) duration = 0;
    const bool leads = userLeads();
    const RoomControlBarLayout layout = roomControlBarLayout(width, wide, devicePixelRatio, !chatVisible_);
    QVariantList speeds;
    for (const RoomSpeedChoice& choice : roomSpeedChoices()) {
        speeds << QVariantMap{{QStringLiteral("speed"), choice.speed}, {QStringLiteral("label"), choice.label}};
    }
    return {
        {QStringLiteral("position"), position},
        {QStringLiteral("sliderMax"), std::max({1.0, position, duration})},
        {QStringLiteral("positionText"), formatPlaybackTime(position)},
        {QStringLiteral("durationText"),
         duration > 0 ? formatPlaybackTime(duration) : translateText(QStringLiteral("ЭФИР"))},
        {QStringLiteral("canSeek"), leads && (duration > 0 || !voice)},
        {QStringLiteral("canControl"), leads},
        // Play and pause act on an internal room's player only once it is
        // initialised (an open, a reopen or a failure has none): till then
        // the button shows it cannot take the press.
        {QStringLiteral("canPlay"), leads && (voice || (controller && controller->value().isInitialized))},
        {QStringLiteral("playing"), voice ? kodikPlaying() : (controller ? internalPlaying() : room_ && room_->isPlaying)},
        {QStringLiteral("speedLabel"), roomSpeedLabel(speed)},
        {QStringLiteral("speeds"), speeds},
        {QStringLiteral("oneRow"), layout.oneRow},
        {QStringLiteral("volumeWidth"), layout.volumeWidth},
        {QStringLiteral("roomButton"), layout.roomButton},
        {QStringLiteral("volumeIcon"), roomVolumeIcon(volume_)},
        {QStringLiteral("qualityLabel"),
         room_ ? (voice ? voiceQualityLabel(*room_) : internalQualityLabelFor(*room_)) : QStringLiteral("Авто")},
        {QStringLiteral("qualityPickable"), voice || internalQualityPickable()},
        {QStringLiteral("kodikQualities"), QStringList{QStringLiteral("Авто"), QStringLiteral("1080p"),
                                                       QStringLiteral("720p"), QStringLiteral("480p"),
                                                       QStringLiteral("360p")}},
    };
}

QString WatchRoomScreenState::volumeIcon() const { return roomVolumeIcon(volume_); }

QString WatchRoomScreenState::formatTime(double seconds) const { return formatPlaybackTime(seconds); }

}  // namespace quorvinel
