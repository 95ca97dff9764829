// The start of an episode: ad break, source resolution (shared with the
// prefetch), quality choice, start position and the player; then the
// fallbacks to a lower quality and to the other mirrors.
#include "tv/player/tv_built_in_player_screen_state.h"

#include "core/errors.h"
#include "core/net/server_mirrors.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "core/values/ecma_regex.h"
#include "player/opening/mirror_walk.h"
#include "player/opening/play_url_check.h"
#include "player/routing/media_request_headers.h"
#include "player/sources/media_links.h"

namespace quorvinel::tv {
namespace {

using player::EpisodeVideoController;
using Controller = TvBuiltInPlayerScreenState::Controller;

QList<int> sortedMirrors(const QSet<int>& mirrors) {
    QList<int> list = mirrors.values();
    std::sort(list.begin(), list.end());
    return list;
}

Task<void> disposeQuietly(Controller controller) {
    if (!controller) co_return;
    try {
        co_await controller->dispose();
    } catch (const std::exception&) {
    }
}

}  // namespace

bool TvBuiltInPlayerScreenState::_isCurrentStart(int generation) const {
    return mounted_ && generation == startGeneration_;
}

QString TvBuiltInPlayerScreenState::_mediaUrlFor(const QString& link, std::optional<int> preferredMirror) const {
    return player::normalizeMediaLink(link, preferredMirror);
}

void TvBuiltInPlayerScreenState::_rememberMediaUrl(const QString& url) { mirrors_.noteSource(url); }

void TvBuiltInPlayerScreenState::_resetFallbackState() {
    mirrors_.reset();
    qualityFallbackRunning_ = false;
}

Task<void> TvBuiltInPlayerScreenState::_disposeController(Controller controller) {
    if (controller) disconnect(controller.get(), nullptr, this, nullptr);
    return disposeQuietly(std::move(controller));
}

QString TvBuiltInPlayerScreenState::_startErrorText(std::exception_ptr failure) {
    QString text;
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const TimeoutException& timeout) {
        text = timeout.message().trimmed();
    } catch (...) {
        text = stripExceptionPrefix(errorTextForm(failure)).trimmed();
    }
    if (text.isEmpty()) text = translateText(QStringLiteral("Не удалось запустить встроенный TV-плеер на этом Android TV."));
    return text;
}

Task<int> TvBuiltInPlayerScreenState::_resolveStartSeconds(int index, std::optional<int> explicitSeconds) {
    if (!rail_.contains(index)) co_return 0;
    if (explicitSeconds) co_return std::max(*explicitSeconds, 0);
    const int source = rail_.sourceIndexOf(index);
    try {
        const std::optional<qint64> stored = co_await services_.storedProgress(anime_.id(), source);
        if (stored && *stored > 0) co_return int(std::min<qint64>(*stored, kMaxStoredSeconds));
    } catch (const std::exception&) {
    }
    if (initialEpisodeIndex_ && (*initialEpisodeIndex_ == index || *initialEpisodeIndex_ == source) &&
        startPositionSeconds_ && *startPositionSeconds_ > 0) {
        co_return *startPositionSeconds_;
    }
    co_return 0;
}

Task<QList<TvQualityOption>> TvBuiltInPlayerScreenState::loadOptions(QString media) {
    try {
        co_return tvQualityOptionsFrom(co_await services_.resolution->readVariants(std::move(media)));
    } catch (const std::exception&) {
        co_return QList<TvQualityOption>{};
    }
}

Task<Controller> TvBuiltInPlayerScreenState::openController(QString url, HttpHeaders headers, int generation) {
    QPointer<TvBuiltInPlayerScreenState> self(this);
    player::OpenCheck check = [self, generation] {
        if (!self || !self->_isCurrentStart(generation)) throw StalePlayerInitialization();
    };
    return services_.openController(std::move(url), std::move(headers), std::move(check));
}

