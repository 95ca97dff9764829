#include "shell/watch/anime_watch_tab_state.h"

#include "core/async/async.h"
#include "player/sources/source_cache.h"
#include "player/supervision/playback_supervisor.h"
#include "shell/watch/anime_watch_tab_hooks.h"

#include <QPointer>

namespace quorvinel::watch {

// The supervisor's host over the tab's own fields: the one controller,
// generation, mirror state and source cache of the tab, and the slots.
struct AnimeWatchTabState::Supervision final : player::PlaybackSupervisorHost {
    explicit Supervision(AnimeWatchTabState& owner) : tab(owner), supervisor(*this) {}

    AnimeWatchTabState& tab;
    WatchSupervisionHooks hooks;
    player::PlaybackSupervisor supervisor;

    bool isMounted() const override { return tab.isMounted(); }
    int loadGeneration() const override { return tab.f_.loadGeneration; }
    std::shared_ptr<player::EpisodeVideoController> controller() const override { return tab.f_.controller; }
    bool isPlayerLoading() const override { return tab.f_.isPlayerLoading; }
    bool isInternalPlayerChosen() const override { return tab.isInternalPlayerChosen(); }
    player::PlaybackMirrorState& mirrorState() override { return tab.mirrorState(); }
    player::PlayerSourceCache& sourceCache() override { return tab.sourceCache(); }

    double playbackRate() const override { return tab.f_.playbackRate; }
    double volume() const override { return tab.f_.volume; }
    bool audioBoost() const override { return hooks.audioBoost && hooks.audioBoost(); }
    QString currentQuality() const override { return tab.f_.selectedQuality.value_or(QString()); }
    QStringList episodeLinks() const override {
        QStringList links;
        for (const AnimeEpisodeLink& episode : tab.anime().episodes()) links << episode.link;
        return links;
    }
    int episodeCount() const override { return tab.episodeCount(); }

    bool completionHandled() const override { return tab.f_.completionHandled; }
    void setCompletionHandled(bool handled) override { tab.f_.completionHandled = handled; }
    void clearPendingStartPosition() override { tab.f_.pendingStartPosition.reset(); }

    void failOverOrShowError(const player::PlaybackRecoveryRequest& request) override {
        if (hooks.failOverOrShowError) hooks.failOverOrShowError(tab, request);
    }
    void recoverStalledPlayback(const std::shared_ptr<player::EpisodeVideoController>& controller, int generation,
                                player::Micros position, const QString& link) override {
        if (hooks.recoverStalledPlayback) hooks.recoverStalledPlayback(tab, controller, generation, position, link);
    }
    void handleEpisodeEnd(const std::shared_ptr<player::EpisodeVideoController>& controller, int generation) override {
        if (hooks.handleEpisodeEnd) {
            hooks.handleEpisodeEnd(tab, controller, generation);
            return;
        }
        // An episode with a next one counts down into it.
        const int from = tab.currentEpisodeIndex();
        if (from >= 0 && from + 1 < tab.anime().episodes().size() && !tab.downloadsOnly()) {
            supervisor.startNextEpisodeCountdown(from, from + 1);
        }
    }
    Task<void> saveProgressOnce(const std::shared_ptr<player::EpisodeVideoController>& controller,
                                int generation) override {
        if (hooks.saveProgressOnce) return hooks.saveProgressOnce(tab, controller, generation);
        return PlaybackSupervisorHost::saveProgressOnce(controller, generation);
    }
    Task<void> writeProgress(const std::shared_ptr<player::EpisodeVideoController>& controller,
                             player::Micros position) override {
        if (hooks.writeProgress) return hooks.writeProgress(tab, controller, position);
        return PlaybackSupervisorHost::writeProgress(controller, position);
    }
    void moveToNextEpisode(int fromIndex, int toIndex, int countdownGeneration) override {
        if (hooks.moveToNextEpisode) {
            hooks.moveToNextEpisode(tab, fromIndex, toIndex, countdownGeneration);
            return;
        }
        // A late tick of a replaced countdown, or a move already running,
        // changes nothing; the panel's "Следующая" takes the same way.
        (void)fromIndex;
        (void)toIndex;
        QPointer<AnimeWatchTabState> self(&tab);
        launch([self, countdownGeneration]() -> Task<void> {
            if (self) co_await async::ignoringFailure(self->_advanceToCountdownTarget(countdownGeneration));
        });
    }
    void applyKeepAwake() override {
        if (hooks.applyKeepAwake) hooks.applyKeepAwake(tab);
    }
    void updateWatchPresence() override {
        if (hooks.updateWatchPresence) hooks.updateWatchPresence(tab);
    }
    void startSucceeded() override {
        if (hooks.startSucceeded) hooks.startSucceeded(tab);
    }
    void endNativeLoading() override {
        if (hooks.endNativeLoading) hooks.endNativeLoading(tab);
    }
    void showControls() override {
        if (hooks.showControls) {
            hooks.showControls(tab);
            return;
        }
        if (tab.f_.controlsVisible) return;
        tab.f_.controlsVisible = true;
        emit tab.changed();
    }
    void focusPlayer() override {
        if (hooks.focusPlayer) hooks.focusPlayer(tab);
    }
    void countdownShown(const player::NextEpisodeCountdown&) override {
        tab.f_.controlsVisible = false;
        tab.f_.episodeEnded = false;
    }
    void rebuildPlayerSurface() override { emit tab.changed(); }
};

player::PlaybackSupervisor& AnimeWatchTabState::supervisor() {
    if (!supervision_) supervision_ = std::make_shared<Supervision>(*this);
    return supervision_->supervisor;
}

WatchSupervisionHooks& AnimeWatchTabState::supervisionHooks() {
    supervisor();
    return supervision_->hooks;
}

}  // namespace quorvinel::watch
