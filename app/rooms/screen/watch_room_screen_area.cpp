// The room's player area and the actions behind its controls: what the
// area shows over the video, the leader's seek and speed, every member's
// volume, quality, chat and re-sync, and the leader's episode controls.

#include "rooms/screen/watch_room_screen_state.h"

#include "core/texts/translate.h"
#include "core/values/ecma_regex.h"
#include "core/voiceover/kodik_catalog.h"
#include "rooms/kodik/watch_room_page_events.h"
#include "rooms/screen/watch_room_control_bar.h"
#include "rooms/screen/watch_room_player_area.h"
#include "rooms/screen/watch_room_widget_rules.h"
#include "rooms/watch_room_playback_rules.h"
#include "rooms/watch_room_quality_variants.h"
#include "rooms/watch_room_source_rules.h"
#include "rooms/watch_room_translation_option.h"
#include "rooms/watch_room_voice_options.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {

using namespace std::chrono_literals;

namespace {

bool isVoiceRoom(const WatchRoom& room) { return room.playerType == WatchRoomPlayerType::Voice; }

double pinned(double position) { return std::isfinite(position) ? std::clamp(position, 0.0, 86400.0) : 0.0; }

}  // namespace

// ---- what the area shows ----

RoomPlayerAreaInputs WatchRoomScreenState::playerAreaInputs(bool landscape) const {
    RoomPlayerAreaInputs in;
    in.chatVisible = chatVisible_;
    in.dictationListening = recognizerListening_;
    in.sendingDictation = sending_ && dictationFinishing_;
    in.composerFocused = composerFocused_;
    in.controlsVisible = controlsVisible_;
    in.userLeads = userLeads();
    in.needsResync = needsResync();
    in.hasBubbles = !floating_.isEmpty();
    in.wideLayout = landscape;
    if (!room_) return in;
    const WatchRoom& room = *room_;
    in.voicePlayer = isVoiceRoom(room);
    in.adHoldActive = adHoldActive;
    in.serverHoldFresh = serverHoldFresh(room);
    in.adHoldResumePlaying = playingBeforeHold;
    in.kodikPlayRequested = kodikPlayRequested;
    in.roomPlaying = room.isPlaying;
    if (const Controller controller = internalController(); controller && controller->value().isInitialized)
        in.controllerPlaying = controller->value().isPlaying;
    in.episodeIndex = room.episodeIndex;
    in.episodeCount = episodeCount(room);
    return in;
}

QString WatchRoomScreenState::roomVoiceLabel(const WatchRoom& room) const {
    QString label = trimmedText(room.voiceTranslationTitle);
    if (label.isEmpty()) label = translateText(QStringLiteral("Озвучка"));
    if (!isVoiceRoom(room)) return label;
    const QList<WatchRoomTranslationOption> options =
        voiceOptions_->cachedOptions(WatchRoomVoiceOptions::voiceOptionsKey(room));
    if (options.isEmpty()) return label;
    const std::optional<WatchRoomTranslationOption> current = WatchRoomVoiceOptions::currentVoiceOption(room, options);
    if (!current) return label;
    const QString own = trimmedText(current->displayLabel());
    const QString plain = normalizeTranslationLabel(own);
    if (own.isEmpty() || plain == u"kodik" || plain == u"озвучка" || plain == u"текущая озвучка") return label;
    return own;
}

bool WatchRoomScreenState::hasPersonalInternalQuality(const WatchRoom& room) const {
    const WatchRoomQualityChoice& chosen = quality_->chosenQuality();
    return !isVoiceRoom(room) && chosen.roomId == room.id && !trimmedText(chosen.label).isEmpty() &&
           !isAutoQualityLabel(chosen.label);
}

QString WatchRoomScreenState::qualityLabelWithPersonalTag(const WatchRoom& room) const {
    const QString label = internalQualityLabelFor(room);
    if (!hasPersonalInternalQuality(room)) return label;
    return label + QStringLiteral(" • ") + translateText(QStringLiteral("лично"));
}

QString WatchRoomScreenState::readyBannerText() const {
    const std::optional<WatchRoomMessage> message = latestSystemMessage();
    if (message && !trimmedText(message->text).isEmpty()) return message->text;
    return translateText(QStringLiteral("Комната готова к совместному просмотру"));
}

