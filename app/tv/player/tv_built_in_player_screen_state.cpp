#include "tv/player/tv_built_in_player_screen_state.h"

#include "core/ads/remote_ad_service.h"
#include "core/boot/app_lifecycle.h"
#include "core/media/screen_wake_lock.h"
#include "core/recent/recent_episode_progress.h"
#include "core/recent/recently_viewed_store.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "player/channel/native_player_channel.h"
#include "player/hls/mpv_windows_hls_player.h"
#include "player/platform/mpv_platform_video_player.h"
#include "player/routing/player_source_probe.h"
#include "player/sources/media_links.h"
#include "player/sources/media_source_resolution.h"
#include "shell/watch/episode_list_model.h"

#include <QQuickWindow>

namespace quorvinel::tv {
namespace {

using namespace std::chrono_literals;

// The TV player's resolution: the probe with the start's 5 s, the TV
// quality options as menu entries, the shared warm-up.
class TvSourceResolution final : public player::SourceResolution {
public:
    Task<QString> probe(QString url, QList<int> excluded, std::optional<int> mirror) override {
        return player::probeSource(std::move(url), mirror, std::move(excluded),
                                   TvBuiltInPlayerScreenState::kProbeTimeout);
    }
    Task<QList<player::QualityVariant>> readVariants(QString url) override {
        const QList<TvQualityOption> options = co_await loadTvQualityOptions(std::move(url));
        QList<player::QualityVariant> variants;
        for (const TvQualityOption& option : options) variants.append(toQualityVariant(option));
        co_return variants;
    }
    Task<void> warmUp(QString url) override {
        return player::warmUpMediaUrl(std::move(url), player::WarmUpPlaylistRule::PathContains);
    }
};

Task<TvPlayerServices::Controller> openAppController(QString url, HttpHeaders headers, player::OpenCheck check) {
    player::PlatformAttemptPlan plan;
    plan.attempts = 1;
    plan.initTimeout = TvBuiltInPlayerScreenState::kPlatformReady;
    plan.hls = player::isHlsLink(url);
    plan.timeoutText = translateText(QStringLiteral("Встроенный TV-плеер слишком долго запускается на этом устройстве."));
    const player::PlatformVideoSource source = player::PlatformVideoSource::network(url, headers, plan.hls);
    co_return co_await player::openPlatformController(
        plan,
        [source]() -> std::unique_ptr<player::PlatformVideoPlayer> {
            return std::make_unique<player::MpvPlatformVideoPlayer>(player::hls::loadMpvBackend(), source, true);
        },
        std::move(check));
}

}  // namespace

TvBuiltInPlayerScreenState::TvBuiltInPlayerScreenState(QObject* parent) : QObject(parent) { setServices({}); }

TvBuiltInPlayerScreenState::~TvBuiltInPlayerScreenState() { dispose(); }

void TvBuiltInPlayerScreenState::setServices(TvPlayerServices services) {
    if (!services.openController) services.openController = openAppController;
    if (!services.resolution) services.resolution = std::make_shared<TvSourceResolution>();
    if (!services.showAdBreak) {
        services.showAdBreak = [](QObject* screen) { return RemoteAdService::instance().showAdBreak(screen, {}); };
    }
    if (!services.recentEntries) {
        services.recentEntries = [] { return RecentlyViewedStore::instance().loadEntries(0); };
    }
    if (!services.resumePosition) services.resumePosition = resumePositionFor;
    if (!services.storedProgress) {
        services.storedProgress = [](qint64 animeId, int index) {
            return readRecentEpisodeProgressSeconds(animeId, index);
        };
    }
    if (!services.recordPosition) {
        services.recordPosition = [](AnimeDetails anime, qint64 index, QString title, qint64 seconds) {
            return RecentlyViewedStore::instance().recordEpisodePosition(std::move(anime), index, index,
                                                                         std::move(title), seconds);
        };
    }
    if (!services.openNativePlayer) {
        // No native TV player on this platform: the hook does nothing.
        services.openNativePlayer = [](QString, HttpHeaders, qint64) { return Task<void>::ready(); };
    }
    if (!services.playerMode) services.playerMode = [] { return AppSettings::instance().tvPlayerMode(); };
    services_ = std::move(services);
    sourceCache_ = std::make_unique<player::PlayerSourceCache>(services_.resolution);
    // The preparation warms up the option the start will choose.
    sourceCache_->setQualityChooser(
        [self = QPointer(this)](const QList<player::QualityVariant>& variants,
                                const QString& label) -> std::optional<player::QualityVariant> {
            if (!self) return std::nullopt;
            const std::optional<TvQualityOption> preferred =
                label.isEmpty() ? std::nullopt : std::optional(tvQualityOptionFrom({label, {}}));
            const std::optional<TvQualityOption> chosen = self->_chooseQuality(tvQualityOptionsFrom(variants), preferred);
            return chosen ? std::optional(toQualityVariant(*chosen)) : std::nullopt;
        });
}

void TvBuiltInPlayerScreenState::setAnime(AnimeDetails anime) {
    anime_ = std::move(anime);
    emit changed();
}
void TvBuiltInPlayerScreenState::setInitialEpisodeIndex(std::optional<int> index) { initialEpisodeIndex_ = index; }
void TvBuiltInPlayerScreenState::setStartPositionSeconds(std::optional<int> seconds) {
    startPositionSeconds_ = seconds;
}
void TvBuiltInPlayerScreenState::setOfflineMode(bool offline) {
    if (offlineMode_ == offline) return;
    offlineMode_ = offline;
    emit changed();
}

void TvBuiltInPlayerScreenState::initialize() {
    if (initialized_) return;
    initialized_ = true;
    mounted_ = true;
    connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this,
            &TvBuiltInPlayerScreenState::_onAppLifecycleChanged);
    QPointer<TvBuiltInPlayerScreenState> self(this);
    player::NativePlayerChannel::instance().addOwner(channelOwnerKey(), [self](QString method, QVariant arguments) {
        if (!self) return Task<QVariant>::fromValue(QVariant(false));
        return self->_onNativeCall(std::move(method), std::move(arguments));
    });
    // enterTvPlayerImmersiveMode: a TV's immersive system UI and free
    // orientation have no counterpart on the desktop; the flag stands.
    (void)AppSettings::instance().setTvPlayerFullscreenActive(true);
    rail_ = TvEpisodeRail(anime_);
    currentIndex_ = focusedIndex_ = rail_.initialRailIndex(initialEpisodeIndex_);
    rebuild();
    afterNextFrame([self] {
        if (self && self->mounted_) launch([self]() -> Task<void> {
                if (self) co_await self->_startInitialEpisode();
            });
    });
}

