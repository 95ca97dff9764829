#include "rooms/screen/watch_room_screen_state.h"

#include "rooms/kodik/watch_room_page_events.h"

#include "core/api/api_failure_texts.h"
#include "core/async/clock.h"
#include "core/boot/app_lifecycle.h"
#include "core/media/media_fullscreen_registry.h"
#include "core/media/screen_wake_lock.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "rooms/watch_room_quality_variants.h"
#include "rooms/watch_room_roles.h"
#include "rooms/watch_room_voice_options.h"

#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

Q_LOGGING_CATEGORY(lcRoomScreen, "quorvinel.rooms.screen")

// Without a screen saver service the room simply plays on.
Task<void> holdWakeLockQuietly(const void* owner, bool on) {
    try {
        co_await ScreenWakeLock::instance().holdFor(owner, on);
    } catch (const std::exception& e) {
        qCInfo(lcRoomScreen) << "Keeping the screen awake failed:" << e.what();
    }
}

bool looksLikeMarkup(const QString& text) {
    static const QRegularExpression tag(QStringLiteral(R"(<\s*/?\s*(html|head|body|title|h1|div|p|center|pre)\b)"),
                                        QRegularExpression::CaseInsensitiveOption);
    return tag.match(text).hasMatch();
}

}  // namespace

WatchRoomScreenState::WatchRoomScreenState(QObject* parent) : QObject(parent) {
    quality_ = new WatchRoomQualityVariants([this] { return room_ ? room_->id : QString(); }, {}, this);
    WatchRoomVoiceOptions::Host voiceHost;
    voiceHost.currentRoom = [this] { return room_; };
    voiceHost.userId = [this] { return userId(); };
    voiceHost.kodikLink = [this](const WatchRoom& room) { return baseRoomLink(room); };
    voiceHost.viewerQuality = [this](const WatchRoom& room) { return voiceQualityLabel(room); };
    voiceHost.request = [this](qint64 episodeIndex, bool force, QString roomId, qint64 user) {
        if (hooks_.requestVoiceOptions) return hooks_.requestVoiceOptions(episodeIndex, force, std::move(roomId), user);
        return WatchRoomsApi::getWatchRoomVoiceOptions(episodeIndex, force, std::move(roomId), user);
    };
    voiceOptions_ = new WatchRoomVoiceOptions(std::move(voiceHost), this);
    makeInternalPlayer({});
    kodikController_ = new WatchRoomKodikController(this);
    connect(kodikController_, &WatchRoomKodikController::pageMessage, this,
            [this](const WatchRoomPageMessage& message) { onKodikPageMessage(message); });
}

WatchRoomScreenState::~WatchRoomScreenState() {
    ++loadGeneration_;
    // A screen that went without its view's end gives back what it holds.
    if (fullscreenToken_) MediaFullscreenRegistry::instance().release(*fullscreenToken_);
    if (landscapeScope_) launch([scope = *landscapeScope_] { return LandscapeLockRegistry::instance().release(scope); });
    // The helpers call back into this state: they go while it is whole.
    delete internalPlayer_;
    internalPlayer_ = nullptr;
    delete voiceOptions_;
    delete quality_;
    if (wakeLockHeld_) holdWakeLockQuietly(this, false);
}

QString WatchRoomScreenState::kodikPlayerLink() const { return voiceRoom() ? voicePlayerLink(*room_) : QString(); }

void WatchRoomScreenState::onKodikPageMessage(const WatchRoomPageMessage& message) {
    if (hooks_.onKodikPageEvent) {
        hooks_.onKodikPageEvent(message);
        return;
    }
    const QString& key = message.key;
    // Readiness first: a ready word that mentions a preroll is no ad.
    if (isPageReadyKey(key)) {
        onKodikReady();
        return;
    }
    if (room_ && voiceRoom()) {
        if (isAdEnd(message)) {
            const bool held = adHoldActive;
            onKodikAdEvent(message, false);
            if (held) return;
        } else if (isAdStart(message)) {
            onKodikAdEvent(message, true);
            return;
        }
    }
    if (key == u"kodik_player_time_update")
        onKodikTimeReport(message);
    else if (key == u"kodik_player_play")
        onKodikPlayState(true);
    else if (key == u"kodik_player_pause")
        onKodikPlayState(false);
    else if (key == u"kodik_player_speed_change")
        onKodikSpeed(message);
    else if (key == u"kodik_player_volume_change")
        onKodikVolume(message);
    else if (key == u"kodik_player_current_episode")
        onKodikEpisodeReport(message);
    else if (key == u"watch_room_center_toggle" || key == u"watch_room_surface_tap") {
        if (!room_ || !voiceRoom()) return;
        revealControls(key == u"watch_room_surface_tap");
        if (key == u"watch_room_center_toggle" && userLeads()) {
            if (hooks_.togglePlayback)
                hooks_.togglePlayback();
            else
                togglePlayback();
        }
    }
    else if (key == u"kodik_player_duration_update" || key == u"kodik_player_duration") {
        // The duration's own fields, else a bare number or the position's.
        std::optional<double> duration = readDuration(message.value);
        if (!duration) duration = readPosition(message.value);
        if (duration && *duration > 0) kodikDuration = *duration;
    }
}

