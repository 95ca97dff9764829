// The group chat screen's state over a fake chat and a fake clock: the
// start order and disposal, derived state, the first load with unread
// messages, older pages, pins, the 2 s tick, the poll, the recovery of
// failed loads and the evening session.

#include "../core/messages/conversation_test_support.h"
#include "core/messages/conversation_mutes.h"
#include "core/messages/conversations_store.h"
#include "core/errors.h"
#include "core/messages/open_conversations.h"
#include "core/texts/translate.h"
#include "group_chat_fake_server.h"
#include "messages/group_chat/group_chat_load_rules.h"
#include "support/fake_clock.h"

#include <memory>

using namespace quorvinel;
using namespace std::chrono_literals;
using test::FakeGroupChatServer;
using test::runTask;

namespace {

Json pin(Json id, const char* text) { return Json{{"msg_id", std::move(id)}, {"text", text}}; }

class GroupChatScreenTest : public test::SignedInStoreTest {
protected:
    void SetUp() override {
        SignedInStoreTest::SetUp();
        OpenConversations::resetForTesting();
        ConversationsStore::instance().resetForTesting();
        ConversationFetchers fetchers;
        fetchers.groupChats = [this](int, int, qint64) -> Task<QList<GroupChat>> {
            ++listLoads;
            GroupChat row = server.record;
            row.unread = 7;
            co_return QList<GroupChat>{row};
        };
        ConversationsStore::instance().setFetchersForTesting(fetchers);
        GroupChatScreenState::setApiForTesting(server.api());
        GroupChatScreenHooks::instance() = {};
    }
    void TearDown() override {
        state.reset();
        GroupChatScreenState::setApiForTesting({});
        GroupChatScreenHooks::instance() = {};
        ConversationsStore::instance().resetForTesting();
        SignedInStoreTest::TearDown();
    }
    GroupChatScreenState& open(qint64 target = 0, QString title = QStringLiteral("Клуб любителей меха")) {
        state = std::make_unique<GroupChatScreenState>();
        state->setChatId(server.record.id);
        state->setTitle(title);
        state->setTargetMessageId(target);
        state->start();
        return *state;
    }
    void makeEvening(const QString& key) {
        server.record.title = QStringLiteral("Вечерний чатик");
        server.record.specialType = QStringLiteral("evening");
        server.record.eveningSessionKey = key;
        server.pageKey = key;
    }
    QList<qint64> ids() const {
        QList<qint64> out;
        for (const auto& m : state->list().messages()) out << m.id;
        return out;
    }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) clock.advance(2s);
    }

    test::FakeClock clock;
    FakeGroupChatServer server;
    std::unique_ptr<GroupChatScreenState> state;
    int listLoads = 0;
};

