// The watch-room calls: their request maps key by key, and their replies
// through the API client on loopback mirrors.

#include "core/apiclient/apiclient_test_support.h"
#include "core/apiclient/api_exception.h"
#include "core/errors.h"
#include "core/users/user_account.h"
#include "rooms/watch_rooms_api.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

using test::runTask;
namespace rq = watch_room_requests;

const QString kHash = QStringLiteral("h1");

std::string keysAndValues(const Json& map) { return map.dump(); }

TEST(WatchRoomRequestsTest, GoldenMapsOfEveryCall) {
    WatchRoomCreateArguments internal;
    internal.postId = 1001;
    internal.animeTitle = QStringLiteral("Ветер");
    internal.roomTitle = QStringLiteral("  ");
    internal.episodeIndex = 2;
    internal.episodeTitle = QStringLiteral("   ");
    internal.episodeUrl = QStringLiteral("  ");
    internal.kodikUrl = QStringLiteral("https://kodik.test/k");
    internal.sourceUrl = QStringLiteral(" https://cdn.test/e3/master.m3u8 ");

    WatchRoomCreateArguments voice = internal;
    voice.playerType = WatchRoomPlayerType::Voice;
    voice.visibility = WatchRoomVisibility::Private;
    voice.roomTitle = QStringLiteral(" Вечер ");
    voice.poster = QStringLiteral("/p.png");
    voice.kodikUrl = {};
    voice.qualityUrl = QStringLiteral("https://cdn.test/720");
    voice.autoNextEnabled = false;
    voice.inviteUserIds = {17, 42};

    WatchRoomControlValues all;
    all.position = 12.5;
    all.duration = 1420;
    all.isPlaying = true;
    all.speed = 1;
    all.playerType = WatchRoomPlayerType::Voice;
    all.episodeIndex = 3;
    all.episodeTitle = QStringLiteral(" 4 серия ");
    all.episodeUrl = QStringLiteral("e");
    all.kodikUrl = QStringLiteral("k");
    all.sourceUrl = QStringLiteral("s");
    all.qualityLabel = QStringLiteral("720p");
    all.qualityUrl = QStringLiteral("q");
    all.voiceTranslationId = QStringLiteral("610");
    all.voiceTranslationTitle = QStringLiteral("Студия");
    all.autoNextEnabled = false;
    WatchRoomControlValues blankTitle;
    blankTitle.episodeTitle = QStringLiteral("   ");
    blankTitle.isPlaying = false;

    struct Case {
        const char* name;
        Json map;
        const char* expected;
    };
    const Case cases[] = {
        {"rooms of a title", rq::getWatchRooms(1, kHash, 20, 1001, "post", 0),
         R"({"method":"getWatchRooms","user_id":"1","user_hash":"h1","post_id":"1001","start":"0","limit":"20","scope":"post"})"},
        {"public rooms", rq::getWatchRooms(1, kHash, 20, 0, "public", 40),
         R"({"method":"getWatchRooms","user_id":"1","user_hash":"h1","start":"40","limit":"20","scope":"public"})"},
        {"internal room", rq::createWatchRoom(1, kHash, internal),
         R"({"method":"createWatchRoom","user_id":"1","user_hash":"h1","post_id":"1001","anime_title":"Ветер","player_type":"internal","visibility":"public","episode_index":"2","episode_url":"https://cdn.test/e3/master.m3u8","source_url":"https://cdn.test/e3/master.m3u8","quality_label":"Авто","auto_next_enabled":"1"})"},
        {"voice room", rq::createWatchRoom(1, kHash, voice),
         R"({"method":"createWatchRoom","user_id":"1","user_hash":"h1","post_id":"1001","anime_title":"Ветер","room_title":"Вечер","poster":"/p.png","player_type":"voice","visibility":"private","episode_index":"2","kodik_url":"https://cdn.test/e3/master.m3u8","source_url":"https://cdn.test/e3/master.m3u8","quality_label":"Авто","quality_url":"https://cdn.test/720","auto_next_enabled":"0","invite_user_ids":"[17,42]"})"},
        {"join", rq::joinWatchRoom(2, kHash, "701"),
         R"({"method":"joinWatchRoom","user_id":"2","user_hash":"h1","room_id":"701"})"},
        {"leave", rq::leaveWatchRoom(2, kHash, "701"),
         R"({"method":"leaveWatchRoom","user_id":"2","user_hash":"h1","room_id":"701"})"},
        {"state", rq::getWatchRoomState(1, kHash, 0, "701"),
         R"({"method":"getWatchRoomState","user_id":"1","user_hash":"h1","room_id":"701","after_msg_id":"0","message_limit":"80"})"},
        {"control, action only", rq::controlWatchRoom(1, kHash, "heartbeat", "701", {}),
         R"({"method":"controlWatchRoom","user_id":"1","user_hash":"h1","room_id":"701","action":"heartbeat"})"},
        {"control, blank title", rq::controlWatchRoom(1, kHash, "pause", "701", blankTitle),
         R"({"method":"controlWatchRoom","user_id":"1","user_hash":"h1","room_id":"701","action":"pause","is_playing":"0"})"},
        {"control, every value", rq::controlWatchRoom(1, kHash, "voice", "702", all),
         R"({"method":"controlWatchRoom","user_id":"1","user_hash":"h1","room_id":"702","action":"voice","position":"12.500","duration":"1420.000","is_playing":"1","speed":"1.000","player_type":"voice","episode_index":"3","episode_title":"4 серия","episode_url":"e","kodik_url":"k","source_url":"s","quality_label":"720p","quality_url":"q","voice_translation_id":"610","voice_translation_title":"Студия","auto_next_enabled":"0"})"},
        {"moderate", rq::moderateWatchRoom(1, kHash, "mute", "701", 3),
         R"({"method":"moderateWatchRoom","user_id":"1","user_hash":"h1","room_id":"701","action":"mute","target_user_id":"3"})"},
        {"invite", rq::inviteWatchRoom(1, kHash, {42, 17}, "701"),
         R"({"method":"inviteWatchRoom","user_id":"1","user_hash":"h1","room_id":"701","invite_user_ids":"[42,17]"})"},
        {"message as given", rq::sendWatchRoomMessage(1, kHash, "701", " привет "),
         R"({"method":"sendWatchRoomMessage","user_id":"1","user_hash":"h1","room_id":"701","text":" привет "})"},
        {"voice options", rq::getWatchRoomVoiceOptions(1, kHash, 0, false, "702"),
         R"({"method":"getWatchRoomVoiceOptions","user_id":"1","user_hash":"h1","room_id":"702","episode_index":"0"})"},
        {"voice options, forced", rq::getWatchRoomVoiceOptions(1, kHash, 4, true, "702"),
         R"({"method":"getWatchRoomVoiceOptions","user_id":"1","user_hash":"h1","room_id":"702","episode_index":"4","force_refresh":"1"})"},
        {"ad hold", rq::reportWatchRoomAdHold(1, kHash, true, false, "702", 61.2345, 0, 1.25),
         R"({"method":"reportWatchRoomAdHold","user_id":"1","user_hash":"h1","room_id":"702","hold":"1","position":"61.234","duration":"0.000","speed":"1.250","resume_playing":"0"})"},
    };
    for (const Case& c : cases) EXPECT_EQ(keysAndValues(c.map), c.expected) << c.name;
}

TEST(WatchRoomRequestsTest, PlaybackValuesThatAreNotFiniteAreRefused) {
    for (double bad :
         {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        WatchRoomControlValues values;
        values.position = bad;
        EXPECT_THROW(rq::controlWatchRoom(1, kHash, "seek", "701", values), PreconditionError);
        EXPECT_THROW(rq::reportWatchRoomAdHold(1, kHash, true, true, "701", 1, 1, bad), PreconditionError);
    }
    EXPECT_EQ(rq::playbackNumber(-0.0004), "-0.000");
    EXPECT_EQ(rq::userIdListText({}), "[]");
}

class WatchRoomsApiTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        ApiClientTestBase::SetUp();
        const UserAccount account =
            UserAccount::fromJson(parseJson(QByteArray(R"({"user_id": 1, "name": "demo", "hash": "h1"})")));
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    void answer(const char* body) { mirrors.script(0, {test::jsonReply(body)}); }
    Json sent() const { return bodyOf(mirrors.last(0)); }

    template <typename T>
    QString failureOf(Task<T> task) {
        try {
            runTask(std::move(task));
        } catch (const MessageException& e) {
            return e.message();
        } catch (const ApiException& e) {
            return QStringLiteral("transport: ") + e.message();
        }
        return QStringLiteral("<no failure>");
    }
};

TEST_F(WatchRoomsApiTest, SuccessfulRepliesBecomeRecords) {
    answer(R"({"status":"success","result":{"room":{"room_id":"701","members":[{"user_id":1}]},
              "messages":[{"id":5,"text":"hi"}],"server_time_ms":1770000000000}})");
    const WatchRoomStateReply state = runTask(WatchRoomsApi::getWatchRoomState(4, "701", 1));
    EXPECT_EQ(state.room.id, "701");
    ASSERT_EQ(state.messages.size(), 1);
    EXPECT_EQ(state.messages[0].id, 5);
    EXPECT_EQ(
        sent().dump(),
        R"({"method":"getWatchRoomState","user_id":"1","user_hash":"h1","room_id":"701","after_msg_id":"4","message_limit":"80"})");

    answer(R"({"status":"success","result":{"room":{"id":"705","player_type":"kodik"},"reused":true,"skipped":[3]}})");
    WatchRoomCreateArguments create;
    create.postId = 1001;
    create.sourceUrl = QStringLiteral("https://kodik.test/x");
    create.playerType = WatchRoomPlayerType::Voice;
    const WatchRoomCreateResult made = runTask(WatchRoomsApi::createWatchRoom(create, 1));
    EXPECT_EQ(made.room.id, "705");
    EXPECT_EQ(made.room.playerType, WatchRoomPlayerType::Voice);

    answer(R"({"status":"success","result":{"invited_user_ids":[17,"42",0,"abc",-3],"skipped":[9]}})");
    EXPECT_EQ(runTask(WatchRoomsApi::inviteWatchRoom({17, 42}, "701", 1)).invitedUserIds, (QList<qint64>{17, 42}));

    answer(R"({"status":"success","result":{"items":null,"options":[
              {"id":"610","title":"Студия","url":"https://k.test/610","is_current":1},
              {"id":"611","title":"Без ссылки","url":"   "}, 7]}})");
    const auto options = runTask(WatchRoomsApi::getWatchRoomVoiceOptions(0, true, "702", 1));
    ASSERT_EQ(options.size(), 1);
    EXPECT_EQ(options[0].translationId, "610");
    EXPECT_TRUE(options[0].isCurrent);

    answer(R"({"status":"success","result":{"items":"none"}})");
    EXPECT_TRUE(runTask(WatchRoomsApi::getWatchRoomVoiceOptions(0, false, "702", 1)).isEmpty());

    answer(R"({"status":"success","result":{"items":[{"room_id":"1"},{"room_id":" "}],"hasMore":"yes"}})");
    const WatchRoomListPage page = runTask(WatchRoomsApi::getWatchRooms(20, 0, "public", 1));
    EXPECT_EQ(page.items.size(), 1);
    EXPECT_TRUE(page.hasMore);

    answer(R"({"status":"success"})");
    runTask(WatchRoomsApi::leaveWatchRoom("701", 1));
    EXPECT_EQ(sent()["method"], "leaveWatchRoom");
}

