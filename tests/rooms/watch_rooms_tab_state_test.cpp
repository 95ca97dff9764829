// The rooms tab's loads on a fake clock: what goes on the wire per scope
// (against a loopback server), the 15 s refresh, the error panel over the
// rooms kept, paging with its repeats, stale answers dropped by the
// generation, and the ways into a room.

#include "core/apiclient/apiclient_test_support.h"
#include "core/boot/app_lifecycle.h"
#include "core/users/user_account.h"
#include "rooms/lobby/watch_rooms_tab_state.h"
#include "support/fake_clock.h"
#include "support/pending_calls.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

Json roomMap(int id, qint64 postId = 9001) {
    return Json{{"room_id", std::to_string(id)}, {"post_id", postId}, {"title", "Комната " + std::to_string(id)}};
}

AnimeDetails titleWith(qint64 id, const char* episodeLink = "https://cdn.test/e1.mp4", const char* kodik = "") {
    Json map{{"id", id}, {"title", "Демо"}, {"kodik_url", kodik}};
    map["episodes"] = Json::array();
    if (*episodeLink) map["episodes"].push_back(Json{{"title", "1 серия"}, {"link", episodeLink}});
    return AnimeDetails::fromJson(map);
}

QStringList idsOf(const QList<WatchRoom>& rooms) {
    QStringList ids;
    for (const WatchRoom& room : rooms) ids << room.id;
    return ids;
}

class WatchRoomsTabStateTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        ApiClientTestBase::SetUp();
        clock.setNow(std::chrono::system_clock::now());
        AppLifecycle::instance().resetForTesting();
        signIn(1, "h1");
    }
    void TearDown() override {
        state.reset();
        ApiClientTestBase::TearDown();
    }
    static void signIn(qint64 id, const char* hash) {
        ASSERT_TRUE(runTask(UserSession::instance().save(
            UserAccount::fromJson(Json{{"user_id", id}, {"name", "user"}, {"hash", hash}}))));
    }
    void makeState(AnimeDetails title = titleWith(9001)) {
        state = std::make_unique<WatchRoomsTabState>();
        state->setTitle(title);
    }
    // The wire: every getWatchRooms body, answered from `publicRooms`
    // (public), three rooms (post) or two (mine); `failNext` fails the next.
    void serveRooms() {
        mirrors.servers[0]->setHandler([this](const test::TestHttpRequest& request) {
            if (request.path != test::kControllerPath) return test::jsonReply(R"({"status":"ok"})");
            const Json body = parseJson(request.body);
            bodies.push_back(body);
            if (failNext) {
                failNext = false;
                return test::jsonReply(R"({"status":"error","message":"Сервер занят"})");
            }
            const std::string scope = body.value("scope", "");
            const int start = std::stoi(body.value("start", "0"));
            const int limit = std::stoi(body.value("limit", "0"));
            Json items = Json::array();
            const int total = scope == "public" ? publicRooms : (scope == "mine" ? 2 : 3);
            for (int i = start; i < total && i < start + limit; ++i) items.push_back(roomMap(100 + i));
            const Json reply{{"status", "success"},
                             {"result", {{"items", items}, {"has_more", start + limit < total ? 1 : 0}}}};
            return test::jsonReply(QByteArray::fromStdString(reply.dump()));
        });
    }
    std::string sent(size_t index, const char* key) const {
        return index < bodies.size() ? bodies[index].value(key, "-") : "none";
    }
    bool settled() const { return !state->loading() && !state->refreshing() && !state->loadingMore(); }

    test::FakeClock clock;
    std::unique_ptr<WatchRoomsTabState> state;
    std::vector<Json> bodies;
    int publicRooms = 12;
    bool failNext = false;
};