TEST_F(GroupChatScreenTest, GroupChatScreenStateStartOrderAndDispose) {
    ConversationsStore::instance().replaceGroupChats({[&] {
        GroupChat row = server.record;
        row.unread = 4;
        return row;
    }()});
    open();
    EXPECT_EQ(OpenConversations::openGroupChatId(), 40);
    EXPECT_EQ(ConversationsStore::instance().groupChats().items.value(0).unread, 0);
    EXPECT_EQ(listLoads, 0);  // fresh: the rows were just taken over
    ASSERT_GE(server.calls.size(), 3u);
    EXPECT_EQ(server.calls[0].method, u"info");
    EXPECT_EQ(server.calls[1].method, u"messages");
    EXPECT_EQ(server.calls[1].limit, 15);
    EXPECT_TRUE(server.calls[1].markRead);
    EXPECT_EQ(server.calls.back().method, u"pins");
    EXPECT_FALSE(state->loading());
    EXPECT_TRUE(state->chatLoaded());
    EXPECT_TRUE(state->tickRunning());
    EXPECT_EQ(state->list().messages().size(), 15);
    EXPECT_FALSE(state->listHiddenWhilePositioning());

    // A rail switch opens the next chat before this one goes.
    OpenConversations::setOpenGroupChatId(41);
    state.reset();
    EXPECT_EQ(OpenConversations::openGroupChatId(), 41);
    open();
    state.reset();
    EXPECT_EQ(OpenConversations::openGroupChatId(), 0);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(GroupChatScreenTest, GroupChatScreenStateDerived) {
    // Before the record: the view's title decides the evening chat.
    for (const char* title : {"вечерний чат", "  Вечерний Чатик ", "ВЕЧЕРНИЙ ЧАТ"}) {
        GroupChatScreenState s;
        s.setTitle(QString::fromUtf8(title));
        EXPECT_TRUE(s.isEveningScreen()) << title;
        EXPECT_TRUE(s.canWrite());
        EXPECT_FALSE(s.hasModeratorRole());
    }
    GroupChatScreenState plain;
    plain.setTitle(QStringLiteral("Вечерний чатик!"));
    EXPECT_FALSE(plain.isEveningScreen());

    const QDateTime now = clock::localNow();
    struct Case {
        qint64 role;
        bool closed;
        bool blocked;
        bool permanent;
        std::optional<QDateTime> expires;
        bool moderator, isBlocked, canWrite;
        const char* strip;
    };
    const Case cases[] = {
        {0, false, false, false, {}, false, false, true, ""},
        {1, false, false, false, {}, true, false, true, ""},
        {2, true, false, false, {}, true, false, true, "Беседа закрыта. Писать могут только создатель и модераторы."},
        {0, true, false, false, {}, false, false, false, "Беседа закрыта. Писать могут только создатель и модераторы."},
        {-1, true, false, false, {}, false, false, false, "Беседа закрыта. Писать могут только создатель и модераторы."},
        {3, false, false, false, {}, false, false, true, ""},
        {2, true, true, true, {}, true, true, false, "Вы заблокированы в этой беседе."},
        {0, false, true, false, now.addSecs(3600), false, true, false, "Вы временно заблокированы до "},
        {0, false, true, false, now.addSecs(-1), false, false, true, ""},
        {0, false, true, false, {}, false, false, true, ""},
    };
    for (const Case& c : cases) {
        GroupChat r = server.record;
        r.myRole = c.role;
        r.isClosed = c.closed;
        r.myBlocked = c.blocked;
        r.myBlockIsPermanent = c.permanent;
        r.myBlockExpiresAt = c.expires;
        GroupChatScreenState s;
        s.setChat(r);
        EXPECT_EQ(s.hasModeratorRole(), c.moderator) << c.role;
        EXPECT_EQ(s.isBlockedInChat(), c.isBlocked) << c.role << c.closed << c.blocked;
        EXPECT_EQ(s.canWrite(), c.canWrite) << c.role << c.closed << c.blocked;
        const QString strip = QString::fromUtf8(c.strip);
        if (strip.isEmpty()) EXPECT_TRUE(s.statusStripText().isEmpty()) << s.statusStripText().toStdString();
        else EXPECT_TRUE(s.statusStripText().startsWith(strip)) << s.statusStripText().toStdString();
    }
}

TEST_F(GroupChatScreenTest, GroupChatLoadWantedSizesAndDivider) {
    struct Case {
        qint64 unread;
        qint64 target;
        int loaded;
        std::optional<qint64> divider;
        bool hidden;
    };
    // 300 messages; older pages of 10.
    const Case cases[] = {
        {0, 0, 15, std::nullopt, false},   {-3, 0, 15, std::nullopt, false}, {7, 0, 15, 294, true},
        {15, 0, 15, 286, true},            {40, 0, 45, 261, true},           {100, 0, 105, 201, true},
        {250, 0, 25, std::nullopt, false}, {40, 290, 15, std::nullopt, true},
    };
    for (const Case& c : cases) {
        server = FakeGroupChatServer();
        server.count = 300;
        server.record.unread = c.unread;
        GroupChatScreenState::setApiForTesting(server.api());
        open(c.target);
        EXPECT_EQ(state->list().messages().size(), c.loaded) << c.unread;
        EXPECT_EQ(state->list().unreadDividerMessageId(), c.divider) << c.unread;
        EXPECT_EQ(state->list().showUnreadDivider(), c.divider.has_value());
        EXPECT_EQ(state->positioningToUnread(), c.divider.has_value() && c.target == 0);
        EXPECT_EQ(state->followNewest(), !c.divider.has_value());
        EXPECT_EQ(state->listHiddenWhilePositioning(), c.hidden) << c.unread;
        const auto pages = server.callList(QStringLiteral("messages"));
        EXPECT_EQ(pages.front().limit, 15);
        for (size_t i = 1; i < pages.size(); ++i) {
            EXPECT_EQ(pages[i].limit, 10);
            EXPECT_FALSE(pages[i].markRead);
        }
        EXPECT_EQ(ids().front(), 300);
        EXPECT_EQ(state->list().maxKnownMessageId(), 300);
    }
}

TEST_F(GroupChatScreenTest, GroupChatLoadAtMostTwelveOlderPagesAndHasMore) {
    // Pages of one message each, always "more": the first load stops after
    // 12 older pages.
    server.count = 300;
    server.record.unread = 90;
    server.olderPageSize = 1;
    open();
    EXPECT_EQ(server.callsOf(QStringLiteral("messages")), 13);
    EXPECT_EQ(state->list().messages().size(), 27);
    EXPECT_TRUE(state->hasMoreOlder());

    // No has_more: 14 messages mean none older, 15 that there may be more.
    for (const auto& [count, more] : {std::pair{14, false}, std::pair{15, true}}) {
        server = FakeGroupChatServer();
        server.count = count;
        server.computeHasMore = false;
        GroupChatScreenState::setApiForTesting(server.api());
        open();
        EXPECT_EQ(state->hasMoreOlder(), more) << count;
    }

    // A repeated page adds nothing twice; the last chat message id beyond
    // the page counts as known outside the evening chat.
    server = FakeGroupChatServer();
    server.count = 20;
    server.record.unread = 40;
    server.record.lastMessageId = 57;
    server.sayHasMore = true;
    GroupChatScreenState::setApiForTesting(server.api());
    open();
    EXPECT_EQ(state->list().messages().size(), 20);
    EXPECT_EQ(state->list().maxKnownMessageId(), 57);
}

TEST_F(GroupChatScreenTest, GroupChatLoadOlderPages) {
    server.count = 40;
    open();
    ASSERT_EQ(state->list().messages().size(), 15);
    runTask(state->loadOlderMessages());
    EXPECT_EQ(state->list().messages().size(), 25);
    EXPECT_EQ(server.calls.back().beforeId, 26);
    EXPECT_EQ(ids().back(), 16);
    // Appended as they come, never re-sorted: an odd newest-dated message
    // at the end stays there, and the page goes after it.
    GroupChatMessage odd = server.message(5);
    odd.date = FakeGroupChatServer::dateOf(500);
    QList<GroupChatMessage> list = state->list().messages();
    list << odd;
    state->replaceMessages(list);
    runTask(state->loadOlderMessages());
    EXPECT_EQ(ids().mid(25), (QList<qint64>{5, 4, 3, 2, 1}));
    EXPECT_FALSE(state->hasMoreOlder());  // 4 messages, no has_more
    const int calls = server.callsOf(QStringLiteral("messages"));
    runTask(state->loadOlderMessages());
    EXPECT_EQ(server.callsOf(QStringLiteral("messages")), calls);

    // A page of messages all shown already ends the paging.
    open();
    list.clear();
    for (qint64 id = 20; id <= 30; ++id) list << server.message(id);
    state->replaceMessages(list);
    ASSERT_TRUE(state->hasMoreOlder());
    runTask(state->loadOlderMessages());
    EXPECT_EQ(state->list().messages().size(), 11);
    EXPECT_FALSE(state->hasMoreOlder());

    // has_more false stops at once; absent with a short page too.
    server = FakeGroupChatServer();
    server.count = 40;
    server.sayHasMore = false;
    GroupChatScreenState::setApiForTesting(server.api());
    open();
    EXPECT_FALSE(state->hasMoreOlder());
}

TEST_F(GroupChatScreenTest, GroupChatPinsFlagsAndGeneration) {
    server.pinList = {pin("57", "первый"), pin(12, "второй")};
    open();
    EXPECT_TRUE(state->pinsLoaded());
    EXPECT_EQ(state->pins().size(), 2);
    EXPECT_EQ(state->chat()->pinnedMessageId, 57);
    EXPECT_EQ(pinMessageIdOf(Json{{"message_id", "abc"}}), 0);
    EXPECT_EQ(pinMessageIdOf(Json{{"message_id", 8}}), 8);

    // The same pins change nothing and do not rebuild.
    int rebuilds = 0;
    QObject::connect(state.get(), &GroupChatScreenState::stateChanged, [&] { ++rebuilds; });
    runTask(state->refreshPins());
    EXPECT_EQ(rebuilds, 0);

    // A refresh asked for during one runs once more after it.
    server.holdPins = true;
    auto first = state->refreshPins();
    EXPECT_TRUE(state->pinsLoading());
    runTask(state->refreshPins());
    EXPECT_TRUE(state->pinsReloadRequested());
    ASSERT_EQ(server.heldPins.size(), 1u);
    server.heldPins.front().complete(GroupChatPins{{pin(12, "второй")}, {}});
    server.heldPins.pop_front();
    EXPECT_EQ(state->chat()->pinnedMessageId, 12);
    ASSERT_EQ(server.heldPins.size(), 1u);  // the requested rerun
    EXPECT_FALSE(state->pinsReloadRequested());
    server.heldPins.front().complete(GroupChatPins{{pin(12, "второй")}, {}});
    server.heldPins.pop_front();
    EXPECT_FALSE(state->pinsLoading());

    // A local pin change during a refresh wins: the older answer is
    // dropped and the refresh starts over.
    auto second = state->refreshPins();
    state->pinsGeneration += 1;
    server.heldPins.front().complete(GroupChatPins{{}, {}});
    server.heldPins.pop_front();
    EXPECT_EQ(state->pins().size(), 1);
    ASSERT_EQ(server.heldPins.size(), 1u);
    server.heldPins.front().complete(GroupChatPins{{}, {}});
    server.heldPins.pop_front();
    EXPECT_TRUE(state->pins().isEmpty());
    EXPECT_EQ(state->chat()->pinnedMessageId, 0);
}

TEST_F(GroupChatScreenTest, GroupChatTickRates) {
    struct Case {
        bool evening;
        int ticks;
        int polls;
        int pinsRefreshes;
        int newestReloads;
    };
    // Pins load with the first load; the tick refreshes them every 5th
    // tick (evening: 18th); the newest page every 30th (evening: never);
    // odd evening ticks do nothing.
    const Case cases[] = {{false, 4, 4, 0, 0},  {false, 5, 5, 1, 0},   {false, 30, 30, 6, 1},
                          {false, 60, 60, 12, 2}, {true, 5, 2, 0, 0}, {true, 36, 18, 2, 0}};
    for (const Case& c : cases) {
        server = FakeGroupChatServer();
        if (c.evening) makeEvening(QStringLiteral("session-key-1"));
        GroupChatScreenState::setApiForTesting(server.api());
        open();
        const int pinsAtStart = server.callsOf(QStringLiteral("pins"));
        const int pagesAtStart = server.callsOf(QStringLiteral("messages"));
        tick(c.ticks);
        EXPECT_EQ(state->tickCount(), c.ticks);
        const int polls = server.callsOf(QStringLiteral("after")) + server.callsOf(QStringLiteral("messages")) - pagesAtStart;
        EXPECT_EQ(polls, c.polls) << c.evening << c.ticks;
        EXPECT_EQ(server.callsOf(QStringLiteral("pins")) - pinsAtStart, c.pinsRefreshes) << c.evening << c.ticks;
        EXPECT_EQ(server.callsOf(QStringLiteral("messages")) - pagesAtStart, c.newestReloads) << c.evening << c.ticks;
    }
    // Nothing more once the screen is gone.
    state.reset();
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(GroupChatScreenTest, GroupChatPollMergesNewMessagesWithinOneTick) {
    open();
    server.post(2);
    tick();
    EXPECT_EQ(ids().mid(0, 3), (QList<qint64>{32, 31, 30}));
    const auto after = server.callList(QStringLiteral("after"));
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].afterId, 30);
    EXPECT_TRUE(after[0].markRead);
    EXPECT_EQ(after[0].knownIds.size(), 15);
    EXPECT_EQ(state->list().maxKnownMessageId(), 32);

    // Deleted known ids go, and the pins are read again.
    const int pins = server.callsOf(QStringLiteral("pins"));
    server.deletedIds = {31};
    tick();
    EXPECT_FALSE(ids().contains(31));
    EXPECT_EQ(server.callsOf(QStringLiteral("pins")), pins + 1);
}

