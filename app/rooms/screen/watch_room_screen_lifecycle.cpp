// Being in a room: the screen's start, its poll of the room's state, the
// ways out (back, leave, close for everybody), the full-screen presentation
// it enters, and the end of the screen.

#include "core/api/api_failure_texts.h"
#include "core/async/clock.h"
#include "core/errors.h"
#include "core/boot/app_lifecycle.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/media/media_fullscreen_registry.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "rooms/screen/watch_room_screen_state.h"
#include "rooms/watch_room_voice_options.h"

#include <QLoggingCategory>

#include <algorithm>

namespace quorvinel {
namespace {

Q_LOGGING_CATEGORY(lcRoomLife, "quorvinel.rooms.lifecycle")

using namespace std::chrono_literals;

// A poll failure with one of these ends polling: the room is closed,
// gone or not open to us.
bool endsThePolling(const QString& text) {
    return text.contains(u"закрыта") || text.contains(u"не найдена") || text.contains(u"доступ");
}

}  // namespace

WatchRoomScreenState::Navigation& WatchRoomScreenState::navigation() {
    static Navigation hooks;
    return hooks;
}

void WatchRoomScreenState::setView(QQuickItem* view) {
    if (view_ == view) return;
    view_ = view;
    emit changed();
}

void WatchRoomScreenState::toast(const QString& text) {
    if (disposed_) return;
    if (hooks_.showToast) {
        hooks_.showToast(text);
        return;
    }
    showTextToast(view_, text);
}

bool WatchRoomScreenState::animationsEnabled() const { return !AppSettings::instance().watchRoomsAnimationsDisabled(); }

void WatchRoomScreenState::start() {
    if (started_ || disposed_ || roomId_.isEmpty()) return;
    started_ = true;
    listenToApp();
    QPointer<WatchRoomScreenState> self(this);
    launch([self]() -> Task<void> {
        if (!self) co_return;
        co_await (self->hooks_.refreshDecorations ? self->hooks_.refreshDecorations() : ProfileDecorCatalog::refresh());
        // Member frames and avatars resolve now.
        if (self && !self->disposed_) self->rebuild();
    });
    if (room_) {
        // After the first frame: the players take the room the opener knew.
        clock::singleShot(0ms, this, [this] {
            if (disposed_ || !room_) return;
            bringPlayerToRoom(*room_);
            if (hooks_.prefetchVoiceOptions)
                hooks_.prefetchVoiceOptions(*room_);
            else
                voiceOptions_->prefetchVoiceOptions(*room_);
        });
    }
    holdScreenWakeLock();
    launch([self]() -> Task<void> {
        if (self) co_await self->enterRoomPresentation();
    });
    joinRoom();
    pollTimer_.start(kPollInterval, [this] { pollNow(); });
}

void WatchRoomScreenState::listenToApp() {
    if (listeningToApp_) return;
    listeningToApp_ = true;
    connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this,
            [this](AppLifecycleState state) { onAppLifecycleChanged(state); });
}

void WatchRoomScreenState::pollNow() {
    // Each tick asks on its own; answers merge by message id and the room's
    // version keeps a late one from rolling the room back.
    launch([self = QPointer<WatchRoomScreenState>(this)]() -> Task<void> {
        if (self) co_await self->pollRoomState();
    });
}

Task<void> WatchRoomScreenState::pollRoomState() {
    const qint64 user = userId();
    if (user <= 0 || disposed_ || loading_ || error_) co_return;
    qint64 after = 0;
    for (const WatchRoomMessage& message : messages_) after = std::max(after, message.id);
    const QString roomId = roomId_;
    QPointer<WatchRoomScreenState> self(this);
    try {
        const WatchRoomStateReply reply = hooks_.getWatchRoomState
                                              ? co_await hooks_.getWatchRoomState(after, roomId, user)
                                              : co_await WatchRoomsApi::getWatchRoomState(after, roomId, user);
        if (!self) co_return;
        // A join or an error that came meanwhile decides, not this answer.
        if (disposed_ || loading_ || error_) co_return;
        applyRoomState(reply);
    } catch (...) {
        if (!self || disposed_ || error_) co_return;
        const QString text = cleanErrorText(std::current_exception());
        if (endsThePolling(text)) {
            error_ = text;
            rebuild();
        } else {
            qCDebug(lcRoomLife) << "Room poll failed:" << text;
        }
    }
}

