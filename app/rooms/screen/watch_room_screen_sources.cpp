// What the room's fields open on this member's player (the voice player's
// page, the internal player's stream, their quality labels and volume), and
// the warm-up of the room's source ahead of playback.

#include "core/async/clock.h"
#include "core/values/ecma_regex.h"
#include "player/hls/media_source_prewarmer.h"
#include "rooms/screen/watch_room_screen_state.h"
#include "rooms/watch_room_playback_rules.h"
#include "rooms/watch_room_quality_variants.h"
#include "rooms/watch_room_roles.h"
#include "rooms/watch_room_source_rules.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

namespace quorvinel {

double WatchRoomScreenState::baseRate(const WatchRoom& room) { return clampRoomRate(room.speed); }

QString WatchRoomScreenState::baseRoomLink(const WatchRoom& room) const {
    const std::optional<AnimeDetails>& title = titleRecordOf();
    return quorvinel::baseRoomLink(room, title && title->kodikUrl() ? *title->kodikUrl() : QString());
}

QString WatchRoomScreenState::voiceQualityLabel(const WatchRoom& room) const {
    if (room.playerType == WatchRoomPlayerType::Voice && room.id == personalKodikQualityRoomId &&
        !trimmedText(personalKodikQualityLabel).isEmpty())
        return normalizeQualityLabel(personalKodikQualityLabel);
    return normalizeQualityLabel(room.qualityLabel);
}

QString WatchRoomScreenState::voicePlayerLink(const WatchRoom& room) const {
    QString base = baseRoomLink(room);
    if (base.isEmpty() && titleRecordOf() && titleRecordOf()->kodikUrl())
        base = normalizeRoomLink(*titleRecordOf()->kodikUrl());
    const QString link =
        kodikLinkFor(base, room.episodeIndex, voiceQualityLabel(room), roomVoiceTranslationId(room)).trimmed();
    // Another member chose the link: the web view frames only the player's
    // own pages over https.
    return isRoomPlayerPageUrl(link) ? link : QString();
}

QString WatchRoomScreenState::internalMediaUrl(const WatchRoom& room) const {
    const QString stream = quality_->effectiveStream(room);
    return stream.isEmpty() ? trimmedText(room.sourceUrl) : stream;
}

QString WatchRoomScreenState::internalQualityLabelFor(const WatchRoom& room) const {
    const WatchRoomQualityChoice& chosen = quality_->chosenQuality();
    if (room.playerType == WatchRoomPlayerType::Internal && room.id == chosen.roomId &&
        !trimmedText(chosen.label).isEmpty())
        return normalizeQualityLabel(chosen.label);
    return QStringLiteral("Авто");
}

double WatchRoomScreenState::volume01() const { return std::isfinite(volume_) ? std::clamp(volume_, 0.0, 1.0) : 1.0; }

void WatchRoomScreenState::prewarmRoomSource(const WatchRoom& room, const QString& url) {
    QString address;
    // The voice player's page is warmed without headers; the internal
    // player's stream with what the media routing sends with it.
    std::optional<HttpHeaders> headers;
    if (room.playerType == WatchRoomPlayerType::Internal) {
        address = trimmedText(url).isEmpty() ? internalMediaUrl(room) : trimmedText(url);
        headers = HttpHeaders{};
        if (const QUrl parsed(address); parsed.isValid()) headers = roomMediaHeadersFor(parsed);
    } else {
        address = voicePlayerLink(room);
    }
    address = trimmedText(address);
    // Only web addresses are warmed: a room's link comes from another member.
    if (address.isEmpty() || !isRoomMediaUrl(address)) return;
    double position = liveRoomPosition(room);
    position = std::isfinite(position) ? std::clamp(position, 0.0, kRoomPositionCap) : 0.0;
    const QString key = room.id + u'|' +
                        (room.playerType == WatchRoomPlayerType::Voice ? QStringLiteral("voice")
                                                                       : QStringLiteral("internal")) +
                        u'|' + QString::number(qHash(address, size_t(0)), 16) + u'|' +
                        QString::number(qint64(std::floor(position / kPrewarmStretch)));
    if (key == prewarmKey_ && withinWindow(prewarmAt_, kPrewarmSpacing)) return;
    prewarmKey_ = key;
    prewarmAt_ = clock::steadyNow();
    if (prewarmSource) {
        prewarmSource(address, headers, position);
        return;
    }
    // Never fails: the player asks for the source itself.
    (void)player::hls::MediaSourcePrewarmer::instance().prewarmSource(std::move(headers), address, position);
}

}  // namespace quorvinel
