#pragma once

// A watch tab stand-in for the supervisor's tests: its fields are plain
// members, every hook call is recorded, and the tab's controller, generation
// and mirror state are the test's to change.

#include "player/sources/playback_mirror_state.h"
#include "player/sources/source_cache.h"
#include "player/supervision/playback_supervisor.h"
#include "support/fake_clock.h"
#include "support/fake_video_controller.h"

#include "player/sources/mirror_env.h"

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace quorvinel::test {

// Records the order in which links were resolved ahead of time.
class RecordingResolution final : public player::SourceResolution {
public:
    QStringList probed;
    Task<QString> probe(QString url, QList<int>, std::optional<int>) override {
        probed << url;
        co_return url;
    }
    Task<QList<player::QualityVariant>> readVariants(QString) override { co_return QList<player::QualityVariant>{}; }
    Task<void> warmUp(QString) override { co_return; }
};

class FakeSupervisorHost final : public player::PlaybackSupervisorHost {
public:
    bool mounted = true;
    int generation = 1;
    std::shared_ptr<player::EpisodeVideoController> current;
    bool loading = false;
    bool internalChosen = true;
    player::PlaybackMirrorState mirror;
    std::shared_ptr<RecordingResolution> resolution = std::make_shared<RecordingResolution>();
    player::PlayerSourceCache cache{resolution};
    bool completion = false;
    QStringList links;
    QString quality = QStringLiteral("720p");
    double volumeSetting = 1.0;

    std::vector<player::PlaybackRecoveryRequest> recoveries;
    std::vector<player::Micros> reopens;
    int ends = 0;
    int periodicSaves = 0;
    std::vector<player::Micros> writes;
    std::vector<std::tuple<int, int, int>> moves;
    int keepAwake = 0;
    int presence = 0;
    int succeeded = 0;
    int controlsShown = 0;
    std::vector<int> countdownSeconds;
    int rebuilds = 0;
    bool pendingStartCleared = false;
    std::function<void()> onReopen;

    bool isMounted() const override { return mounted; }
    int loadGeneration() const override { return generation; }
    std::shared_ptr<player::EpisodeVideoController> controller() const override { return current; }
    bool isPlayerLoading() const override { return loading; }
    bool isInternalPlayerChosen() const override { return internalChosen; }
    player::PlaybackMirrorState& mirrorState() override { return mirror; }
    player::PlayerSourceCache& sourceCache() override { return cache; }
    QString currentQuality() const override { return quality; }
    double volume() const override { return volumeSetting; }
    QStringList episodeLinks() const override { return links; }
    bool completionHandled() const override { return completion; }
    void setCompletionHandled(bool handled) override { completion = handled; }
    void clearPendingStartPosition() override { pendingStartCleared = true; }

    void failOverOrShowError(const player::PlaybackRecoveryRequest& request) override { recoveries.push_back(request); }
    void recoverStalledPlayback(const std::shared_ptr<player::EpisodeVideoController>&, int,
                                player::Micros position, const QString&) override {
        reopens.push_back(position);
        if (onReopen) onReopen();
    }
    void handleEpisodeEnd(const std::shared_ptr<player::EpisodeVideoController>&, int) override { ++ends; }
    Task<void> saveProgressOnce(const std::shared_ptr<player::EpisodeVideoController>&, int) override {
        ++periodicSaves;
        co_return;
    }
    Task<void> writeProgress(const std::shared_ptr<player::EpisodeVideoController>&, player::Micros position) override {
        writes.push_back(position);
        throw MessageException(QStringLiteral("disk full"));  // ignored by the supervisor
        co_return;
    }
    void moveToNextEpisode(int from, int to, int countdownGeneration) override {
        moves.emplace_back(from, to, countdownGeneration);
    }
    void applyKeepAwake() override { ++keepAwake; }
    void updateWatchPresence() override { ++presence; }
    void startSucceeded() override { ++succeeded; }
    void showControls() override { ++controlsShown; }
    void countdownShown(const player::NextEpisodeCountdown& c) override { countdownSeconds.push_back(c.secondsLeft); }
    void countdownChanged(const player::NextEpisodeCountdown& c) override { countdownSeconds.push_back(c.secondsLeft); }
    void rebuildPlayerSurface() override { ++rebuilds; }
};

class SupervisorFixture {
public:
    SupervisorFixture() { host.current = controller; }

    // A playing value at `position` of a 24 minute episode.
    static player::PlayerValue playingAt(player::Micros position, bool playing = true, bool buffering = false) {
        player::PlayerValue v = FakeVideoController::readyValue();
        v.position = position;
        v.isPlaying = playing;
        v.isBuffering = buffering;
        return v;
    }

    PlayerMirrorsEnv mirrors;
    FakeClock clock;
    std::shared_ptr<FakeVideoController> controller = std::make_shared<FakeVideoController>();
    FakeSupervisorHost host;
    player::PlaybackSupervisor supervisor{host};
};

}  // namespace quorvinel::test
