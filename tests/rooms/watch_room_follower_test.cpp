// Staying on the leader's course, on the fake clock: the leader's position
// guard, the voice re-sync and its generation, the ad hold's window,
// freshness, safety and releases, the source warm-up spacing, an episode
// switch's one reload, the links another member may hand a player, and the
// member's own Kodik quality.

#include "core/errors.h"
#include "core/session/in_memory_secure_store.h"
#include "core/users/user_account.h"
#include "player/hls/media_source_prewarmer.h"
#include "rooms/screen/watch_room_screen_state.h"
#include "rooms/watch_room_quality_variants.h"
#include "rooms/watch_room_source_rules.h"
#include "support/fake_clock.h"
#include "support/fresh_services.h"
#include "support/local_mirrors.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::runTask;

class WatchRoomFollowerTest : public ::testing::Test {
protected:
    struct Command {
        QString method;
        std::optional<double> value;
        std::chrono::milliseconds at;
    };
    struct Warm {
        QString url;
        bool headers;
        double position;
    };

    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        clock.setNow(std::chrono::system_clock::from_time_t(1'760'000'000));
        state = std::make_unique<WatchRoomScreenState>();
        WatchRoomScreenState::Hooks& hooks = state->hooks();
        hooks.loadTitleRecord = [](const WatchRoom&) {};
        hooks.prefetchVoiceOptions = [](const WatchRoom&) {};
        hooks.controlWatchRoom = [](QString, QString, qint64, WatchRoomControlValues) {
            return Task<WatchRoomStateReply>::fromError(std::make_exception_ptr(MessageException("offline")));
        };
        hooks.reportAdHold = [this](bool hold, bool, QString, double position, double, double, qint64) {
            reports << std::make_pair(hold, position);
            return Task<WatchRoomStateReply>::fromError(std::make_exception_ptr(MessageException("offline")));
        };
        state->prewarmSource = [this](QString url, std::optional<HttpHeaders> headers, double position) {
            warms << Warm{url, headers && !headers->isEmpty(), position};
        };
        state->kodikController()->setCommandSinkForTesting(
            [this](QString method, std::optional<double> seconds, std::optional<double> speed, std::optional<double>) {
                commands << Command{method, seconds ? seconds : speed, now()};
                return Task<void>::ready();
            });
    }
    void TearDown() override {
        state.reset();
        resetServicesForTesting();
    }
    std::chrono::milliseconds now() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(clock.steadyNow().time_since_epoch());
    }
    void signIn(qint64 id) {
        const UserAccount account =
            UserAccount::fromJson(Json{{"user_id", id}, {"name", "demo"}, {"hash", "h" + std::to_string(id)}});
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    // A room led by user 2; `extra` overrides any field.
    void enter(Json extra) {
        Json room{{"room_id", "r1"},        {"player_type", "voice"}, {"creator_id", 2},
                  {"is_playing", true},     {"position", 300},        {"speed", 1},
                  {"last_action", "state"}, {"updated_at_ms", clock::nowMs()}};
        for (auto it = extra.begin(); it != extra.end(); ++it) room[it.key()] = it.value();
        room["version"] = ++version;
        state->applyRoomState({WatchRoom::fromJson(room), {}, std::nullopt});
        settle(0ms);
    }
    void page(const char* key, Json value = Json::object()) {
        state->kodikController()->deliverPageMessage(WatchRoomPageMessage{QString::fromUtf8(key), std::move(value)});
    }
    void settle(std::chrono::milliseconds time) {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
        for (auto step = 0ms; step < time; step += 10ms) {
            clock.advance(10ms);
            QCoreApplication::processEvents();
        }
    }
    QList<std::chrono::milliseconds> seeksAt() const {
        QList<std::chrono::milliseconds> out;
        for (const Command& command : commands) {
            if (command.method == u"seek") out << command.at;
        }
        return out;
    }

    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::FakeClock clock;
    std::unique_ptr<WatchRoomScreenState> state;
    QList<std::pair<bool, double>> reports;
    QList<Command> commands;
    QList<Warm> warms;
    qint64 version = 0;
};

TEST_F(WatchRoomFollowerTest, TheLeadersGuardKeepsTheKnownPositionAgainstAPlayerThatStartedOver) {
    signIn(2);
    enter({{"is_playing", false}});
    const WatchRoom room = *state->room();
    const struct {
        double reported;
        double known;
        const char* action;
        double stored;
        double guarded;
    } rows[] = {
        {0.5, 300, "state", 300, 300},  // a player back at its start
        {0.5, 300, "seek", 1, 0.5},     // the leader sought to the start
        {280, 300, "state", 300, 300},  // more than 8 s behind
        {295, 300, "state", 300, 295},
        {std::numeric_limits<double>::quiet_NaN(), 300, "state", 300, 300},
    };
    for (const auto& row : rows) {
        WatchRoom shown = room;
        shown.lastAction = QString::fromUtf8(row.action);
        shown.position = row.stored;
        state->maxKodikPosition = row.known;
        EXPECT_DOUBLE_EQ(state->protectedVoicePosition(shown, row.reported), row.guarded)
            << row.reported << " " << row.action;
    }
    state->adHoldActive = true;
    EXPECT_DOUBLE_EQ(state->protectedVoicePosition(room, 0.5), 0.5) << "a hold stands aside";
    state->adHoldActive = false;
}

TEST_F(WatchRoomFollowerTest, AVoiceResyncChecksOnItsScheduleUntilANewerOneOrAnEpisodeSwitch) {
    signIn(2);
    enter({{"is_playing", false}, {"last_action", "voice"}, {"episode_index", 3}});
    state->kodikPosition = 0.4;
    commands.clear();
    const std::chrono::milliseconds start = now();
    state->scheduleVoiceResync(*state->room(), 300);
    settle(3s);
    QList<std::chrono::milliseconds> expected;
    for (const auto later : {260ms, 820ms, 1650ms, 2900ms}) expected << start + later;
    EXPECT_EQ(seeksAt(), expected);
    EXPECT_DOUBLE_EQ(state->kodikPosition, 300);

    // A newer re-sync silently ends the older one's checks.
    commands.clear();
    const std::chrono::milliseconds first = now();
    state->scheduleVoiceResync(*state->room(), 300);
    settle(900ms);
    const std::chrono::milliseconds second = now();
    state->scheduleVoiceResync(*state->room(), 300);
    settle(3s);
    EXPECT_EQ(seeksAt(), (QList<std::chrono::milliseconds>{first + 260ms, first + 820ms, second + 260ms, second + 820ms,
                                                         second + 1650ms, second + 2900ms}));

    // An episode switch before the 1650 ms check stops it there.
    commands.clear();
    state->scheduleVoiceResync(*state->room(), 300);
    settle(1s);
    enter({{"is_playing", false}, {"last_action", "episode"}, {"episode_index", 4}, {"position", 0}});
    commands.clear();
    settle(3s);
    EXPECT_TRUE(seeksAt().isEmpty());

    // Nothing for a follower, or for a target at the start.
    signIn(1);
    state->scheduleVoiceResync(*state->room(), 300);
    signIn(2);
    state->scheduleVoiceResync(*state->room(), 2.5);
    settle(3s);
    EXPECT_TRUE(seeksAt().isEmpty());
}

TEST_F(WatchRoomFollowerTest, AServerHoldLastsWhileFreshByTheServersClockAndAReleaseEndsOnlyIt) {
    signIn(1);
    enter({{"last_action", "ad_hold"}, {"updated_at_ms", clock::nowMs() - 6900}});
    ASSERT_TRUE(state->adHoldActive);
    EXPECT_EQ(state->holdReason, "server_ad_hold");
    EXPECT_EQ(state->adHoldWindow(), 3000ms);
    EXPECT_FALSE(state->holdHasLocalEvidence);
    enter({{"last_action", "ad_hold"}, {"updated_at_ms", clock::nowMs() - 7100}});
    EXPECT_FALSE(state->adHoldActive) << "a stale server hold is released and the room followed";

    enter({{"last_action", "ad_hold"}, {"updated_at_ms", clock::nowMs() + 7100}});
    EXPECT_FALSE(state->adHoldActive) << "an update far in the server's future is no fresh hold";
    enter({{"last_action", "ad_hold"}, {"player_type", "internal"}, {"updated_at_ms", clock::nowMs()}});
    EXPECT_FALSE(state->serverHoldFresh(*state->room())) << "only a voice room holds";

    // "ad_release" ends the server's hold, never one this device saw itself.
    enter({{"last_action", "ad_hold"}, {"updated_at_ms", clock::nowMs()}});
    ASSERT_TRUE(state->adHoldActive);
    enter({{"last_action", "ad_release"}});
    EXPECT_FALSE(state->adHoldActive);
    enter({{"last_action", "state"}});
    page("kodik_player_ad_start", {{"active", true}});
    ASSERT_TRUE(state->adHoldActive);
    EXPECT_EQ(state->adHoldWindow(), 3600ms);
    enter({{"last_action", "ad_release"}});
    EXPECT_TRUE(state->adHoldActive) << "the page's own ad outlasts the leader's release";
    EXPECT_TRUE(state->holdHasLocalEvidence);
}

TEST_F(WatchRoomFollowerTest, TheSafetyEndsAHoldEvenWhenTheUserSignedOut) {
    signIn(2);
    enter({{"is_playing", false}});
    state->kodikPlayRequested = true;
    state->kodikPosition = 300;
    page("kodik_player_ad_start", {{"active", true}});
    ASSERT_TRUE(state->adHoldActive);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].first);
    const std::chrono::milliseconds began = now();

    // Ad starts every 2 s keep it; once they stop the watchdog releases it
    // and the leader reports hold "0".
    for (int i = 0; i < 5; ++i) {
        settle(2s);
        page("kodik_player_ad_start", {{"active", true}});
    }
    EXPECT_TRUE(state->adHoldActive);
    settle(3590ms);
    EXPECT_TRUE(state->adHoldActive) << "the watchdog looks 3.6 s after the last begin";
    settle(20ms);
    EXPECT_FALSE(state->adHoldActive);
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_FALSE(reports.last().first);
    EXPECT_DOUBLE_EQ(reports.last().second, 300);
    EXPECT_GE(now() - began, 13600ms);

    // Signed out mid-hold: nothing can release it, the safety resets it.
    page("kodik_player_ad_start", {{"active", true}});
    ASSERT_TRUE(state->adHoldActive);
    runTask(UserSession::instance().logout());
    const qsizetype sent = reports.size();
    settle(74s);
    EXPECT_TRUE(state->adHoldActive) << "the watchdog finds no room to release it into";
    settle(1100ms);
    EXPECT_FALSE(state->adHoldActive);
    EXPECT_FALSE(state->holdCheckPending());
    EXPECT_EQ(reports.size(), sent) << "a reset reports nothing";
}