Task<bool> TvBuiltInPlayerScreenState::_startEpisode(int index, bool autoplay, std::optional<int> start,
                                                     StartOptions options) {
    if (!rail_.contains(index)) co_return false;
    QPointer<TvBuiltInPlayerScreenState> self(this);
    const int g = options.generation ? *options.generation : ++startGeneration_;
    if (!_isCurrentStart(g)) co_return false;
    const auto stale = [&] { return !self || !self->_isCurrentStart(g); };
    Controller created;
    Controller old;
    // A stale start lets go of what it made and of the player it replaced.
    const auto abandon = [&]() -> Task<bool> {
        Controller mine = created, previous = old;
        const bool installedMine = self && mine && self->controller_ == mine;
        const bool installedPrevious = self && previous && self->controller_ == previous;
        if (mine && !installedMine) co_await disposeQuietly(mine);
        if (previous && previous != mine && !installedPrevious) co_await disposeQuietly(previous);
        co_return false;
    };

    _cancelNextEpisodeCountdown(false);
    _resetSeekState();
    if (options.resetFallbacks) _resetFallbackState();
    focusedIndex_ = index;
    mirrors_.currentSourceUrl.reset();
    progressTimer_.stop();

    co_await _saveProgress();
    if (stale()) co_return false;

    controlsHideTimer_.stop();
    old = controller_;
    if (old) {
        const player::PlayerValue v = old->value();
        if (v.isInitialized && v.isPlaying) {
            try {
                co_await old->pause();
            } catch (const std::exception&) {
            }
            if (stale()) co_return false;
        }
    }

    if (old) disconnect(old.get(), nullptr, this, nullptr);
    currentIndex_ = index;
    controller_.reset();
    errorText_.reset();
    loading_ = true;
    controlsVisible_ = true;
    completionHandled_ = false;
    rebuild();
    lastPositionRefreshAt_.reset();
    lastWakeLockSyncAt_.reset();
    _syncWakeLock();

    const AnimeEpisodeLink episode = rail_.episodes()[index];
    const QString link = episode.link.trimmed();
    const QList<int> excluded = sortedMirrors(options.excludedMirrors);
    if (!link.isEmpty()) {
        const std::optional<TvQualityOption> wanted = options.preferredQuality ? options.preferredQuality
                                                                               : selectedQuality_;
        (void)sourceCache_->prepareSource(link, wanted ? wanted->label : QString(), excluded, options.preferredMirror);
    }

    try {
        (void)co_await services_.showAdBreak(this);
    } catch (const std::exception&) {
    }
    if (stale()) co_return co_await abandon();

    co_await disposeQuietly(old);
    if (stale()) co_return co_await abandon();

    if (link.isEmpty()) {
        currentIndex_ = index;
        errorText_ = translateText(QStringLiteral("Не удалось подготовить ссылку на видео для выбранной серии."));
        loading_ = false;
        rebuild();
        _syncWakeLock();
        co_return false;
    }

    QList<TvQualityOption> qualityOptions;
    std::optional<TvQualityOption> chosen;
    std::exception_ptr failure;
    try {
        const QString url = _mediaUrlFor(link, options.preferredMirror);
        const std::optional<player::PreparedSource> resolved =
            co_await sourceCache_->sourceForStart(link, excluded, options.preferredMirror);
        if (stale()) co_return co_await abandon();
        QString media;
        if (resolved) {
            media = resolved->url;
            qualityOptions = tvQualityOptionsFrom(resolved->variants);
        } else {
            // The probe's 5 s bound each answer: a stalling mirror fails and
            // the next one is asked, so the walk is not cut as a whole.
            try {
                media = co_await services_.resolution->probe(url, excluded, options.preferredMirror);
            } catch (const std::exception&) {
                media = url;
            }
            if (stale()) co_return co_await abandon();
            qualityOptions = co_await loadOptions(media);
            if (stale()) co_return co_await abandon();
        }
        if (!qualityOptions.isEmpty()) chosen = _chooseQuality(qualityOptions, options.preferredQuality);

        _rememberMediaUrl(media);
        const QString unsupported = translateText(QStringLiteral("Неподдерживаемый адрес видео"));
        const std::optional<QUrl> parsed = player::parseMediaUrl(media);
        if (!parsed) throw MessageException(unsupported);
        const QString play = chosen && !chosen->url.isEmpty() ? chosen->url : parsed->toString();
        _rememberMediaUrl(play);
        // libmpv opens files, devices and its own protocols as readily as web
        // addresses: a link of the title or a variant plays only over http(s).
        if (!player::playableStreamUrl(play)) throw MessageException(unsupported);

        const int seconds = co_await _resolveStartSeconds(index, start);
        if (stale()) co_return co_await abandon();
        const int sourceIndex = rail_.sourceIndexOf(index);

        if (_useNativePlayer()) {
            qualities_ = qualityOptions;
            selectedQuality_ = chosen;
            playing_ = false;
            errorText_.reset();
            rebuild();
            _showControls();
            emit railScrollRequested(index);
            try {
                co_await services_.recordPosition(anime_, sourceIndex, episode.title, seconds);
            } catch (const std::exception&) {
            }
            if (stale()) co_return false;
            _revealStartedEpisode(index, g);
            const HttpHeaders nativeHeaders = player::mediaRequestHeadersFor(QUrl(play));
            co_await services_.openNativePlayer(play, nativeHeaders, qint64(seconds) * 1000);
            co_return !stale();
        }

        const QUrl playUrl(play);
        const HttpHeaders headers = player::mediaRequestHeadersFor(playUrl);
        created = co_await openController(playUrl.toString(), headers, g);
        if (stale()) co_return co_await abandon();
        co_await created->setVolume(1.0);
        co_await created->setPlaybackSpeed(1.0);
        if (stale()) co_return co_await abandon();
        if (seconds > 0) {
            // Never past the end: a start there would end the episode at
            // once, so it lands where seeking lands.
            const player::Micros target =
                player::clampSeekTarget(std::chrono::seconds(seconds), created->value().duration);
            try {
                co_await created->seekTo(target);
            } catch (const std::exception&) {
            }
            if (stale()) co_return co_await abandon();
        }
        if (const std::optional<int> mirror = ServerMirrors::mirrorIndexOf(play)) {
            ServerMirrors::instance().markHealthy(*mirror);
        }
        std::weak_ptr<EpisodeVideoController> source = created;
        connect(created.get(), &EpisodeVideoController::valueChanged, this,
                [this, g, source, chosen, qualityOptions, play, link, index] {
                    _onControllerChanged(g, source, chosen, qualityOptions, play, link, index);
                });
        controller_ = created;
        if (autoplay) {
            co_await created->play();
            if (stale()) co_return co_await abandon();
        }
        loading_ = false;
        playing_ = created->value().isPlaying;
        qualities_ = qualityOptions;
        selectedQuality_ = chosen;
        rebuild();
        _syncWakeLock();
        _showControls();
        _startProgressTimer();
        try {
            co_await services_.recordPosition(anime_, sourceIndex, episode.title, seconds);
        } catch (const std::exception&) {
        }
        if (!self) co_return true;
        emit railScrollRequested(index);
        _revealStartedEpisode(index, g);
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }

    if (created) {
        if (self && self->controller_ == created) {
            disconnect(created.get(), nullptr, this, nullptr);
            controller_.reset();
        }
        co_await disposeQuietly(created);
    }
    if (stale()) co_return false;
    ServerMirrors::instance().noteFailureFor(mirrors_.currentSourceUrl.value_or(link));
    const QString text = _startErrorText(failure);
    if (options.allowFallback && !mirrors_.mirrorFallbackActive) {
        Fallback fallback;
        fallback.autoplay = autoplay;
        fallback.failedOption = chosen ? chosen : options.preferredQuality;
        fallback.text = text;
        fallback.index = index;
        fallback.start = start;
        fallback.generation = g;
        fallback.preferredOption = options.preferredQuality;
        fallback.options = qualityOptions;
        fallback.link = link;
        co_return co_await _tryFallbacks(std::move(fallback));
    }
    loading_ = false;
    errorText_ = text;
    rebuild();
    _syncWakeLock();
    co_return false;
}

