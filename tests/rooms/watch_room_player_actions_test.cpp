// The room player's actions on the fake clock: the voice-over picker (the
// settle window, the leader's menu, the Kodik sheet, the choice sent to the
// room), the leader-only controls, the seek bounds, the Kodik quality's
// re-seeks, the volume hand-over and a member's own stream quality.

#include "watch_room_voice_fixture.h"

#include "rooms/watch_room_voice_options.h"
#include "support/fake_video_controller.h"
#include "support/scripted_platform_player.h"
#include "support/test_http_server.h"

#include <functional>
#include <limits>

namespace quorvinel {
namespace {

using Options = QList<WatchRoomTranslationOption>;
using test::FakeVideoController;

WatchRoomTranslationOption option(const char* id, const char* title, const char* type = "voice") {
    return WatchRoomTranslationOption::fromJson(
        Json{{"translation_id", id},    {"translation_title", title}, {"translation_type", type}, {"episode", 1},
             {"episode_count", 12},     {"quality_label", "720p"},
             {"source_url", std::string("https://kodik.example/seria/1/") + id + "/720p"},
             {"is_current", std::string(id) == "610"}});
}

Options fullList() { return {option("610", "Студия"), option("611", "", "subtitles")}; }

Options placeholder() {
    return {WatchRoomTranslationOption::fromJson(Json{{"translation_id", ""},
                                                      {"translation_title", "Kodik"},
                                                      {"source_url", "https://kodik.example/seria/1/x/720p"},
                                                      {"is_current", true},
                                                      {"is_provisional", true}})};
}

class PlayerActions : public WatchRoomScreenVoiceTest {
protected:
    void SetUp() override {
        WatchRoomScreenVoiceTest::SetUp();
        state->hooks().requestVoiceOptions = [this](qint64, bool force, QString, qint64) {
            asked << now();
            forced << force;
            if (failRequests) return Task<Options>::fromError(std::make_exception_ptr(MessageException("offline")));
            return Task<Options>::fromValue(settleAfter >= 0 && asked.size() > settleAfter ? fullList() : placeholder());
        };
        state->hooks().showToast = [this](const QString& text) { toasts << text; };
        QObject::connect(state.get(), &WatchRoomScreenState::kodikSettingsRequested, [this] { ++sheets; });
        QObject::connect(state.get(), &WatchRoomScreenState::voiceMenuRequested, [this] { ++menus; });
    }
    QStringList pushed() const {
        QStringList out;
        for (const auto& push : pushes) out << push.first;
        return out;
    }
    QList<std::chrono::milliseconds> timesOf(const char* method, std::chrono::milliseconds since) const {
        QList<std::chrono::milliseconds> out;
        for (const Command& c : commands)
            if (c.method == method) out << c.at - since;
        return out;
    }