TEST_F(WatchRoomFollowerTest, TheSourceIsWarmedOncePerStretchAndOnlyWhenItIsAWebAddress) {
    state->hooks().bringPlayerToRoom = [](const WatchRoom&) {};
    signIn(1);
    const auto at = [&](double position, const char* url = "https://v.test/e1.m3u8") {
        enter({{"player_type", "internal"}, {"is_playing", false}, {"position", position}, {"source_url", url}});
    };
    at(30);
    at(35);
    ASSERT_EQ(warms.size(), 1) << "30 s and 35 s are in the same 12 s stretch";
    EXPECT_EQ(warms[0].url, "https://v.test/e1.m3u8");
    EXPECT_FALSE(warms[0].headers) << "no service headers to a foreign host";
    EXPECT_DOUBLE_EQ(warms[0].position, 30);
    at(37);
    EXPECT_EQ(warms.size(), 2);
    settle(7s);
    at(38);
    EXPECT_EQ(warms.size(), 2);
    settle(2s);
    at(38);
    EXPECT_EQ(warms.size(), 3) << "the same stretch again after 8 s";
    at(40, "file:///etc/passwd");
    at(40, "javascript:alert(1)");
    EXPECT_EQ(warms.size(), 3);

    enter({{"player_type", "voice"}, {"source_url", "https://kodik-player.invalid/serial/1/h/720p"},
           {"is_playing", false}, {"position", 100}});
    ASSERT_EQ(warms.size(), 4);
    EXPECT_TRUE(warms.last().url.startsWith("https://kodik-player.invalid/serial/1/h/720p?")) << warms.last().url.toStdString();
    EXPECT_TRUE(warms.last().url.contains("&episode=1")) << warms.last().url.toStdString();
    EXPECT_EQ(state->kodikPlayerLink(), warms.last().url);
    enter({{"player_type", "voice"}, {"source_url", "https://evil.test/serial/1/h/720p"}});
    EXPECT_EQ(state->kodikPlayerLink(), "") << "only the player's own pages reach the web view";
    enter({{"player_type", "voice"}, {"source_url", "http://kodik-player.invalid/serial/1/h/720p"}});
    EXPECT_EQ(state->kodikPlayerLink(), "");
    EXPECT_EQ(warms.size(), 4);
}

