// The room's internal player against fake controllers on a fake clock:
// opening (one at a time, HLS then the platform player, the seek threshold,
// a failure after creation), seeking with its retry, following the leader,
// the ad break once per episode, and the title record.

#include "core/ads/remote_ad_service.h"
#include "core/errors.h"
#include "rooms/watch_room_internal_player.h"
#include "rooms/watch_room_playback_rules.h"
#include "support/fake_clock.h"
#include "support/fake_video_controller.h"
#include "support/run_task.h"
#include "support/scripted_platform_player.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::FakeVideoController;
using Op = FakeVideoController::Op;
using player::Micros;
using test::runTask;

struct PlayerRig {
    test::FakeClock clock;
    test::TestHttpServer media;
    std::optional<WatchRoom> current;
    qint64 user = 2;
    bool hlsFails = false;
    bool startedThere = false;
    bool hangHls = false;
    QList<Completer<void>> heldHls;
    QList<std::shared_ptr<FakeVideoController>> made;
    QList<test::ScriptedPlatformPlayer*> platform;
    QStringList opened;  // "hls <url> <start ms>" / "platform <url>"
    std::function<Task<void>()> ad;
    std::function<void(FakeVideoController&)> onMade;
    QList<double> drifts;
    std::unique_ptr<WatchRoomQualityVariants> quality;
    std::unique_ptr<WatchRoomInternalPlayer> p;

    PlayerRig() {
        media.listen();
        media.setHandler([](const test::TestHttpRequest&) {
            test::TestHttpReply reply;
            reply.status = 404;
            return reply;
        });
        auto sameLink = [](QString link, std::chrono::milliseconds) -> Task<QString> { co_return link; };
        quality =
            std::make_unique<WatchRoomQualityVariants>([this] { return current ? current->id : QString(); }, sameLink);
        WatchRoomInternalPlayer::Host host;
        host.currentRoom = [this] { return current; };
        host.userId = [this] { return user; };
        host.serverNow = [] { return clock::localNow(); };
        host.volume = [] { return 7.0; };
        host.showDrift = [this](double d, bool) { drifts << d; };
        WatchRoomInternalPlayer::Services services;
        services.probe = sameLink;
        services.openHls = [this](HttpHeaders, Micros start,
                                  QString url) -> Task<WatchRoomInternalPlayer::CreatedPlayer> {
            opened << QStringLiteral("hls %1 %2").arg(url).arg(start.count() / 1000);
            if (hangHls) {
                Completer<void> gate;
                heldHls << gate;
                co_await gate.task();
            }
            if (hlsFails) throw MessageException(QStringLiteral("HLS open failed"));
            auto controller = std::make_shared<FakeVideoController>();
            controller->setHlsStream(true);
            controller->publishNow(FakeVideoController::readyValue());
            if (startedThere) controller->setPosition(start);
            if (onMade) onMade(*controller);
            made << controller;
            co_return WatchRoomInternalPlayer::CreatedPlayer{controller, startedThere};
        };
        services.platformPlayer = [this](player::PlatformVideoSource source) {
            opened << QStringLiteral("platform %1").arg(source.location);
            auto* scripted = new test::ScriptedPlatformPlayer;
            scripted->succeed();
            platform << scripted;
            return std::unique_ptr<player::PlatformVideoPlayer>(scripted);
        };
        services.showAdBreak = [this]() -> Task<void> {
            if (ad) co_await ad();
        };
        services.lookupTitle = [](qint64 id) -> Task<std::optional<AnimeDetails>> {
            if (id == 404) throw MessageException(QStringLiteral("offline"));
            co_return AnimeDetails::fromJson(Json{{"id", id == 77 ? 78 : id}, {"title", "Ветер"}});
        };
        p = std::make_unique<WatchRoomInternalPlayer>(quality.get(), std::move(host), std::move(services));
    }

    ~PlayerRig() {
        // The variants each open starts end before the server goes.
        test::spinUntil([this] { return !quality->variantsLoading(); }, 5s);
    }

