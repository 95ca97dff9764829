// A long evening with the client: the app's real views, libmpv players,
// web engine and downloads against the stand-in service on loopback, under
// an X display of its own. Rounds (counts from the environment, so a short
// run is possible):
//
//   QUORVINEL_ENDURANCE_EPISODES   episodes played to their ends with the next-episode countdown (30)
//   QUORVINEL_ENDURANCE_VOICE      voice-over player opens and closes (10)
//   QUORVINEL_ENDURANCE_HOME_TABS  home screen section tab switches (20)
//   QUORVINEL_ENDURANCE_VOICE_HANG opens of a voice-over page that never loads, closed while it waits (3)
//   QUORVINEL_ENDURANCE_TITLES     title pages opened and closed (100)
//   QUORVINEL_ENDURANCE_TABS       title page tab switches (20)
//   QUORVINEL_ENDURANCE_TRAY_S     seconds hidden as in the tray (300)
//   QUORVINEL_ENDURANCE_BROKEN     an episode whose stream breaks mid-way (1; 0 leaves it out)
//
// To find what episodes keep: QUORVINEL_ENDURANCE_OBJECTS=1 prints, at each
// episode, the live QObjects by class against the episode before and the
// heap; QUORVINEL_ENDURANCE_SMAPS=DIR keeps a copy of the mappings and of
// malloc's arenas there; QUORVINEL_ENDURANCE_STOP_AFTER_EPISODES=1 ends the
// process at the last episode's figures, so a heap profiler (heaptrack) sees
// what is alive then as never freed and two runs of different lengths diff.
// QUORVINEL_ENDURANCE_TRACE=1 follows the broken stream's player each second
// and lists the requests its mirrors saw.
//
// After the first round of each kind the resident memory the processes wrote
// themselves (anonymous and shared, their Pss) may grow by at most 20 MiB
// over the rest, descriptors and threads return to their level, no web
// engine renderer is left behind and no engine service runs twice (one that
// starts on first need, such as the audio service, then stays, by the
// engine's own policy); the tray period stays under 0.5 % of a core (this
// process and its web engine helpers, split by thread); no frame interval
// during playback or the home tab switches above 50 ms, and no turn of the
// UI thread's event loop during the switches later than 50 ms. Prints every
// figure and a verdict. Not a test: run by hand,
//
//   build/bench/endurance/bench_endurance
#include "core/app_language.h"
#include "core/boot/heap_policy.h"
#include "core/catalog/anime_lookup.h"
#include "core/errors.h"
#include "core/boot/app_lifecycle.h"
#include "core/downloads/offline_download_store.h"
#include "core/downloads/registry_write_chain.h"
#include "core/net/connectivity_monitor.h"
#include "core/settings/app_settings.h"
#include "player/downloads/episode_download_service.h"
#include "player/hls/mpv_windows_hls_player.h"
#include "player/kodik/screen/kodik_player_screen_push.h"
#include "player/kodik/screen/kodik_player_screen_state.h"
#include "player/mpv/mpv_player.h"
#include "player/sources/voice_player_args.h"
#include "player/supervision/playback_supervisor.h"
#include "shell/home/catalog_screen_state.h"
#include "shell/title/anime_details_page_state.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/anime_watch_tab_state.h"
#include "live_objects.h"
#include "player_stand_in.h"
#include "process_figures.h"
#include "support/media_fixture_server.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "tools/stand_in_client_test.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QThreadPool>
#include <QTimer>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