TEST_F(WatchRoomFollowerTest, AChosenKodikQualityStandsForTheRoomsOnlyInItsOwnVoiceRoom) {
    struct Row {
        const char* playerType;
        const char* chosenFor;
        const char* chosen;
        const char* roomQuality;
        const char* shown;
    };
    const Row rows[] = {
        {"voice", "r1", "480p", "720p", "480p"},
        {"voice", "r1", "auto", "720p", "Авто"},
        {"voice", "r1", "  ", "720p", "720p"},
        {"voice", "r2", "480p", "720p", "720p"},
        {"voice", "", "480p", "AUTO", "Авто"},
        {"internal", "r1", "480p", "720p", "720p"},
    };
    for (const Row& row : rows) {
        state->personalKodikQualityRoomId = QString::fromUtf8(row.chosenFor);
        state->personalKodikQualityLabel = QString::fromUtf8(row.chosen);
        const WatchRoom room = WatchRoom::fromJson(
            Json{{"room_id", "r1"}, {"player_type", row.playerType}, {"quality_label", row.roomQuality}});
        EXPECT_EQ(state->voiceQualityLabel(room), QString::fromUtf8(row.shown))
            << row.playerType << " chosen for " << row.chosenFor << ": " << row.chosen;
    }
}

TEST_F(WatchRoomFollowerTest, AnotherMembersEpisodeSwitchReloadsOnceAndTheOwnEchoNothing) {
    state->hooks().bringPlayerToRoom = [](const WatchRoom&) {};
    WatchRoomInternalPlayer* player = state->internalPlayer();
    const auto internal = [&](qint64 index, const char* action, std::optional<qint64> fixedVersion = {}) {
        Json room{{"room_id", "r1"}, {"player_type", "internal"}, {"creator_id", 2}, {"episode_index", index},
                  {"last_action", action}, {"source_url", "https://v.test/e" + std::to_string(index + 1) + ".m3u8"},
                  {"version", fixedVersion.value_or(version + 1)}};
        version = std::max(version, fixedVersion.value_or(version + 1));
        state->applyRoomState({WatchRoom::fromJson(room), {}, std::nullopt});
    };
    signIn(1);
    internal(0, "state");
    EXPECT_FALSE(player->pendingSourceReloadKey()) << "joining is no switch";
    internal(1, "next_episode", 10);
    ASSERT_TRUE(player->pendingSourceReloadKey());
    EXPECT_TRUE(player->pendingSourceReloadKey()->endsWith("|v10|next_episode"));
    EXPECT_TRUE(player->consumeSourceReload());
    internal(1, "next_episode", 10);
    EXPECT_FALSE(player->consumeSourceReload()) << "the same switch arriving again reloads nothing";
    internal(1, "seek");
    EXPECT_FALSE(player->pendingSourceReloadKey());

    // The leader's own switch, echoed back by the server.
    signIn(2);
    WatchRoom next = *state->room();
    next.episodeIndex = 2;
    next.sourceUrl = QStringLiteral("https://v.test/e3.m3u8");
    player->setOwnSourceSwitchKey(roomSourceKey(next));
    internal(2, "episode");
    EXPECT_FALSE(player->pendingSourceReloadKey());
    EXPECT_FALSE(player->consumeSourceReload());

    enter({{"player_type", "voice"}});
    EXPECT_FALSE(player->pendingSourceReloadKey());
}