TEST_F(GroupChatScreenTest, GroupChatPollSkipRules) {
    open();
    const auto polls = [&] { return server.callsOf(QStringLiteral("after")); };
    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<void()> unset;
    };
    const Case cases[] = {
        {"queue", [&] { state->outbox()->sends << PendingGroupChatSend{}; }, [&] { state->outbox()->sends.clear(); }},
        {"draining", [&] { state->outbox()->draining = true; }, [&] { state->outbox()->draining = false; }},
        {"edit", [&] { state->savingEdit = true; }, [&] { state->savingEdit = false; }},
    };
    for (const Case& c : cases) {
        const int before = polls();
        c.set();
        runTask(state->pollNewMessages());
        EXPECT_EQ(polls(), before) << c.what;
        c.unset();
        runTask(state->pollNewMessages());
        EXPECT_EQ(polls(), before + 1) << c.what;
    }
    // A poll in flight serialises the next one, not the tick.
    server.holdInfo = false;
    GroupChatScreenApi api = server.api();
    Completer<GroupChatMessagePage> held;
    int started = 0;
    api.messagesAfter = [&](qint64, qint64, QList<qint64>, bool, qint64) -> Task<GroupChatMessagePage> {
        ++started;
        co_return co_await held.task();
    };
    GroupChatScreenState::setApiForTesting(api);
    open();
    tick(3);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(state->pollRunning());
    held.complete(GroupChatMessagePage{});
    EXPECT_FALSE(state->pollRunning());
    tick();
    EXPECT_EQ(started, 2);
}

