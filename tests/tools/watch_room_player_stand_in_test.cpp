// A room's player against the stand-in: the room calls of the real client,
// the quality variants of the stand-in's three-quality room, and real
// libmpv (no picture, no sound) opening the chosen quality. The switches
// bend the replies: status "ok", a provisional voice list, a missing
// playlist.

#include "player/hls/mpv_windows_hls_player.h"
#include "player/hls/windows_hls_video_controller.h"
#include "rooms/watch_room_internal_player.h"
#include "rooms/watch_rooms_api.h"
#include "stand_in_client_test.h"
#include "support/qt_printers.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::runTask;

const QList<std::pair<QString, QString>> kHeadless = {{"vo", "null"}, {"ao", "null"}};

class WatchRoomPlayerStandInTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        test::StandInClientTest::SetUp();
        signIn(2, "stand-in-session-2");
    }
    void signIn(qint64 id, const char* hash) {
        const UserAccount account = UserAccount::fromJson(Json{{"user_id", id}, {"name", "demo"}, {"hash", hash}});
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    static Task<QString> sameLink(QString link, std::chrono::milliseconds) { co_return link; }
    template <typename T>
    static QString failureOf(Task<T> task) {
        try {
            runTask(std::move(task));
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }
};

TEST_F(WatchRoomPlayerStandInTest, RepliesUnderTheSwitches) {
    EXPECT_EQ(failureOf(WatchRoomsApi::joinWatchRoom("999", 2)), "Exception: Комната не найдена");
    service.setMethodSwitch("joinWatchRoom", "ok");
    EXPECT_EQ(failureOf(WatchRoomsApi::joinWatchRoom("704", 2)), "Exception: Не удалось войти в комнату");
    service.setMethodSwitch("joinWatchRoom", "ok", false);
    service.setMethodSwitch("joinWatchRoom", "room-list");
    EXPECT_EQ(failureOf(WatchRoomsApi::joinWatchRoom("704", 2)), "Exception: Комната не найдена");
    service.setMethodSwitch("joinWatchRoom", "room-list", false);

    runTask(WatchRoomsApi::joinWatchRoom("702", 2));
    service.setMethodSwitch("getWatchRoomVoiceOptions", "provisional");
    const auto placeholder = runTask(WatchRoomsApi::getWatchRoomVoiceOptions(0, false, "702", 2));
    ASSERT_EQ(placeholder.size(), 1);
    EXPECT_TRUE(placeholder[0].isProvisional);
    service.setMethodSwitch("getWatchRoomVoiceOptions", "provisional", false);
    EXPECT_EQ(runTask(WatchRoomsApi::getWatchRoomVoiceOptions(0, true, "702", 2)).size(), 2);
    const Json sent = service.bodiesOf("getWatchRoomVoiceOptions").last();
    EXPECT_EQ(sent["force_refresh"], "1");
    EXPECT_EQ(sent["user_id"], "2");
}

TEST_F(WatchRoomPlayerStandInTest, TheChosenQualityOpensInLibmpv) {
    WatchRoomStateReply joined = runTask(WatchRoomsApi::joinWatchRoom("704", 2));
    std::optional<WatchRoom> current = joined.room;
    EXPECT_TRUE(current->canControl);
    ASSERT_TRUE(current->episodeUrl.endsWith("/media/room-ep1/master.m3u8")) << current->episodeUrl.toStdString();

    WatchRoomQualityVariants quality([&] { return current ? current->id : QString(); }, sameLink);
    runTask(quality.loadQualityVariants(*current));
    QStringList labels;
    for (const auto& v : quality.variants()) labels << v.label;
    EXPECT_EQ(labels, (QStringList{"Авто", "1080p", "720p", "480p"}));

    quality.setChosenQuality({"704", "720p", {}, {}});
    auto& backend = player::hls::loadMpvBackend();
    WatchRoomInternalPlayer::Host host;
    host.currentRoom = [&] { return current; };
    host.userId = [] { return qint64(2); };
    WatchRoomInternalPlayer::Services services;
    services.probe = sameLink;
    services.openHls = [&backend](HttpHeaders headers, player::Micros start,
                                  QString url) -> Task<WatchRoomInternalPlayer::CreatedPlayer> {
        player::hls::WindowsHlsVideoController::OpenOptions options;
        options.createPlayer = [&backend] {
            return std::shared_ptr<player::hls::WindowsHlsPlayer>(
                new player::hls::MpvWindowsHlsPlayer(backend, false, kHeadless),
                [](player::hls::WindowsHlsPlayer* p) { p->deleteLater(); });
        };
        QHash<QString, QString> map;
        for (const auto& [name, value] : headers) map.insert(QString::fromUtf8(name), QString::fromUtf8(value));
        auto controller = co_await player::hls::WindowsHlsVideoController::open(map, start, url, {}, options);
        const bool there = controller->openedAtStart();
        co_return WatchRoomInternalPlayer::CreatedPlayer{controller, there};
    };
    WatchRoomInternalPlayer room(&quality, host, services);
    runTask(room.applyRoomToPlayer(*current), 60s);
    ASSERT_TRUE(room.player()) << room.playerError().value_or("no error").toStdString();
    EXPECT_TRUE(room.playerSource()->endsWith("/media/room-ep1/720/index.m3u8")) << room.playerSource()->toStdString();
    EXPECT_EQ(room.player()->kind(), player::VideoControllerKind::WindowsHls);
    EXPECT_GT(room.player()->value().duration, 15s);
    bool gotMaster = false, got720 = false;
    for (const auto& get : service.mediaGets()) {
        gotMaster |= get.path.endsWith("room-ep1/master.m3u8") && get.status == 200;
        got720 |= get.path.endsWith("room-ep1/720/index.m3u8") && get.status == 200;
    }
    EXPECT_TRUE(gotMaster);
    EXPECT_TRUE(got720);
    runTask(room.close(), 30s);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(test::spinUntil([&] { return backend.liveHandles() == 0; }, 10s));

    // A playlist the stand-in no longer serves leaves the automatic entry alone.
    service.setMethodSwitch("media", "room-playlist-404");
    const auto variants = runTask(quality.parseQualityVariants(current->episodeUrl));
    ASSERT_EQ(variants.size(), 1);
    EXPECT_TRUE(variants[0].isAuto);
}

}  // namespace
}  // namespace quorvinel