void WatchRoomScreenState::openRoomActions() {
    if (!room_) return;
    revealControls(false);
    if (!hasRoomActions()) {
        emit leaveConfirmationRequested();
        return;
    }
    emit roomActionsRequested();
}

void WatchRoomScreenState::openParticipants() {
    if (!room_) return;
    sheetRoom_ = room_;
    sheetCanModerate_ = canModerateRoom();
    emit participantsRequested();
}

void WatchRoomScreenState::leaveRoom() {
    launch([self = QPointer<WatchRoomScreenState>(this)]() -> Task<void> {
        if (self) co_await self->leaveAndClose();
    });
}

Task<bool> WatchRoomScreenState::leaveAndClose() {
    const qint64 user = userId();
    if (user <= 0 || !room_ || leaving_) co_return false;
    QPointer<WatchRoomScreenState> self(this);
    const bool left = co_await sendLeave(user);
    if (!self || disposed_) co_return false;
    emit closeRequested();
    co_return left;
}

Task<bool> WatchRoomScreenState::sendLeave(qint64 user) {
    QPointer<WatchRoomScreenState> self(this);
    leaving_ = true;
    std::optional<QString> failure;
    Task<void> leave =
        hooks_.leaveWatchRoom ? hooks_.leaveWatchRoom(room_->id, user) : WatchRoomsApi::leaveWatchRoom(room_->id, user);
    try {
        co_await clock::withTimeout(leave, kLeaveWait, QStringLiteral("leaveWatchRoom"));
    } catch (const TimeoutException&) {
        failure = translateText(QStringLiteral("Не удалось выйти из комнаты"));
    } catch (const std::exception& e) {
        qCWarning(lcRoomLife) << "Leaving the room failed:" << e.what();
        failure = cleanErrorText(std::current_exception());
    }
    if (!self) co_return false;
    leaving_ = false;
    // The person can always go (offline no leave ever gets through); they
    // are told that the room may still count them, and the screen's end
    // sends the leave once more.
    if (failure && !disposed_) toast(*failure);
    co_return !failure;
}

void WatchRoomScreenState::goBack() {
    launch([self = QPointer<WatchRoomScreenState>(this)]() -> Task<void> {
        if (self) co_await self->leaveOnBack();
    });
}

Task<void> WatchRoomScreenState::leaveOnBack() {
    if (leaving_) co_return;
    QPointer<WatchRoomScreenState> self(this);
    const qint64 user = userId();
    if (user > 0 && room_) {
        co_await sendLeave(user);
        if (!self) co_return;
    }
    if (!disposed_) emit closeRequested();
}

void WatchRoomScreenState::closeRoom() {
    launch([self = QPointer<WatchRoomScreenState>(this)]() -> Task<void> {
        if (self) co_await self->closeRoomForAll();
    });
}

Task<void> WatchRoomScreenState::closeRoomForAll() {
    const qint64 user = userId();
    if (!room_ || user <= 0 || !userLeads() || closingRoom_) co_return;
    QPointer<WatchRoomScreenState> self(this);
    const QString roomId = room_->id;
    closingRoom_ = true;
    try {
        const WatchRoomStateReply reply =
            hooks_.controlWatchRoom ? co_await hooks_.controlWatchRoom(QStringLiteral("close"), roomId, user, {})
                                    : co_await WatchRoomsApi::controlWatchRoom(QStringLiteral("close"), roomId, user, {});
        if (!self) co_return;
        closingRoom_ = false;
        if (disposed_ || !room_ || room_->id != roomId) co_return;
        // Only a room the server reports closed is gone for everybody.
        if (reply.room.closedAt) {
            applyRoomState(reply);
            emit closeRequested();
        } else {
            qCWarning(lcRoomLife) << "The room did not close";
            toast(translateText(QStringLiteral("Не удалось закрыть комнату")));
        }
    } catch (const std::exception& e) {
        if (!self) co_return;
        closingRoom_ = false;
        qCWarning(lcRoomLife) << "Closing the room failed:" << e.what();
        if (!disposed_) toast(cleanErrorText(std::current_exception()));
    }
}