TEST_F(GroupChatScreenTest, GroupChatPollKnownIdsAndMarkRead) {
    server.count = 600;
    server.record.unread = 0;
    open();
    // Load 600 by hand so the window has to rotate.
    QList<GroupChatMessage> all;
    for (qint64 id = 600; id >= 1; --id) all << server.message(id);
    state->replaceMessages(all);
    tick(3);
    const auto after = server.callList(QStringLiteral("after"));
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].knownIds.size(), 250);
    EXPECT_EQ(after[0].knownIds.front(), 1);
    EXPECT_EQ(after[1].knownIds.front(), 251);
    EXPECT_EQ(after[2].knownIds.size(), 250);
    EXPECT_EQ(after[2].knownIds.front(), 501);
    EXPECT_EQ(after[2].knownIds.back(), 150);

    // mark_read only while the newest message is in view and no first
    // positioning is pending.
    struct Case {
        bool follow, positioning, window, markRead;
    };
    for (const Case& c : {Case{true, false, false, true}, Case{false, false, false, false},
                          Case{true, true, false, false}, Case{true, false, true, false}}) {
        state->setFollowNewest(c.follow);
        state->setPositioningToUnread(c.positioning);
        state->historyWindow = c.window;
        runTask(state->pollNewMessages());
        EXPECT_EQ(server.calls.back().markRead, c.markRead) << c.follow << c.positioning << c.window;
    }

    // The evening chat sends up to 100 known ids, only on every 10th tick.
    server = FakeGroupChatServer();
    server.count = 300;
    makeEvening(QStringLiteral("session-key-1"));
    GroupChatScreenState::setApiForTesting(server.api());
    open();
    all.clear();
    for (qint64 id = 300; id >= 1; --id) all << server.message(id);
    state->replaceMessages(all);
    tick(10);
    const auto evening = server.callList(QStringLiteral("after"));
    ASSERT_EQ(evening.size(), 5u);
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(evening[i].knownIds.isEmpty()) << i;
    EXPECT_EQ(evening[4].knownIds.size(), 100);
}

TEST_F(GroupChatScreenTest, GroupChatPollBuffersWhileReadingOlderAndKeepsAWindow) {
    open();
    state->setFollowNewest(false);
    server.post(3);  // 32 is the user's own
    tick();
    EXPECT_EQ(ids().front(), 30);
    EXPECT_EQ(state->list().bufferedNewById().size(), 3);
    EXPECT_EQ(state->list().unreadCount(), 2);
    EXPECT_FALSE(server.calls.back().markRead);

    // A window around an older message: deletions apply, nothing is added.
    state->list().flushBufferedNew();
    state->setFollowNewest(true);
    state->historyWindow = true;
    server.post(1);
    server.deletedIds = {20};
    tick();
    EXPECT_FALSE(ids().contains(34));
    EXPECT_FALSE(ids().contains(20));

    // Without a known id the newest page (15) is read and shown.
    server = FakeGroupChatServer();
    server.count = 0;
    GroupChatScreenState::setApiForTesting(server.api());
    open();
    server.post(20);
    tick();
    EXPECT_EQ(server.calls.back().method, u"messages");
    EXPECT_EQ(server.calls.back().limit, 15);
    EXPECT_EQ(state->list().messages().size(), 15);
}