void TvBuiltInPlayerScreenState::dispose() {
    if (!mounted_) return;
    ++startGeneration_;
    player::NativePlayerChannel::instance().removeOwner(channelOwnerKey());
    disconnect(&AppLifecycle::instance(), nullptr, this, nullptr);
    controlsHideTimer_.stop();
    _cancelNextEpisodeCountdown(false);
    progressTimer_.stop();
    _resetSeekState();
    // The last position goes to the store; nobody waits for it.
    (void)_saveProgress(false);
    mounted_ = false;
    _releaseFullscreenToken();
    fullscreen_ = false;
    (void)AppSettings::instance().setTvPlayerFullscreenActive(false);
    if (controller_) {
        Controller old = std::move(controller_);
        launch([old]() -> Task<void> {
            try {
                co_await old->dispose();
            } catch (const std::exception&) {
            }
        });
    }
    wakeLockHeld_ = false;
    holdWakeLock(false);
}

QString TvBuiltInPlayerScreenState::channelOwnerKey() const {
    return QStringLiteral("tvBuiltInPlayer:%1").arg(quintptr(this), 0, 16);
}

void TvBuiltInPlayerScreenState::rebuild() {
    ++rebuilds_;
    emit changed();
}

void TvBuiltInPlayerScreenState::showToast(const QString& text) {
    emit toastShown(text);
    showTextToast(view_, text);
}