    QList<std::chrono::milliseconds> asked;
    QList<bool> forced;
    int settleAfter = -1;  // the answers after this many are the full list; -1: never
    bool failRequests = false;
    QStringList toasts;
    int sheets = 0;
    int menus = 0;
};

TEST_F(PlayerActions, TheSettleWindowAsksAgainOnItsScheduleThenLeavesItToTheRetryTimer) {
    signIn(1);
    enter(40, true);
    const auto start = now();
    std::optional<Options> result;
    launch([&]() -> Task<void> { result = co_await state->loadSettledVoiceOptions(*state->room(), 1); });
    settle(9500ms);
    EXPECT_FALSE(result) << "the fifth wait ends 9.55 s after the first answer";
    settle(100ms);
    ASSERT_TRUE(result);
    EXPECT_TRUE(WatchRoomVoiceOptions::areVoiceOptionsProvisional(*state->room(), *result));
    QList<std::chrono::milliseconds> settleTimes;
    for (int i = 0; i < asked.size(); ++i)
        if (i == 0 || forced[i]) settleTimes << asked[i] - start;
    for (const auto at : {0ms, 550ms, 1500ms, 3050ms, 5650ms, 9550ms})
        EXPECT_TRUE(settleTimes.contains(at)) << at.count() << " ms";
    const qsizetype soFar = asked.size();
    settle(30s);
    EXPECT_GT(asked.size(), soFar) << "the retry timer goes on in the background";

    // Settling on the second attempt ends the window there.
    asked.clear();
    settleAfter = 0;
    result.reset();
    state->applyRoomState({WatchRoom::fromJson(Json{{"room_id", "r2"}, {"player_type", "voice"}, {"creator_id", 2},
                                                    {"version", 9}}),
                           {},
                           std::nullopt});
    launch([&]() -> Task<void> { result = co_await state->loadSettledVoiceOptions(*state->room(), 1); });
    settle(600ms);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, fullList());
}

TEST_F(PlayerActions, TheVoiceControlOpensTheMenuOrTheSheet) {
    // A follower always gets the sheet, whose rows choose nothing.
    signIn(1);
    enter(40, true);
    settleAfter = 0;
    state->openVoiceMenu();
    EXPECT_EQ(sheets, 1);
    EXPECT_EQ(menus, 0);
    EXPECT_FALSE(state->voiceSheet().value("canChoose").toBool());
    settle(100ms);
    EXPECT_FALSE(state->voiceSheet().value("loading").toBool());
    ASSERT_EQ(state->voiceSheet().value("options").toList().size(), 2);
    state->chooseVoiceSheetOption(1);
    settle(100ms);
    EXPECT_TRUE(pushes.isEmpty());

    // The leader: a provisional single option opens the full sheet.
    signIn(2);
    settleAfter = 99;
    state->applyRoomState({WatchRoom::fromJson(Json{{"room_id", "r3"}, {"player_type", "voice"}, {"creator_id", 2},
                                                    {"version", 9}}),
                           {},
                           std::nullopt});
    state->openVoiceMenu();
    EXPECT_TRUE(state->voiceOptionsLoading());
    state->openVoiceMenu();  // while loading: nothing more
    settle(11s);
    EXPECT_FALSE(state->voiceOptionsLoading());
    EXPECT_EQ(sheets, 2) << "the placeholder opens the sheet";
    EXPECT_EQ(menus, 0);

    // Two real options: the menu, with the room's option selected.
    settleAfter = 0;
    asked.clear();
    state->applyRoomState({WatchRoom::fromJson(Json{{"room_id", "r4"}, {"player_type", "voice"}, {"creator_id", 2},
                                                    {"voice_translation_id", "610"}, {"version", 10}}),
                           {},
                           std::nullopt});
    state->openVoiceMenu();
    settle(100ms);
    ASSERT_EQ(menus, 1);
    const QVariantList rows = state->voiceMenuRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].toMap().value("selected").toBool());
    EXPECT_FALSE(rows[1].toMap().value("selected").toBool());
    EXPECT_EQ(rows[1].toMap().value("label").toString(), "Kodik · Субтитры");
    EXPECT_EQ(rows[1].toMap().value("subLine").toString(), "1 серия • 720p");
    state->chooseVoiceMenuOption(1);
    settle(0ms);
    ASSERT_EQ(pushed(), QStringList{"voice"});
    EXPECT_EQ(pushes[0].second.voiceTranslationId, "611");

    // A failed load: the error as a toast and the room's own voice alone.
    failRequests = true;
    state->applyRoomState({WatchRoom::fromJson(Json{{"room_id", "r5"}, {"player_type", "voice"}, {"creator_id", 2},
                                                    {"version", 11}}),
                           {},
                           std::nullopt});
    const int sheetsBefore = sheets;
    state->openVoiceMenu();
    settle(100ms);
    EXPECT_EQ(toasts, QStringList{"offline"});
    EXPECT_EQ(sheets, sheetsBefore + 1);
}

TEST_F(PlayerActions, AChosenVoiceIsSentWithTheRoomsPlaceAndResyncsOnlyWhilePlaying) {
    struct Case {
        double position;
        bool playing;
        bool resync;
    };
    for (const Case& c : {Case{1.2, false, false}, Case{40, true, true}}) {
        signIn(2);
        enter(c.position, c.playing, "seek");
        state->kodikPosition = c.position;
        pushes.clear();
        commands.clear();
        state->applyVoiceOption(option("611", "", "subtitles"), *state->room());
        settle(0ms);
        ASSERT_EQ(pushed(), QStringList{"voice"}) << c.position;
        const WatchRoomControlValues& v = pushes[0].second;
        EXPECT_EQ(v.position, c.position);
        EXPECT_EQ(v.isPlaying, c.playing);
        EXPECT_EQ(v.voiceTranslationTitle, "Kodik · Субтитры");
        EXPECT_EQ(v.episodeTitle, "1 серия");
        EXPECT_EQ(v.qualityLabel, "720p") << "the option's when the room names none";
        EXPECT_TRUE(v.kodikUrl.startsWith("https://kodik.example/seria/1/611/720p")) << v.kodikUrl.toStdString();
        EXPECT_EQ(v.kodikUrl, v.sourceUrl);
        EXPECT_EQ(state->appliedRoomVersion, 0) << "the next snapshot applies in full";
        settle(4s);
        EXPECT_EQ(methods().contains("seek"), c.resync) << c.position;
    }
    // No source address: nothing is sent.
    pushes.clear();
    WatchRoomTranslationOption bare = option("612", "Без ссылки");
    bare.sourceUrl = QStringLiteral("   ");
    state->applyVoiceOption(bare, *state->room());
    settle(0ms);
    EXPECT_TRUE(pushes.isEmpty());
}