TEST(GroupChatScreenStateLayout, RailWidth) {
    struct Case {
        double width, height, layout, rail;
        bool comfortable;
    };
    const Case cases[] = {{300, 600, 300, 76, false}, {400, 800, 400, 76, true},   {1280, 820, 1280, 260, true},
                          {600, 500, 600, 204, true}, {500, 400, 500, 76, true},   {560, 400, 560, 190.4, true},
                          {540, 400, 540, 188, true}, {820, 1280, 820, 76, true}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(conversationRailWidth(c.width, c.height, c.layout), c.rail) << c.width << "x" << c.height;
        EXPECT_EQ(isComfortableWidth(c.width), c.comfortable);
    }
}

TEST(RecoverableLoadError, Classification) {
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"   ", true},
        {"Failed host lookup: 'example.invalid'", true},
        {"Ошибка сервера", true},
        {"Ошибка сервера: сессия устарела", false},
        {"Нет доступа к беседе", false},
        {"Беседа не найдена", false},
        {"Вечерний чат сейчас закрыт", false},
        {"HTTP 503", true},
        {"status 504.", true},
        {"код 5030", false},
        {"1500 ms", false},
        {"Evening chat session handshake changed", false},
        {"Connection reset by peer", true},
        {"Что-то пошло не так", false},
    };
    for (const auto& [text, recoverable] : cases) {
        EXPECT_EQ(isRecoverableLoadError(QString::fromUtf8(text)), recoverable) << text;
    }
    EXPECT_EQ(plainErrorText(QStringLiteral("Exception: Exception: 503 ")), u"Exception: 503");
}

TEST_F(GroupChatScreenTest, GroupChatRecoveryRetriesFiveTimesThenGivesUp) {
    // The network is down: every read fails.
    server.infoFailure = QStringLiteral("Failed host lookup: 'example.invalid'");
    server.pageFailure = server.afterFailure = server.infoFailure;
    open();
    EXPECT_TRUE(state->showsErrorView());
    EXPECT_TRUE(state->errorViewActive());
    EXPECT_EQ(state->errorViewTitle(), *server.infoFailure);
    EXPECT_EQ(state->errorViewStatus(), u"Пытаюсь восстановить чат… следующая попытка 1/5");
    for (int attempt = 1; attempt <= 5; ++attempt) {
        clock.advance(1999ms);
        EXPECT_EQ(server.callsOf(QStringLiteral("info")), attempt) << attempt;
        clock.advance(1ms);
        EXPECT_EQ(server.callsOf(QStringLiteral("info")), attempt + 1) << attempt;
        EXPECT_EQ(state->recoveryAttempts(), attempt);
    }
    EXPECT_TRUE(state->recoveryGaveUp());
    EXPECT_FALSE(state->retryPending());
    EXPECT_FALSE(state->errorViewActive());
    EXPECT_EQ(state->errorViewStatus(), u"5 попыток за 10 секунд не помогли. Нажмите «Обновить».");
    clock.advance(10s);
    EXPECT_EQ(server.callsOf(QStringLiteral("info")), 6);

    // "Обновить" starts the count again.
    state->refreshManually();
    EXPECT_EQ(state->recoveryAttempts(), 0);
    EXPECT_TRUE(state->retryPending());
    EXPECT_EQ(state->errorViewStatus(), u"Пытаюсь восстановить чат… следующая попытка 1/5");
    server.infoFailure.reset();
    server.pageFailure.reset();
    server.afterFailure.reset();
    clock.advance(2s);
    EXPECT_FALSE(state->loadError());
    EXPECT_FALSE(state->showsErrorView());
    EXPECT_EQ(state->recoveryAttempts(), 0);
    EXPECT_EQ(state->list().messages().size(), 15);
}

// The first load failed and the retries gave up; when the server answers
// again the poll shows the newest page, and the chat itself loads too: the
// header's online line and the management need its record.
TEST_F(GroupChatScreenTest, GroupChatRecoveryAfterAFailedFirstLoadLoadsTheChatOnceThePollGetsThrough) {
    server.infoFailure = QStringLiteral("Failed host lookup: 'example.invalid'");
    server.pageFailure = server.afterFailure = server.infoFailure;
    open();
    tick(8);
    ASSERT_TRUE(state->recoveryGaveUp());
    ASSERT_FALSE(state->chatLoaded());
    const int infoCalls = server.callsOf(QStringLiteral("info"));
    server.infoFailure.reset();
    server.pageFailure.reset();
    server.afterFailure.reset();
    tick(3);
    EXPECT_EQ(state->list().messages().size(), 15);
    EXPECT_TRUE(state->chatLoaded());
    EXPECT_EQ(server.callsOf(QStringLiteral("info")), infoCalls + 1) << "one load of the chat";
    EXPECT_FALSE(state->loadError());
    EXPECT_FALSE(state->showsErrorView());
    EXPECT_FALSE(state->showsRecoveryBanner());
    EXPECT_FALSE(state->recoveryGaveUp());
    tick(3);
    EXPECT_EQ(server.callsOf(QStringLiteral("info")), infoCalls + 1) << "a loaded chat is not loaded again";
}

