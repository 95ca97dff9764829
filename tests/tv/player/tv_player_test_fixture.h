#pragma once

// The TV player's state over fake players, a fake source resolution, fake
// stores and the fake clock: what was probed, opened, recorded and shown.

#include "core/app_language.h"
#include "core/texts/translate.h"
#include "core/errors.h"
#include "core/media/screen_wake_lock.h"
#include "core/net/server_mirrors.h"
#include "core/service_reset.h"
#include "player/channel/native_player_channel.h"
#include "support/fake_clock.h"
#include "support/qt_printers.h"
#include "support/fake_video_controller.h"
#include "tv/player/tv_built_in_player_screen_state.h"

#include <QCoreApplication>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quorvinel::tv::testing {

using namespace std::chrono_literals;
using player::Micros;
using test::FakeVideoController;

class RecordingWakeLock final : public ScreenWakeLock {
public:
    Task<void> apply(bool keepOn) override {
        held_ = keepOn;
        applied.push_back(keepOn);
        co_return;
    }
    bool isHeld() const override { return held_; }
    std::vector<bool> applied;

private:
    bool held_ = false;
};

// Probes answer the URL itself (or moved onto `probeServes`, after
// `probeTime`, as a walk past stalling mirrors does), variants come from a
// table per URL.
class FakeResolution final : public player::SourceResolution {
public:
    Task<QString> probe(QString url, QList<int> excluded, std::optional<int> mirror) override {
        probes << url;
        Q_UNUSED(excluded);
        Q_UNUSED(mirror);
        if (probeTime > 0ms) co_await clock::delay(probeTime);
        if (probeServes) co_return ServerMirrors::instance().rewriteForMirror(url, *probeServes);
        co_return url;
    }
    Task<QList<player::QualityVariant>> readVariants(QString url) override {
        // The variants live on the mirror the master was read from.
        const QUrl master(url);
        QList<player::QualityVariant> variants;
        for (const TvQualityOption& option : optionsOf.value(master.path())) {
            QUrl variant(option.url);
            variant.setScheme(master.scheme());
            variant.setHost(master.host());
            variant.setPort(master.port());
            variants << toQualityVariant({option.label, variant.toString(), option.height, option.isAuto});
        }
        co_return variants;
    }
    Task<void> warmUp(QString url) override {
        warmUps << url;
        co_return;
    }
    QStringList probes;
    QStringList warmUps;
    std::chrono::milliseconds probeTime{0};
    std::optional<int> probeServes;
    // By the URL's path.
    QHash<QString, QList<TvQualityOption>> optionsOf;
};

struct Recorded {
    qint64 sourceIndex;
    QString title;
    qint64 seconds;
};

inline QString mirrorUrl(int mirror, const QString& path) { return ServerMirrors::playerMirrorBase(mirror) + path; }

// The variants of an episode on `mirror`: 360p, 720p, 1080p and "Авто".
inline QList<TvQualityOption> ladderOn(int mirror, const QString& folder) {
    QList<TvQualityOption> options;
    for (int h : {360, 720, 1080}) {
        options << TvQualityOption{QString::number(h) + u'p', mirrorUrl(mirror, folder + QStringLiteral("/%1.m3u8").arg(h)),
                                   h, false};
    }
    options << TvQualityOption{QStringLiteral("Авто"), mirrorUrl(mirror, folder + QStringLiteral("/master.m3u8")),
                               std::nullopt, true};
    return options;
}

class TvPlayerStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        ServerMirrors::instance().resetForTesting();
        player::NativePlayerChannel::instance().resetForTesting();
        ScreenWakeLock::setInstanceForTesting(&wakeLock);
        setLastTvQualityKey({});
        resolution = std::make_shared<FakeResolution>();
    }
    void TearDown() override {
        screen.reset();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        ScreenWakeLock::setInstanceForTesting(nullptr);
        player::NativePlayerChannel::instance().resetForTesting();
        ServerMirrors::instance().resetForTesting();
        setLastTvQualityKey({});
        setAppLanguageSource({});
        resetServicesForTesting();
    }

    // A title of `count` episodes on mirror 0 ("/media/epN/master.m3u8"),
    // optionally a trailer first.
    static AnimeDetails title(int count, bool trailerFirst = false) {
        AnimeDetails::Fields fields;
        fields.id = 77;
        fields.title = QStringLiteral("Тайтл");
        if (trailerFirst) fields.episodes << AnimeEpisodeLink{"Трейлер", mirrorUrl(0, "/media/trailers/t.m3u8")};
        for (int n = 1; n <= count; ++n) {
            fields.episodes << AnimeEpisodeLink{QStringLiteral("%1 серия").arg(n),
                                                mirrorUrl(0, QStringLiteral("/media/ep%1/master.m3u8").arg(n))};
        }
        return AnimeDetails(fields);
    }

    TvPlayerServices services() {
        TvPlayerServices s;
        s.resolution = resolution;
        s.openController = [this](QString url, HttpHeaders, player::OpenCheck check)
            -> Task<std::shared_ptr<player::EpisodeVideoController>> {
            check();
            opened << url;
            // A start that went stale meanwhile still gets its player, as a
            // platform player that had already initialised does.
            if (hangOpens) co_await openGate.task();
            for (const QString& part : failingUrls) {
                if (url.contains(part)) throw MessageException(QStringLiteral("HTTP error 404"));
            }
            auto controller = std::make_shared<FakeVideoController>();
            controller->publishNow(FakeVideoController::readyValue(duration));
            made.push_back(controller);
            co_return controller;
        };
        s.showAdBreak = [this](QObject*) -> Task<bool> {
            ++adBreaks;
            if (failAdBreak) throw MessageException(QStringLiteral("ad failed"));
            co_return true;
        };
        s.recentEntries = [this]() -> Task<std::vector<RecentlyViewedEntry>> { co_return recent; };
        s.resumePosition = [this](AnimeDetails, RecentlyViewedEntry) -> Task<std::optional<qint64>> {
            co_return resumeAt;
        };
        s.storedProgress = [this](qint64, int index) -> Task<std::optional<qint64>> {
            co_return stored.contains(index) ? std::optional<qint64>(stored.value(index)) : std::nullopt;
        };
        s.recordPosition = [this](AnimeDetails, qint64 index, QString title, qint64 seconds) -> Task<void> {
            records.push_back({index, title, seconds});
            if (hangRecords) co_await recordGate.task();
        };
        return s;
    }

    void open(AnimeDetails anime, std::optional<int> initialIndex = std::nullopt,
              std::optional<int> startSeconds = std::nullopt, bool offline = false) {
        screen = std::make_unique<TvBuiltInPlayerScreenState>();
        screen->setServices(services());
        screen->setAnime(std::move(anime));
        screen->setInitialEpisodeIndex(initialIndex);
        screen->setStartPositionSeconds(startSeconds);
        screen->setOfflineMode(offline);
        screen->initialize();
    }

    // Moves the fake clock on in 50 ms steps until `done` holds.
    template <class F>
    bool runUntil(F done, std::chrono::milliseconds limit = 60s) {
        for (auto waited = 0ms; waited < limit; waited += 50ms) {
            QCoreApplication::processEvents();
            if (done()) return true;
            clock.advance(50ms);
        }
        QCoreApplication::processEvents();
        return done();
    }
    void settle(std::chrono::milliseconds time = 100ms) {
        for (auto waited = 0ms; waited < time; waited += 10ms) {
            QCoreApplication::processEvents();
            clock.advance(10ms);
        }
        QCoreApplication::processEvents();
    }
    template <class T>
    std::optional<T> drive(Task<T> task, std::chrono::milliseconds limit = 60s) {
        auto result = std::make_shared<std::optional<T>>();
        launch([result, task]() -> Task<void> { *result = co_await task; });
        runUntil([&] { return result->has_value(); }, limit);
        return *result;
    }
    void drive(Task<void> task, std::chrono::milliseconds limit = 60s) {
        auto done = std::make_shared<bool>(false);
        launch([done, task]() -> Task<void> {
            co_await task;
            *done = true;
        });
        runUntil([&] { return *done; }, limit);
    }
    bool playingNow() const { return screen->controller() && !screen->loading(); }
    FakeVideoController* current() const { return static_cast<FakeVideoController*>(screen->controller().get()); }

    test::FakeClock clock;
    RecordingWakeLock wakeLock;
    std::shared_ptr<FakeResolution> resolution;
    std::unique_ptr<TvBuiltInPlayerScreenState> screen;
    Micros duration = std::chrono::minutes(24);
    QStringList opened;
    QStringList failingUrls;
    bool hangOpens = false;
    Completer<void> openGate;
    std::vector<std::shared_ptr<FakeVideoController>> made;
    int adBreaks = 0;
    bool failAdBreak = false;
    std::vector<RecentlyViewedEntry> recent;
    std::optional<qint64> resumeAt;
    QHash<int, qint64> stored;
    std::vector<Recorded> records;
    bool hangRecords = false;
    Completer<void> recordGate;
};

}  // namespace quorvinel::tv::testing