TEST_F(PlayerActions, AFollowersLeaderButtonsSendNothing) {
    signIn(1);
    enter(40, true);
    commands.clear();
    state->seekTo(10);
    state->setSpeed(1.5);
    state->toggleAutoNext();
    state->previousEpisode();
    state->nextEpisode();
    state->openEpisodeList();
    state->applyVoiceOption(option("610", "Студия"), *state->room());
    settle(5s);
    EXPECT_TRUE(pushes.isEmpty());
    EXPECT_TRUE(commands.isEmpty());
}

TEST_F(PlayerActions, TheLeadersKodikSeekIsBoundedAndCarriesTheSpeed) {
    signIn(2);
    enter(40, true);
    commands.clear();
    const auto start = now();
    state->seekTo(-5);
    settle(500ms);
    ASSERT_EQ(pushed(), QStringList{"seek"});
    EXPECT_EQ(pushes[0].second.position, 0.0);
    EXPECT_EQ(pushes[0].second.speed, 1.0);
    EXPECT_EQ(pushes[0].second.isPlaying, true);
    EXPECT_FALSE(pushes[0].second.duration) << "not while unknown";
    EXPECT_EQ(timesOf("play", start), (QList<std::chrono::milliseconds>{0ms, 140ms, 360ms}));

    // A target that is no number goes to the start too.
    state->seekTo(std::numeric_limits<double>::quiet_NaN());
    settle(500ms);
    ASSERT_EQ(pushed(), (QStringList{"seek", "seek"}));
    EXPECT_EQ(pushes[1].second.position, 0.0);
}

TEST_F(PlayerActions, TheKodikQualityReseeksAt260And900Ms) {
    signIn(1);
    enter(40, false);
    state->kodikPosition = 40;
    state->maxKodikPosition = 10;
    state->startAdHold(QStringLiteral("server_ad_hold"), false, *state->room(), 40.0);
    commands.clear();
    const auto start = now();
    state->setKodikQuality(QStringLiteral("  720p "));
    EXPECT_EQ(state->personalKodikQualityLabel, "720p");
    // The new page starts clean: no hold, the position kept, the next room state applied whole.
    EXPECT_FALSE(state->adHoldActive);
    EXPECT_GE(state->maxKodikPosition, 40.0);
    EXPECT_EQ(state->appliedRoomVersion, 0);
    settle(1500ms);
    EXPECT_EQ(timesOf("seek", start), (QList<std::chrono::milliseconds>{260ms, 900ms}));
    EXPECT_EQ(timesOf("speed", start), (QList<std::chrono::milliseconds>{350ms, 990ms}));
    for (const auto at : {350ms, 990ms})
        EXPECT_TRUE(timesOf("pause", start).contains(at)) << "the state it was in, at " << at.count();
    EXPECT_EQ(state->voiceSheetState().open, false);

    state->setKodikQuality(QStringLiteral("AUTO"));
    EXPECT_EQ(state->personalKodikQualityLabel, "Авто");
    state->startAdHold(QStringLiteral("ad_event"), false, *state->room());
    commands.clear();
    settle(1500ms);
    EXPECT_FALSE(methods().contains("seek")) << "the ad plays on";
}

class InternalActions : public PlayerActions {
protected:
    void SetUp() override {
        PlayerActions::SetUp();
        media.listen();
        media.setHandler([](const test::TestHttpRequest&) {
            test::TestHttpReply reply;
            reply.status = 404;
            return reply;
        });
        state->hooks().bringPlayerToRoom = [](const WatchRoom&) {};
        state->prewarmSource = [](QString, std::optional<HttpHeaders>, double) {};
    }
    void enterInternal(qint64 creator, const QString& episodeUrl = {}) {
        state->applyRoomState({WatchRoom::fromJson(Json{{"room_id", "r9"},
                                                        {"player_type", "internal"},
                                                        {"creator_id", creator},
                                                        {"episode_url", episodeUrl.toStdString()},
                                                        {"position", 300},
                                                        {"updated_at_ms", clock::nowMs()},
                                                        {"version", 1}}),
                               {},
                               std::nullopt});
        settle(0ms);
    }
    test::TestHttpServer media;
};