namespace quorvinel {
namespace {

// The client's heap policy, set before any thread starts, as its start does.
[[maybe_unused]] const bool heapPolicy = [] {
    limitMallocArenas();
    keepLargeBlocksMapped();
    return true;
}();

using namespace std::chrono_literals;
using player::EpisodeVideoController;
using player::Micros;
using test::patience;
using test::runTask;
using test::spinUntil;

int count(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value >= 0 ? value : fallback;
}

// The longest gap between two swapped frames while `measuring` holds.
class FrameIntervals : public QObject {
public:
    explicit FrameIntervals(QQuickWindow& window) {
        connect(&window, &QQuickWindow::frameSwapped, this, [this] {
            const qint64 now = clock_.nsecsElapsed();
            if (measuring && last_ >= 0) worst = std::max(worst.load(), (now - last_) / 1e6);
            last_ = measuring ? now : -1;
        }, Qt::DirectConnection);
        clock_.start();
    }
    std::atomic<bool> measuring{false};
    std::atomic<double> worst{0};

private:
    QElapsedTimer clock_;
    qint64 last_ = -1;  // render thread
};

// The longest gap between two turns of the UI thread's event loop while
// `measuring` holds: a timer asks for a turn every few milliseconds, so a
// gap is the time the thread was busy with something else.
class EventLoopGaps : public QObject {
public:
    EventLoopGaps() {
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, [this] {
            const qint64 now = clock_.nsecsElapsed();
            if (last_ >= 0) worst = std::max(worst, (now - last_) / 1e6);
            last_ = now;
        });
    }
    void start() {
        worst = 0;
        last_ = -1;
        clock_.start();
        timer_.start(4);
    }
    void stop() { timer_.stop(); }
    double worst = 0;

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = -1;
};

// The objects under `root`: its QObject children and its items' visual
// children (a Repeater's delegates are only the latter).
int objectsUnder(QObject* root) {
    QSet<QObject*> seen;
    std::vector<QObject*> open{root};
    while (!open.empty()) {
        QObject* at = open.back();
        open.pop_back();
        if (seen.contains(at)) continue;
        seen.insert(at);
        for (QObject* child : at->children()) open.push_back(child);
        if (auto* item = qobject_cast<QQuickItem*>(at)) {
            for (QQuickItem* child : item->childItems()) open.push_back(child);
        }
    }
    return int(seen.size()) - 1;
}

// A small endless animation in the window: it asks for a frame at every
// vsync, so a long interval between swapped frames is a stall of the render
// or UI thread, not a stretch with nothing new to draw (a paused picture,
// the last frame of a stream).
std::unique_ptr<QQuickItem> frameDriver(QQmlEngine& engine, QQuickWindow& window) {
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nRectangle { width: 8; height: 8; "
                      "NumberAnimation on rotation { from: 0; to: 360; duration: 1000; loops: Animation.Infinite } }",
                      QUrl());
    std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem*>(component.create()));
    if (item) item->setParentItem(window.contentItem());
    return item;
}

// The first demo series with more than one episode.
Task<AnimeDetails> firstSeries() {
    for (qint64 id = 1001; id < 1040; ++id) {
        const std::optional<AnimeDetails> found = co_await lookupAnimeByIdOnServer(id);
        if (found && found->episodes().size() >= 2) co_return *found;
    }
    throw StateException(QStringLiteral("no series in the catalogue"));
}

struct Round {
    explicit Round(const char* n) : name(n) { clock.start(); }
    const char* name;
    int runs = 0;
    bench::ProcessFigures first, last;
    QElapsedTimer clock;  // from the round's start to its last figures: how long a full run takes
    double seconds = 0;
};

class EnduranceBench : public test::StandInClientTest {
protected:
    void SetUp() override {
        StandInClientTest::SetUp();
        ASSERT_TRUE(voicePlayer.listen());
        service.setPlayerPort(voicePlayer.port());
        env.set("QUORVINEL_KODIK_HOST_FRAGMENTS", "kodik-standin.localhost");
        const QByteArray base = service.baseUrl().toUtf8();
        env.set("QUORVINEL_PLAYER_MIRRORS", base + ',' + base + ',' + base);
        watch::AnimeWatchTabHooks::resetForTesting();
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        runTask(AppSettings::instance().load());
        AppSettings::instance().setUiMode(AppUiMode::Desktop);
        followAppLanguage(loader.engine());
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        backend = &player::hls::loadMpvBackend();
        window.resize(QSize(1280, 860));
        window.show();
        AppLifecycle::instance().follow(window);
    }
    void TearDown() override {
        closeTab();
        closeRoute();
        runTask(whenRegistryWritesIdle());
        watch::AnimeWatchTabHooks::resetForTesting();
        setAppLanguageSource({});
        StandInClientTest::TearDown();
    }

    QQuickItem* item(const QString& name) const { return test::findItem(window.contentItem(), name); }

