// The room state hub of the room screen: the server clock, the live room
// position, applying every room state reply, and the leader's pushes.

#include "core/api/api_failure_texts.h"
#include "core/async/clock.h"
#include "core/texts/translate.h"
#include "core/values/ecma_regex.h"
#include "rooms/screen/watch_room_screen_state.h"
#include "rooms/watch_room_playback_rules.h"
#include "rooms/watch_room_roles.h"
#include "rooms/watch_room_voice_options.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <map>

namespace quorvinel {
namespace {

Q_LOGGING_CATEGORY(lcRoomSync, "quorvinel.rooms.sync")

using std::chrono::milliseconds;

qint64 highestMessageId(const QList<WatchRoomMessage>& messages) {
    qint64 highest = 0;
    for (const WatchRoomMessage& message : messages) highest = std::max(highest, message.id);
    return highest;
}

double seconds(player::Micros micros) { return double(micros.count()) / 1e6; }

}  // namespace

bool WatchRoomScreenState::withinWindow(const std::optional<Clock::time_point>& time, milliseconds window) {
    return time && clock::steadyNow() - *time <= window;
}

void WatchRoomScreenState::updateServerClockOffset(const std::optional<QDateTime>& serverTime) {
    if (!serverTime || !serverTime->isValid()) return;
    const milliseconds sample(serverTime->toMSecsSinceEpoch() - clock::nowMs());
    if (!serverClockOffset_) {
        serverClockOffset_ = sample;
        return;
    }
    serverClockOffset_ = milliseconds(std::llround(0.72 * double(serverClockOffset_->count()) +
                                                   0.28 * double(sample.count())));
}

QDateTime WatchRoomScreenState::serverNow() const {
    return QDateTime::fromMSecsSinceEpoch(clock::nowMs() + (serverClockOffset_ ? serverClockOffset_->count() : 0));
}

double WatchRoomScreenState::liveRoomPosition(const WatchRoom& room) const {
    return expectedRoomPosition(room, serverNow());
}

bool WatchRoomScreenState::isSignificantAction(const QString& action) {
    static const QStringList significant = {"play",    "pause", "seek",  "episode",    "next_episode",
                                            "quality", "voice", "speed", "visibility", "auto_next"};
    return significant.contains(trimmedText(action).toLower());
}

bool WatchRoomScreenState::isSeekLikeAction(const QString& action) { return quorvinel::isSeekLikeAction(action); }

bool WatchRoomScreenState::sameMembers(const QList<WatchRoomMember>& old, const QList<WatchRoomMember>& members) {
    if (old.size() != members.size()) return false;
    for (qsizetype i = 0; i < old.size(); ++i) {
        const WatchRoomMember& a = old[i];
        const WatchRoomMember& b = members[i];
        if (a.userId != b.userId || a.name != b.name || a.avatar != b.avatar || a.isLeader != b.isLeader ||
            a.isModerator != b.isModerator || a.chatMuted != b.chatMuted || a.canWriteChat != b.canWriteChat ||
            a.isSelf != b.isSelf || a.shownFrameKey() != b.shownFrameKey() || a.shownAvatarKey() != b.shownAvatarKey())
            return false;
    }
    return true;
}

bool WatchRoomScreenState::roomChangedVisibly(const std::optional<WatchRoom>& oldRoom, const WatchRoom& room) {
    if (!oldRoom) return true;
    const WatchRoom& old = *oldRoom;
    if (old.id != room.id || old.postId != room.postId || old.title != room.title || old.animeTitle != room.animeTitle ||
        old.poster != room.poster || old.creatorId != room.creatorId || old.creatorName != room.creatorName ||
        old.creatorAvatar != room.creatorAvatar || old.playerType != room.playerType ||
        old.visibility != room.visibility || old.episodeIndex != room.episodeIndex ||
        old.episodeTitle != room.episodeTitle || old.episodeUrl != room.episodeUrl || old.kodikUrl != room.kodikUrl ||
        old.sourceUrl != room.sourceUrl || old.qualityLabel != room.qualityLabel || old.qualityUrl != room.qualityUrl ||
        old.voiceTranslationId != room.voiceTranslationId ||
        old.voiceTranslationTitle != room.voiceTranslationTitle || old.autoNextEnabled != room.autoNextEnabled ||
        old.isPlaying != room.isPlaying || old.isOwner != room.isOwner || old.canControl != room.canControl ||
        old.canModerate != room.canModerate || old.canChat != room.canChat ||
        old.closedAt.has_value() != room.closedAt.has_value() || old.membersCount != room.membersCount)
        return true;
    if (std::abs(old.duration - room.duration) > 0.75) return true;
    if (std::abs(old.speed - room.speed) > 0.015) return true;
    if (isSignificantAction(room.lastAction) && room.lastAction != old.lastAction) return true;
    return !sameMembers(old.members, room.members);
}

QList<WatchRoomMessage> WatchRoomScreenState::mergeMessages(const QList<WatchRoomMessage>& current,
                                                            const QList<WatchRoomMessage>& incoming) {
    if (incoming.isEmpty()) return current;
    std::map<qint64, WatchRoomMessage> byId;
    for (const WatchRoomMessage& message : current) byId[message.id] = message;
    for (const WatchRoomMessage& message : incoming) byId[message.id] = message;
    QList<WatchRoomMessage> merged;
    merged.reserve(qsizetype(std::min<size_t>(byId.size(), kMessageCap)));
    auto it = byId.begin();
    if (byId.size() > size_t(kMessageCap)) std::advance(it, byId.size() - size_t(kMessageCap));
    for (; it != byId.end(); ++it) merged << it->second;
    return merged;
}

void WatchRoomScreenState::applyRoomState(const WatchRoomStateReply& reply, bool replaceMessages) {
    updateServerClockOffset(reply.serverTime);
    const std::optional<WatchRoom> old = room_;
    const qint64 lastId = highestMessageId(messages_);
    // Replies overtake each other (a slow poll behind a control reply): an
    // older version of the same room must not roll the shown one back; its
    // messages still count.
    const bool stale = old && old->id == reply.room.id && reply.room.version < old->version;
    const WatchRoom room = stale ? *old : reply.room;
    if (stale) qCDebug(lcRoomSync) << "Room version" << reply.room.version << "is older than" << old->version;

    const QList<WatchRoomMessage> merged = replaceMessages ? reply.messages : mergeMessages(messages_, reply.messages);
    QList<WatchRoomMessage> fresh;
    for (const WatchRoomMessage& message : reply.messages) {
        if (!message.isSystem && message.id > lastId) fresh << message;
    }
    const bool scrollWanted = replaceMessages || !fresh.isEmpty();
    bool followChat = true;
    if (chatVisible_ && !replaceMessages && !chatPinnedToBottom)
        followChat = chatWithin(150);

    if (!stale && old && old->playerType == WatchRoomPlayerType::Voice && room.playerType == WatchRoomPlayerType::Voice &&
        old->sourceUrl != room.sourceUrl) {
        const QString action = trimmedText(room.lastAction).toLower();
        const bool keep = room.episodeIndex == old->episodeIndex && (action == u"voice" || action == u"quality");
        if (keep) {
            const double furthest =
                std::clamp(std::max({room.position, kodikPosition, old->position}), 0.0, kRoomPositionCap);
            kodikPosition = furthest;
            maxKodikPosition = furthest;
            if (room.duration > 0) kodikDuration = room.duration;
            kodikPlayRequested = room.isPlaying;
        } else {
            kodikPosition = 0;
            maxKodikPosition = 0;
            kodikDuration = 0;
            kodikPlayRequested = false;
        }
        appliedRoomVersion = 0;
        lastFollowApplyAt.reset();
        lastTimeReportAt.reset();
        lastNaturalAdvanceAt.reset();
        lastCatchUpSeekAt.reset();
        if (hooks_.resetAdHold)
            hooks_.resetAdHold();
        else
            clearAdHold();
    }
    if (!stale) {
        if (hooks_.noteInternalSourceSwitch)
            hooks_.noteInternalSourceSwitch(old, room);
        else
            internalPlayer_->noteInternalSourceSwitch(old, room);
    }
    if (!stale) updatePendingAdBreakKey(old, room);

    const bool changed = replaceMessages || !reply.messages.isEmpty() || roomChangedVisibly(old, room);
    const bool playChanged = !old || old->isPlaying != room.isPlaying;
    room_ = room;
    messages_ = merged;
    if (room.closedAt)
        error_ = translateText(QStringLiteral("Комната закрыта"));
    else
        error_.reset();
    if (changed) {
        if (!room.isPlaying) controlsVisible_ = true;
        rebuild();
    }

    if (!room.isPlaying) {
        if (playChanged || changed) requestChatScroll(false, false);
        if (playChanged) cancelControlsAutoHide();
    } else if (playChanged) {
        scheduleControlsAutoHide(false);
    }
    if (!fresh.isEmpty() && !chatVisible_) {
        if (hooks_.showChatBubbles)
            hooks_.showChatBubbles(fresh);
        else
            showFloatingMessages(fresh);
    }
    if (scrollWanted && followChat) requestChatScroll(true, false);
    if (stale) return;

    if (hooks_.prewarmRoomSource)
        hooks_.prewarmRoomSource(room);
    else
        prewarmRoomSource(room);
    if (hooks_.loadTitleRecord)
        hooks_.loadTitleRecord(room);
    else if (!internalPlayer_->titleRecord() && !internalPlayer_->titleLoading() && room.postId > 0)
        internalPlayer_->loadTitleRecord(room);
    if (hooks_.prefetchVoiceOptions)
        hooks_.prefetchVoiceOptions(room);
    else
        voiceOptions_->prefetchVoiceOptions(room);
    bringPlayerToRoom(room);
    maybeAutoStartCreatedRoom(room);
}

QString WatchRoomScreenState::episodeKey(const WatchRoom& room, qint64 episodeIndex, const QString& streamUrl) {
    return quorvinel::episodeKey(room.id, episodeIndex, streamUrl);
}

const std::optional<QString>& WatchRoomScreenState::pendingAdBreakKey() const {
    return internalPlayer_->pendingAdBreakKey();
}

void WatchRoomScreenState::updatePendingAdBreakKey(const std::optional<WatchRoom>& old, const WatchRoom& room) {
    if (room.playerType != WatchRoomPlayerType::Internal) {
        internalPlayer_->setPendingAdBreakKey(std::nullopt);
        return;
    }
    if (!old || old->id != room.id || old->playerType != WatchRoomPlayerType::Internal ||
        old->episodeIndex == room.episodeIndex)
        return;
    const QString key = episodeKey(room, room.episodeIndex, trimmedText(room.sourceUrl));
    if (internalPlayer_->adBreakKeys().contains(key)) return;
    const qint64 user = userId();
    const bool ownSwitch = user > 0 && (room.creatorId == user || room.isOwner) && currentEpisodeKey == key;
    if (ownSwitch) {
        internalPlayer_->markAdBreakDone(key);
        internalPlayer_->setPendingAdBreakKey(std::nullopt);
        return;
    }
    internalPlayer_->setPendingAdBreakKey(key);
}

void WatchRoomScreenState::bringPlayerToRoom(const WatchRoom& room) {
    if (hooks_.bringPlayerToRoom) {
        hooks_.bringPlayerToRoom(room);
        return;
    }
    if (room.closedAt) return;
    if (room.playerType == WatchRoomPlayerType::Voice) {
        if (hooks_.followRoomState)
            hooks_.followRoomState(room);
        else
            applyVoiceState(room, false);
        return;
    }
    internalPlayer_->applyRoomToPlayer(room);
}

WatchRoomScreenState::Controller WatchRoomScreenState::internalController() const {
    return controllerOverride_ ? controllerOverride_ : internalPlayer_->player();
}

void WatchRoomScreenState::pushRoomState(const QString& action, bool force) {
    if (!userLeads()) return;
    const bool internalRoom = !room_ || room_->playerType == WatchRoomPlayerType::Internal;
    const milliseconds spacing = internalRoom && action == u"state" ? milliseconds(kInternalStateSpacing)
                                                                     : milliseconds(kPushSpacing);
    if (!force && withinWindow(lastControlPushAt, spacing)) return;
    lastControlPushAt = clock::steadyNow();

    WatchRoomControlValues values;
    if (internalRoom) {
        const Controller controller = internalController();
        if (!controller) return;
        const player::PlayerValue value = controller->value();
        if (!value.isInitialized) return;
        values.position = seconds(value.position);
        values.duration = seconds(value.duration);
        values.isPlaying = value.isPlaying;
        values.speed = value.playbackSpeed;
    } else {
        if (adHoldActive) return;  // the ad hold reports itself
        if (!force && action == u"state" && room_->isPlaying && kodikPosition <= 2 &&
            liveRoomPosition(*room_) >= 7 && !withinWindow(leaderSeekAt, std::chrono::seconds(4)))
            return;
        values.position = hooks_.guardLeaderPosition ? hooks_.guardLeaderPosition(*room_, kodikPosition)
                                                     : protectedVoicePosition(*room_, kodikPosition);
        if (kodikDuration > 0) values.duration = kodikDuration;
        values.isPlaying = kodikPlayRequested;  // unknown is not sent
        values.speed = kodikSpeed;
    }
    sendRoomControl(action, std::move(values));
}

Task<void> WatchRoomScreenState::sendRoomControl(QString action, WatchRoomControlValues values) {
    // Only a signed-in leader drives the room.
    if (!room_ || userId() <= 0 || !userLeads()) co_return;
    const QString roomId = room_->id;
    const qint64 user = userId();
    QPointer<WatchRoomScreenState> self(this);
    try {
        const WatchRoomStateReply reply =
            hooks_.controlWatchRoom ? co_await hooks_.controlWatchRoom(action, roomId, user, std::move(values))
                                    : co_await WatchRoomsApi::controlWatchRoom(action, roomId, user, std::move(values));
        if (!self || !self->room_ || self->room_->id != roomId) co_return;
        applyRoomState(reply);
    } catch (const std::exception& e) {
        // Nothing is shown: the next push or poll brings the room back in
        // line (a room the server no longer has ends with that poll). The
        // log keeps the action only, never the request.
        qCWarning(lcRoomSync) << "Room control" << action << "failed:" << e.what();
    }
}

void WatchRoomScreenState::onAppLifecycleChanged(AppLifecycleState state) {
    if (state == AppLifecycleState::Resumed) {
        holdScreenWakeLock();
    } else if (state == AppLifecycleState::Paused || state == AppLifecycleState::Inactive) {
        if (userLeads()) pushRoomState(QStringLiteral("heartbeat"), true);
    }
}

void WatchRoomScreenState::onInternalPlayerTick() {
    if (internalFollowBusy || internalSeeking || seekDragging || internalPlayer_->syncBusy() ||
        internalPlayer_->seekBusy())
        return;
    const Controller controller = internalController();
    if (!controller || !controller->value().isInitialized) return;
    if (userLeads()) {
        maybeAutoNextInternal(controller);
        pushRoomState();
        return;
    }
    if (!room_ || room_->playerType != WatchRoomPlayerType::Internal) return;
    const double drift = std::abs(seconds(controller->value().position) - liveRoomPosition(*room_));
    if (hooks_.recordFollowerDrift)
        hooks_.recordFollowerDrift(drift);
    else
        showDrift(drift);
}

void WatchRoomScreenState::maybeAutoNextInternal(const Controller& controller) {
    if (!controller || !userLeads() || !room_ || room_->playerType != WatchRoomPlayerType::Internal ||
        !room_->autoNextEnabled || internalSeeking || seekDragging)
        return;
    if (withinWindow(leaderInternalSeekAt, std::chrono::seconds(12))) return;
    const player::PlayerValue value = controller->value();
    const double duration = seconds(value.duration);
    if (!std::isfinite(duration) || duration <= 5 || value.isBuffering || episodeSwitching) return;
    if (seconds(value.position) < duration - 1.5) return;
    // Once per episode, also while a slow switch has not yet set its flag.
    const QString episode = room_->id + u'|' + QString::number(room_->episodeIndex);
    if (autoNextFiredFor == episode) return;
    autoNextFiredFor = episode;
    if (hooks_.nextEpisode)
        hooks_.nextEpisode(true);
    else
        playNextEpisode(true);
}

void WatchRoomScreenState::maybeAutoStartCreatedRoom(const WatchRoom& room) {
    if (!autoStart_ || autoStartDone || room.playerType != WatchRoomPlayerType::Voice || room.isPlaying ||
        !userLeads())
        return;
    autoStartDone = true;
    const QString id = room.id;
    clock::singleShot(kAutoStartDelay, this, [this, id] {
        if (disposed_ || !room_ || room_->id != id || room_->playerType != WatchRoomPlayerType::Voice || room_->isPlaying ||
            !userLeads())
            return;
        revealControls(false);
        if (hooks_.togglePlayback)
            hooks_.togglePlayback();
        else
            togglePlayback();
    });
}

Task<void> WatchRoomScreenState::sendKodikCommand(QString command, std::optional<double> seconds,
                                                  std::optional<double> speed) {
    return kodikController_->sendPlayerCommand(std::move(command), seconds, speed);
}

Task<void> WatchRoomScreenState::kodikPlay() { return sendKodikCommand(QStringLiteral("play"), {}, {}); }
Task<void> WatchRoomScreenState::kodikPause() { return sendKodikCommand(QStringLiteral("pause"), {}, {}); }
Task<void> WatchRoomScreenState::kodikSeek(double s) { return sendKodikCommand(QStringLiteral("seek"), s, {}); }
Task<void> WatchRoomScreenState::kodikSetSpeed(double speed) {
    return sendKodikCommand(QStringLiteral("speed"), {}, speed);
}

void WatchRoomScreenState::setKodikPlayRequested(bool requested) {
    if (kodikPlayRequested == requested) return;
    kodikPlayRequested = requested;
    rebuild();
}

}  // namespace quorvinel