    QString hls(const char* name = "e1") const { return media.baseUrl() + QStringLiteral("/%1/master.m3u8").arg(name); }
    WatchRoom room(double position, bool playing, const char* name = "e1") {
        WatchRoom r;
        r.id = QStringLiteral("701");
        r.postId = 1001;
        r.creatorId = 1;
        r.episodeUrl = hls(name);
        r.position = position;
        r.isPlaying = playing;
        r.updatedAt = clock::localNow();
        current = r;
        return r;
    }
    FakeVideoController& last() { return *made.last(); }
};

TEST(WatchRoomInternalPlayerTest, OpensAtTheRoomsPositionWithTheSeekThreshold) {
    struct Case {
        double position;
        bool startedThere;
        int seeks;
    };
    const Case cases[] = {{0.5, false, 0}, {0.7, false, 0}, {30, false, 1}, {30, true, 0}};
    for (const Case& c : cases) {
        PlayerRig rig;
        rig.startedThere = c.startedThere;
        int seeksAtOpen = -1;
        QObject::connect(rig.p.get(), &WatchRoomInternalPlayer::changed, [&] {
            if (rig.p->player() && seeksAtOpen < 0) seeksAtOpen = rig.last().count(Op::SeekTo);
        });
        runTask(rig.p->openInternalPlayer(rig.room(c.position, true)));
        ASSERT_TRUE(rig.p->player()) << c.position;
        EXPECT_EQ(seeksAtOpen, c.seeks) << c.position;
        // Then a forced sync puts a player that did not open there on the room's position.
        EXPECT_TRUE(test::spinUntil([&] { return !rig.p->syncBusy(); }));
        EXPECT_EQ(rig.opened, QStringList{QStringLiteral("hls %1 %2").arg(rig.hls()).arg(qint64(c.position * 1000))});
        EXPECT_EQ(rig.last().count(Op::SeekTo), c.seeks + (c.startedThere ? 0 : 1)) << c.position;
        EXPECT_EQ(rig.last().commandsOf(Op::SetVolume).at(0).argument.toDouble(), 1.0) << "volume within 0..1";
        EXPECT_GE(rig.last().count(Op::Play), 1);
        EXPECT_EQ(rig.p->playerSource(), rig.hls());
        EXPECT_FALSE(rig.p->playerOpening());
    }
}

TEST(WatchRoomInternalPlayerTest, AFailedHlsOpenFallsBackToThePlatformPlayer) {
    PlayerRig rig;
    rig.hlsFails = true;
    runTask(rig.p->openInternalPlayer(rig.room(0, false)));
    ASSERT_TRUE(rig.p->player());
    EXPECT_EQ(rig.opened, (QStringList{"hls " + rig.hls() + " 0", "platform " + rig.hls()}));
    EXPECT_EQ(rig.p->player()->kind(), player::VideoControllerKind::Platform);
    EXPECT_TRUE(rig.p->player()->isHlsStream()) << "a platform player told the stream is HLS seeks with 90 s";
}

TEST(WatchRoomInternalPlayerTest, OneOpenAtATimeAndALateOneIsReleased) {
    PlayerRig rig;
    rig.hangHls = true;
    const WatchRoom room = rig.room(0, false);
    Task<void> first = rig.p->openInternalPlayer(room);
    EXPECT_TRUE(rig.p->playerOpening());
    runTask(rig.p->openInternalPlayer(rig.room(0, false, "e2")));
    EXPECT_EQ(rig.opened.size(), 1) << "a second open waits for none and does nothing";
    rig.hangHls = false;
    rig.heldHls[0].complete();
    runTask(first);
    ASSERT_TRUE(rig.p->player());

    // The screen goes while an open runs: the player it made is disposed.
    rig.hangHls = true;
    Task<void> reopen = rig.p->openInternalPlayer(rig.room(0, false, "e3"));
    EXPECT_TRUE(rig.made[0]->isDisposed()) << "the old player goes before the new one opens";
    runTask(rig.p->close());
    rig.heldHls.last().complete();
    runTask(reopen);
    EXPECT_FALSE(rig.p->player());
    ASSERT_EQ(rig.made.size(), 2);
    EXPECT_TRUE(rig.made[1]->isDisposed());
}