TEST_F(WatchRoomsTabStateTest, PageSizesPerScopeForResetsRefreshesAndTheNextPage) {
    serveRooms();
    makeState();
    state->start();
    EXPECT_TRUE(state->loading()) << "the first frame shows the progress indicator";
    EXPECT_EQ(state->body(), "loading");
    ASSERT_TRUE(spinUntil([&] { return settled() && bodies.size() == 1; }));
    EXPECT_EQ(sent(0, "scope"), "post");
    EXPECT_EQ(sent(0, "post_id"), "9001");
    EXPECT_EQ(sent(0, "limit"), "40");
    EXPECT_EQ(sent(0, "start"), "0");
    EXPECT_EQ(state->roomCount(), 3);
    EXPECT_FALSE(state->hasMore()) << "never paged outside the public scope";
    EXPECT_FALSE(state->showFooter());

    state->selectScope(int(WatchRoomsScope::Post));
    state->selectScope(int(WatchRoomsScope::Mine));
    ASSERT_TRUE(spinUntil([&] { return settled() && bodies.size() == 2; }));
    EXPECT_EQ(sent(1, "scope"), "mine") << "the scope already chosen sends nothing";
    EXPECT_EQ(sent(1, "post_id"), "-");
    EXPECT_EQ(sent(1, "limit"), "40");

    state->selectScope(int(WatchRoomsScope::Public));
    ASSERT_TRUE(spinUntil([&] { return settled() && bodies.size() == 3; }));
    EXPECT_EQ(sent(2, "limit"), "5");
    EXPECT_EQ(state->roomCount(), 5);
    EXPECT_TRUE(state->hasMore());
    EXPECT_TRUE(state->showFooter());

    // Far from the end nothing loads; within 520 the next page does.
    state->onScrolled(2000, 1479);
    EXPECT_FALSE(state->loadingMore());
    state->onScrolled(2000, 1480);
    EXPECT_TRUE(state->loadingMore());
    ASSERT_TRUE(spinUntil([&] { return settled() && bodies.size() == 4; }));
    EXPECT_EQ(sent(3, "limit"), "5");
    EXPECT_EQ(sent(3, "start"), "5");
    runTask(state->loadMorePublic());
    EXPECT_EQ(sent(4, "start"), "10");
    EXPECT_EQ(state->roomCount(), 12);
    EXPECT_FALSE(state->hasMore());
    EXPECT_FALSE(state->showFooter());

    // The timer's refresh keeps every page shown.
    clock.advance(WatchRoomsTabState::kRefreshInterval);
    EXPECT_TRUE(state->refreshing());
    EXPECT_FALSE(state->loading()) << "a refresh keeps the list in place";
    ASSERT_TRUE(spinUntil([&] { return settled() && bodies.size() == 6; }));
    EXPECT_EQ(sent(5, "limit"), "12");
    EXPECT_EQ(sent(5, "start"), "0");
    EXPECT_EQ(state->roomCount(), 12);
}

TEST_F(WatchRoomsTabStateTest, TheRefreshTimerRunsEvery15sAndAFailedRefreshShowsTheErrorOverTheRoomsKept) {
    serveRooms();
    makeState();
    state->start();
    ASSERT_TRUE(spinUntil([&] { return settled() && bodies.size() == 1; }));
    clock.advance(WatchRoomsTabState::kRefreshInterval - std::chrono::milliseconds(1));
    EXPECT_FALSE(state->refreshing());

    failNext = true;
    clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(spinUntil([&] { return settled() && bodies.size() == 2; }));
    EXPECT_EQ(sent(1, "limit"), "40");
    EXPECT_EQ(state->body(), "error");
    EXPECT_EQ(state->errorText(), "Сервер занят");
    EXPECT_EQ(state->roomCount(), 3) << "the rooms are kept behind the error panel";

    state->reload();
    EXPECT_TRUE(state->loading());
    ASSERT_TRUE(spinUntil([&] { return settled() && bodies.size() == 3; }));
    EXPECT_EQ(state->body(), "rooms");
    EXPECT_FALSE(state->hasError());
    EXPECT_TRUE(state->refreshTimerActive());
}

// The same tab on calls the test answers itself.
class WatchRoomsTabFlowTest : public WatchRoomsTabStateTest {
protected:
    void makeState(AnimeDetails title = titleWith(9001)) {
        WatchRoomsTabStateTest::makeState(std::move(title));
        WatchRoomsTabState::Services services;
        services.listRooms = [this](qint64 limit, qint64 postId, QString scope, qint64 userId, qint64 start) {
            return lists.next({limit, postId, scope, userId, start});
        };
        services.openRoom = [this](QPointer<QQuickItem>, WatchRoomOpening opening) {
            openings.push_back(opening);
            return untilAnswered(pageClosed.next({}));
        };
        services.createSheet = [this](QPointer<QQuickItem>, AnimeDetails, qint64 userId) {
            return sheets.next({userId});
        };
        services.toast = [this](QPointer<QQuickItem>, QString text) { toasts << text; };
        state->setServices(std::move(services));
    }
    static WatchRoomListPage page(std::initializer_list<int> ids, bool hasMore = false, qint64 postId = 9001) {
        WatchRoomListPage p;
        for (const int id : ids) p.items << WatchRoom::fromJson(roomMap(id, postId));
        p.hasMore = hasMore;
        return p;
    }
    QVariant arg(int call, int index) const { return lists.args.value(call).value(index); }