// The card of the episode that started takes the focus after the frame
// that shows it, unless a newer start came first.
void TvBuiltInPlayerScreenState::_revealStartedEpisode(int index, int generation) {
    afterNextFrame([self = QPointer(this), index, generation] {
        if (self && self->_isCurrentStart(generation)) emit self->episodeFocusRequested(index);
    });
}

Task<bool> TvBuiltInPlayerScreenState::_tryFallbacks(Fallback fallback) {
    QPointer<TvBuiltInPlayerScreenState> self(this);
    const int g = fallback.generation;
    if (!_isCurrentStart(g) || qualityFallbackRunning_ || mirrors_.mirrorFallbackActive) co_return false;
    bool ok = co_await _tryLowerQuality(fallback);
    if (!self || !_isCurrentStart(g)) co_return false;
    if (ok) co_return true;
    ok = co_await _tryOtherMirrors(fallback);
    if (self && _isCurrentStart(g)) {
        if (ok) co_return true;
        loading_ = false;
        errorText_ = fallback.text;
        rebuild();
        _syncWakeLock();
    }
    co_return false;
}

Task<bool> TvBuiltInPlayerScreenState::_tryLowerQuality(Fallback fallback) {
    QPointer<TvBuiltInPlayerScreenState> self(this);
    const int g = fallback.generation;
    if (!_isCurrentStart(g) || qualityFallbackRunning_ || fallback.options.isEmpty()) co_return false;
    const std::optional<TvQualityOption> option =
        pickFallbackQuality(fallback.options, fallback.failedOption, mirrors_.currentSourceUrl.value_or(QString()));
    if (!option) co_return false;
    qualityFallbackRunning_ = true;
    setLastTvQualityKey(tvQualityKey(*option));
    qualities_ = fallback.options;
    selectedQuality_ = option;
    errorText_.reset();
    loading_ = true;
    rebuild();
    StartOptions lower;
    lower.generation = g;
    lower.preferredQuality = option;
    lower.resetFallbacks = false;
    lower.allowFallback = false;
    bool ok = false;
    try {
        ok = co_await _startEpisode(fallback.index, fallback.autoplay, fallback.start, lower);
    } catch (const std::exception&) {
        ok = false;
    }
    if (self && _isCurrentStart(g)) qualityFallbackRunning_ = false;
    co_return ok;
}