QVariantMap WatchRoomScreenState::playerAreaValues(bool landscape) const {
    const RoomPlayerAreaValues v = roomPlayerArea(playerAreaInputs(landscape));
    QVariantMap map{
        {QStringLiteral("adHold"), v.adHold},
        {QStringLiteral("playing"), v.playing},
        {QStringLiteral("buttonPlaying"), v.buttonPlaying},
        {QStringLiteral("overlayVisible"), v.overlayVisible},
        {QStringLiteral("adClickThrough"), v.adClickThrough},
        {QStringLiteral("surfaceTaps"), v.surfaceTaps},
        {QStringLiteral("infoChips"), v.infoChips},
        {QStringLiteral("centerButton"), v.centerButton},
        {QStringLiteral("centerEnabled"), v.centerEnabled},
        {QStringLiteral("resyncButton"), v.resyncButton},
        {QStringLiteral("episodeBar"), v.episodeBar},
        {QStringLiteral("bubbles"), v.bubbles},
        {QStringLiteral("dictationButton"), v.dictationButton},
        {QStringLiteral("readyBanner"), v.readyBanner},
        {QStringLiteral("controlBar"), v.controlBar},
        {QStringLiteral("bannerBottom"), v.bannerBottom},
        {QStringLiteral("bubblesBottom"), v.bubblesBottom},
        {QStringLiteral("resyncBottom"), v.resyncBottom},
        {QStringLiteral("previousEnabled"), v.previousEnabled},
        {QStringLiteral("nextEnabled"), v.nextEnabled},
        {QStringLiteral("episodeListEnabled"), v.episodeListEnabled},
        {QStringLiteral("readyText"), readyBannerText()},
    };
    map.insert(QStringLiteral("internalOpening"), internalPlayer_->playerOpening());
    map.insert(QStringLiteral("internalError"),
               internalPlayer_->playerError() ? translateText(*internalPlayer_->playerError()) : QString());
    const Controller controller = internalController();
    const bool ready = controller && controller->value().isInitialized;
    map.insert(QStringLiteral("internalReady"), ready);
    const QSizeF size = ready ? controller->value().size : QSizeF();
    map.insert(QStringLiteral("videoWidth"), size.width() > 0 ? size.width() : 16.0);
    map.insert(QStringLiteral("videoHeight"), size.height() > 0 ? size.height() : 9.0);
    map.insert(QStringLiteral("internalQualityLoading"), quality_->variantsLoading());
    map.insert(QStringLiteral("internalQualityRows"), internalQualityOptions());
    map.insert(QStringLiteral("videoKey"), QStringLiteral("watch-room-windows-hls-video-") + QString::number(playerGeneration_));
    if (!room_) return map;
    const WatchRoom& room = *room_;
    const bool loadingVoices = voiceOptions_->choiceLoading();
    map.insert(QStringLiteral("episodeLabel"), roomEpisodeLabel(room.episodeIndex));
    map.insert(QStringLiteral("voiceLabel"), roomVoiceLabel(room));
    map.insert(QStringLiteral("leaderVoiceLabel"),
               loadingVoices ? translateText(QStringLiteral("Озвучка…")) : roomVoiceLabel(room));
    map.insert(QStringLiteral("voiceOptionsLoading"), loadingVoices);
    map.insert(QStringLiteral("kodikQualityLabel"), voiceQualityLabel(room));
    map.insert(QStringLiteral("internalQualityLabel"), internalQualityLabelFor(room));
    map.insert(QStringLiteral("taggedQualityLabel"), qualityLabelWithPersonalTag(room));
    map.insert(QStringLiteral("autoNext"), room.autoNextEnabled);
    map.insert(QStringLiteral("autoNextLabel"), translateText(room.autoNextEnabled ? QStringLiteral("Авто-серия")
                                                                                   : QStringLiteral("Авто-серия выкл.")));
    return map;
}

// ---- the control bar's actions ----