    void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        loader.engine().collectGarbage();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The engine closes what served a renderer (its channel, the shader
    // cache files) a moment after the renderer ends: the count is taken once
    // it has held for a second, or after 5 s.
    static void awaitSteadyDescriptors() {
        QElapsedTimer total, steady;
        total.start();
        steady.start();
        int last = bench::ProcessFigures::descriptors();
        while (steady.elapsed() < 1000 && total.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
            const int now = bench::ProcessFigures::descriptors();
            if (now != last) {
                last = now;
                steady.restart();
            }
        }
    }

    // A closed title page's exchanges go on a moment after it (its watch
    // tab prefetches the first episodes' playlists, a few fetches in a row,
    // each with a client of its own): the count waits, at most 5 s, until
    // no more of them run than before the page opened.
    static void awaitExchangesEnded(int level) {
        QElapsedTimer total;
        total.start();
        while (bench::ProcessFigures::networkThreads() > level && total.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    void record(Round& round) {
        settle();
        // The global pool's idle threads end on a timer of their own: not counted.
        QThreadPool::globalInstance()->waitForDone(5000);
        const bench::ProcessFigures now = bench::ProcessFigures::sample();
        if (++round.runs == 1) round.first = now;
        round.last = now;
        round.seconds = round.clock.elapsed() / 1e3;
    }

    // What the process holds at episode `i`: figures, live objects by class
    // against the episode before, the heap; with QUORVINEL_ENDURANCE_SMAPS
    // a copy of its mappings and of malloc's arenas.
    void describeEpisode(int i, const bench::ProcessFigures& figures, bench::LiveObjects::Counts& before) {
        const bench::LiveObjects::Counts now = bench::LiveObjects::count();
        const struct mallinfo2 heap = mallinfo2();
        QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
        double ownPss = 0;
        if (rollup.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : rollup.readAll().split('\n')) {
                if (line.startsWith("Pss:")) ownPss = line.mid(4).trimmed().split(' ').first().toDouble() / 1024;
            }
        }
        std::printf("episode %d: %s; own pss %.1f MiB; %d objects; heap in use %.1f MiB (mapped %.1f), free in "
                    "arenas %.1f MiB\n%s",
                    i, figures.text().toUtf8().constData(), ownPss, bench::LiveObjects::total(now),
                    (heap.uordblks + heap.hblkhd) / 1048576.0, heap.hblkhd / 1048576.0, heap.fordblks / 1048576.0,
                    i == 0 ? "" : bench::LiveObjects::difference(before, now).toUtf8().constData());
        std::fflush(stdout);
        before = now;

        if (const QString dir = qEnvironmentVariable("QUORVINEL_ENDURANCE_SMAPS"); !dir.isEmpty()) {
            QFile in(QStringLiteral("/proc/self/smaps")), out(dir + QStringLiteral("/smaps-%1").arg(i));
            if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly)) out.write(in.readAll());
            if (FILE* info = std::fopen(QFile::encodeName(dir + QStringLiteral("/malloc-%1").arg(i)).constData(), "w")) {
                malloc_info(0, info);
                std::fclose(info);
            }
        }
    }

    void openRoute(const AnimeDetails& anime, int initialTab) {
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/AnimeTitleRoute.qml")));
        route.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("anime"), QVariant::fromValue(anime)}, {QStringLiteral("initialTab"), initialTab}})));
        ASSERT_TRUE(route) << component.errorString().toStdString();
        route->setParentItem(window.contentItem());
        route->setSize(QSizeF(window.size()));
        ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("animeDetailsPage")) != nullptr; }, patience(20s)));
        page = item(QStringLiteral("animeDetailsPage"))
                   ->findChild<AnimeDetailsPageState*>(QStringLiteral("animeDetailsPageState"));
        ASSERT_TRUE(page);
    }
    void closeRoute() {
        page = nullptr;
        route.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    watch::AnimeWatchTabState* findTab() const {
        QList<QQuickItem*> items{window.contentItem()};
        while (!items.isEmpty()) {
            QQuickItem* at = items.takeLast();
            items << at->childItems();
            if (auto* state = at->property("tabState").value<watch::AnimeWatchTabState*>()) return state;
        }
        return nullptr;
    }
    void closeTab() {
        if (!tab) return;
        const std::shared_ptr<EpisodeVideoController> controller = tab->fields().controller;
        tab->mutableFields().isClosing = true;
        tab->supervisor().stopAll();
        if (controller) {
            try {
                runTask(controller->dispose(), 10s);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "dispose: %s\n", e.what());
            }
        }
        spinUntil([this] { return backend->liveHandles() == 0; }, patience(15s));
        tab = nullptr;
    }
    // An episode watched to its end opens showing its end ("Сначала"): as a
    // viewer would, the bench starts it again from there.
    bool playing() {
        spinUntil(
            [&] {
                const std::shared_ptr<EpisodeVideoController>& c = tab->fields().controller;
                return !tab->fields().isPlayerLoading && c && c->value().isInitialized &&
                       (c->value().isPlaying || tab->isEpisodeEnded());
            },
            patience(30s));
        const std::shared_ptr<EpisodeVideoController>& opened = tab->fields().controller;
        if (tab->isEpisodeEnded() && (!opened || !opened->value().isPlaying)) tab->restartEpisode();
        return spinUntil(
            [&] {
                const std::shared_ptr<EpisodeVideoController>& c = tab->fields().controller;
                return c && c->value().isPlaying && c->value().position > 500ms && !tab->fields().isPlayerLoading;
            },
            patience(60s));
    }

    standin::PlayerStandIn voicePlayer;
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> route;
    AnimeDetailsPageState* page = nullptr;
    watch::AnimeWatchTabState* tab = nullptr;
    mpv::MpvBackend* backend = nullptr;
};

