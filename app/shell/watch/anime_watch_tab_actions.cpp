// The internal player's playback actions (play or pause, stop, replay,
// previous and next, mute, speed steps) and the labels the overlay shows.

#include "shell/watch/anime_watch_tab_state.h"

#include "core/async/async.h"
#include "core/async/clock.h"
#include "player/engine/episode_video_controller.h"
#include "player/supervision/playback_supervisor.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "core/settings/app_settings.h"
#include "player/sources/media_links.h"
#include "shell/watch/player_command_pacer.h"
#include "shell/watch/player_labels.h"

#include <cmath>

namespace quorvinel::watch {

namespace {

bool isReady(const std::shared_ptr<player::EpisodeVideoController>& controller) {
    return controller && controller->value().isInitialized;
}

}  // namespace

void AnimeWatchTabState::_togglePlayPause() {
    const std::shared_ptr<player::EpisodeVideoController> controller = f_.controller;
    if (!isReady(controller)) return;
    QPointer<AnimeWatchTabState> self(this);
    if (supervisor().nextEpisodeCountdown()) {
        launch([self]() -> Task<void> {
            if (self) co_await async::ignoringFailure(self->_replayFromCountdown());
        });
        return;
    }
    if (f_.episodeEnded) {
        launch([self]() -> Task<void> {
            if (self) co_await async::ignoringFailure(self->_replayCurrentEpisode());
        });
        return;
    }
    _scheduleControlsAutoHide();
    const bool playing = controller->value().isPlaying;
    launch([self, controller, playing]() -> Task<void> {
        try {
            if (playing) co_await controller->pause();
            else co_await controller->play();
        } catch (const std::exception& failure) {
            qInfo("Play or pause failed: %s", failure.what());
        }
        if (self) co_await self->_syncKeepScreenOn();
    });
}

Task<void> AnimeWatchTabState::_stop() {
    const std::shared_ptr<player::EpisodeVideoController> controller = f_.controller;
    if (!isReady(controller)) co_return;
    QPointer<AnimeWatchTabState> self(this);
    try {
        co_await controller->pause();
        if (!self) co_return;
        // The seek of the keys and the bar: it also leaves the end view.
        _seekTo(player::Micros::zero());
    } catch (const std::exception& failure) {
        qInfo("Stopping the player failed: %s", failure.what());
        co_return;
    }
    if (!self || !isMounted()) co_return;
    bumpPlayerViewRevision();
    _scheduleControlsAutoHide();
    co_await _syncKeepScreenOn();
}

Task<void> AnimeWatchTabState::_replayCurrentEpisode() {
    const std::shared_ptr<player::EpisodeVideoController> controller = f_.controller;
    const int index = currentEpisodeIndex();
    if (!isReady(controller) || !f_.currentEpisode || !model_.isIndex(index)) co_return;
    QPointer<AnimeWatchTabState> self(this);
    if (co_await _readEpisodeCompleted(index)) {
        if (!self) co_return;
        co_await _setEpisodeWatchedFlag(animeId(), index, false);
    }
    if (!self) co_return;
    try {
        co_await controller->seekTo(player::Micros::zero());
    } catch (const std::exception& failure) {
        qInfo("Rewinding for a replay failed: %s", failure.what());
        co_return;
    }
    // Played again from the start, its end is handled again (stored as
    // watched, the countdown, the sleep stop).
    f_.completionHandled = false;
    co_await controller->play();
    if (!self || !isMounted()) co_return;
    f_.episodeEnded = false;
    bumpPlayerViewRevision();
    _scheduleControlsAutoHide();
    co_await _syncKeepScreenOn();
}

Task<void> AnimeWatchTabState::_replayFromCountdown() {
    if (supervisor().advancingToNextEpisode() || !supervisor().nextEpisodeCountdown()) co_return;
    QPointer<AnimeWatchTabState> self(this);
    supervisor().setAdvancingToNextEpisode(true);
    _cancelNextEpisodeCountdown(true);
    f_.completionHandled = false;
    std::exception_ptr failure;
    try {
        co_await _replayCurrentEpisode();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) self->supervisor().setAdvancingToNextEpisode(false);
    if (failure) std::rethrow_exception(failure);
}

void AnimeWatchTabState::_playPreviousEpisode() {
    if (!f_.currentEpisode || model_.size() == 0) return;
    const int index = currentEpisodeIndex() - 1;
    if (!model_.isIndex(index)) return;
    QPointer<AnimeWatchTabState> self(this);
    launch([self, index, number = _episodeNumberAt(index)]() -> Task<void> {
        if (self) co_await self->_switchToEpisode(index, true, number);
    });
}

void AnimeWatchTabState::_playNextEpisode() {
    if (!f_.currentEpisode || model_.size() == 0) return;
    // An episode not found counts as before the first.
    const int index = currentEpisodeIndex() + 1;
    if (!model_.isIndex(index)) return;
    QPointer<AnimeWatchTabState> self(this);
    launch([self, index, number = _episodeNumberAt(index)]() -> Task<void> {
        if (self) co_await self->_switchToEpisode(index, true, number);
    });
}

void AnimeWatchTabState::_toggleMute() {
    if (!isReady(f_.controller)) return;
    const double volume = std::isfinite(f_.volume) ? std::clamp(f_.volume, 0.0, 1.0) : 0.0;
    if (volume > 0.001) {
        lastAudibleVolume_ = volume;
        _setVolume(0.0);
    } else {
        _setVolume(lastAudibleVolume_);
    }
}

void AnimeWatchTabState::_stepPlaybackSpeed(double delta) {
    if (!std::isfinite(delta)) return;
    _setPlaybackSpeed(f_.playbackRate + delta);
}

// ---------------------------------------------------------------- seeking

bool AnimeWatchTabState::canSeek() const { return isReady(f_.controller) && !f_.isPlayerLoading; }

void AnimeWatchTabState::_leaveEndForSeek() {
    // Left running, the countdown started the next episode, with its ad
    // break, while the person watched on from where they had gone back to.
    if (supervisor().nextEpisodeCountdown() && !supervisor().advancingToNextEpisode()) {
        _cancelNextEpisodeCountdown(true);
        f_.completionHandled = false;
    }
    if (f_.episodeEnded) launch([self = QPointer<AnimeWatchTabState>(this)]() -> Task<void> {
        if (self) co_await async::ignoringFailure(self->_clearEndedOnSeek());
    });
}

void AnimeWatchTabState::_seekTo(player::Micros target) {
    if (!canSeek()) return;
    _leaveEndForSeek();
    pacer().seekTo(target);
    _scheduleControlsAutoHide();
}

void AnimeWatchTabState::_seekToFraction(double fraction) {
    const std::shared_ptr<player::EpisodeVideoController> controller = f_.controller;
    if (!isReady(controller) || !std::isfinite(fraction)) return;
    const player::Micros duration = controller->value().duration;
    if (duration <= player::Micros::zero()) return;
    const double ms = double(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count()) *
                      std::clamp(fraction, 0.0, 1.0);
    _seekTo(std::chrono::milliseconds(std::llround(ms)));
}

Task<void> AnimeWatchTabState::_stepFrames(int frames) {
    const std::shared_ptr<player::EpisodeVideoController> controller = f_.controller;
    if (!isReady(controller)) co_return;
    QPointer<AnimeWatchTabState> self(this);
    if (controller->value().isPlaying) {
        co_await async::ignoringFailure(controller->pause());
        if (!self) co_return;
    }
    _seekTo(controller->value().position + frames * kFrameStep);
    if (!isMounted()) co_return;
    bumpPlayerViewRevision();
}

void AnimeWatchTabState::stepFrames(int frames) {
    QPointer<AnimeWatchTabState> self(this);
    launch([self, frames]() -> Task<void> {
        if (self) co_await self->_stepFrames(frames);
    });
}

std::chrono::milliseconds AnimeWatchTabState::skipOpeningSeekTimeout(const player::EpisodeVideoController& controller) {
    using namespace std::chrono_literals;
    return player::isHlsBackedController(&controller) ? 30s : 22s;
}

Task<void> AnimeWatchTabState::_skipOpening(std::shared_ptr<player::EpisodeVideoController> controller,
                                            player::Micros duration) {
    if (!controller) co_return;
    QPointer<AnimeWatchTabState> self(this);
    player::Micros target{};
    try {
        target = player::clampSeekTarget(controller->value().position + kOpeningSkip, duration);
        pacer().stampSeekRequest();
        const player::Micros sought = player::PlaybackSupervisor::seekTargetFor(*controller, target);
        supervisor().beginOpenGrace(*controller, sought, /*resetReopen=*/true);
        supervisor().clearHardReopenCount();
        co_await clock::withTimeout(controller->seekTo(sought), skipOpeningSeekTimeout(*controller),
                                    QStringLiteral("skip opening"));
    } catch (const std::exception& failure) {
        qInfo("Skipping the opening failed: %s", failure.what());
        co_return;
    }
    if (!self) co_return;
    launch([self, target]() -> Task<void> {
        if (self) co_await async::ignoringFailure(self->_writeProgressAfterPendingSave(target, true, true));
    });
    co_await controller->play();
    if (!self || !isMounted()) co_return;
    f_.skipOpeningOffered = false;
    bumpPlayerViewRevision();
    _scheduleControlsAutoHide();
}

void AnimeWatchTabState::skipOpening() {
    const std::shared_ptr<player::EpisodeVideoController> controller = f_.controller;
    if (!isReady(controller)) return;
    QPointer<AnimeWatchTabState> self(this);
    launch([self, controller, duration = controller->value().duration]() -> Task<void> {
        if (self) co_await async::ignoringFailure(self->_skipOpening(controller, duration));
    });
}

Task<void> AnimeWatchTabState::_clearEndedOnSeek() {
    if (!f_.episodeEnded) co_return;
    QPointer<AnimeWatchTabState> self(this);
    const int index = currentEpisodeIndex();
    if (model_.isIndex(index) && co_await _readEpisodeCompleted(index)) {
        if (!self) co_return;
        co_await _setEpisodeWatchedFlag(animeId(), index, false);
    }
    if (!self) co_return;
    f_.episodeEnded = false;
    // Taken back from its end, the episode's next end is handled again: a
    // handled end left standing hid the end view there and left a play that
    // a player paused at its end never answers.
    f_.completionHandled = false;
    if (isMounted()) bumpPlayerViewRevision();
}

bool AnimeWatchTabState::isWindowsHlsController() const {
    return f_.controller && f_.controller->kind() == player::VideoControllerKind::WindowsHls;
}

void AnimeWatchTabState::_onUserActivity() {
    // A hand on the seek bar: the end and the stall watchdog wait for it.
    supervisor().noteSeek();
    _scheduleControlsAutoHide();
    if (!f_.episodeEnded) return;
    QPointer<AnimeWatchTabState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await async::ignoringFailure(self->_clearEndedOnSeek());
    });
}