void WatchRoomScreenState::makeInternalPlayer(WatchRoomInternalPlayer::Services services) {
    if (internalPlayer_) {
        internalPlayer_->close();
        internalPlayer_->deleteLater();
    }
    internalPlayer_ = new WatchRoomInternalPlayer(quality_, internalPlayerHost(), std::move(services), this);
    connect(internalPlayer_, &WatchRoomInternalPlayer::changed, this, [this] {
        const Controller controller = internalController();
        drawnPlayerReady_ = controller && controller->value().isInitialized;
        emit changed();
    });
}

void WatchRoomScreenState::setInternalPlayerServices(WatchRoomInternalPlayer::Services services) {
    makeInternalPlayer(std::move(services));
}

WatchRoomInternalPlayer::Host WatchRoomScreenState::internalPlayerHost() {
    WatchRoomInternalPlayer::Host host;
    host.currentRoom = [this] { return room_; };
    host.userId = [this] { return userId(); };
    host.serverNow = [this] { return serverNow(); };
    host.showDrift = [this](double drift, bool force) {
        if (hooks_.recordFollowerDrift && !force)
            hooks_.recordFollowerDrift(drift);
        else
            showDrift(drift, force);
    };
    host.volume = [this] { return volume01(); };
    host.warmUp = [this](QString) {
        if (room_ && hooks_.prewarmRoomSource) hooks_.prewarmRoomSource(*room_);
    };
    host.applyVoiceState = [this](const WatchRoom& room) {
        if (hooks_.followRoomState)
            hooks_.followRoomState(room);
        else
            applyVoiceState(room, false);
    };
    host.onPlayerValue = [this](const player::PlayerValue& value) {
        // A player that fails (or comes back) redraws its picture and the
        // play buttons at once: the view never offers a press it would drop.
        if (value.isInitialized != drawnPlayerReady_) {
            drawnPlayerReady_ = value.isInitialized;
            rebuild();
        }
        onInternalPlayerTick();
    };
    host.beforeAdBreak = [this] {
        cancelControlsAutoHide();
        setControlsVisible(true);
    };
    host.afterAdBreak = [this] {
        setControlsVisible(true);
        scheduleControlsAutoHide(false);
    };
    host.openedWithTitle = [] { return false; };
    return host;
}

void WatchRoomScreenState::setInitialRoom(std::optional<WatchRoom> room) {
    room_ = std::move(room);
    emit changed();
}

void WatchRoomScreenState::setRoomId(const QString& id) {
    if (id == roomId_) return;
    roomId_ = id;
    emit changed();
}

void WatchRoomScreenState::setAutoStart(bool on) {
    if (on == autoStart_) return;
    autoStart_ = on;
    emit changed();
}

void WatchRoomScreenState::retry() { joinRoom(); }

Task<void> WatchRoomScreenState::joinRoom() {
    const quint64 generation = ++loadGeneration_;
    const qint64 user = userId();
    if (user <= 0) {
        loading_ = false;
        error_ = translateText(QStringLiteral("Войдите, чтобы открыть комнату просмотра"));
        rebuild();
        co_return;
    }
    loading_ = true;
    error_.reset();
    rebuild();
    QPointer<WatchRoomScreenState> self(this);
    try {
        const WatchRoomStateReply reply = hooks_.joinWatchRoom ? co_await hooks_.joinWatchRoom(roomId_, user)
                                                               : co_await WatchRoomsApi::joinWatchRoom(roomId_, user);
        if (!self || generation != loadGeneration_) co_return;
        applyRoomState(reply, true);
        loading_ = false;
        rebuild();
    } catch (...) {
        if (!self || generation != loadGeneration_) co_return;
        QString text = cleanErrorText(std::current_exception());
        // A proxy's error page is no message for the user.
        if (text.isEmpty() || looksLikeMarkup(text)) text = QStringLiteral("Не удалось войти в комнату");
        qCInfo(lcRoomScreen) << "Joining the room failed:" << text;
        loading_ = false;
        error_ = text;
        rebuild();
    }
}

