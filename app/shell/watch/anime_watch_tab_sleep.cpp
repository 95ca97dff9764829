// The watch tab's sleep timer and its stop, and the player preferences the
// tab keeps (audio boost, repeat, list order, quality of the playing episode).

#include "shell/watch/anime_watch_tab_state.h"

#include "core/async/async.h"
#include "core/async/clock.h"
#include "core/downloads/download_completeness.h"
#include "core/prefs/preferences_store.h"
#include "core/session/stored_values.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "shell/watch/player_labels.h"

#include <QUrl>

namespace quorvinel::watch {

using namespace std::chrono_literals;

namespace {

const QString kSleepStoppedText = QStringLiteral("Таймер сна остановил воспроизведение");

Task<void> storeFlag(QString key, bool value) {
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    if (!co_await store->setBool(key, value)) throw StateException(QStringLiteral("Preference write failed: ") + key);
}

}  // namespace

// ---------------------------------------------------------------- sleep timer

void AnimeWatchTabState::_startSleepTimer(int minutes) {
    sleepTimer_.stop();
    f_.sleepAtEpisodeEnd = false;
    const int m = minutes > 0 ? minutes : 1;
    f_.sleepDeadline = clock::now() + std::chrono::minutes(m);
    sleepTimer_.start(std::chrono::minutes(m), [this] { launch([this] { return _stopForSleepTimer(true); }); });
    if (isMounted()) emit changed();
    bumpPlayerViewRevision();
}

void AnimeWatchTabState::_setSleepAtEpisodeEnd() {
    sleepTimer_.stop();
    f_.sleepDeadline.reset();
    f_.sleepAtEpisodeEnd = true;
    if (isMounted()) emit changed();
    bumpPlayerViewRevision();
}

void AnimeWatchTabState::_cancelSleepTimer() {
    sleepTimer_.stop();
    f_.sleepDeadline.reset();
    f_.sleepAtEpisodeEnd = false;
}

void AnimeWatchTabState::_turnSleepTimerOff() {
    _cancelSleepTimer();
    if (isMounted()) emit changed();
    bumpPlayerViewRevision();
}

void AnimeWatchTabState::chooseSleepTimer(int minutes) {
    if (minutes > 0) _startSleepTimer(minutes);
    else if (minutes < 0) _setSleepAtEpisodeEnd();
    else _turnSleepTimerOff();
}

bool AnimeWatchTabState::_checkSleepTimer() {
    if (!f_.sleepDeadline || clock::now() < *f_.sleepDeadline) return false;
    launch([this] { return _stopForSleepTimer(false); });
    return true;
}

Task<void> AnimeWatchTabState::_stopForSleepTimer(bool notify) {
    QPointer<AnimeWatchTabState> self(this);
    const bool wasActive = f_.sleepDeadline.has_value() || f_.sleepAtEpisodeEnd;
    _cancelSleepTimer();
    const std::shared_ptr<player::EpisodeVideoController> controller = f_.controller;
    if (controller) {
        const player::PlayerValue value = controller->value();
        if (value.isInitialized && (value.isPlaying || value.isBuffering)) {
            try {
                co_await controller->pause();
            } catch (...) {
                // The rest of the stop runs all the same.
            }
            if (!self) co_return;
        }
    }
    if (!isMounted()) co_return;
    emit changed();
    bumpPlayerViewRevision();
    _scheduleControlsAutoHide();
    (void)_syncKeepScreenOn();
    if (notify && wasActive) showTextToast(view_, kSleepStoppedText);
}

std::optional<player::Micros> AnimeWatchTabState::_remainingVideoTime() const {
    if (!f_.controller) return std::nullopt;
    const player::PlayerValue value = f_.controller->value();
    if (!value.isInitialized || value.duration <= player::Micros{0}) return std::nullopt;
    const player::Micros left = value.duration - value.position;
    return left > player::Micros{0} ? left : player::Micros{0};
}

QString AnimeWatchTabState::_formatSleepRemaining(player::Micros remaining) {
    if (remaining < 1us) return translateText(QStringLiteral("Выкл."));
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(remaining).count();
    if (minutes > 0) return translateTextWith(QStringLiteral("{value} мин."), {{QStringLiteral("value"), qint64(minutes)}});
    return translateText(QStringLiteral("< 1 мин."));
}

QString AnimeWatchTabState::_sleepTimerLabel() const {
    if (!f_.sleepAtEpisodeEnd) {
        if (f_.sleepDeadline) {
            const auto left = std::chrono::duration_cast<player::Micros>(*f_.sleepDeadline - clock::now());
            if (left > player::Micros{0}) return _formatSleepRemaining(left);
        }
        return translateText(QStringLiteral("Выкл."));
    }
    const std::optional<player::Micros> remaining = _remainingVideoTime();
    if (!remaining) return translateText(QStringLiteral("По окончании видео"));
    return translateTextWith(QStringLiteral("По окончании видео • {time}"),
                             {{QStringLiteral("time"), _formatSleepRemaining(*remaining)}});
}

QList<SleepTimerChoice> AnimeWatchTabState::sleepTimerChoices(std::optional<player::Micros> remaining) const {
    QList<SleepTimerChoice> rows;
    const bool minutesRunning = f_.sleepDeadline && !f_.sleepAtEpisodeEnd;
    rows.append({translateText(QStringLiteral("Выкл.")), 0, !f_.sleepDeadline && !f_.sleepAtEpisodeEnd});
    std::optional<qint64> minutesLeft;
    if (minutesRunning) {
        // Truncated towards zero, as the row label counts.
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(*f_.sleepDeadline - clock::now());
        minutesLeft = left.count() / 60'000'000;
    }
    for (const int minutes : kSleepMinuteChoices) {
        const bool selected = minutesLeft && std::abs(*minutesLeft - minutes) <= 1;
        rows.append({translateTextWith(QStringLiteral("{value} мин."), {{QStringLiteral("value"), minutes}}), minutes,
                     selected});
    }
    if (remaining) {
        rows.append({translateTextWith(QStringLiteral("По окончании видео {time}"),
                                       {{QStringLiteral("time"), _formatSleepRemaining(*remaining)}}),
                     -1, f_.sleepAtEpisodeEnd});
    }
    return rows;
}

QVariantList AnimeWatchTabState::sleepTimerPickerRows() const {
    QVariantList rows;
    for (const SleepTimerChoice& choice : sleepTimerChoices(_remainingVideoTime())) {
        rows.append(QVariantMap{{QStringLiteral("label"), choice.label},
                                {QStringLiteral("minutes"), choice.minutes},
                                {QStringLiteral("selected"), choice.selected}});
    }
    return rows;
}

// ---------------------------------------------------------------- preferences

Task<void> AnimeWatchTabState::loadPlayerPreferences() {
    QPointer<AnimeWatchTabState> self(this);
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    if (!self) co_return;
    f_.audioBoost = stored::readBool(*store, kAudioBoostKey).value_or(false);
    f_.repeatEpisode = stored::readBool(*store, kRepeatEpisodeKey).value_or(false);
    if (isMounted()) emit changed();
}

Task<void> AnimeWatchTabState::_setAudioBoost(bool value) {
    QPointer<AnimeWatchTabState> self(this);
    if (value && !_audioBoostAvailable()) {
        showTextToast(view_, QStringLiteral("Усиление громкости доступно во внутреннем Android-плеере"));
        co_return;
    }
    if (value == f_.audioBoost) co_return;
    f_.audioBoost = value;
    const std::shared_ptr<player::EpisodeVideoController> controller = f_.controller;
    if (controller && controller->value().isInitialized && controller->acceptsAudioBoost()) {
        co_await controller->setAudioBoost(value);
        if (!self) co_return;
    }
    if (isMounted()) emit changed();
    bumpPlayerViewRevision();
    _scheduleControlsAutoHide();
    co_await storeFlag(kAudioBoostKey, value);
}

Task<void> AnimeWatchTabState::_setRepeatEpisode(bool value) {
    if (value == f_.repeatEpisode) co_return;
    f_.repeatEpisode = value;
    if (isMounted()) emit changed();
    bumpPlayerViewRevision();
    _scheduleControlsAutoHide();
    co_await storeFlag(kRepeatEpisodeKey, value);
}

Task<void> AnimeWatchTabState::_storeNewestFirst(bool value) { co_await storeFlag(kNewestFirstKey, value); }

Task<void> AnimeWatchTabState::_switchQuality(player::QualityVariant variant) {
    QPointer<AnimeWatchTabState> self(this);
    if (!f_.currentEpisode) co_return;
    std::optional<player::Micros> position;
    bool playing = true;
    if (const std::shared_ptr<player::EpisodeVideoController> controller = f_.controller) {
        const player::PlayerValue value = controller->value();
        if (value.isInitialized) position = value.position;
        playing = value.isPlaying;
    }
    f_.selectedQuality = variant.label;
    if (isMounted()) emit changed();
    bumpPlayerViewRevision();
    AppSettings::instance().setDefaultQuality(defaultQualityForLabel(variant.label));

    const int index = currentEpisodeIndex();
    const std::optional<DownloadedEpisodeEntry> download =
        index >= 0 ? co_await findDownloadedEpisode(animeId(), index) : std::nullopt;
    if (!self || !isMounted()) co_return;
    if (!download) {
        EpisodeLoadOptions options;
        options.autoplay = playing;
        options.startAt = position;
        options.qualityVariant = variant;
        // No position remembered: from the start, not from a pending resume.
        if (!position) f_.pendingStartPosition.reset();
        co_await _loadEpisodeSource(f_.currentEpisode->link, std::move(options));
        co_return;
    }
    f_.downloadedIndices.insert(index);
    f_.offlineEpisodeIndices.insert(index);
    f_.offlineEpisodeUris.insert(index, QUrl::fromLocalFile(download->localPath).toString());
    co_await _openDownloadedEpisode(download->localPath, playing);
    if (!self || !position) co_return;
    const std::shared_ptr<player::EpisodeVideoController> opened = f_.controller;
    if (!opened || !opened->value().isInitialized) co_return;
    try {
        co_await opened->seekTo(*position);
    } catch (...) {
        // Playback starts where the copy opened.
    }
    if (!self) co_return;
    if (!playing) {
        try {
            co_await opened->pause();
        } catch (...) {
        }
    }
}

}  // namespace quorvinel::watch