TEST_F(WatchRoomFollowerTest, TheFollowersDecisionsAreSpacedAndItsRechecksTimed) {
    signIn(1);
    enter({{"position", 100}});
    settle(1s);
    state->kodikPosition = state->liveRoomPosition(*state->room());
    state->kodikPlayRequested = true;
    commands.clear();
    enter({{"position", 101}});
    const qint64 first = state->appliedRoomVersion;
    EXPECT_EQ(first, version);
    EXPECT_TRUE(commands.isEmpty()) << "a page already in step gets no command";
    settle(200ms);
    enter({{"position", 101.2}});
    EXPECT_EQ(state->appliedRoomVersion, first) << "a new version alone waits 550 ms";

    // A paused room 1.3 s off after a seek: the page pauses, and again after
    // 260 ms and 720 ms.
    state->kodikPosition = 48.7;
    commands.clear();
    const std::chrono::milliseconds at = now();
    enter({{"is_playing", false}, {"position", 50}, {"last_action", "seek"}});
    settle(1s);
    QList<std::chrono::milliseconds> pauses;
    for (const Command& command : commands) {
        if (command.method == u"pause") pauses << command.at - at;
    }
    EXPECT_EQ(pauses, (QList<std::chrono::milliseconds>{0ms, 260ms, 720ms}));
    ASSERT_FALSE(seeksAt().isEmpty());
    EXPECT_DOUBLE_EQ(state->kodikPosition, 50);
    EXPECT_DOUBLE_EQ(state->maxKodikPosition, 50) << "a seek back takes the furthest known point with it";

    // An unknown own position seeks nothing in a paused room.
    settle(1s);
    commands.clear();
    state->kodikPosition = std::numeric_limits<double>::quiet_NaN();
    enter({{"is_playing", false}, {"position", 50}});
    settle(1s);
    EXPECT_TRUE(seeksAt().isEmpty());
    EXPECT_DOUBLE_EQ(state->followerDrift(), 0);
}

}  // namespace
}  // namespace quorvinel