TEST_F(InternalActions, TheInternalSeekIsBoundedAndTheVolumeWaitsAtMost900Ms) {
    signIn(2);
    auto controller = std::make_shared<FakeVideoController>();
    controller->publishNow(FakeVideoController::readyValue(std::chrono::seconds(1302)));
    state->setInternalControllerForTesting(controller);
    enterInternal(2);
    for (const auto& [asked, target] : std::vector<std::pair<double, double>>{{1301, 1298.8}, {1300, 1300}, {-5, 0}}) {
        controller->clearCommands();
        pushes.clear();
        state->seekTo(asked);
        settle(0ms);
        const auto seeks = controller->commandsOf(FakeVideoController::Op::SeekTo);
        ASSERT_EQ(seeks.size(), 1u) << asked;
        EXPECT_EQ(seeks[0].argument.toLongLong(), qint64(std::llround(target * 1e6))) << asked;
        ASSERT_EQ(pushed(), QStringList{"seek"}) << asked;
        EXPECT_NEAR(*pushes[0].second.position, target, 1e-9);
        EXPECT_EQ(pushes[0].second.duration, 1302.0);
        EXPECT_FALSE(pushes[0].second.speed) << "no speed with a seek";
        EXPECT_EQ(state->leaderInternalSeekAt, clock::steadyNow()) << "the near-end guard";
    }
    controller->clearCommands();
    state->seekTo(std::numeric_limits<double>::quiet_NaN());
    settle(0ms);
    EXPECT_EQ(controller->count(FakeVideoController::Op::SeekTo), 0);

    // A player that does not answer holds the next value back 0.9 s at most,
    // and only the newest of those that came meanwhile follows.
    controller->hang(FakeVideoController::Op::SetVolume);
    state->setVolume(0.5);
    settle(50ms);
    EXPECT_EQ(controller->count(FakeVideoController::Op::SetVolume), 1);
    state->setVolume(std::numeric_limits<double>::quiet_NaN());
    state->setVolume(0.3);
    state->setVolume(1.2);
    settle(500ms);
    EXPECT_EQ(controller->count(FakeVideoController::Op::SetVolume), 1);
    settle(500ms);
    const auto volumes = controller->commandsOf(FakeVideoController::Op::SetVolume);
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_DOUBLE_EQ(volumes[1].argument.toDouble(), 1.0) << "clamped, the newest";
    EXPECT_DOUBLE_EQ(state->volume(), 1.0);
}