void WatchRoomScreenState::rebuild() {
    ++rebuildCount_;
    emit changed();
}

QString WatchRoomScreenState::roomTitle() const {
    if (!room_) return {};
    return room_->title.isEmpty() ? room_->animeTitle : room_->title;
}

QString WatchRoomScreenState::statusLine() const {
    const auto message = latestSystemMessage();
    return message ? message->text : QString();
}

void WatchRoomScreenState::setChatVisible(bool on) {
    if (on == chatVisible_) return;
    chatVisible_ = on;
    rebuild();
}

void WatchRoomScreenState::setControlsVisible(bool on) {
    if (on == controlsVisible_) return;
    controlsVisible_ = on;
    rebuild();
}

void WatchRoomScreenState::setFillVideo(bool on) {
    if (on == fillVideo_) return;
    fillVideo_ = on;
    rebuild();
}

void WatchRoomScreenState::setKeyboardOpen(bool open) {
    if (open == keyboardOpen_) return;
    keyboardOpen_ = open;
    emit changed();
}

void WatchRoomScreenState::showDrift(double seconds, bool force) {
    double value = std::isfinite(seconds) ? std::abs(seconds) : 0.0;
    if (value < 0.8) value = 0;
    // Crossings are measured against what the overlay shows, so that a drift
    // that crept up unshown still shows at once when it falls below 4.2 s.
    const bool crossing = (drawnDrift_ < 5 && value >= 5) || (drawnDrift_ >= 5 && value < 4.2);
    const bool small = std::abs(value - followerDrift_) < 0.15;
    followerDrift_ = value;
    if (!force && !crossing && small) return;
    const bool stale = !driftDrawnAt_ || clock::steadyNow() - *driftDrawnAt_ >= std::chrono::seconds(3);
    if (!force && !crossing && !stale) return;
    driftDrawnAt_ = clock::steadyNow();
    drawnDrift_ = value;
    ++driftRedraws_;
    emit changed();
}

qint64 WatchRoomScreenState::userId() const {
    return userIdOverride_ ? *userIdOverride_ : UserSession::instance().currentUserId();
}

bool WatchRoomScreenState::userLeads() const { return canControl(room_ ? &*room_ : nullptr, userId()); }

bool WatchRoomScreenState::canModerateRoom() const { return canModerate(room_ ? &*room_ : nullptr, userId()); }

bool WatchRoomScreenState::hasRoomActions() const { return userLeads() || canModerateRoom(); }

bool WatchRoomScreenState::canCloseRoom() const { return isOwner(room_ ? &*room_ : nullptr, userId()); }

bool WatchRoomScreenState::canWriteRoomChat() const { return canWriteChat(room_ ? &*room_ : nullptr, userId()); }

bool WatchRoomScreenState::needsResync() const { return !userLeads() && room_ && followerDrift_ >= kResyncDrift; }

const WatchRoomMember* WatchRoomScreenState::selfMember() const {
    const qint64 user = userId();
    if (!room_ || user <= 0) return nullptr;
    return ownRoomMember(*room_, user);
}

std::optional<WatchRoomMessage> WatchRoomScreenState::latestSystemMessage() const {
    std::optional<WatchRoomMessage> latest;
    for (const WatchRoomMessage& message : messages_) {
        if (message.isSystem && (!latest || message.id > latest->id)) latest = message;
    }
    return latest;
}

WatchRoomLayout WatchRoomScreenState::buildRoomLayout(double width, double height, QSizeF screen,
                                                      QSizeF display) const {
    return watchRoomLayout(width, height, screen, display, chatVisible_, keyboardOpen_);
}

QVariantMap WatchRoomScreenState::layoutFor(double width, double height, QSizeF display, bool chatShown,
                                            bool keyboardShown) const {
    const WatchRoomLayout layout = watchRoomLayout(width, height, display, display, chatShown, keyboardShown);
    return {{QStringLiteral("wide"), layout.wide},
            {QStringLiteral("width"), layout.size.width()},
            {QStringLiteral("height"), layout.size.height()},
            {QStringLiteral("player"), layout.player},
            {QStringLiteral("chat"), layout.chat}};
}

void WatchRoomScreenState::setScreenWakeLock(bool on) {
    wakeLockHeld_ = on;
    holdWakeLockQuietly(this, on);
}

}  // namespace quorvinel

#include "moc_watch_room_screen_state.cpp"