TEST_F(GroupChatScreenTest, GroupChatRecoveryBannerFinalErrorsAndThePoll) {
    open();
    // A transient failure over a loaded list: the banner, the list stays.
    server.infoFailure = QStringLiteral("HTTP 503");
    runTask(state->loadChat(false));
    EXPECT_TRUE(state->showsRecoveryBanner());
    EXPECT_FALSE(state->showsErrorView());
    EXPECT_EQ(state->recoveryBannerText(), u"Проблема с загрузкой. Восстанавливаю чат: попытка 1/5");
    // A poll that finds nothing new clears it.
    runTask(state->pollNewMessages());
    EXPECT_FALSE(state->loadError());
    EXPECT_FALSE(state->retryPending());
    EXPECT_FALSE(state->showsRecoveryBanner());

    // A final failure: the error view even over loaded messages, no retry.
    server.infoFailure = QStringLiteral("Нет доступа к беседе");
    runTask(state->loadChat(false));
    EXPECT_TRUE(state->showsErrorView());
    EXPECT_FALSE(state->retryPending());
    EXPECT_FALSE(state->errorViewActive());
    EXPECT_EQ(state->errorViewStatus(), u"Не удалось загрузить беседу.");
    EXPECT_EQ(state->list().messages().size(), 15);

    // The closed text outside the evening chat is final too.
    server.infoFailure = QStringLiteral("Вечерний чат сейчас закрыт");
    bool closed = false;
    QObject::connect(state.get(), &GroupChatScreenState::closeRequested, [&] { closed = true; });
    runTask(state->loadChat(true));
    EXPECT_TRUE(state->showsErrorView());
    EXPECT_FALSE(state->retryPending());
    EXPECT_FALSE(closed);
}

TEST(EveningSession, KeyRule) {
    const QString k64(64, u'a');
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("abc"), QString()},
        {QStringLiteral("abc.defgh"), QString()},
        {QStringLiteral("abcd efgh"), QString()},
        {QStringLiteral("  abc_DEF-123  "), QStringLiteral("abc_DEF-123")},
        {k64, k64},
        {k64 + u'a', QString()},
        {QStringLiteral("12345678"), QStringLiteral("12345678")},
    };
    for (const auto& [key, normal] : cases) EXPECT_EQ(normalizeEveningSessionKey(key), normal) << key.toStdString();
}

TEST_F(GroupChatScreenTest, EveningSessionHandshake) {
    int resets = 0;
    GroupChatScreenHooks::instance().resetEveningMedia = [&] { ++resets; };
    makeEvening(QStringLiteral("session-one"));
    open();
    EXPECT_EQ(state->sessionKey(), u"session-one");
    EXPECT_EQ(state->list().messages().size(), 15);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(state->list().maxKnownMessageId(), 30);  // no last_msg_id in the evening chat

    // The record names a new key while the page still has the old one: the
    // screen switches to the record's key and reloads once, silently.
    server.record.eveningSessionKey = QStringLiteral("session-two");
    server.nextPageKeys = {QStringLiteral("session-one")};
    server.pageKey = QStringLiteral("session-two");
    quint64 gen = state->loadGeneration();
    int infoCalls = server.callsOf(QStringLiteral("info"));
    runTask(state->loadChat(false));
    EXPECT_EQ(state->sessionKey(), u"session-two");
    EXPECT_GT(state->loadGeneration(), gen);
    EXPECT_EQ(server.callsOf(QStringLiteral("info")), infoCalls + 2);
    EXPECT_FALSE(state->loadError());
    EXPECT_EQ(state->list().messages().size(), 15);
    EXPECT_EQ(resets, 2);

    // Two mismatches in a row: the handshake error, final.
    server.record.eveningSessionKey = QStringLiteral("session-three");
    infoCalls = server.callsOf(QStringLiteral("info"));
    runTask(state->loadChat(false));
    EXPECT_EQ(server.callsOf(QStringLiteral("info")), infoCalls + 2);
    EXPECT_EQ(state->loadError(), GroupChatScreenState::kHandshakeChangedText);
    EXPECT_TRUE(state->showsErrorView());
    EXPECT_FALSE(state->retryPending());
    EXPECT_FALSE(state->loading());
    EXPECT_EQ(state->errorViewStatus(), u"Не удалось загрузить беседу.");

    // The server moves its pages on too: "Обновить" loads the new session.
    server.pageKey = QStringLiteral("session-three");
    state->refreshManually();
    EXPECT_FALSE(state->loadError());
    EXPECT_EQ(state->sessionKey(), u"session-three");
    EXPECT_EQ(state->list().messages().size(), 15);

    // No valid key anywhere: it never loads.
    server = FakeGroupChatServer();
    makeEvening(QStringLiteral("abc"));
    GroupChatScreenState::setApiForTesting(server.api());
    open();
    EXPECT_EQ(state->loadError(), GroupChatScreenState::kHandshakeChangedText);
    EXPECT_TRUE(state->list().messages().isEmpty());
}