TEST_F(InternalActions, AStreamQualityReopensAtTheSamePlaceAndKeepsTheLastGoodPlayer) {
    signIn(1);
    QList<std::shared_ptr<FakeVideoController>> made;
    QStringList opened;
    bool fail = false;
    WatchRoomInternalPlayer::Services services;
    services.probe = [](QString link, std::chrono::milliseconds) -> Task<QString> { co_return link; };
    services.openHls = [&](HttpHeaders, player::Micros start,
                           QString url) -> Task<WatchRoomInternalPlayer::CreatedPlayer> {
        opened << QStringLiteral("%1 @%2").arg(url.section('/', -1)).arg(start.count() / 1000);
        if (fail) throw MessageException(QStringLiteral("HLS open failed"));
        auto controller = std::make_shared<FakeVideoController>();
        controller->setHlsStream(true);
        controller->publishNow(FakeVideoController::readyValue());
        controller->setPosition(start);
        made << controller;
        co_return WatchRoomInternalPlayer::CreatedPlayer{controller, true};
    };
    // The fallback after a failed HLS open fails too.
    services.platformPlayer = [](player::PlatformVideoSource) {
        auto scripted = std::make_unique<test::ScriptedPlatformPlayer>();
        scripted->opening.completeError(MessageException(QStringLiteral("HLS open failed")));
        return std::unique_ptr<player::PlatformVideoPlayer>(std::move(scripted));
    };
    state->setInternalPlayerServices(std::move(services));
    const QString master = media.baseUrl() + QStringLiteral("/e1/master.m3u8");
    enterInternal(2, master);
    state->retryInternalPlayer();
    ASSERT_TRUE(test::spinUntil([&] { return made.size() == 1 && state->internalVideo(); }));
    made[0]->setPosition(std::chrono::milliseconds(312'500));

    WatchRoomQualityVariant high{QStringLiteral("720p"), media.baseUrl() + QStringLiteral("/e1/720.m3u8"), 720, false};
    state->setStreamQuality(high);
    ASSERT_TRUE(test::spinUntil([&] { return made.size() == 2 && state->internalVideo() == made[1].get(); }));
    EXPECT_EQ(opened.last(), "720.m3u8 @312500") << "the same place";
    ASSERT_TRUE(test::spinUntil([&] { return made[0]->isDisposed(); })) << "the old player goes once the new one runs";

    fail = true;
    WatchRoomQualityVariant low{QStringLiteral("480p"), media.baseUrl() + QStringLiteral("/e1/480.m3u8"), 480, false};
    state->setStreamQuality(low);
    ASSERT_TRUE(test::spinUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(opened.last().section(' ', 0, 0), "480.m3u8");
    EXPECT_EQ(state->internalVideo(), made[1].get()) << "the last good player plays on";
    EXPECT_FALSE(made[1]->isDisposed());
    EXPECT_EQ(state->internalQualityLabelFor(*state->room()), "720p");
    EXPECT_EQ(toasts.last(), "HLS open failed");
}

// The leader's play in an internal room acts on an initialised player. While
// none can take it (the first open, a player that failed under load, its
// reopen) both play buttons show it and the view hears of each change at
// once; a press then sends nothing, and the first press after sends one play.
TEST_F(InternalActions, PlayIsOfferedOnlyWhileThePlayerCanTakeIt) {
    signIn(1);
    QList<std::shared_ptr<FakeVideoController>> made;
    std::optional<Completer<void>> gate;
    WatchRoomInternalPlayer::Services services;
    services.probe = [](QString link, std::chrono::milliseconds) -> Task<QString> { co_return link; };
    services.openHls = [&](HttpHeaders, player::Micros, QString) -> Task<WatchRoomInternalPlayer::CreatedPlayer> {
        if (gate) co_await gate->task();
        auto controller = std::make_shared<FakeVideoController>();
        controller->setHlsStream(true);
        controller->publishNow(FakeVideoController::readyValue());
        made << controller;
        co_return WatchRoomInternalPlayer::CreatedPlayer{controller, true};
    };
    state->setInternalPlayerServices(std::move(services));
    int changes = 0;
    QObject::connect(state.get(), &WatchRoomScreenState::changed, [&] { ++changes; });
    const auto barPlay = [&] { return state->controlBarValues(1280, true, 1).value("canPlay").toBool(); };
    const auto centrePlay = [&] { return state->playerAreaValues(true).value("centerEnabled").toBool(); };
    const auto plays = [&] {
        QStringList out;
        for (const auto& [action, values] : pushes)
            if (action == u"play" || action == u"pause") out << action;
        return out;
    };
    enterInternal(1, media.baseUrl() + QStringLiteral("/e1/master.m3u8"));

    struct Step {
        const char* name;
        std::function<void()> act;
        bool offered;
    };
    const Step steps[] = {
        {"the first open runs", [&] {
             gate.emplace();
             state->retryInternalPlayer();
             settle(0ms);
         }, false},
        {"the player opened", [&] {
             gate->complete();
             gate.reset();
             settle(0ms);
         }, true},
        {"the player failed", [&] {
             player::PlayerValue failed = made.last()->value();
             failed.isInitialized = false;
             failed.errorDescription = QStringLiteral("Источник видео отвечает слишком долго.");
             made.last()->publishNow(failed);
         }, false},
        {"its reopen runs", [&] {
             gate.emplace();
             state->retryInternalPlayer();
             settle(0ms);
         }, false},
        {"the reopened player", [&] {
             gate->complete();
             gate.reset();
             settle(0ms);
         }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const int before = changes;
        step.act();
        EXPECT_GT(changes, before) << "the view redraws the buttons";
        EXPECT_EQ(barPlay(), step.offered);
        EXPECT_EQ(centrePlay(), step.offered);
        if (step.offered) continue;
        pushes.clear();
        state->togglePlayback();
        settle(0ms);
        EXPECT_EQ(plays(), QStringList()) << "a press the player cannot take";
    }
    ASSERT_EQ(made.size(), 2);
    EXPECT_TRUE(made[0]->isDisposed());
    pushes.clear();
    state->togglePlayback();
    settle(0ms);
    EXPECT_EQ(plays(), QStringList{"play"});
    EXPECT_EQ(made[1]->count(FakeVideoController::Op::Play), 1);
}

}  // namespace
}  // namespace quorvinel