bool WatchRoomScreenState::currentPlayState() const {
    if (!room_) return false;
    if (!isVoiceRoom(*room_)) return room_->isPlaying;
    if (adHoldActive) return playingBeforeHold;
    return kodikPlayRequested.value_or(room_->isPlaying);
}

void WatchRoomScreenState::seekTo(double seconds) {
    seekDragging = false;
    if (!userLeads() || !room_) return;
    if (isVoiceRoom(*room_)) {
        const double target = room_widgets::kodikSeekTarget(seconds);
        revealControls(false);
        clearAdHold();
        leaderSeekAt = clock::steadyNow();
        kodikPosition = target;
        maxKodikPosition = target;
        const bool playing = currentPlayState();
        const auto putPage = [this, target, playing] {
            (void)kodikSeek(target);
            (void)(playing ? kodikPlay() : kodikPause());
        };
        putPage();
        const QString roomId = room_->id;
        // The page may still be settling from the last command: twice more.
        for (const std::chrono::milliseconds later : {140ms, 360ms}) {
            clock::singleShot(later, this, [this, roomId, putPage] {
                if (disposed_ || !room_ || room_->id != roomId || !userLeads() || adHoldActive) return;
                putPage();
            });
        }
        WatchRoomControlValues values;
        values.position = target;
        if (kodikDuration > 0) values.duration = kodikDuration;
        values.isPlaying = playing;
        values.speed = kodikSpeed;
        lastControlPushAt = clock::steadyNow();
        launch([self = QPointer<WatchRoomScreenState>(this), values]() -> Task<void> {
            if (self) co_await self->sendRoomControl(QStringLiteral("seek"), values);
        });
        return;
    }
    const Controller controller = internalController();
    if (!controller || !controller->value().isInitialized) return;
    revealControls(false);
    // No automatic next episode within 12 s of a leader's seek.
    leaderInternalSeekAt = clock::steadyNow();
    const double duration = double(controller->value().duration.count()) / 1e6;
    const std::optional<double> bounded = room_widgets::internalSeekTarget(seconds, duration);
    if (!bounded) return;
    const double target = *bounded;
    launch([self = QPointer<WatchRoomScreenState>(this), controller, target, duration]() -> Task<void> {
        co_await self->internalPlayer_->seekInternalPlayer(controller, target);
        if (!self) co_return;
        self->leaderInternalSeekAt = clock::steadyNow();
        WatchRoomControlValues values;
        values.position = target;
        values.duration = duration;
        values.isPlaying = controller->value().isPlaying;
        self->lastControlPushAt = clock::steadyNow();
        co_await self->sendRoomControl(QStringLiteral("seek"), values);
    });
}

void WatchRoomScreenState::setRoomSpeed(double speed) {
    if (!userLeads() || !room_ || !std::isfinite(speed) || speed <= 0) return;
    revealControls(false);
    speed = clampRoomRate(speed);
    if (isVoiceRoom(*room_)) {
        kodikSpeed = speed;
        rebuild();
        (void)kodikSetSpeed(speed);
        WatchRoomControlValues values;
        values.position = kodikPosition;
        if (kodikDuration > 0) values.duration = kodikDuration;
        values.isPlaying = kodikPlayRequested.value_or(room_->isPlaying);
        values.speed = speed;
        lastControlPushAt = clock::steadyNow();
        launch([self = QPointer<WatchRoomScreenState>(this), values]() -> Task<void> {
            if (self) co_await self->sendRoomControl(QStringLiteral("speed"), values);
        });
        return;
    }
    const Controller controller = internalController();
    if (!controller || !controller->value().isInitialized) return;
    launch([self = QPointer<WatchRoomScreenState>(this), controller, speed]() -> Task<void> {
        co_await controller->setPlaybackSpeed(speed);
        if (!self) co_return;
        const player::PlayerValue value = controller->value();
        WatchRoomControlValues values;
        values.position = double(value.position.count()) / 1e6;
        values.duration = double(value.duration.count()) / 1e6;
        values.isPlaying = value.isPlaying;
        values.speed = speed;
        self->lastControlPushAt = clock::steadyNow();
        co_await self->sendRoomControl(QStringLiteral("speed"), values);
    });
}