TEST(WatchRoomInternalPlayerTest, AFailureAfterCreationDisposesThePlayerAndShowsOneLine) {
    PlayerRig rig;
    rig.onMade = [](FakeVideoController& c) { c.failAlways(Op::Play, QStringLiteral("decoder\nlost")); };
    runTask(rig.p->openInternalPlayer(rig.room(0, true)));
    EXPECT_FALSE(rig.p->player());
    EXPECT_FALSE(rig.p->playerOpening());
    ASSERT_TRUE(rig.p->playerError());
    EXPECT_EQ(*rig.p->playerError(), "decoder lost");
    ASSERT_EQ(rig.made.size(), 1);
    EXPECT_TRUE(test::spinUntil([&] { return rig.made[0]->isDisposed(); }));

    // The next open (the next room state, or "Повторить") starts afresh.
    rig.onMade = {};
    runTask(rig.p->openInternalPlayer(rig.room(0, true)));
    EXPECT_TRUE(rig.p->player());
    EXPECT_FALSE(rig.p->playerError());

    PlayerRig file;
    WatchRoom local = file.room(0, false);
    local.episodeUrl = QStringLiteral("file:///etc/passwd");
    file.current = local;
    runTask(file.p->openInternalPlayer(local));
    EXPECT_TRUE(file.opened.isEmpty()) << "a file never reaches a player";
    EXPECT_TRUE(file.p->playerError());
}

TEST(WatchRoomInternalPlayerTest, ASeekThatFailsIsRetriedOnceAfter180Ms) {
    PlayerRig rig;
    auto player = std::make_shared<FakeVideoController>();
    player->publishNow(FakeVideoController::readyValue(60s));
    player->failNext(Op::SeekTo, QStringLiteral("busy"));
    Task<void> seek = rig.p->seekInternalPlayer(player, 59);
    EXPECT_TRUE(rig.p->seekBusy());
    EXPECT_EQ(player->count(Op::SeekTo), 1);
    rig.clock.advance(179ms);
    EXPECT_EQ(player->count(Op::SeekTo), 1);
    rig.clock.advance(1ms);
    runTask(seek);
    ASSERT_EQ(player->count(Op::SeekTo), 2);
    EXPECT_EQ(player->commandsOf(Op::SeekTo)[1].argument.toLongLong(), 56'800'000) << "clamped 3.2 s before the end";
    EXPECT_FALSE(rig.p->seekBusy());

    // A second failure passes on; a newer seek makes the older one's retry moot.
    player->failNext(Op::SeekTo, QStringLiteral("busy"));
    player->failNext(Op::SeekTo, QStringLiteral("busy"));
    Task<void> failing = rig.p->seekInternalPlayer(player, 10);
    rig.clock.advance(180ms);
    EXPECT_THROW(runTask(failing), MessageException);
    EXPECT_FALSE(rig.p->seekBusy());

    player->failNext(Op::SeekTo, QStringLiteral("busy"));
    Task<void> older = rig.p->seekInternalPlayer(player, 10);
    Task<void> newer = rig.p->seekInternalPlayer(player, 20);
    rig.clock.advance(500ms);
    runTask(older);
    runTask(newer);
    EXPECT_EQ(player->count(Op::SeekTo), 6) << "no retry for the older seek";

    // A seek that never answers times out after 22 s (90 s for HLS).
    player->hang(Op::SeekTo);
    Task<void> hung = rig.p->seekInternalPlayer(player, 5);
    rig.clock.advance(22s);
    EXPECT_EQ(player->count(Op::SeekTo), 7);
    rig.clock.advance(180ms);
    EXPECT_EQ(player->count(Op::SeekTo), 8);
    rig.clock.advance(22s);
    EXPECT_THROW(runTask(hung), TimeoutException);
    player->releaseHung(Op::SeekTo);
}