void AnimeWatchTabState::_openPlayerSettings(int tab) {
    const int clamped = std::clamp(tab, 0, 2);
    if (const auto& open = AnimeWatchTabHooks::instance().openPlayerSettings) open(*this, clamped);
    else emit playerSettingsRequested(clamped);
}

// ---------------------------------------------------------------- player settings sheet

bool AnimeWatchTabState::_isCurrentQuality(const QString& label, const QString& url) const {
    if (!f_.selectedQuality) return false;
    if (label.trimmed().toLower() == f_.selectedQuality->trimmed().toLower()) return true;
    // The selection's own URL: the variant of that label in the menu.
    QString selectedUrl;
    for (const player::QualityVariant& variant : f_.qualityVariants) {
        if (variant.label.trimmed() == f_.selectedQuality->trimmed()) selectedUrl = variant.url.trimmed();
    }
    if (url.trimmed().isEmpty() || selectedUrl.isEmpty()) return false;
    const QString a = player::normalizeMediaLink(url.trimmed()).trimmed();
    const QString b = player::normalizeMediaLink(selectedUrl).trimmed();
    return !a.isEmpty() && a == b;
}

QVariantList AnimeWatchTabState::_sheetQualityOptions() const {
    QList<player::QualityVariant> entries = f_.qualityVariants;
    if (entries.isEmpty()) {
        const QString label = _currentQualityLabel();
        QString url = mirror_.currentSourceUrl.value_or(QString()).trimmed();
        if (url.isEmpty() && f_.currentEpisode) url = f_.currentEpisode->link.trimmed();
        if (!label.isEmpty()) entries.append(player::QualityVariant{label, url});
    }
    QVariantList rows;
    for (const player::QualityVariant& entry : entries) {
        const QString lower = entry.label.toLower();
        const QualityBadge badge = qualityBadgeFor(entry.label);
        rows.append(QVariantMap{{QStringLiteral("label"), entry.label},
                                {QStringLiteral("url"), entry.url},
                                {QStringLiteral("current"), _isCurrentQuality(entry.label, entry.url)},
                                {QStringLiteral("badge"), badge.text},
                                {QStringLiteral("bright"), badge.bright},
                                {QStringLiteral("dark"), badge.dark},
                                {QStringLiteral("auto"), lower.contains(u"авто") || lower.contains(u"auto")}});
    }
    return rows;
}