TEST_F(WatchRoomsApiTest, StatusOtherThanSuccessAndMissingRecordsFail) {
    struct Case {
        const char* reply;
        std::function<Task<void>()> call;
        const char* failure;
    };
    auto join = [] { return []() -> Task<void> { co_await WatchRoomsApi::joinWatchRoom("701", 1); }; };
    auto control = [] { return []() -> Task<void> { co_await WatchRoomsApi::controlWatchRoom("play", "701", 1); }; };
    auto send = [] { return []() -> Task<void> { co_await WatchRoomsApi::sendWatchRoomMessage("701", "hi", 1); }; };
    auto create = [] { return []() -> Task<void> { co_await WatchRoomsApi::createWatchRoom({}, 1); }; };
    auto rooms = [] { return []() -> Task<void> { co_await WatchRoomsApi::getWatchRooms(20, 0, "public", 1); }; };
    const Case cases[] = {
        {R"({"status":"ok","message":"Готово"})", join(), "Готово"},
        {R"({"status":"ok","result":{"room":{"room_id":"701"}}})", join(), "Не удалось войти в комнату"},
        {R"({"status":"Success","result":{"room":{}}})", control(), "Не удалось управлять комнатой"},
        {R"({"status":"ok","message":null})", control(), "Не удалось управлять комнатой"},
        {R"({"status":"ok","message":"  "})", rooms(), "Не удалось получить комнаты просмотра"},
        {R"({"result":{"room":{}}})", rooms(), "Не удалось получить комнаты просмотра"},
        // The transport turns down other statuses itself, with the reply's message.
        {R"({"status":"error","message":"Комната закрыта"})", control(), "Комната закрыта"},
        {R"({"status":"success","result":{"room":[{"room_id":"701"}]}})", join(), "Комната не найдена"},
        {R"({"status":"success","result":"text"})", control(), "Комната не найдена"},
        {R"({"status":"success","result":{}})", create(), "Комната не создана"},
        {R"({"status":"success","result":{"message":"hi"}})", send(), "Сообщение не отправлено"},
    };
    for (const Case& c : cases) {
        answer(c.reply);
        EXPECT_EQ(failureOf(c.call()), c.failure) << c.reply;
    }
}

TEST_F(WatchRoomsApiTest, AWriteIsNeverSentToASecondMirror) {
    mirrors.script(0, {test::badGateway()});
    mirrors.script(1, {test::jsonReply(R"({"status":"success","result":{"room":{"room_id":"701"}}})")});
    EXPECT_THROW(runTask(WatchRoomsApi::controlWatchRoom("play", "701", 1)), std::exception);
    EXPECT_EQ(mirrors.count(0) + mirrors.count(1), 1);
}

TEST_F(WatchRoomsApiTest, SignedOutCallsFailBeforeAnythingIsSent) {
    runTask(UserSession::instance().logout());
    EXPECT_EQ(failureOf(WatchRoomsApi::joinWatchRoom("701", 1)), UserSession::kSessionExpiredMessage);
    EXPECT_EQ(mirrors.count(0), 0);
}

}  // namespace
}  // namespace quorvinel