TEST(WatchRoomInternalPlayerTest, FollowersAreKeptOnTheLeadersCourse) {
    struct Case {
        const char* name;
        double roomPosition;
        bool roomPlaying;
        double playerPosition;
        bool leader;
        int seeks;
        double rate;  // 0: no rate change
    };
    const Case cases[] = {
        {"10 s behind a playing room: faster, no jump", 100, true, 90, false, 0, 1.0 + 0.035 + 5.0 / 13 * 0.115},
        {"20 s behind: a hard seek", 100, true, 80, false, 1, 0},
        {"a paused room 1 s away: a hard seek", 100, false, 99, false, 1, 0},
        {"a paused room 0.5 s away: left alone", 100, false, 99.5, false, 0, 0},
        {"the leader is never synced", 100, true, 10, true, 0, 0},
    };
    for (const Case& c : cases) {
        PlayerRig rig;
        rig.user = c.leader ? 1 : 2;
        runTask(rig.p->openInternalPlayer(rig.room(c.roomPosition, c.roomPlaying), std::nullopt, std::nullopt, 0.0));
        ASSERT_TRUE(rig.p->player()) << c.name;
        FakeVideoController& player = rig.last();
        player.setPosition(std::chrono::duration_cast<Micros>(std::chrono::duration<double>(c.playerPosition)));
        player.clearCommands();
        rig.clock.advance(1s);
        WatchRoom room = *rig.current;
        room.updatedAt = clock::localNow();
        runTask(rig.p->syncInternalPlayer(room));
        EXPECT_EQ(player.count(Op::SeekTo), c.seeks) << c.name;
        const auto rates = player.commandsOf(Op::SetPlaybackSpeed);
        if (c.rate == 0) {
            EXPECT_TRUE(rates.empty()) << c.name;
        } else {
            ASSERT_EQ(rates.size(), 1u) << c.name;
            EXPECT_NEAR(rates[0].argument.toDouble(), c.rate, 1e-9) << c.name;
        }
        EXPECT_FALSE(rig.p->syncBusy());
    }
}

// The sync after an open seeks first (an HLS seek to the start reopens the
// stream, seconds); a play pressed meanwhile is not undone by the room as
// it stood before: the room shown after the seek counts, and the leader's
// own play or pause on the player wins over a sync that started earlier.
TEST(WatchRoomInternalPlayerTest, APlayPressedWhileTheOpeningSyncSeeksIsNotUndone) {
    struct Case {
        const char* name;
        qint64 user;
        bool playedHere;   // the leader pressed play on the player
        bool roomPlaying;  // the room shown once the seek ends
    };
    const Case cases[] = {
        {"the leader's play, its echo already in", 1, true, true},
        {"the leader's play, its echo still on the way", 1, true, false},
        {"a follower whose room began to play", 2, false, true},
    };
    for (const Case& c : cases) {
        PlayerRig rig;
        rig.user = c.user;
        rig.onMade = [](FakeVideoController& controller) { controller.hang(Op::SeekTo); };
        runTask(rig.p->openInternalPlayer(rig.room(0, false)));
        ASSERT_TRUE(rig.p->player()) << c.name;
        FakeVideoController& player = rig.last();
        ASSERT_TRUE(test::spinUntil([&] { return player.hungCount(Op::SeekTo) == 1; })) << c.name;
        EXPECT_TRUE(rig.p->syncBusy());
        if (c.playedHere) {
            rig.p->notePlaybackChangedHere();
            runTask(player.play());
        }
        rig.room(0, c.roomPlaying);
        player.releaseHung(Op::SeekTo);
        ASSERT_TRUE(test::spinUntil([&] { return !rig.p->syncBusy(); })) << c.name;
        EXPECT_EQ(player.count(Op::Pause), 0) << c.name;
        EXPECT_TRUE(player.value().isPlaying) << c.name;
    }
}

TEST(WatchRoomInternalPlayerTest, ARoomStateWithTheSameStreamOnlySyncs) {
    PlayerRig rig;
    const WatchRoom room = rig.room(0, false);
    runTask(rig.p->applyRoomToPlayer(room));
    ASSERT_EQ(rig.made.size(), 1);
    rig.p->setPendingAdBreakKey(QStringLiteral("701|0|x"));
    int ads = 0;
    rig.ad = [&]() -> Task<void> {
        ++ads;
        co_return;
    };
    runTask(rig.p->applyRoomToPlayer(rig.room(0, true)));
    EXPECT_EQ(rig.made.size(), 1) << "no reopen";
    EXPECT_EQ(ads, 0) << "no ad break";
    EXPECT_TRUE(test::spinUntil([&] { return rig.last().count(Op::Play) >= 1; }));

    // Another episode: the owed ad break first, then a new player.
    runTask(rig.p->applyRoomToPlayer(rig.room(0, true, "e2")));
    EXPECT_EQ(ads, 1);
    ASSERT_EQ(rig.made.size(), 2);
    EXPECT_TRUE(rig.made[0]->isDisposed());
    EXPECT_EQ(rig.p->playerSource(), rig.hls("e2"));
    EXPECT_TRUE(rig.p->adBreakKeys().contains("701|0|x"));
}