void AnimeWatchTabState::chooseSheetQuality(int row, const QJSValue& done) {
    const QVariantList rows = _sheetQualityOptions();
    QJSValue callback = done;
    if (row < 0 || row >= rows.size()) {
        if (callback.isCallable()) callback.call();
        return;
    }
    const QVariantMap map = rows[row].toMap();
    player::QualityVariant variant{map.value(QStringLiteral("label")).toString(),
                                   map.value(QStringLiteral("url")).toString()};
    QPointer<AnimeWatchTabState> self(this);
    launch([self, variant, callback]() mutable -> Task<void> {
        try {
            if (self) co_await self->_switchQuality(variant);
        } catch (const std::exception& failure) {
            qWarning("Quality switch failed: %s", failure.what());
        }
        if (callback.isCallable()) callback.call();
    });
}

QString AnimeWatchTabState::speedChipLabel(double value) {
    QString text = value == std::floor(value) ? QString::number(value, 'f', 1) : QString::number(value, 'f', 2);
    return text.replace(QStringLiteral(".00"), QStringLiteral(".0"));
}

bool AnimeWatchTabState::forceLandscapeFromList() const {
    return AppSettings::instance().forceLandscapeInternalPlayerFromEpisodeList();
}

void AnimeWatchTabState::setForceLandscapeFromList(bool on) {
    AppSettings::instance().setForceLandscapeInternalPlayerFromEpisodeList(on);
    bumpPlayerViewRevision();
}

