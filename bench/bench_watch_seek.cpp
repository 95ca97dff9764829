// From a seek press in the watch tab to the player playing at the target,
// with the app's libmpv HLS controller on loopback: a +10 s press inside the
// cache (one in-place seek) and a far seek that reopens the source. Printed,
// never asserted. Run by hand (libmpv decodes without a picture or sound):
//
//   build/bench/bench_watch_seek [--rounds 5]
#include "core/app_language.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "player/hls/mpv_windows_hls_player.h"
#include "player/mpv/mpv_player.h"
#include "shell/watch/anime_watch_tab_state.h"

#include "support/hls_fixture.h"
#include "support/media_fixture_server.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

using namespace std::chrono_literals;
using namespace quorvinel;

namespace {

const QList<std::pair<QString, QString>> kHeadless = {{"vo", "null"}, {"ao", "null"}};

mpv::MpvBackend* backend = nullptr;
// The player of the round's controller: where mpv itself plays.
QPointer<player::hls::WindowsHlsPlayer> roundPlayer;

AnimeDetails oneEpisodeTitle(const QString& link) {
    AnimeDetails::Fields f;
    f.id = 7001;
    f.title = QStringLiteral("Замер перемотки");
    f.episodes.append({QStringLiteral("1 серия"), link});
    return AnimeDetails(f);
}

struct Round {
    std::optional<double> inBufferMs;
    std::optional<double> reopenMs;
};

// Waits until mpv plays at or past `target`; the milliseconds from `timer`'s start.
std::optional<double> landedAfter(player::Micros target, const QElapsedTimer& timer) {
    const bool landed = test::spinUntil(
        [&] { return roundPlayer && roundPlayer->state().playing && roundPlayer->state().position >= target; }, 30s);
    if (!landed) return std::nullopt;
    return double(timer.nsecsElapsed()) / 1e6;
}

Round runRound(const QString& link) {
    Round round;
    watch::AnimeWatchTabState tab;
    tab.setAnime(oneEpisodeTitle(link));
    player::InternalPlayers players;
    players.hlsPlayer = [] {
        auto* made = new player::hls::MpvWindowsHlsPlayer(*backend, false, kHeadless);
        roundPlayer = made;
        return std::shared_ptr<player::hls::WindowsHlsPlayer>(made,
                                                              [](player::hls::WindowsHlsPlayer* p) { p->deleteLater(); });
    };
    tab.setInternalPlayers(std::move(players));
    try {
        if (!test::runTask(tab._loadEpisodeSource(link), 60s)) return round;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "load failed: %s\n", e.what());
        return round;
    }
    const auto controller = tab.fields().controller;
    if (test::spinUntil([&] { return controller->value().position >= 1s && controller->value().bufferedEnd() >= 12s; },
                        20s)) {
        const player::Micros target = controller->value().position + 10s;
        QElapsedTimer timer;
        timer.start();
        tab._seekBy(10);
        round.inBufferMs = landedAfter(target, timer);
    }
    QElapsedTimer timer;
    timer.start();
    tab._seekToMs(20'000);
    round.reopenMs = landedAfter(20s, timer);

    tab.mutableFields().isClosing = true;
    tab.supervisor().stopAll();
    try {
        test::runTask(controller->dispose(), 10s);
    } catch (...) {
    }
    tab.mutableFields().controller.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    test::spinUntil([] { return backend->liveHandles() == 0; }, 10s);
    return round;
}

void report(const char* what, std::vector<double> values, int rounds) {
    if (values.empty()) {
        std::printf("%-28s no landing in %d rounds\n", what, rounds);
        return;
    }
    std::sort(values.begin(), values.end());
    std::printf("%-28s median %8.1f ms  min %8.1f  max %8.1f  (%zu of %d rounds)\n", what,
                values[values.size() / 2], values.front(), values.back(), values.size(), rounds);
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"rounds", "Rounds (default 5).", "n", "5"});
    parser.process(app);
    const int rounds = std::max(1, parser.value("rounds").toInt());

    test::TempAppData appData;
    resetServicesForTesting();
    PreferencesStore::resetInstanceForTesting();
    setAppLanguageSource([] { return QStringLiteral("ru"); });
    test::runTask(AppSettings::instance().load());
    backend = &player::hls::loadMpvBackend();

    test::MediaFixtureServer server;
    if (!server.listen()) {
        std::fprintf(stderr, "no loopback port\n");
        return 1;
    }
    server.exportPlayerMirrors();
    // A slow fifth segment keeps the cache short of the far target.
    server.setFault(0, test::MediaFault::trickle(2048, 40, "seg4.ts"));
    const QString link = server.url(test::HlsFixture::master(), 0);

    std::vector<double> inBuffer;
    std::vector<double> reopen;
    for (int i = 0; i < rounds; ++i) {
        const Round round = runRound(link);
        if (round.inBufferMs) inBuffer.push_back(*round.inBufferMs);
        if (round.reopenMs) reopen.push_back(*round.reopenMs);
    }
    report("press to landed, in cache", inBuffer, rounds);
    report("press to landed, reopen", reopen, rounds);
    setAppLanguageSource({});
    return 0;
}