TEST_F(GroupChatScreenTest, EveningSessionRepliesOfOtherSessions) {
    makeEvening(QStringLiteral("session-one"));
    server.pinList = {pin(5, "старый")};
    open();
    ASSERT_EQ(state->pins().size(), 1);

    // A keyless pins reply is dropped.
    server.pinsKey = QString();
    server.pinList = {};
    runTask(state->refreshPins());
    EXPECT_EQ(state->pins().size(), 1);

    // A poll naming another valid session switches, and the next turn
    // reloads silently.
    const quint64 gen = state->loadGeneration();
    EXPECT_TRUE(state->isReplySessionCurrent(gen, QStringLiteral("session-one"), QStringLiteral("session-one")));
    EXPECT_FALSE(state->isReplySessionCurrent(gen + 1, QStringLiteral("session-one"), QStringLiteral("session-one")));
    EXPECT_FALSE(state->isReplySessionCurrent(gen, QStringLiteral("session-one"), QStringLiteral("session-two")));
    EXPECT_FALSE(state->isReplySessionCurrent(gen, QString(), QString()));
    server.pinsKey.reset();
    server.record.eveningSessionKey = QStringLiteral("session-two");
    server.pageKey = QStringLiteral("session-two");
    server.post(1);
    runTask(state->pollNewMessages());
    EXPECT_EQ(state->sessionKey(), u"session-two");
    EXPECT_TRUE(state->list().messages().isEmpty());
    EXPECT_TRUE(state->pins().isEmpty());
    EXPECT_FALSE(state->pinsLoaded());
    EXPECT_GT(state->loadGeneration(), gen);
    ASSERT_TRUE(test::spinUntil([&] { return state->list().messages().size() == 15; }));
    EXPECT_EQ(ids().front(), 31);
}

TEST_F(GroupChatScreenTest, EveningSessionClosedChatShowsTheRulesThenLeaves) {
    makeEvening(QStringLiteral("session-one"));
    server.infoFailure = QStringLiteral("Exception: Вечерний чат сейчас закрыт");
    Completer<void> sheetClosed;
    std::optional<GroupChat> shown;
    GroupChatScreenHooks::instance().showEveningRules = [&](GroupChatScreenState*, GroupChat record) {
        shown = record;
        return sheetClosed.task();
    };
    bool closed = false;
    state = std::make_unique<GroupChatScreenState>();
    QObject::connect(state.get(), &GroupChatScreenState::closeRequested, [&] { closed = true; });
    state->setChatId(41);
    state->setTitle(QStringLiteral("Вечерний чатик"));
    state->setAvatar(QStringLiteral("https://example.invalid/a.png"));
    state->start();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(state->loadError());
    EXPECT_FALSE(state->retryPending());
    EXPECT_FALSE(state->loading());
    EXPECT_FALSE(closed);
    // The record before any load: the view's title and avatar, the default
    // hours and the user's opt-in.
    EXPECT_EQ(shown->id, 41);
    EXPECT_EQ(shown->title, u"Вечерний чатик");
    EXPECT_EQ(shown->avatar, u"https://example.invalid/a.png");
    EXPECT_EQ(shown->timeOpenFrom, u"21:00");
    EXPECT_EQ(shown->timeOpenTo, u"01:00");
    EXPECT_EQ(shown->timeZone, u"МСК");
    EXPECT_EQ(shown->specialType, u"evening");
    EXPECT_EQ(shown->myRole, -1);
    EXPECT_FALSE(shown->eveningOpenAlertEnabled);
    sheetClosed.complete();
    EXPECT_TRUE(closed);

    // A loaded record keeps its own hours, fills the empty ones, and reads
    // the opt-in from the registry.
    runTask(EveningChatRegistry::setOptIn(41, true));
    GroupChat record = server.record;
    record.id = 41;
    record.timeOpenFrom = QStringLiteral("20:00");
    record.timeIsOpen = GroupChat::fromJson(Json{{"time_is_open", "true"}}).timeIsOpen;
    state->setChat(record);
    const GroupChat copy = state->eveningChatRecord();
    EXPECT_EQ(copy.timeOpenFrom, u"20:00");
    EXPECT_EQ(copy.timeOpenTo, u"01:00");
    EXPECT_FALSE(copy.timeIsOpen);
    EXPECT_TRUE(copy.eveningOpenAlertEnabled);
}

TEST_F(GroupChatScreenTest, GroupChatScreenStateHeaderActions) {
    // Before the record nothing opens.
    std::vector<bool> opened;
    bool result = false;
    GroupChatScreenHooks::instance().openManagement = [&](GroupChatScreenState*, GroupChat, bool infoOnly) -> Task<bool> {
        opened.push_back(infoOnly);
        co_return result;
    };
    qint64 picked = 0;
    GroupChatScreenHooks::instance().openSearch = [&](GroupChatScreenState*, qint64 userId, qint64 chatId) -> Task<qint64> {
        EXPECT_EQ(userId, 1);
        EXPECT_EQ(chatId, 40);
        co_return picked;
    };
    server.holdInfo = true;
    open();
    state->openManagement();
    state->openInfo();
    EXPECT_TRUE(opened.empty());
    server.heldInfo.front().complete(server.record);
    server.heldInfo.pop_front();
    server.holdInfo = false;
    ASSERT_TRUE(state->chatLoaded());

    bool closed = false;
    QObject::connect(state.get(), &GroupChatScreenState::closeRequested, [&] { closed = true; });
    int infos = server.callsOf(QStringLiteral("info"));
    state->openInfo();  // whatever it returns, the chat reloads
    EXPECT_EQ(opened, std::vector<bool>{true});
    EXPECT_EQ(server.callsOf(QStringLiteral("info")), infos + 1);
    state->openManagement();
    EXPECT_EQ(server.callsOf(QStringLiteral("info")), infos + 2);
    EXPECT_FALSE(closed);
    result = true;  // left or deleted there
    state->openManagement();
    EXPECT_TRUE(closed);
    EXPECT_EQ(server.callsOf(QStringLiteral("info")), infos + 2);

    // A search result brings its message into view (12 is not loaded: the
    // window around it comes); none does nothing.
    state->openSearch();
    EXPECT_EQ(server.callsOf(QStringLiteral("around")), 0);
    picked = 12;
    state->openSearch();
    const auto arounds = server.callList(QStringLiteral("around"));
    ASSERT_EQ(arounds.size(), 1u);
    EXPECT_EQ(arounds[0].beforeId, 12);
    EXPECT_TRUE(state->historyWindow);
}