// A player that gave up on its stream (a reopen that failed under load, say)
// shows only the opening spinner: the next room state opens it afresh, for
// the leader as for a follower.
TEST(WatchRoomInternalPlayerTest, APlayerInErrorIsOpenedAfreshByTheNextRoomState) {
    for (const qint64 user : {qint64(2), qint64(1)}) {
        SCOPED_TRACE(user == 1 ? "leader" : "follower");
        PlayerRig rig;
        rig.user = user;
        runTask(rig.p->applyRoomToPlayer(rig.room(40, false)));
        ASSERT_EQ(rig.made.size(), 1);
        rig.last().setError(QStringLiteral("Не удалось стабильно загрузить видеопоток. Попробуйте ещё раз."));
        runTask(rig.p->applyRoomToPlayer(rig.room(42, false)));
        ASSERT_EQ(rig.made.size(), 2);
        EXPECT_TRUE(rig.made[0]->isDisposed());
        EXPECT_EQ(rig.opened.last(), QStringLiteral("hls %1 42000").arg(rig.hls()));
        EXPECT_EQ(rig.p->playerSource(), rig.hls());
        // A sound player is only synced again.
        runTask(rig.p->applyRoomToPlayer(rig.room(42, false)));
        EXPECT_EQ(rig.made.size(), 2);
    }
}

TEST(WatchRoomInternalPlayerTest, TheAdBreakRunsOncePerEpisodeAndIsShared) {
    PlayerRig rig;
    runTask(rig.p->openInternalPlayer(rig.room(0, true)));
    int shown = 0;
    Completer<void> end;
    rig.ad = [&]() -> Task<void> {
        ++shown;
        co_await end.task();
    };
    Task<void> first = rig.p->runAdBreakOnce(QStringLiteral("k1"));
    EXPECT_TRUE(rig.p->adBreakRunning());
    EXPECT_EQ(rig.last().count(Op::Pause), 1) << "a playing player pauses for the ad";
    Task<void> second = rig.p->runAdBreakOnce(QStringLiteral("k2"));
    Task<void> waiting = rig.p->awaitAdBreak();
    EXPECT_FALSE(second.isReady());
    end.completeError(MessageException(QStringLiteral("ad failed")));
    runTask(first);
    runTask(second);
    runTask(waiting);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(rig.p->adBreakRunning());
    runTask(rig.p->runAdBreakOnce(QStringLiteral("k1")));
    runTask(rig.p->runAdBreakOnce(QStringLiteral("k2")));
    EXPECT_EQ(shown, 1) << "each key once";
    rig.ad = [&]() -> Task<void> {
        ++shown;
        co_return;
    };
    runTask(rig.p->runAdBreakOnce());
    runTask(rig.p->runAdBreakOnce());
    EXPECT_EQ(shown, 3) << "the leader's own switches always show one";
    EXPECT_EQ(rig.last().count(Op::Play), 1) << "the player is not resumed by the ad break";
}

// Without an ad break of its own the room's player shows the ad service's,
// for the screen that owns it: left out, the leader's switch showed no ad.
TEST(WatchRoomInternalPlayerTest, TheAdBreakIsTheAdServicesForTheOwningScreen) {
    RemoteAdService::resetForTesting();
    QList<QObject*> asked;
    RemoteAdService::instance().setAdBreakForTesting([&](QObject* context, std::function<void()>) -> Task<bool> {
        asked << context;
        co_return true;
    });
    QObject screen;
    WatchRoomInternalPlayer player(nullptr, {}, {}, &screen);
    runTask(player.runAdBreakOnce());
    RemoteAdService::resetForTesting();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], &screen);
    EXPECT_FALSE(player.adBreakRunning());
}