Task<bool> TvBuiltInPlayerScreenState::_tryOtherMirrors(Fallback fallback) {
    QPointer<TvBuiltInPlayerScreenState> self(this);
    const int g = fallback.generation;
    if (!_isCurrentStart(g) || mirrors_.mirrorFallbackActive) co_return false;
    mirrors_.mirrorFallbackActive = true;
    const player::MirrorWalkPlan plan = player::planMirrorWalk(mirrors_, fallback.link);
    bool ok = false;
    try {
        ok = co_await player::walkMirrors(plan, [self, fallback](int mirror, QList<int> excluded) -> Task<bool> {
            // A stale walk ends here; the caller sees it is no longer current.
            if (!self || !self->_isCurrentStart(fallback.generation)) co_return true;
            StartOptions other;
            other.generation = fallback.generation;
            other.preferredMirror = mirror;
            other.excludedMirrors = QSet<int>(excluded.begin(), excluded.end());
            other.preferredQuality = fallback.preferredOption;
            other.resetFallbacks = false;
            other.allowFallback = false;
            co_return co_await self->_startEpisode(fallback.index, fallback.autoplay, fallback.start, other);
        });
    } catch (const std::exception&) {
        ok = false;
    }
    if (!self || !_isCurrentStart(g)) co_return false;
    mirrors_.mirrorFallbackActive = false;
    co_return ok;
}