void WatchRoomScreenState::setVolume(double volume) {
    if (!std::isfinite(volume)) return;
    volume = std::clamp(volume, 0.0, 1.0);
    if (volume > 0.001) lastAudibleVolume = volume;
    const bool moved = std::abs(volume - volume_) > 0.001;
    volume_ = volume;
    if (moved && !disposed_) emit volumeChanged();
    revealControls(false);
    // Only the last of a quick run of changes reaches the player.
    pendingVolume_ = volume;
    volumeApplyTimer_.start(kVolumeApplyDelay, [this] { applyVolumeToPlayer(); });
}

void WatchRoomScreenState::takePageVolume(double volume) {
    volume = std::clamp(volume, 0.0, 1.0);
    if (std::abs(volume - volume_) <= 0.001) return;
    // The page's own volume: shown, never sent back to it.
    volume_ = volume;
    playerVolume_ = volume;
    if (!disposed_) emit volumeChanged();
}

void WatchRoomScreenState::applyVolumeToPlayer() {
    if (disposed_ || volumeApplying_) return;
    launch([self = QPointer<WatchRoomScreenState>(this)]() -> Task<void> {
        if (self) co_await self->handOverVolume();
    });
}

Task<void> WatchRoomScreenState::handOverVolume() {
    QPointer<WatchRoomScreenState> self(this);
    volumeApplying_ = true;
    while (self && !self->disposed_ && self->pendingVolume_) {
        const double volume = *self->pendingVolume_;
        self->pendingVolume_.reset();
        if (self->voiceRoom()) {
            // The Kodik view sends its "volume" command when this changes.
            if (std::abs(self->playerVolume_ - volume) > 1e-9) {
                self->playerVolume_ = volume;
                emit self->volumeChanged();
            }
        } else if (const Controller controller = self->internalController();
                   controller && controller->value().isInitialized) {
            try {
                co_await clock::withTimeout(controller->setVolume(volume), 900ms, QStringLiteral("volume"));
            } catch (const std::exception&) {
                // A player that does not answer keeps its volume; the next value tries again.
            }
            if (!self) co_return;
            self->playerVolume_ = volume;
            emit self->volumeChanged();
        } else {
            self->playerVolume_ = volume;
            emit self->volumeChanged();
        }
        if (self->pendingVolume_) {
            co_await clock::delay(16ms);
            if (!self) co_return;
        }
    }
    if (!self) co_return;
    volumeApplying_ = false;
    if (!disposed_ && pendingVolume_) volumeApplyTimer_.start(0ms, [this] { applyVolumeToPlayer(); });
}

void WatchRoomScreenState::toggleMute() {
    const double current = std::isfinite(volume_) ? std::clamp(volume_, 0.0, 1.0) : 0.0;
    if (current > 0.001) {
        lastAudibleVolume = current;
        setVolume(0);
        return;
    }
    setVolume(lastAudibleVolume > 0.001 ? lastAudibleVolume : 1.0);
}

void WatchRoomScreenState::toggleChat() {
    const bool show = !chatVisible_;
    if (!show) {
        setComposerFocused(false);
        setKeyboardOpen(false);
    }
    chatVisible_ = show;
    controlsVisible_ = true;
    rebuild();
    if (show) {
        chatPinnedToBottom = true;
        requestChatScroll(true, true);
    } else {
        requestChatScroll(false, false);
    }
    scheduleControlsAutoHide(true);
}

void WatchRoomScreenState::roomButton() {
    // Without room actions the button only leaves.
    openRoomActions();
}

