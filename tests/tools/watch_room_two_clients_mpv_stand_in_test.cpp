// Two members of one stand-in room on loopback, each a process of its own
// with the room screen and the app's libmpv player on a long HLS stream, in
// real time: the leader (account 1) plays, seeks back, changes the speed,
// pauses and seeks while paused; the follower (account 3), by its polls
// alone, stays inside the band the follower's rules leave uncorrected while
// the room plays, within 0.75 s while it is paused, takes the leader's speed,
// and jumps back onto the playing room when its own player falls 20 s behind.

#include "rooms/watch_rooms_api.h"
#include "stand_in_client_test.h"
#include "support/hls_fixture.h"
#include "support/media_fixture_server.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::runTask;
using test::spinUntil;

using test::patience;

// One "state" line of a member.
struct MemberStatus {
    bool roomPlaying = false;
    double roomPosition = 0;
    double roomSpeed = 1;
    QString roomAction;
    double playerPosition = 0;
    bool playerPlaying = false;
    double playerRate = 1;
    double offset = 0;

    double liveRoomPosition() const { return playerPosition - offset; }
    // Playing in the band where the follower's rules correct nothing.
    bool inPlayingBand() const { return roomPlaying && playerPlaying && offset > -5 && offset < 2.8; }
    bool pausedOnRoom(double at) const {
        return !roomPlaying && !playerPlaying && std::abs(roomPosition - at) < 1.0 && std::abs(offset) <= 0.75;
    }
    std::string describe() const {
        return "room " + std::string(roomPlaying ? "playing" : "paused") + " at " + std::to_string(roomPosition) +
               " speed " + std::to_string(roomSpeed) + " action " + roomAction.toStdString() + "; player at " +
               std::to_string(playerPosition) + (playerPlaying ? " playing" : " paused") + " rate " +
               std::to_string(playerRate) + " offset " + std::to_string(offset);
    }
};

// A room member's driver process and what it reported.
class RoomMember {
public:
    void start(const QString& roomId, qint64 user) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            env.insert(name, home_.path());
        process_.setProcessEnvironment(env);
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { read(); });
        process_.start(QStringLiteral(QUORVINEL_ROOM_MEMBER_BINARY),
                       {"--room", roomId, "--user", QString::number(user), "--seconds", "280"});
    }
    void send(const QString& command) {
        process_.write(command.toUtf8() + '\n');
        process_.waitForBytesWritten(5000);
    }
    bool ready() const { return ready_; }
    bool leads() const { return leads_; }
    bool running() const { return process_.state() != QProcess::NotRunning; }
    const MemberStatus& status() const { return status_; }
    qint64 statusCount() const { return statusCount_; }
    // The words after "done <command>" of the last run of the command.
    std::optional<QStringList> done(const QString& command) const {
        const auto found = done_.constFind(command);
        return found == done_.constEnd() ? std::nullopt : std::optional<QStringList>(*found);
    }
    // Waits for the command's "done".
    bool run(const QString& command) {
        done_.remove(command.section(u' ', 0, 0));
        send(command);
        return spinUntil([&] { return done(command.section(u' ', 0, 0)).has_value() || !running(); },
                         patience(60s)) &&
               done(command.section(u' ', 0, 0)).has_value();
    }
    std::string report() {
        read();
        // The driver's own lines, without the sound and decoder set-up noise
        // of a machine with neither.
        errors_ += process_.readAllStandardError();
        QByteArrayList kept;
        for (const QByteArray& line : errors_.split('\n')) {
            if (!line.contains("ALSA") && !line.contains(" ao") && !line.contains("libva") && !line.contains("CUDA") &&
                !line.contains("cuda") && !line.contains("VDPAU") && !line.contains("pw.conf") && !line.contains("audio"))
                kept << line;
        }
        return "exit " + std::to_string(process_.exitCode()) + "; last: " + status_.describe() + "\nstderr:\n" +
               kept.join('\n').right(4000).toStdString();
    }
    int finish() {
        if (running()) send(QStringLiteral("quit"));
        spinUntil([&] { return !running(); }, patience(40s));
        if (running()) {
            process_.kill();
            process_.waitForFinished(5000);
            return -1;
        }
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }

private:
    void read() {
        pending_ += process_.readAllStandardOutput();
        qsizetype end = 0;
        while ((end = pending_.indexOf('\n')) >= 0) {
            const QStringList words = QString::fromUtf8(pending_.left(end)).split(u' ', Qt::SkipEmptyParts);
            pending_.remove(0, end + 1);
            if (words.isEmpty()) continue;
            if (words[0] == u"ready" && words.size() == 2) {
                ready_ = true;
                leads_ = words[1] == u"1";
            } else if (words[0] == u"done" && words.size() >= 2) {
                done_[words[1]] = words.mid(2);
            } else if (words[0] == u"state" && words.size() == 9) {
                status_ = MemberStatus{words[1] == u"1",       words[2].toDouble(), words[3].toDouble(), words[4],
                                       words[5].toDouble(),    words[6] == u"1",    words[7].toDouble(),
                                       words[8].toDouble()};
                ++statusCount_;
            }
        }
    }

    QTemporaryDir home_;
    QProcess process_;
    QByteArray pending_;
    QByteArray errors_;
    bool ready_ = false;
    bool leads_ = false;
    MemberStatus status_;
    qint64 statusCount_ = 0;
    QHash<QString, QStringList> done_;
};

class WatchRoomTwoClientsTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        StandInClientTest::SetUp();
        media = std::make_unique<test::MediaFixtureServer>(test::HlsFixture::longStream().root());
        ASSERT_TRUE(media->listen());
        const UserAccount account =
            UserAccount::fromJson(Json{{"user_id", 1}, {"name", "demo"}, {"hash", "stand-in-session-1"}});
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    void TearDown() override {
        follower.finish();
        leader.finish();
        StandInClientTest::TearDown();
    }
    // Until the follower's report satisfies `condition`; the next report is
    // awaited so that a stale one never counts.
    bool followerReaches(const std::function<bool(const MemberStatus&)>& condition, std::chrono::milliseconds wait) {
        const qint64 after = follower.statusCount();
        return spinUntil(
            [&] { return follower.statusCount() > after && condition(follower.status()); }, patience(wait));
    }
    std::string describe() { return "follower " + follower.report() + "\nleader " + leader.report(); }

    std::unique_ptr<test::MediaFixtureServer> media;
    RoomMember leader;
    RoomMember follower;
};

TEST_F(WatchRoomTwoClientsTest, TheFollowerStaysOnTheLeadersCourse) {
    WatchRoomCreateArguments room;
    room.postId = 9101;
    room.animeTitle = QStringLiteral("Ветер над равниной (ТВ-1)");
    room.playerType = WatchRoomPlayerType::Internal;
    // 127.0.0.2: the service's own host would be read as one of its mirrors.
    room.episodeUrl = media->url(QStringLiteral("index.m3u8"), 1);
    room.sourceUrl = room.episodeUrl;
    room.autoNextEnabled = false;
    const WatchRoomCreateResult created = runTask(WatchRoomsApi::createWatchRoom(room, 1), patience(20s));
    ASSERT_EQ(created.room.episodeUrl, room.episodeUrl) << service.baseUrl().toStdString();

    // One after the other: two players opening at once on a loaded machine
    // is a slow start for both, which is not what this run is about.
    leader.start(created.room.id, 1);
    ASSERT_TRUE(spinUntil([&] { return leader.ready() || !leader.running(); }, patience(120s))) << describe();
    follower.start(created.room.id, 3);
    ASSERT_TRUE(spinUntil([&] { return follower.ready() || !follower.running(); }, patience(120s))) << describe();
    ASSERT_TRUE(leader.ready() && follower.ready()) << describe();
    ASSERT_TRUE(leader.leads());
    ASSERT_FALSE(follower.leads());

    // The leader plays: within a few polls the follower plays in the band.
    ASSERT_TRUE(leader.run(QStringLiteral("play"))) << describe();
    ASSERT_TRUE(followerReaches([](const MemberStatus& s) { return s.inPlayingBand() && s.playerPosition > 2; }, 45s))
        << describe();

    // A seek back while playing, from far enough on that the follower's
    // room cannot have run back up to where it was by the time it is seen.
    ASSERT_TRUE(followerReaches([](const MemberStatus& s) { return s.playerPosition > 30; }, 90s)) << describe();
    const double before = follower.status().playerPosition;
    ASSERT_TRUE(leader.run(QStringLiteral("seek 2"))) << describe();
    ASSERT_TRUE(followerReaches(
        [&](const MemberStatus& s) { return s.inPlayingBand() && s.liveRoomPosition() < before - 8; }, 45s))
        << describe();

    // A speed change reaches the follower's player rate (the catch-up on
    // top of it is at most 0.15).
    ASSERT_TRUE(leader.run(QStringLiteral("speed 1.5"))) << describe();
    ASSERT_TRUE(followerReaches(
        [](const MemberStatus& s) {
            return std::abs(s.roomSpeed - 1.5) < 1e-3 && std::abs(s.playerRate - 1.5) <= 0.151 && s.inPlayingBand();
        },
        45s))
        << describe();

    // A pause: the follower stops on the position the leader paused at.
    ASSERT_TRUE(leader.run(QStringLiteral("pause"))) << describe();
    const qint64 pausedReport = leader.statusCount();
    ASSERT_TRUE(spinUntil([&] { return leader.statusCount() > pausedReport; }, patience(20s))) << describe();
    const double pausedAt = leader.status().playerPosition;
    ASSERT_TRUE(followerReaches([&](const MemberStatus& s) { return s.pausedOnRoom(pausedAt); }, 45s)) << describe();

    // A seek of the paused room far on.
    ASSERT_TRUE(leader.run(QStringLiteral("seek 100"))) << describe();
    ASSERT_TRUE(followerReaches([](const MemberStatus& s) { return s.pausedOnRoom(100); }, 45s)) << describe();

    // The room plays on, and the follower's own player falls 20 s behind it:
    // the next polls put it back. (Not while paused: a paused player's
    // reopen right after another one fails now and then, which leaves the
    // player in its error state.)
    ASSERT_TRUE(leader.run(QStringLiteral("play"))) << describe();
    ASSERT_TRUE(followerReaches([](const MemberStatus& s) { return s.inPlayingBand(); }, 45s)) << describe();
    const double behind = follower.status().playerPosition - 20;
    ASSERT_TRUE(follower.run(QStringLiteral("own-seek %1").arg(behind))) << describe();
    EXPECT_LT(follower.done(QStringLiteral("own-seek"))->value(0).toDouble(), behind + 5) << describe();
    ASSERT_TRUE(followerReaches([](const MemberStatus& s) { return s.inPlayingBand(); }, 45s)) << describe();

    EXPECT_EQ(follower.finish(), 0) << describe();
    EXPECT_EQ(leader.finish(), 0) << describe();
    EXPECT_EQ(service.rejectedCount(), 0);
}

}  // namespace
}  // namespace quorvinel