void TvBuiltInPlayerScreenState::afterNextFrame(std::function<void()> fn) {
    QQuickWindow* window = view_ ? view_->window() : nullptr;
    if (!window || !window->isExposed()) {
        clock::singleShot(0ms, this, std::move(fn));
        return;
    }
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(window, &QQuickWindow::frameSwapped, this, [once, fn = std::move(fn)] {
        QObject::disconnect(*once);
        fn();
    });
    window->update();
}

Task<void> TvBuiltInPlayerScreenState::_resolveInitialEpisode() {
    if (rail_.isEmpty()) co_return;
    QPointer<TvBuiltInPlayerScreenState> self(this);
    // The record may have been replaced since the rail was built: map through the one held now.
    int index = rail_.initialRailIndex(initialEpisodeIndex_, anime_);
    std::optional<int> start = startPositionSeconds_;
    if (!initialEpisodeIndex_) {
        try {
            const std::vector<RecentlyViewedEntry> entries = co_await services_.recentEntries();
            if (!self) co_return;
            for (const RecentlyViewedEntry& entry : entries) {
                if (entry.postId != anime_.id()) continue;
                index = rail_.railIndexForEntry(entry, anime_);
                if (!start || *start <= 0) {
                    const std::optional<qint64> resume = co_await services_.resumePosition(anime_, entry);
                    if (!self) co_return;
                    if (resume) start = int(*resume);
                }
                break;
            }
        } catch (const std::exception&) {
            // The screen's own fields stand.
        }
    }
    if (!self || !mounted_) co_return;
    currentIndex_ = focusedIndex_ = index;
    initialStartSeconds_ = start;
    rebuild();
}

Task<void> TvBuiltInPlayerScreenState::_startInitialEpisode() {
    QPointer<TvBuiltInPlayerScreenState> self(this);
    if (!mounted_) co_return;
    if (rail_.isEmpty()) {
        errorText_ = translateText(QStringLiteral("Для этого тайтла пока нет доступных серий для TV-плеера."));
        rebuild();
        co_return;
    }
    co_await _resolveInitialEpisode();
    if (!self || !mounted_) co_return;
    emit episodeFocusRequested(currentIndex_);
    (void)co_await _startEpisode(currentIndex_, true, initialStartSeconds_);
}

void TvBuiltInPlayerScreenState::_onAppLifecycleChanged(AppLifecycleState state) {
    if (state == AppLifecycleState::Resumed) {
        _syncWakeLock(true);
        return;
    }
    wakeLockHeld_ = false;
    holdWakeLock(false);
}

bool TvBuiltInPlayerScreenState::_wantsWakeLock() const {
    if (loading_) return true;
    if (!controller_) return false;
    const player::PlayerValue v = controller_->value();
    if (!v.isInitialized) return false;
    if (v.duration > player::Micros{0} && v.position >= v.duration) return false;
    return v.isPlaying || v.isBuffering;
}

void TvBuiltInPlayerScreenState::holdWakeLock(bool keepOn) {
    launch([owner = static_cast<const void*>(this), keepOn]() -> Task<void> {
        try {
            co_await ScreenWakeLock::instance().holdFor(owner, keepOn);
        } catch (const std::exception&) {
        }
    });
}

void TvBuiltInPlayerScreenState::_syncWakeLock(bool force) {
    const bool wanted = mounted_ && _wantsWakeLock();
    if (!force && wanted == wakeLockHeld_) return;
    wakeLockHeld_ = wanted;
    holdWakeLock(wanted);
}

void TvBuiltInPlayerScreenState::_syncWakeLockThrottled(bool force) {
    const auto now = clock::steadyNow();
    if (!force && lastWakeLockSyncAt_ && now - *lastWakeLockSyncAt_ < kWakeLockThrottle) return;
    lastWakeLockSyncAt_ = now;
    _syncWakeLock();
}