void WatchRoomScreenState::setKodikQuality(const QString& label) {
    if (!room_ || !isVoiceRoom(*room_)) return;
    const QString chosen = normalizeQualityLabel(label);
    const WatchRoom room = *room_;
    const double position = positionForPlayerChange(room);
    const bool playing = currentPlayState();
    clearAdHold();
    kodikPosition = position;  // the page's progress starts over there
    maxKodikPosition = std::max(maxKodikPosition, position);
    appliedRoomVersion = 0;  // the next snapshot applies in full
    rememberPersonalKodikQuality(room.id, chosen);  // the page opens again with the new quality
    for (const std::chrono::milliseconds later : {260ms, 900ms}) {
        clock::singleShot(later, this, [this, roomId = room.id, position, playing] {
            launch([self = QPointer<WatchRoomScreenState>(this), roomId, position, playing]() -> Task<void> {
                const auto stale = [&] {
                    return !self || self->disposed_ || self->adHoldActive || !self->room_ ||
                           self->room_->id != roomId || !isVoiceRoom(*self->room_);
                };
                if (stale()) co_return;
                self->kodikPosition = position;
                self->maxKodikPosition = std::max(self->maxKodikPosition, position);
                co_await self->kodikSeek(position);
                if (stale()) co_return;
                co_await clock::delay(90ms);
                if (stale()) co_return;
                co_await self->kodikSetSpeed(self->kodikSpeed);
                if (stale()) co_return;
                self->setKodikPlayRequested(playing);
                if (playing)
                    co_await self->kodikPlay();
                else
                    co_await self->kodikPause();
            });
        });
    }
    revealControls(false);
}

QVariantList WatchRoomScreenState::internalQualityOptions() const {
    QVariantList rows;
    const QList<WatchRoomQualityVariant>& variants = quality_->variants();
    if (variants.isEmpty()) {
        rows << QVariantMap{{QStringLiteral("label"), translateText(QStringLiteral("Авто"))},
                            {QStringLiteral("auto"), true}};
        return rows;
    }
    for (const WatchRoomQualityVariant& variant : variants) {
        rows << QVariantMap{{QStringLiteral("label"), translateText(variant.label)},
                            {QStringLiteral("auto"), variant.isAuto}};
    }
    return rows;
}

bool WatchRoomScreenState::internalQualityPickable() const {
    return room_ && !isVoiceRoom(*room_) && quality_->variants().size() >= 2 && !quality_->variantsLoading();
}

void WatchRoomScreenState::setInternalQuality(int optionIndex) {
    const QList<WatchRoomQualityVariant>& variants = quality_->variants();
    if (optionIndex < 0 || optionIndex >= variants.size()) return;
    setStreamQuality(variants[optionIndex]);
}

// ---- re-sync and the leader's episode controls ----

void WatchRoomScreenState::restoreSync() {
    launch([self = QPointer<WatchRoomScreenState>(this)]() -> Task<void> {
        if (self) co_await self->restoreSyncNow();
    });
}

Task<void> WatchRoomScreenState::restoreSyncNow() {
    if (!room_ || userLeads()) co_return;
    const WatchRoom room = *room_;
    QPointer<WatchRoomScreenState> self(this);
    revealControls(false);
    if (!isVoiceRoom(room)) {
        const Controller controller = internalController();
        if (!controller || !controller->value().isInitialized) co_return;
        co_await internalPlayer_->syncInternalPlayer(room, true);
        if (self) showDrift(0, true);
        co_return;
    }
    if (adHoldActive) co_return;
    const double live = pinned(liveRoomPosition(room));
    const double rate = clampRoomRate(room.speed);
    const bool playing = room.isPlaying;
    // A hold that begins while a command is on its way leaves the page to the ad.
    const auto stopped = [&] { return !self || self->disposed_ || self->adHoldActive; };
    kodikPosition = live;
    maxKodikPosition = std::max(maxKodikPosition, live);
    kodikSpeed = rate;
    appliedRoomVersion = room.version;
    co_await kodikSeek(live);
    if (stopped()) co_return;
    co_await kodikSetSpeed(rate);
    if (stopped()) co_return;
    setKodikPlayRequested(playing);
    if (playing)
        co_await kodikPlay();
    else
        co_await kodikPause();
    if (stopped()) co_return;
    // The page may drop a command while it seeks: the play state once more.
    for (const std::chrono::milliseconds later : {playing ? 380ms : 360ms, 900ms}) {
        clock::singleShot(later, this, [this, roomId = room.id, playing] {
            if (disposed_ || adHoldActive || !room_ || room_->id != roomId || userLeads()) return;
            (void)(playing ? kodikPlay() : kodikPause());
        });
    }
    showDrift(0, true);
}