TEST_F(EnduranceBench, AnEvening) {
    // QUORVINEL_ENDURANCE_OBJECTS=1: the live objects each episode left, by class.
    const bool objectsByEpisode = count("QUORVINEL_ENDURANCE_OBJECTS", 0) > 0;
    if (objectsByEpisode) bench::LiveObjects::install();
    FrameIntervals frames(window);
    const bench::ProcessFigures start = bench::ProcessFigures::sample();
    std::printf("start: %s\n", start.text().toUtf8().constData());

    // The title the evening watches: the first series of the catalogue.
    const AnimeDetails anime = runTask(firstSeries(), patience(60s));
    std::vector<Round> rounds;

    // The home screen's section tabs, switched one after another. Something
    // spins meanwhile so that frames keep coming and their intervals show
    // any stall of the UI thread.
    Round homeTabs("home tab switches");
    double worstHomeFrame = 0;
    double worstHomeGap = 0;
    EventLoopGaps gaps;
    {
        // The client's QQuickView lets its window drive the engine's
        // incubation between frames; so does this window, for this round.
        loader.engine().setIncubationController(window.incubationController());
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Home/CatalogScreen.qml")));
        std::unique_ptr<QQuickItem> screen(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(screen) << component.errorString().toStdString();
        screen->setParentItem(window.contentItem());
        screen->setSize(QSizeF(window.size()));
        auto* state = screen->findChild<home::CatalogScreenState*>(QStringLiteral("catalogScreenState"));
        ASSERT_TRUE(state);
        QStringList keys;
        for (const QVariant& tab : state->tabsValue()) keys << tab.toMap().value(QStringLiteral("key")).toString();
        ASSERT_GT(keys.size(), 1);
        spinUntil([&] { return state->loadGeneration() > 0 && !state->isLoading(); }, patience(30s));
        std::unique_ptr<QQuickItem> spinner = frameDriver(loader.engine(), window);
        ASSERT_TRUE(spinner);
        for (int i = 0; i < count("QUORVINEL_ENDURANCE_HOME_TABS", 20); ++i) {
            const QString key = keys[(i + 1) % keys.size()];
            frames.worst = 0;
            frames.measuring = true;
            gaps.start();
            state->selectSectionTabByKey(key);
            if (!spinUntil([&] { return state->currentTabKey() == key && !state->isLoading(); }, patience(30s))) {
                ADD_FAILURE() << "the home tab " << key.toStdString() << " did not load";
            }
            {
                QEventLoop after;  // the tab's pictures and layout settle meanwhile
                QTimer::singleShot(500ms, &after, &QEventLoop::quit);
                after.exec();
            }
            frames.measuring = false;
            gaps.stop();
            worstHomeFrame = std::max(worstHomeFrame, frames.worst.load());
            worstHomeGap = std::max(worstHomeGap, gaps.worst);
            std::printf("home tab %-12s longest gap %4.0f ms, frame %4.0f ms, %d titles, %d QML objects under the screen\n",
                        key.toUtf8().constData(), gaps.worst, frames.worst.load(), int(state->shownItems().size()),
                        objectsUnder(screen.get()));
            std::fflush(stdout);
            // The first pass over the tabs loads what each of them shows:
            // the growth counts from its end.
            if (i + 1 == int(keys.size())) homeTabs.runs = 0;
            record(homeTabs);
        }
        spinner.reset();
        screen.reset();
        settle();
        loader.engine().setIncubationController(nullptr);
    }
    rounds.push_back(homeTabs);

    // Title pages opened and closed.
    Round titles("title pages");
    for (int i = 0; i < count("QUORVINEL_ENDURANCE_TITLES", 100); ++i) {
        const int exchanges = bench::ProcessFigures::networkThreads();
        openRoute(anime, 0);
        if (HasFatalFailure()) return;
        spinUntil([&] { return item(QStringLiteral("animeInfoDescription")) != nullptr; }, patience(20s));
        closeRoute();
        awaitExchangesEnded(exchanges);
        record(titles);
    }
    rounds.push_back(titles);

    // Switches between the page's tabs.
    Round tabs("title tab switches");
    openRoute(anime, 0);
    if (HasFatalFailure()) return;
    for (int i = 0; i < count("QUORVINEL_ENDURANCE_TABS", 20); ++i) {
        page->showEpisodesTab();
        spinUntil([&] { return findTab() != nullptr; }, patience(20s));
        page->setSelectedTab(0);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        record(tabs);
    }
    rounds.push_back(tabs);

    // Episodes to their ends: each end's countdown opens the next; after the
    // last one the first is tapped again.
    page->showEpisodesTab();
    ASSERT_TRUE(spinUntil([&] { return (tab = findTab()) != nullptr && tab->episodeCount() > 1; }, patience(20s)));
    Round episodes("episodes");
    bench::LiveObjects::Counts objectsBefore;
    double worstFrame = 0;
    double worstPlaybackGap = 0;
    EventLoopGaps playbackGaps;
    const int episodeRuns = count("QUORVINEL_ENDURANCE_EPISODES", 30);
    for (int i = 0; i < episodeRuns; ++i) {
        const int index = tab->currentEpisodeIndex();
        if (i == 0 || index < 0 || index + 1 >= tab->episodeCount()) tab->onEpisodeTappedInList(0);
        if (!playing()) {
            const std::shared_ptr<EpisodeVideoController>& c = tab->fields().controller;
            ADD_FAILURE() << "episode " << i << " (index " << tab->currentEpisodeIndex() << " of "
                          << tab->episodeCount() << ", tapped at " << index << ") does not play: loading "
                          << tab->fields().isPlayerLoading << ", error "
                          << tab->playerErrorText().toStdString() << ", controller " << bool(c)
                          << (c ? QStringLiteral(", playing %1 at %2 ms of %5 ms, completed %3, player error %4")
                                      .arg(c->value().isPlaying)
                                      .arg(c->value().positionMs())
                                      .arg(c->value().isCompleted)
                                      .arg(c->value().errorText())
                                      .arg(std::chrono::duration_cast<std::chrono::milliseconds>(c->value().duration).count())
                                      .toStdString()
                                : std::string());
            break;
        }
        // Measured at one point of every episode: playing, with the players
        // before it gone (they end on threads of their own).
        spinUntil([&] { return backend->liveHandles() <= 1; }, patience(15s));
        record(episodes);
        if (objectsByEpisode) {
            std::printf("index %d of %d\n", tab->currentEpisodeIndex(), tab->episodeCount());
            describeEpisode(i, episodes.last, objectsBefore);
        }
        if (i + 1 == episodeRuns && count("QUORVINEL_ENDURANCE_STOP_AFTER_EPISODES", 0) > 0) {
            std::fflush(nullptr);
            std::_Exit(0);  // a heap profiler then sees what the episodes left alive as never freed
        }
        const std::shared_ptr<EpisodeVideoController> controller = tab->fields().controller;
        const Micros duration = controller->value().duration;
        const Micros target = duration > Micros(4s) ? duration - Micros(3s) : Micros(0);
        runTask(controller->seekTo(target), patience(20s));
        // Measured from the first pictures after the seek: while the stream
        // fetches the new place there is no new picture to draw, which is
        // not a stall of the app's.
        spinUntil([&] {
            return controller->value().isCompleted ||
                   (controller->value().isPlaying && controller->value().positionMs() > target.count() / 1000 + 200);
        }, patience(20s));
        frames.worst = 0;
        frames.measuring = true;
        playbackGaps.start();
        const std::unique_ptr<QQuickItem> driver = frameDriver(loader.engine(), window);
        const int from = tab->currentEpisodeIndex();
        const bool last = from + 1 >= tab->episodeCount();
        // The last episode's end may come as the tab's own end (a player
        // stuck on its last frame) rather than the player's completion.
        spinUntil([&] {
            return controller->value().isCompleted || tab->supervisor().nextEpisodeCountdown() ||
                   (last && tab->isEpisodeEnded() && !controller->value().isPlaying);
        }, patience(40s));
        frames.measuring = false;
        playbackGaps.stop();
        worstFrame = std::max(worstFrame, frames.worst.load());
        worstPlaybackGap = std::max(worstPlaybackGap, playbackGaps.worst);
        if (!last) spinUntil([&] { return tab->currentEpisodeIndex() == from + 1; }, patience(20s));
    }
    rounds.push_back(episodes);

    // An episode whose stream breaks mid-way: every mirror serves two of its
    // segments and goes away. Its error path must release what it made:
    // measured with an episode playing before it and after it.
    //
    // The first episode, which the evening watched to its end: chosen again
    // it opens on its end view without playing, and the faults start from
    // there, so that what the open itself fetched (its start and its end)
    // counts for nothing and the stream breaks while it plays from its start.
    // (An episode that opened playing would have read its whole stream ahead
    // before any fault could come.)
    Round broken("broken stream");
    if (count("QUORVINEL_ENDURANCE_BROKEN", 1) > 0 && tab->fields().controller) {
        record(broken);
        const int exchanges = bench::ProcessFigures::networkThreads();
        test::MediaFixtureServer media(service.mediaFolder());
        ASSERT_TRUE(media.listen());
        const QByteArray standInMirrors = qgetenv("QUORVINEL_PLAYER_MIRRORS");
        env.set("QUORVINEL_PLAYER_MIRRORS", media.mirrorsSetting().toUtf8());
        const int index = tab->currentEpisodeIndex() != 0 ? 0 : 1;
        const std::weak_ptr<EpisodeVideoController> previous = tab->fields().controller;
        std::weak_ptr<EpisodeVideoController> started;
        tab->onEpisodeTappedInList(index);
        if (spinUntil([&] {
                const std::shared_ptr<EpisodeVideoController>& c = tab->fields().controller;
                return c && c != previous.lock() && c->value().isInitialized && !tab->fields().isPlayerLoading;
            }, patience(30s))) {
            const std::shared_ptr<EpisodeVideoController> opened = tab->fields().controller;
            started = opened;
            if (!tab->isEpisodeEnded() || opened->value().isPlaying) {
                std::printf("broken stream: episode %d opened %s, not on its end view: its stream may be read "
                            "ahead already\n",
                            index, opened->value().isPlaying ? "playing" : "paused");
            }
            for (int host = 0; host < test::MediaFixtureServer::kHostCount; ++host) {
                media.setFault(host, test::MediaFault::stopAfterSegments(2));
            }
            // From its start, as a viewer who watches it again: the tab's own
            // play on the end view, which also lets the episode's end count
            // again (a play on the controller alone would leave the tab
            // taking it for ended).
            if (tab->isEpisodeEnded()) {
                tab->restartEpisode();
            } else {
                try {
                    if (opened->value().position > Micros(1s)) runTask(opened->seekTo(Micros(0)), patience(20s));
                    runTask(opened->play(), patience(20s));
                } catch (const std::exception& e) {
                    std::printf("broken stream: %s\n", e.what());
                }
            }
        }
        bool movedOn = false;
        QElapsedTimer watched;
        watched.start();
        qint64 lastLine = -1000;
        const bool failed = spinUntil([&] {
            if (qEnvironmentVariableIsSet("QUORVINEL_ENDURANCE_TRACE") && watched.elapsed() - lastLine >= 1000) {
                lastLine = watched.elapsed();
                const std::shared_ptr<EpisodeVideoController>& c = tab->fields().controller;
                std::printf("  %5.1f s: %d requests, index %d, loading %d, countdown %d, %s controller %s\n",
                            lastLine / 1e3, int(media.requests().size()), tab->currentEpisodeIndex(),
                            tab->fields().isPlayerLoading,
                            bool(tab->supervisor().nextEpisodeCountdown()),
                            c && c == started.lock() ? "the started" : "another",
                            c ? QStringLiteral("at %1 ms of %2, playing %3, buffering %4, completed %5, error %6")
                                    .arg(c->value().positionMs()).arg(c->value().durationMs()).arg(c->value().isPlaying)
                                    .arg(c->value().isBuffering).arg(c->value().isCompleted).arg(c->value().errorText())
                                    .toUtf8().constData()
                              : "none");
                std::fflush(stdout);
            }
            // The break is no end: a countdown or another episode means the
            // tab took it for one (and stored the episode as watched).
            if (tab->supervisor().nextEpisodeCountdown() || tab->currentEpisodeIndex() != index) movedOn = true;
            return !tab->playerErrorText().isEmpty();
        }, patience(120s));
        settle();
        const std::shared_ptr<EpisodeVideoController> kept = tab->fields().controller;
        std::printf("broken stream: %s after %lld requests; error \"%s\", %d players, the tab keeps %s\n  %s\n",
                    failed ? "error shown" : "NO ERROR SHOWN", qlonglong(media.requests().size()),
                    tab->playerErrorText().toUtf8().constData(), backend->liveHandles(),
                    !kept ? "no controller"
                    : kept == previous.lock() ? (kept->value().isPlaying ? "the episode before, playing" : "the episode before, paused")
                                              : "the broken episode's controller",
                    bench::ProcessFigures::sample().text().toUtf8().constData());
        if (qEnvironmentVariableIsSet("QUORVINEL_ENDURANCE_TRACE")) {
            for (const test::MediaRequest& r : media.requests()) {
                std::printf("  host %d, connection %d: %s %s -> %d\n", r.host, r.connection, r.method.constData(),
                            r.target.constData(), r.status);
            }
        }
        if (!failed) ADD_FAILURE() << "the broken stream shows no error";
        if (movedOn) {
            ADD_FAILURE() << "the broken stream was taken for the end of episode " << index << ": the tab moved on to "
                          << tab->currentEpisodeIndex() << " and shows \"" << tab->playerErrorText().toStdString()
                          << "\"";
        }
        env.set("QUORVINEL_PLAYER_MIRRORS", standInMirrors);
        tab->onEpisodeTappedInList(0);
        if (playing()) {
            spinUntil([&] { return backend->liveHandles() <= 1; }, patience(15s));
            // Counted as before it: the episode just opened prefetches its
            // neighbours' playlists, each exchange on a client of its own.
            awaitExchangesEnded(exchanges);
            record(broken);
        } else {
            ADD_FAILURE() << "no episode plays after the broken stream";
        }
    }
    rounds.push_back(broken);

    // The voice-over player's page opened and closed.
    QQmlComponent stackComponent(&loader.engine());
    stackComponent.setData("import QtQuick\nimport QtQuick.Controls\nStackView { initialItem: Item {} }", QUrl());
    std::unique_ptr<QQuickItem> stack(qobject_cast<QQuickItem*>(stackComponent.create()));
    ASSERT_TRUE(stack);
    stack->setParentItem(window.contentItem());
    stack->setSize(QSizeF(window.size()));
    stack->setZ(10);
    player::setVoicePlayerLauncher([navigator = QPointer<QQuickItem>(stack.get())](player::VoicePlayerArgs args) {
        return pushKodikPlayerScreen(std::move(args), navigator.data());
    });
    QString internalOption, voiceOption;
    for (const QString& option : tab->playerOptions()) {
        tab->setChosenPlayer(option);
        (tab->isVoicePlayerChosen() ? voiceOption : internalOption) = option;
    }
    // Each open plays a second; one whose page never comes (the stand-in
    // holds the request) is closed while it waits. A closed page's renderer
    // ends on its own once its view is gone: awaited (at most 10 s), and the
    // descriptors after it, before the figures, so they count what stays
    // rather than what is leaving.
    const auto openAndClose = [&](Round& round, bool hang) {
        const int renderersBefore = bench::ProcessFigures::liveRenderers();
        const int pagesBefore = int(voicePlayer.pageRequests().size());
        voicePlayer.setSwitch(QStringLiteral("hang"), hang);
        tab->setChosenPlayer(voiceOption);
        tab->onVoiceOverChoice(QVariantMap{{QStringLiteral("episode"), 1}});
        spinUntil([&] { return int(voicePlayer.pageRequests().size()) > pagesBefore; }, patience(30s));
        spinUntil([&] { return stack->property("depth").toInt() == 2; }, patience(10s));
        auto* screen = stack->property("currentItem").value<QQuickItem*>();
        auto* state = screen ? screen->property("screenState").value<KodikPlayerScreenState*>() : nullptr;
        if (!hang && state && !spinUntil([&] { return state->pageReady(); }, patience(30s))) {
            std::fprintf(stderr, "voice-over page not ready: %s\n", qPrintable(state->pageError()));
        }
        test::spinFor(1s);
        if (screen) QMetaObject::invokeMethod(screen, "closeRequested");
        spinUntil([&] { return stack->property("depth").toInt() == 1; }, patience(10s));
        if (!spinUntil([&] { return bench::ProcessFigures::liveRenderers() <= renderersBefore; }, patience(10s))) {
            std::fprintf(stderr, "a closed voice-over page's renderer is still there\n");
        }
        awaitSteadyDescriptors();
        if (hang && !spinUntil([&] { return voicePlayer.heldRequests() == 0; }, patience(10s))) {
            std::fprintf(stderr, "a closed voice-over page still holds its request\n");
        }
        voicePlayer.setSwitch(QStringLiteral("hang"), false);
        record(round);
    };
    Round voice("voice-over opens");
    for (int i = 0; i < count("QUORVINEL_ENDURANCE_VOICE", 10) && !voiceOption.isEmpty(); ++i) openAndClose(voice, false);
    rounds.push_back(voice);
    Round hanging("voice-over, no page");
    for (int i = 0; i < count("QUORVINEL_ENDURANCE_VOICE_HANG", 3) && !voiceOption.isEmpty(); ++i) {
        openAndClose(hanging, true);
    }
    rounds.push_back(hanging);
    player::setVoicePlayerLauncher({});
    stack.reset();
    if (!internalOption.isEmpty()) tab->setChosenPlayer(internalOption);

    // A download and its offline playback.
    Round offline("download + offline");
    try {
        runTask(EpisodeDownloadService::downloadEpisode(tab->anime(), std::make_shared<DownloadCancelToken>(), 0,
                                                        [](double) {}, QStringLiteral("360")),
                patience(60s));
        tab->onEpisodeTappedInList(0);
        spinUntil([&] { return tab->fields().offlineEpisodeIndices.contains(0); }, patience(20s));
        if (playing()) {
            const auto controller = tab->fields().controller;
            runTask(controller->seekTo(controller->value().duration - Micros(2s)), patience(20s));
            spinUntil([&] { return controller->value().isCompleted || tab->fields().completionHandled; }, patience(40s));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "download: %s\n", e.what());
    }
    closeTab();
    closeRoute();
    record(offline);
    rounds.push_back(offline);

    // Hidden, as in the tray.
    window.hide();
    settle();
    const int traySeconds = count("QUORVINEL_ENDURANCE_TRAY_S", 300);
    const bench::ProcessFigures trayStart = bench::ProcessFigures::sample();
    const std::vector<bench::ProcessFigures::ThreadTime> trayThreadsStart = bench::ProcessFigures::threadTimes();
    QElapsedTimer tray;
    tray.start();
    {
        QEventLoop idle;  // sleeps between events, as the app's own loop does
        QTimer::singleShot(std::chrono::seconds(traySeconds), &idle, &QEventLoop::quit);
        idle.exec();
    }
    const bench::ProcessFigures trayEnd = bench::ProcessFigures::sample();
    const double trayElapsed = std::max(1e-3, tray.elapsed() / 1e3);
    // By process and by thread name; the display server is not the app's.
    std::map<QString, double> trayByProcess;
    std::map<std::pair<QString, QString>, std::pair<double, qint64>> trayByThread;
    double trayAppSeconds = 0;
    for (const bench::ProcessFigures::ThreadTime& t : bench::ProcessFigures::threadTimes()) {
        double seconds = t.seconds;
        qint64 switches = t.switches;
        for (const bench::ProcessFigures::ThreadTime& before : trayThreadsStart) {
            if (before.pid == t.pid && before.tid == t.tid) {
                seconds -= before.seconds;
                switches -= before.switches;
            }
        }
        trayByProcess[t.process] += seconds;
        auto& thread = trayByThread[{t.process, t.thread}];
        thread.first += seconds;
        thread.second += switches;
        if (t.process != QLatin1String("Xvfb")) trayAppSeconds += seconds;
    }
    const double trayCpu = traySeconds > 0 ? 100.0 * trayAppSeconds / trayElapsed : 0;

    // The figures and the verdict.
    bool good = true;
    // Growth is judged on what the processes wrote themselves: the whole
    // Pss swings by tens of MiB between equal samples as the page cache
    // drops and re-reads the libraries' pages.
    std::printf("%-20s %5s %7s %12s %12s %8s %8s %7s %7s %9s %9s\n", "round", "runs", "time", "pss first", "pss last",
                "growth", "anon +", "fds", "threads", "renderers", "services");
    for (const Round& r : rounds) {
        if (r.runs == 0) continue;
        const double growth = r.last.treeRssMiB - r.first.treeRssMiB;
        const double anonGrowth = r.last.treeAnonMiB - r.first.treeAnonMiB;
        const bool ok = r.runs < 2 || (anonGrowth <= 20 && r.last.fds <= r.first.fds &&
                                       r.last.threads <= r.first.threads + 1 && r.last.renderers <= r.first.renderers &&
                                       r.last.servicesWithin(r.first));
        good &= ok;
        std::printf("%-20s %5d %5.0f s %8.1f MiB %8.1f MiB %+6.1f %+8.1f %3d→%-3d %3d→%-3d %4d→%-4d %4d→%-4d %s\n",
                    r.name, r.runs, r.seconds, r.first.treeRssMiB, r.last.treeRssMiB, growth, anonGrowth, r.first.fds, r.last.fds,
                    r.first.threads, r.last.threads, r.first.renderers, r.last.renderers, int(r.first.services.size()),
                    int(r.last.services.size()), ok ? "ok" : "GROWS");
    }
    const bool trayOk = traySeconds == 0 || trayCpu < 0.5;
    const bool framesOk = worstFrame <= 50 && worstPlaybackGap <= 50;
    const bool homeFramesOk = worstHomeFrame <= 50;
    const bool homeGapOk = worstHomeGap <= 50;
    good &= trayOk && framesOk && homeFramesOk && homeGapOk;
    std::printf("tray: %d s, %.3f %% of one core (this process and its web engine helpers) %s; helpers %d\n",
                traySeconds, trayCpu, trayOk ? "ok" : "TOO BUSY", trayEnd.webHelpers);
    for (const auto& [process, seconds] : trayByProcess) {
        std::printf("  %-18s %7.3f %%\n", process.toUtf8().constData(), 100.0 * seconds / trayElapsed);
    }
    std::vector<std::pair<std::pair<QString, QString>, std::pair<double, qint64>>> busiest(trayByThread.begin(),
                                                                                           trayByThread.end());
    std::sort(busiest.begin(), busiest.end(), [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
    for (std::size_t i = 0; i < busiest.size() && i < 8; ++i) {
        const auto& [names, figures] = busiest[i];
        std::printf("  %-18s %-18s %7.3f %% %7.1f wake-ups/s\n", names.first.toUtf8().constData(),
                    names.second.toUtf8().constData(), 100.0 * figures.first / trayElapsed, figures.second / trayElapsed);
    }
    std::printf("longest frame interval during playback: %.0f ms, longest UI thread stall: %.0f ms %s\n", worstFrame,
                worstPlaybackGap, framesOk ? "ok" : "STALLS");
    std::printf("longest frame interval during home tab switches: %.0f ms %s\n", worstHomeFrame,
                homeFramesOk ? "ok" : "STALLS");
    std::printf("longest UI thread stall during home tab switches: %.0f ms %s\n", worstHomeGap,
                homeGapOk ? "ok" : "STALLS");
    std::printf("end: %s\n", trayEnd.text().toUtf8().constData());
    std::printf("verdict: %s\n", good ? "PASS" : "FAIL");
    std::fflush(stdout);
}

}  // namespace
}  // namespace quorvinel