void AnimeWatchTabState::setRepeatEpisode(bool on) {
    QPointer<AnimeWatchTabState> self(this);
    launch([self, on]() -> Task<void> {
        if (self) co_await async::ignoringFailure(self->_setRepeatEpisode(on));
    });
}

void AnimeWatchTabState::setAudioBoost(bool on) {
    // Inert where no player boosts audio.
    if (!_audioBoostAvailable()) return;
    QPointer<AnimeWatchTabState> self(this);
    launch([self, on]() -> Task<void> {
        if (self) co_await async::ignoringFailure(self->_setAudioBoost(on));
    });
}

QString AnimeWatchTabState::_currentQualityLabel() const {
    if (f_.selectedQuality) {
        const QString label = f_.selectedQuality->trimmed();
        if (!label.isEmpty()) return label;
    }
    return defaultQualityLabel();
}

QString AnimeWatchTabState::qualityBadgeText() const { return qualityBadgeFor(_currentQualityLabel()).text; }

QColor AnimeWatchTabState::qualityBadgeColor() const { return qualityBadgeFor(_currentQualityLabel()).bright; }

QString AnimeWatchTabState::speedLabel() const { return formatPlaybackSpeed(f_.playbackRate); }

QString AnimeWatchTabState::timeLabel(double positionMs) const {
    if (!std::isfinite(positionMs) || positionMs < 0) positionMs = 0;
    return formatPlaybackTime(std::chrono::microseconds(qint64(positionMs * 1000)));
}

}  // namespace quorvinel::watch