Task<void> WatchRoomScreenState::enterRoomPresentation() {
    QPointer<WatchRoomScreenState> self(this);
    if (!fullscreenToken_) fullscreenToken_ = MediaFullscreenRegistry::instance().acquire();
    presentationReady_ = true;
    if (AppSettings::instance().forceLandscapeWatchRooms()) {
        if (!landscapeScope_) landscapeScope_ = LandscapeLockRegistry::instance().acquire(QStringLiteral("watch_room"));
        co_await LandscapeLockRegistry::instance().reapply(*landscapeScope_);
    } else if (hooks_.systemUi) {
        co_await hooks_.systemUi(LandscapeLockRegistry::Ui::ImmersiveSticky, LandscapeLockRegistry::Orientation::All);
    }
    if (!self || disposed_) co_return;
    presentationReady_ = true;
    rebuild();
    // The player area settles as the window changes: lay it out again a few times.
    startRelayoutTicks();
    scheduleControlsAutoHide(false);
}

void WatchRoomScreenState::dispose() {
    if (disposed_) return;
    disposed_ = true;
    ++loadGeneration_;
    // 1. Listeners.
    disconnect(&AppLifecycle::instance(), nullptr, this, nullptr);
    // 2. Timers.
    pollTimer_.stop();
    holdCapTimer_.stop();
    holdCheckTimer_.stop();
    floatingTimer_.stop();
    controlsHideTimer_.stop();
    videoRelayoutTimer_.stop();
    volumeApplyTimer_.stop();
    pendingVolume_.reset();
    // A pending voice-list retry would still ask the server for a room already left.
    voiceOptions_->cancelVoiceOptionsRetry();
    ++relayoutGeneration_;
    ++voiceResyncGeneration_;
    // 3. The full-screen token.
    if (fullscreenToken_) MediaFullscreenRegistry::instance().release(*fullscreenToken_);
    fullscreenToken_.reset();
    // 4. The landscape scope, else the system interface back as it was.
    if (landscapeScope_) {
        launch([scope = *landscapeScope_] { return LandscapeLockRegistry::instance().release(scope); });
        landscapeScope_.reset();
    } else if (hooks_.systemUi) {
        launch([ui = hooks_.systemUi] {
            return ui(LandscapeLockRegistry::Ui::EdgeToEdge, LandscapeLockRegistry::Orientation::All);
        });
    }
    // 5. The recognizer; a late result finds no dictation.
    ++dictationGeneration_;
    if (dictating_ || recognizerListening_) stopRecognizer();
    dictating_ = false;
    if (microphoneAnswer_) microphoneAnswer_->complete(false);
    microphoneAnswer_.reset();
    // 6. The composer's text goes with the view.
    // 7. The internal player.
    launch([player = QPointer<WatchRoomInternalPlayer>(internalPlayer_)]() -> Task<void> {
        if (player) co_await player->close();
    });
    // 8. The leave, not awaited.
    const qint64 user = userId();
    if (user > 0 && !roomId_.isEmpty()) {
        Task<void> leave = hooks_.leaveWatchRoom ? hooks_.leaveWatchRoom(roomId_, user)
                                                 : WatchRoomsApi::leaveWatchRoom(roomId_, user);
        launch([leave]() -> Task<void> {
            try {
                co_await leave;
            } catch (...) {
                // Nobody is left to tell.
            }
        });
    }
    // 9. The wake lock.
    if (wakeLockHeld_) setScreenWakeLock(false);
}

}  // namespace quorvinel