namespace quorvinel {
namespace {

// Without a warm-up of its own the room hands its source to the process's
// prewarmer, with the media routing's headers for the internal player's
// stream and none for the voice player's page.
class WatchRoomScreenPrewarm : public WatchRoomFollowerTest {
protected:
    struct Probe {
        QUrl url;
        HttpHeaders headers;
    };
    void SetUp() override {
        WatchRoomFollowerTest::SetUp();
        state->prewarmSource = nullptr;
        state->hooks().bringPlayerToRoom = [](const WatchRoom&) {};
        player::hls::MediaSourcePrewarmer::instance().setProbeHookForTesting([this](QUrl url, HttpHeaders headers) {
            probes << Probe{url, headers};
            return Task<void>::ready();
        });
    }
    void TearDown() override {
        player::hls::MediaSourcePrewarmer::instance().setProbeHookForTesting(nullptr);
        WatchRoomFollowerTest::TearDown();
    }
    test::LocalMirrors mirrors{QStringLiteral("http://127.0.0.1:9")};
    QList<Probe> probes;
};

TEST_F(WatchRoomScreenPrewarm, TheRoomsSourcesReachThePrewarmerWithTheirHeaders) {
    using player::hls::MediaSourcePrewarmer;
    signIn(1);
    const QUrl own(QStringLiteral("http://127.0.0.1:9/media/e1.mp4"));
    enter({{"player_type", "internal"}, {"is_playing", false}, {"position", 30}, {"source_url", own.toString().toStdString()}});
    ASSERT_EQ(probes.size(), 1);
    EXPECT_EQ(probes[0].url, own);
    const HttpHeaders routing = roomMediaHeadersFor(own);
    EXPECT_FALSE(routing.isEmpty()) << "a service host gets the routing headers";
    EXPECT_EQ(probes[0].headers, MediaSourcePrewarmer::probeHeaders(routing));

    enter({{"player_type", "internal"}, {"is_playing", false}, {"position", 30}, {"source_url", "https://v.test/e2.mp4"}});
    ASSERT_EQ(probes.size(), 2);
    EXPECT_EQ(probes[1].headers, MediaSourcePrewarmer::probeHeaders({})) << "a foreign host gets none";

    enter({{"player_type", "voice"}, {"source_url", "https://kodik-player.invalid/serial/1/h/720p"}, {"is_playing", false},
           {"position", 100}});
    ASSERT_EQ(probes.size(), 3);
    EXPECT_EQ(probes[2].url.toString(), state->kodikPlayerLink());
    EXPECT_EQ(probes[2].headers, MediaSourcePrewarmer::probeHeaders({}));
    // The same source in the same 12 s stretch within 8 s is not sent again.
    enter({{"player_type", "voice"}, {"source_url", "https://kodik-player.invalid/serial/1/h/720p"}, {"is_playing", false},
           {"position", 104}});
    EXPECT_EQ(probes.size(), 3);
}

}  // namespace
}  // namespace quorvinel