    test::PendingCalls<WatchRoomListPage> lists;
    static Task<void> untilAnswered(Task<bool> answer) { co_await answer; }

    test::PendingCalls<bool> pageClosed;
    test::PendingCalls<std::optional<WatchRoomCreateResult>> sheets;
    std::vector<WatchRoomOpening> openings;
    QStringList toasts;
};

TEST_F(WatchRoomsTabFlowTest, PagingDropsRepeatsAndAPageOfRepeatsEndsIt) {
    makeState();
    state->start();
    state->selectScope(int(WatchRoomsScope::Public));
    lists.answer(page({1}));  // the post load, dropped
    lists.answer(page({1, 2, 3, 4, 5}, true));
    EXPECT_EQ(idsOf(state->rooms()), QStringList({"1", "2", "3", "4", "5"}));

    runTask([&]() -> Task<void> {
        const Task<void> more = state->loadMorePublic();
        lists.answer(page({5, 6, 5, 7}, true));
        co_await more;
    }());
    EXPECT_EQ(idsOf(state->rooms()), QStringList({"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_TRUE(state->hasMore());

    (void)state->loadMorePublic();
    EXPECT_EQ(arg(3, 4).toLongLong(), 7) << "the next page starts at the rooms shown";
    lists.answer(page({6, 7}, true));
    EXPECT_FALSE(state->hasMore()) << "nothing new: paging stops although the server says more";
    EXPECT_FALSE(state->showFooter());
    state->onScrolled(100, 100);
    EXPECT_EQ(lists.calls, 4) << "no loop on a page of repeats";

    // A failed page is silent and may be tried again.
    state->reload();
    lists.answer(page({1, 2, 3, 4, 5}, true));
    (void)state->loadMorePublic();
    lists.fail("нет сети");
    EXPECT_FALSE(state->loadingMore());
    EXPECT_TRUE(state->hasMore());
    EXPECT_FALSE(state->hasError());
}

TEST_F(WatchRoomsTabFlowTest, LateAnswersAfterAScopeSwitchOrAnAccountChangeAreDropped) {
    makeState();
    state->start();
    lists.answer(page({1}));
    state->selectScope(int(WatchRoomsScope::Mine));
    state->selectScope(int(WatchRoomsScope::Public));
    ASSERT_EQ(lists.calls, 3);
    EXPECT_EQ(arg(1, 2).toString(), "mine");
    EXPECT_EQ(arg(2, 2).toString(), "public");
    Completer<WatchRoomListPage> mine = lists.take();
    lists.answer(page({30, 31}, true, 0));
    mine.complete(page({20, 21}));
    EXPECT_EQ(idsOf(state->rooms()), QStringList({"30", "31"}));
    EXPECT_TRUE(state->hasMore());

    // A next page that a newer load overtook is dropped too.
    (void)state->loadMorePublic();
    const quint64 before = state->generation();
    state->reload();
    EXPECT_GT(state->generation(), before);
    Completer<WatchRoomListPage> stalePage = lists.take();
    lists.answer(page({40}));
    stalePage.complete(page({32}));
    EXPECT_EQ(idsOf(state->rooms()), QStringList({"40"}));

    // Signing out empties the list at once; the answer in flight is dropped.
    clock.advance(WatchRoomsTabState::kRefreshInterval);
    ASSERT_TRUE(lists.waiting());
    UserSession::instance().clearCurrent();
    EXPECT_EQ(state->body(), "signIn");
    EXPECT_EQ(state->roomCount(), 0);
    EXPECT_FALSE(state->lastUserId().has_value());
    lists.answer(page({50}));
    EXPECT_EQ(state->roomCount(), 0);
    EXPECT_FALSE(lists.waiting()) << "nobody signed in: nothing is asked";

    // Another account reloads from scratch; a save of the same one only rebuilds.
    signIn(2, "h2");
    ASSERT_TRUE(lists.waiting());
    EXPECT_TRUE(state->loading());
    EXPECT_EQ(arg(lists.calls - 1, 3).toLongLong(), 2);
    lists.answer(page({60}));
    const int calls = lists.calls;
    signIn(2, "h2");
    EXPECT_EQ(lists.calls, calls);
    EXPECT_EQ(idsOf(state->rooms()), QStringList({"60"}));
}

TEST_F(WatchRoomsTabFlowTest, ResumeAndAnotherTitleReloadFromScratch) {
    makeState();
    state->start();
    lists.answer(page({1}));
    AppLifecycle::instance().setState(AppLifecycleState::Paused);
    EXPECT_FALSE(lists.waiting());
    AppLifecycle::instance().setState(AppLifecycleState::Resumed);
    ASSERT_TRUE(lists.waiting());
    EXPECT_TRUE(state->loading());
    lists.answer(page({1}));

    state->setTitle(titleWith(9001));
    EXPECT_FALSE(lists.waiting()) << "the same title changes nothing";
    state->setTitle(titleWith(9002));
    EXPECT_TRUE(state->loading());
    EXPECT_EQ(state->roomCount(), 0);
    ASSERT_TRUE(lists.waiting());
    EXPECT_EQ(arg(lists.calls - 1, 1).toLongLong(), 9002);
    lists.answer(page({2}, false, 9002));
    EXPECT_EQ(state->roomCount(), 1);
}

TEST_F(WatchRoomsTabFlowTest, EntryRulesForOpeningAndCreatingRooms) {
    makeState();
    state->start();
    lists.answer(page({1}));
    WatchRoomListPage mixed = page({1});
    mixed.items << WatchRoom::fromJson(roomMap(2, 555));
    clock.advance(WatchRoomsTabState::kRefreshInterval);
    lists.answer(mixed);

    // A room of this title goes with the title; one of another title without.
    state->openRoomAt(0);
    ASSERT_EQ(openings.size(), 1u);
    EXPECT_EQ(openings[0].roomId, "1");
    EXPECT_TRUE(openings[0].title.has_value());
    EXPECT_FALSE(openings[0].justCreated);
    EXPECT_FALSE(lists.waiting());
    pageClosed.answer(true);
    ASSERT_TRUE(lists.waiting()) << "the list is refreshed when the room closes";
    EXPECT_TRUE(state->refreshing());
    lists.answer(mixed);
    state->openRoomAt(1);
    ASSERT_EQ(openings.size(), 2u);
    EXPECT_FALSE(openings[1].title.has_value());
    pageClosed.answer(true);
    lists.answer(mixed);

    // The created room opens with the title and the just-created flag.
    state->requestCreateRoom();
    ASSERT_EQ(sheets.calls, 1);
    EXPECT_EQ(sheets.args[0][0].toLongLong(), 1);
    WatchRoomCreateResult created;
    created.room = WatchRoom::fromJson(roomMap(77, 9001));
    sheets.answer(created);
    ASSERT_EQ(openings.size(), 3u);
    EXPECT_EQ(openings[2].roomId, "77");
    EXPECT_TRUE(openings[2].justCreated);
    EXPECT_TRUE(openings[2].title.has_value());
    pageClosed.answer(true);
    lists.answer(mixed);
    // A sheet closed without a room opens nothing.
    state->requestCreateRoom();
    sheets.answer(std::nullopt);
    EXPECT_EQ(openings.size(), 3u);
    EXPECT_TRUE(toasts.isEmpty());

    // Signed out: the sign-in sheet instead of either.
    int signIns = 0;
    QObject::connect(state.get(), &WatchRoomsTabState::signInSheetRequested, [&] { ++signIns; });
    UserSession::instance().clearCurrent();
    state->requestCreateRoom();
    (void)state->openRoom(mixed.items[0]);
    EXPECT_EQ(signIns, 2);
    EXPECT_EQ(sheets.calls, 2);
    EXPECT_EQ(openings.size(), 3u);
}

TEST_F(WatchRoomsTabFlowTest, ATitleWithoutAPlayerCannotCreateARoom) {
    makeState(titleWith(9001, "", ""));
    state->start();
    lists.answer(page({}));
    EXPECT_FALSE(state->canCreate());
    EXPECT_EQ(state->body(), "empty");
    state->requestCreateRoom();
    EXPECT_EQ(toasts, QStringList({"Для этого тайтла пока нет доступного плеера"}));
    EXPECT_EQ(sheets.calls, 0);

    makeState(titleWith(9001, "", "https://kodik.test/k"));
    EXPECT_TRUE(state->canCreate()) << "a Kodik link is a player";
}

}  // namespace
}  // namespace quorvinel