TEST(WatchRoomInternalPlayerTest, AnAdBreakThatNeverEndsHoldsTheNextEpisodeBack) {
    PlayerRig rig;
    runTask(rig.p->applyRoomToPlayer(rig.room(0, true)));
    Completer<void> never;
    rig.ad = [&]() -> Task<void> { co_await never.task(); };
    rig.p->setPendingAdBreakKey(QStringLiteral("701|1|e2"));
    Task<void> apply = rig.p->applyRoomToPlayer(rig.room(0, true, "e2"));
    rig.clock.advance(10min);
    EXPECT_FALSE(apply.isReady());
    EXPECT_TRUE(rig.p->adBreakRunning());
    EXPECT_EQ(rig.made.size(), 1) << "no new player while the ad runs";
    // The screen ends meanwhile: the ad's end opens nothing.
    runTask(rig.p->close());
    EXPECT_TRUE(rig.made[0]->isDisposed());
    never.complete();
    runTask(apply);
    EXPECT_EQ(rig.made.size(), 1);
    EXPECT_FALSE(rig.p->player());
}

TEST(WatchRoomInternalPlayerTest, TheTitleRecordOfARoomOpenedWithoutOne) {
    PlayerRig rig;
    WatchRoom room = rig.room(0, false);
    runTask(rig.p->loadTitleRecord(room));
    ASSERT_TRUE(rig.p->titleRecord());
    EXPECT_EQ(rig.p->titleRecord()->id(), 1001);
    EXPECT_FALSE(rig.p->titleLoading());
    room.postId = 77;  // the server answers with another title
    runTask(rig.p->loadTitleRecord(room));
    EXPECT_EQ(rig.p->titleRecord()->id(), 1001);
    room.postId = 404;
    runTask(rig.p->loadTitleRecord(room));
    EXPECT_EQ(rig.p->titleRecord()->id(), 1001);
    EXPECT_FALSE(rig.p->titleLoading());
}

TEST(WatchRoomPlaybackRulesTest, Tables) {
    test::FakeClock clock;
    WatchRoom room;
    room.position = 100;
    room.duration = 120;
    room.speed = 2;
    room.isPlaying = true;
    room.updatedAt = clock::localNow().addSecs(-5);
    EXPECT_DOUBLE_EQ(expectedRoomPosition(room, clock::localNow()), 110);
    room.updatedAt = clock::localNow().addSecs(-100);
    EXPECT_DOUBLE_EQ(expectedRoomPosition(room, clock::localNow()), 120) << "45 s at most, within the duration";
    room.updatedAt = clock::localNow().addSecs(30);
    EXPECT_DOUBLE_EQ(expectedRoomPosition(room, clock::localNow()), 100) << "an update from the future adds nothing";

    struct Seek {
        double target, duration, expected;
    };
    for (const Seek& s : {Seek{-3, 100, 0}, Seek{50, 0, 50}, Seek{98.5, 100, 96.8}, Seek{98.4, 100, 98.4},
                          Seek{3, 3, 1.5}, Seek{2, 3, 2}, Seek{1, 1, 0}}) {
        EXPECT_DOUBLE_EQ(clampRoomSeekTarget(s.target, s.duration), s.expected) << s.target << " " << s.duration;
    }
    EXPECT_TRUE(needsHardSeek(true, false, false, -18));
    EXPECT_FALSE(needsHardSeek(true, false, false, -17.9));
    EXPECT_TRUE(needsHardSeek(true, false, false, 8));
    EXPECT_DOUBLE_EQ(catchUpRate(8, 1), 1 - 0.08);
    EXPECT_DOUBLE_EQ(catchUpRate(20, 1), 1 - 0.08);
    EXPECT_DOUBLE_EQ(catchUpRate(-18, 1), 1.15);
    EXPECT_DOUBLE_EQ(catchUpRate(1, 1.5), 1.5);
    EXPECT_NEAR(catchUpRate(6, 0.5), 0.441154, 1e-6) << "a player ahead of a slow room is slowed";
    EXPECT_TRUE(isSeekLikeAction(" Voice "));
    EXPECT_FALSE(isInternalSeekLikeAction("voice"));
    EXPECT_TRUE(isInternalSeekLikeAction("NEXT_EPISODE"));
}

}  // namespace
}  // namespace quorvinel