void TvBuiltInPlayerScreenState::_onControllerChanged(int generation,
                                                      std::weak_ptr<EpisodeVideoController> source,
                                                      std::optional<TvQualityOption> chosen,
                                                      QList<TvQualityOption> options, QString playUrl, QString link,
                                                      int index) {
    const Controller started = source.lock();
    if (!_isCurrentStart(generation) || !started || started != controller_) return;
    const player::PlayerValue v = started->value();
    if (!v.hasError()) {
        if (playing_ != v.isPlaying) {
            playing_ = v.isPlaying;
            rebuild();
            _syncWakeLockThrottled(true);
        }
        // libmpv stops on the last frame, a few ms short of the duration,
        // and its end of file changes nothing that is published: within
        // 250 ms of the end (as the watch tab reads it) counts as the end.
        const bool atEnd = v.duration > player::Micros{0} &&
                           (v.isCompleted || v.position + std::chrono::milliseconds(250) >= v.duration);
        if (!completionHandled_ && v.isInitialized && atEnd && !v.isPlaying) {
            completionHandled_ = true;
            launch([self = QPointer(this)]() -> Task<void> {
                if (self) co_await self->_onEpisodeCompleted();
            });
        }
        _refreshPositionThrottled();
        _syncWakeLockThrottled();
        return;
    }
    if (qualityFallbackRunning_ || mirrors_.mirrorFallbackActive) return;
    ServerMirrors::instance().noteFailureFor(playUrl);
    Fallback fallback;
    fallback.autoplay = v.isPlaying || v.isBuffering;
    fallback.failedOption = chosen;
    fallback.preferredOption = chosen;
    fallback.text = v.errorText().trimmed();
    fallback.index = index;
    fallback.start = int(std::chrono::duration_cast<std::chrono::seconds>(v.position).count());
    fallback.generation = generation;
    fallback.options = std::move(options);
    fallback.link = std::move(link);
    launch([self = QPointer(this), fallback]() -> Task<void> {
        if (!self) co_return;
        try {
            (void)co_await self->_tryFallbacks(fallback);
        } catch (const std::exception&) {
        }
    });
}

void TvBuiltInPlayerScreenState::_refreshPositionThrottled() {
    if (!controlsVisible_ || !mounted_) return;
    const auto now = clock::steadyNow();
    if (lastPositionRefreshAt_ && now - *lastPositionRefreshAt_ < kPositionRefresh) return;
    lastPositionRefreshAt_ = now;
    rebuild();
}

// Quality.

std::optional<TvQualityOption> TvBuiltInPlayerScreenState::_chooseQuality(
    const QList<TvQualityOption>& options, const std::optional<TvQualityOption>& preferred) const {
    return chooseTvQuality(options, preferred, AppSettings::instance().tvDefaultQuality());
}

Task<void> TvBuiltInPlayerScreenState::_openQualityMenu() {
    if (qualities_.size() < 2 || !qualityPicker_) co_return;
    QPointer<TvBuiltInPlayerScreenState> self(this);
    const std::optional<TvQualityOption> picked = co_await qualityPicker_(qualities_, selectedQuality_);
    if (!self || !mounted_ || !picked) co_return;
    co_await applyPickedQuality(*picked);
}

Task<void> TvBuiltInPlayerScreenState::applyPickedQuality(TvQualityOption picked) {
    if (selectedQuality_ && picked.url == selectedQuality_->url) co_return;
    int position = initialStartSeconds_.value_or(startPositionSeconds_.value_or(0));
    if (controller_) {
        const player::PlayerValue v = controller_->value();
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(v.position).count();
        if (v.isInitialized && seconds > 0) position = int(seconds);
    }
    setLastTvQualityKey(tvQualityKey(picked));
    selectedQuality_ = picked;
    rebuild();
    StartOptions chosen;
    chosen.preferredQuality = picked;
    (void)co_await _startEpisode(currentIndex_, true, position, chosen);
}

void TvBuiltInPlayerScreenState::chooseQuality(int optionIndex) {
    if (!mounted_ || optionIndex < 0 || optionIndex >= qualities_.size()) return;
    launch([self = QPointer(this), option = qualities_[optionIndex]]() -> Task<void> {
        if (self) co_await self->applyPickedQuality(option);
    });
}

}  // namespace quorvinel::tv