void TvBuiltInPlayerScreenState::_showControls() {
    controlsHideTimer_.stop();
    if (!mounted_) return;
    controlsVisible_ = true;
    rebuild();
    controlsHideTimer_.start(kControlsHide, [this] {
        if (mounted_ && fullscreen_) {
            controlsVisible_ = false;
            rebuild();
        }
    });
}

void TvBuiltInPlayerScreenState::setFullscreen(bool on) {
    if (fullscreen_ == on) return;
    if (on) {
        _acquireFullscreenToken();
    } else {
        _releaseFullscreenToken();
    }
    fullscreen_ = on;
    _showControls();
}

bool TvBuiltInPlayerScreenState::_useNativePlayer() const {
    // No native TV player exists off Android: "native" plays in the app, as
    // "auto" does (else the start would prepare and load for ever).
#ifdef Q_OS_ANDROID
    return services_.playerMode().trimmed().toLower() == u"native";
#else
    return false;
#endif
}

Task<QVariant> TvBuiltInPlayerScreenState::_onNativeCall(QString method, QVariant) {
    if (method != u"showEpisodeInterstitialBeforeNativeSwitch") {
        throw player::NativePlayerChannel::notImplemented(method);
    }
    QPointer<TvBuiltInPlayerScreenState> self(this);
    if (!mounted_) co_return QVariant(false);
    try {
        (void)co_await services_.showAdBreak(this);
    } catch (const std::exception&) {
        co_return QVariant(false);
    }
    co_return QVariant(bool(self));
}

// QML.

QVariant TvBuiltInPlayerScreenState::animeValue() const { return QVariant::fromValue(anime_); }
void TvBuiltInPlayerScreenState::setAnimeValue(const QVariant& value) {
    setAnime(value.canConvert<AnimeDetails>() ? value.value<AnimeDetails>() : AnimeDetails());
}

namespace {
QVariant optionalIntValue(const std::optional<int>& value) {
    return value ? QVariant(*value) : QVariant::fromValue(nullptr);
}
std::optional<int> optionalIntOf(const QVariant& value) {
    bool ok = false;
    const int number = value.toInt(&ok);
    return value.isValid() && !value.isNull() && ok ? std::optional(number) : std::nullopt;
}
}  // namespace

QVariant TvBuiltInPlayerScreenState::initialEpisodeIndexValue() const { return optionalIntValue(initialEpisodeIndex_); }
void TvBuiltInPlayerScreenState::setInitialEpisodeIndexValue(const QVariant& value) {
    setInitialEpisodeIndex(optionalIntOf(value));
    emit changed();
}
QVariant TvBuiltInPlayerScreenState::startPositionSecondsValue() const { return optionalIntValue(startPositionSeconds_); }
void TvBuiltInPlayerScreenState::setStartPositionSecondsValue(const QVariant& value) {
    setStartPositionSeconds(optionalIntOf(value));
    emit changed();
}

void TvBuiltInPlayerScreenState::setView(QQuickItem* view) {
    if (view_ == view) return;
    view_ = view;
    emit changed();
}

QStringList TvBuiltInPlayerScreenState::episodeLabels() const {
    QStringList labels;
    for (int i = 0; i < rail_.count(); ++i) {
        labels << watch::episodeLabelAt(rail_.episodes()[i], rail_.sourceIndexOf(i));
    }
    return labels;
}

QStringList TvBuiltInPlayerScreenState::qualityLabels() const {
    QStringList labels;
    for (const TvQualityOption& option : qualities_) labels << option.label;
    return labels;
}

qint64 TvBuiltInPlayerScreenState::positionMs() const { return controller_ ? controller_->value().positionMs() : 0; }
qint64 TvBuiltInPlayerScreenState::durationMs() const { return controller_ ? controller_->value().durationMs() : 0; }

void TvBuiltInPlayerScreenState::playEpisode(int railIndex) {
    launch([self = QPointer(this), railIndex]() -> Task<void> {
        if (self) (void)co_await self->_startEpisode(railIndex, true);
    });
}

}  // namespace quorvinel::tv

#include "moc_tv_built_in_player_screen_state.cpp"