void WatchRoomScreenState::toggleAutoNext() {
    if (!userLeads() || !room_) return;
    revealControls(false);
    WatchRoomControlValues values;
    values.autoNextEnabled = !room_->autoNextEnabled;
    launch([self = QPointer<WatchRoomScreenState>(this), values]() -> Task<void> {
        if (self) co_await self->sendRoomControl(QStringLiteral("autonext"), values);
    });
}

void WatchRoomScreenState::stepEpisode(int step) {
    if (!userLeads() || !room_ || episodeSwitching) return;
    revealControls(false);
    const qint64 index = room_->episodeIndex + step;
    const int count = episodeCount(*room_);
    if (count < 1 || index < 0 || index >= count) return;
    startEpisodeSwitch(int(index), currentPlayState());
}

void WatchRoomScreenState::startEpisodeSwitch(int index, bool keepPlaying) {
    if (!userLeads() || !room_ || episodeSwitching || index < 0) return;
    episodeSwitching = true;
    launch([self = QPointer<WatchRoomScreenState>(this), index, keepPlaying]() -> Task<void> {
        try {
            co_await self->switchEpisode(index, keepPlaying);
        } catch (const std::exception&) {
            // The switch's failure is its own notice; the guard still ends.
        }
        if (!self) co_return;
        clock::singleShot(kSwitchSettle, self.data(), [self] {
            if (self) self->episodeSwitching = false;
        });
    });
}

QVariantList WatchRoomScreenState::episodeListRows() const {
    QVariantList rows;
    if (!room_) return rows;
    const int count = episodeCount(*room_);
    const std::optional<AnimeDetails>& title = titleRecordOf();
    for (int i = 0; i < count; ++i) {
        QString name = title && i < title->episodes().size() ? trimmedText(title->episodes()[i].title) : QString();
        name = name.isEmpty() ? translateTextWith(QStringLiteral("{number} серия"),
                                                  {{QStringLiteral("number"), QString::number(i + 1)}})
                              : translateText(name);
        const bool current = i == room_->episodeIndex;
        rows << QVariantMap{{QStringLiteral("index"), i},
                            {QStringLiteral("number"), QString::number(i + 1)},
                            {QStringLiteral("title"), name},
                            {QStringLiteral("current"), current},
                            {QStringLiteral("subtitle"), current && isVoiceRoom(*room_)
                                                             ? translateText(QStringLiteral("Текущая серия Kodik"))
                                                             : QString()}};
    }
    return rows;
}

void WatchRoomScreenState::openEpisodeList() {
    if (!userLeads() || !room_) return;
    revealControls(false);
    const WatchRoom room = *room_;
    if (isVoiceRoom(room) && room.episodeIndex + 1 >= episodeCount(room) && userId() > 0) {
        // The room may be on its last known episode: the options may know more.
        launch([self = QPointer<WatchRoomScreenState>(this), room, user = userId()]() -> Task<void> {
            try {
                (void)co_await self->loadSettledVoiceOptions(room, user);
            } catch (const std::exception&) {
                // The count known so far stands.
            }
            if (self && !self->disposed_) self->openEpisodeListNow();
        });
        return;
    }
    openEpisodeListNow();
}

void WatchRoomScreenState::openEpisodeListNow() {
    if (!userLeads() || !room_) return;
    if (episodeCount(*room_) < 1) {
        toast(translateText(QStringLiteral("Список серий ещё загружается. Откройте список через пару секунд.")));
        if (hooks_.loadTitleRecord)
            hooks_.loadTitleRecord(*room_);
        else
            launch([self = QPointer<WatchRoomScreenState>(this), room = *room_]() -> Task<void> {
                if (self) co_await self->internalPlayer_->loadTitleRecord(room);
            });
        return;
    }
    emit episodeListRequested();
}

void WatchRoomScreenState::openKodikSettings() { openVoiceSheet(); }

void WatchRoomScreenState::retryInternalPlayer() {
    if (!room_ || isVoiceRoom(*room_)) return;
    launch([self = QPointer<WatchRoomScreenState>(this), room = *room_]() -> Task<void> {
        if (self) co_await self->internalPlayer_->openInternalPlayer(room);
    });
}

}  // namespace quorvinel