// A recommended title opens its page; when it is gone or its load fails the
// toast says so in the interface's language.
TEST_F(GroupChatScreenTest, ARecommendedTitleOpensOrSaysWhyInTheInterfaceLanguage) {
    GroupChatScreenApi api = server.api();
    api.fetchTitle = [](qint64 postId) -> Task<std::optional<AnimeDetails>> {
        if (postId == 13) throw MessageException(QStringLiteral("Ошибка сервера"));
        if (postId == 12) co_return std::nullopt;
        AnimeDetails::Fields fields;
        fields.id = postId;
        co_return AnimeDetails(fields);
    };
    GroupChatScreenState::setApiForTesting(api);
    QList<qint64> pages;
    GroupChatScreenHooks::instance().openTitle = [&](AnimeDetails title) { pages << title.id(); };
    open();
    QStringList toasts;
    QObject::connect(state.get(), &GroupChatScreenState::toastRequested, [&](const QString& t) { toasts << t; });
    setAppLanguageSource([] { return QStringLiteral("en"); });
    struct Case {
        qint64 postId;
        QList<qint64> pages;
        QStringList toasts;
    };
    for (const Case& c : {Case{11, {11}, {}}, Case{12, {}, {QStringLiteral("This anime is no longer available")}},
                          Case{13, {}, {QStringLiteral("Server error")}}}) {
        pages.clear();
        toasts.clear();
        AnimeRecommendationItem item;
        item.postId = c.postId;
        item.title = QStringLiteral("Ева");
        runTask(state->openRecommendedTitle(item));
        EXPECT_EQ(pages, c.pages) << c.postId;
        EXPECT_EQ(toasts, c.toasts) << c.postId;
    }
    setAppLanguageSource({});
}

TEST_F(GroupChatScreenTest, DisposedMidAwait) {
    server.holdInfo = true;
    open();
    ASSERT_EQ(server.heldInfo.size(), 1u);
    state.reset();
    EXPECT_EQ(OpenConversations::openGroupChatId(), 0);
    server.heldInfo.front().complete(server.record);
    server.heldInfo.pop_front();
    EXPECT_EQ(server.callsOf(QStringLiteral("messages")), 0);

    // A session switch while the info read is out drops its result.
    server.holdInfo = true;
    open();
    auto& s = *state;
    s.switchEveningSession(QStringLiteral("session-x1"));
    server.heldInfo.front().complete(server.record);
    server.heldInfo.pop_front();
    EXPECT_FALSE(s.chatLoaded());
    EXPECT_FALSE(s.loading());
}

TEST_F(GroupChatScreenTest, ANewSessionKeyEmptiesThePhotoCache) {
    EveningMediaCache::setFetchForTesting([](qint64, qint64, QString media, QString) -> Task<EveningPhoto> {
        co_return EveningPhoto{media, 3, (clock::nowMs() / 1000 + 3600) * 1000, QByteArray("png")};
    });
    const QString session = QStringLiteral("abcdefabcdefabcdefabcdef");
    PmAttachment photo;
    photo.kind = PmAttachmentKind::Image;
    photo.mime = QStringLiteral("image/png");
    photo.size = 3;
    photo.storage = QStringLiteral("redis_evening");
    photo.mediaId = QStringLiteral("%1").arg(7, 32, 16, QLatin1Char('0'));
    photo.chatId = server.record.id;
    photo.sessionKey = session;
    photo.url = QStringLiteral("quorvinel-evening-media://") + session + u'/' + photo.mediaId;
    photo.expiresAt = clock::nowMs() / 1000 + 600;
    const qint64 user = UserSession::instance().currentUserId();
    EveningMediaCache& cache = EveningMediaCache::instance();
    makeEvening(session);
    auto& s = open();
    s.switchEveningSession(session);
    test::runTask(cache.load(photo, user));
    ASSERT_EQ(cache.entryCount(), 1);

    s.switchEveningSession(QStringLiteral("  ") + session + QStringLiteral(" "));
    EXPECT_EQ(cache.entryCount(), 1) << "the same key, trimmed, keeps the photos";
    s.switchEveningSession(QStringLiteral("bbbbbbbbbbbbbbbbbbbbbbbb"));
    EXPECT_EQ(cache.entryCount(), 0) << "a new evening session forgets the last one's photos";
    EveningMediaCache::setFetchForTesting({});
}

}  // namespace
