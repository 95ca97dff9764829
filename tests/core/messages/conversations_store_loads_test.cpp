// The conversation lists store's loads over reads the test answers by hand.

#include "conversation_test_support.h"
#include "core/messages/conversations_store.h"
#include "message_test_support.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <deque>

using namespace quorvinel;
using namespace std::chrono_literals;
using test::Q;
using test::runTask;

namespace {

struct Ask {
    int limit = 0;
    int start = 0;
    qint64 userId = 0;
    Completer<QList<PmDialog>> answer;
};

PmDialog dialog(qint64 id, qint64 unread = 0, const char* text = "t") {
    PmDialog d;
    d.peerId = id;
    d.peerName = QStringLiteral("peer %1").arg(id);
    d.unread = unread;
    d.lastText = Q(text);
    d.lastMessageAt = QDateTime::fromSecsSinceEpoch(1700000000, Qt::LocalTime);
    return d;
}

QList<PmDialog> dialogs(qint64 from, qint64 count) {
    QList<PmDialog> out;
    for (qint64 id = from; id < from + count; ++id) out << dialog(id);
    return out;
}

QList<qint64> ids(const PmDialogListState& state) {
    QList<qint64> out;
    for (const PmDialogListItem& row : state.items) out << row.peerId;
    return out;
}

class ConversationsStoreLoads : public test::SignedInStoreTest {
protected:
    void SetUp() override {
        SignedInStoreTest::SetUp();
        asks.clear();
        ConversationFetchers fetchers;
        fetchers.dialogs = [this](int limit, int start, qint64 userId) {
            asks.push_back({limit, start, userId, {}});
            return asks.back().answer.task();
        };
        fetchers.groupChats = [](int, int, qint64) { return Task<QList<GroupChat>>::fromValue({}); };
        store.setFetchersForTesting(fetchers);
        QObject::connect(&store, &ConversationsStore::dialogsChanged, &context, [this] { ++published; });
    }
    // Fills the list with `count` rows through a replace.
    void hold(qint64 count) { store.replaceDialogs(dialogs(1, count)); }
    void answer(std::size_t index, QList<PmDialog> rows) {
        asks[index].answer.complete(std::move(rows));
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }

    test::FakeClock clock;
    ConversationsStore& store = ConversationsStore::instance();
    std::deque<Ask> asks;
    QObject context;
    int published = 0;
};

TEST_F(ConversationsStoreLoads, RefreshAsksForTheShownRows) {
    const std::vector<std::pair<qint64, int>> cases{{0, 10}, {37, 37}, {150, 100}};
    for (const auto& [rows, limit] : cases) {
        store.resetForTesting();
        SetUp();
        if (rows > 0) hold(rows);
        Task<void> refresh = store.refreshDialogs(true);
        ASSERT_FALSE(asks.empty());
        EXPECT_EQ(asks.back().limit, limit) << rows;
        EXPECT_EQ(asks.back().start, 0);
        EXPECT_EQ(asks.back().userId, 1);
        EXPECT_EQ(store.dialogs().isLoading, rows == 0) << "a list with rows reloads without the flag";
        answer(asks.size() - 1, dialogs(1, limit));
        EXPECT_TRUE(refresh.isReady());
        EXPECT_EQ(store.dialogs().hasMore, limit < 100);
        asks.clear();
    }
}

TEST_F(ConversationsStoreLoads, OneLoadPerListAndFreshness) {
    Task<void> first = store.refreshDialogs();
    Task<void> second = store.refreshDialogs();
    ASSERT_EQ(asks.size(), 1u) << "the second caller shares the first load";
    answer(0, dialogs(1, 12));
    EXPECT_TRUE(first.isReady());
    EXPECT_TRUE(second.isReady());
    EXPECT_EQ(store.dialogs().items.size(), 12);
    EXPECT_TRUE(store.dialogs().hasMore);

    clock.advance(10s);
    EXPECT_TRUE(store.refreshDialogs().isReady());
    EXPECT_EQ(asks.size(), 1u) << "fresh";
    Task<void> forced = store.refreshDialogs(true);
    EXPECT_EQ(asks.size(), 2u);
    answer(1, dialogs(1, 12));

    // A refresh during a further page gets that page's load.
    Task<void> more = store.loadMoreDialogs();
    ASSERT_EQ(asks.size(), 3u);
    EXPECT_EQ(asks[2].start, 12);
    EXPECT_EQ(asks[2].limit, 5);
    EXPECT_TRUE(store.dialogs().isLoadingMore);
    clock.advance(20s);
    Task<void> refresh = store.refreshDialogs();
    EXPECT_EQ(asks.size(), 3u);
    EXPECT_FALSE(refresh.isReady());
    answer(2, dialogs(13, 5));
    EXPECT_TRUE(refresh.isReady());
    EXPECT_EQ(store.dialogs().items.size(), 17);
}

TEST_F(ConversationsStoreLoads, FurtherPages) {
    hold(97);
    Task<void> more = store.loadMoreDialogs();
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0].start, 97);
    EXPECT_EQ(asks[0].limit, 3);
    // Repeated ids replace their rows in place; only new ones are appended.
    QList<PmDialog> page{dialog(5, 0, "changed"), dialog(98), dialog(99), dialog(100)};
    answer(0, page);
    EXPECT_EQ(store.dialogs().items.size(), 100);
    EXPECT_EQ(store.dialogs().items[4].lastText, "changed");
    EXPECT_FALSE(store.dialogs().hasMore);

    // 100 rows: only hasMore goes false, no request.
    store.resetForTesting();
    SetUp();
    hold(100);
    store.publishDialogs(store.dialogs().copyWith({.hasMore = true}));
    EXPECT_TRUE(store.loadMoreDialogs().isReady());
    EXPECT_TRUE(asks.empty());
    EXPECT_FALSE(store.dialogs().hasMore);

    // An empty page keeps the rows and ends the paging.
    store.resetForTesting();
    SetUp();
    hold(20);
    more = store.loadMoreDialogs();
    answer(0, {});
    EXPECT_EQ(store.dialogs().items.size(), 20);
    EXPECT_FALSE(store.dialogs().hasMore);
    EXPECT_TRUE(store.loadMoreDialogs().isReady());
    EXPECT_EQ(asks.size(), 1u);
}

TEST_F(ConversationsStoreLoads, UnreadCarryOverAndFailure) {
    store.replaceDialogs({dialog(1, 0), dialog(2, 1), dialog(3, 0, "old")});
    Task<void> refresh = store.refreshDialogs(true);
    answer(0, {dialog(1, 2), dialog(2, 2), dialog(3, 2, "new"), dialog(4, 2)});
    const QList<PmDialogListItem>& rows = store.dialogs().items;
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].unread, 0) << "shown read, same last message";
    EXPECT_EQ(rows[1].unread, 2);
    EXPECT_EQ(rows[2].unread, 2) << "a new message shows its count";
    EXPECT_EQ(rows[3].unread, 2);

    refresh = store.refreshDialogs(true);
    asks[1].answer.completeError(std::make_exception_ptr(MessageException(Q("нет сети"))));
    test::spinUntil([&] { return refresh.isReady(); });
    EXPECT_EQ(store.dialogs().error, Q("нет сети"));
    EXPECT_EQ(store.dialogs().items.size(), 4) << "rows kept";
    EXPECT_TRUE(store.dialogs().loaded);
    EXPECT_FALSE(store.dialogs().isLoading);
    refresh = store.refreshDialogs(true);
    EXPECT_FALSE(store.dialogs().error) << "a new load clears the error";
    answer(2, {dialog(1)});
}

TEST_F(ConversationsStoreLoads, ALateLoadOfAnotherUserChangesNothing) {
    Task<void> forA = store.refreshDialogs();
    ASSERT_EQ(asks.size(), 1u);
    signIn(2);
    Task<void> forB = store.refreshDialogs();
    ASSERT_EQ(asks.size(), 2u);
    EXPECT_EQ(asks[1].userId, 2);
    EXPECT_TRUE(store.dialogs().items.isEmpty());

    answer(0, dialogs(1, 10));  // A's rows arrive late
    EXPECT_TRUE(forA.isReady());
    EXPECT_TRUE(store.dialogs().items.isEmpty()) << "nothing of A's in B's list";
    EXPECT_TRUE(store.dialogs().isLoading);
    EXPECT_FALSE(store.refreshDialogs().isReady()) << "B's load still in flight";
    EXPECT_EQ(asks.size(), 2u);

    answer(1, dialogs(50, 3));
    EXPECT_TRUE(forB.isReady());
    EXPECT_EQ(ids(store.dialogs()), (QList<qint64>{50, 51, 52}));
}

TEST_F(ConversationsStoreLoads, MergeAndReplaceTakeOverTheHubsPages) {
    struct Case {
        const char* name;
        qint64 held;
        QList<PmDialog> given;
        bool merge;
        qsizetype rows;
        bool hasMore;
    };
    const std::vector<Case> cases{
        {"merge nothing empties", 5, {}, true, 0, false},
        {"merge 10", 0, dialogs(1, 10), true, 10, true},
        {"merge keeps the others", 12, dialogs(20, 3), true, 15, true},
        {"merge caps at 100", 99, dialogs(200, 5), true, 100, false},
        {"replace 9", 30, dialogs(1, 9), false, 9, false},
        {"replace 150", 0, dialogs(1, 150), false, 100, false},
    };
    for (const Case& c : cases) {
        store.resetForTesting();
        SetUp();
        if (c.held) hold(c.held);
        if (c.merge) store.mergeDialogs(c.given);
        else store.replaceDialogs(c.given);
        EXPECT_EQ(store.dialogs().items.size(), c.rows) << c.name;
        EXPECT_EQ(store.dialogs().hasMore, c.hasMore) << c.name;
        EXPECT_TRUE(store.dialogs().loaded) << c.name;
    }
    // Merged rows go first, each id once; the others follow.
    store.resetForTesting();
    SetUp();
    hold(3);
    store.mergeDialogs({dialog(3), dialog(9), dialog(3)});
    EXPECT_EQ(ids(store.dialogs()), (QList<qint64>{3, 9, 1, 2}));
    // The same rows again publish nothing, and still count as a load.
    const int before = published;
    store.replaceDialogs({dialog(3), dialog(9), dialog(1), dialog(2)});
    EXPECT_EQ(published, before);
    EXPECT_TRUE(store.refreshDialogs().isReady());
    EXPECT_TRUE(asks.empty());
}

TEST_F(ConversationsStoreLoads, UpsertAndMarkRead) {
    store.replaceDialogs({dialog(1, 3), dialog(2, 1)});
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1700000500, Qt::LocalTime);
    struct Case {
        const char* name;
        qint64 peer;
        const char* givenName;
        QList<qint64> order;
        QString rowName;
    };
    const std::vector<Case> cases{
        {"a blank name and no row: nothing", 7, "  ", {1, 2}, {}},
        {"id below 1: nothing", 0, "x", {1, 2}, {}},
        {"new peer first", 7, " Аня ", {7, 1, 2}, Q("Аня")},
        {"listed peer in place, name kept", 2, "", {7, 1, 2}, QStringLiteral("peer 2")},
    };
    for (const Case& c : cases) {
        store.upsertDialog(std::nullopt, at, QStringLiteral("hi"), Q(c.givenName), std::nullopt, c.peer, std::nullopt);
        EXPECT_EQ(ids(store.dialogs()), c.order) << c.name;
        if (c.rowName.isEmpty()) continue;
        const PmDialogListItem& row = *std::find_if(store.dialogs().items.begin(), store.dialogs().items.end(),
                                                    [&](const PmDialogListItem& r) { return r.peerId == c.peer; });
        EXPECT_EQ(row.name, c.rowName) << c.name;
        EXPECT_EQ(row.unread, 0) << c.name;
        EXPECT_EQ(row.lastText, "hi") << c.name;
    }
    // The upsert forgot the load time: the next refresh loads.
    Task<void> refresh = store.refreshDialogs();
    EXPECT_EQ(asks.size(), 1u);
    answer(0, {dialog(1, 3)});

    const int before = published;
    store.markDialogRead(1);
    EXPECT_EQ(store.dialogs().items[0].unread, 0);
    store.markDialogRead(1);
    store.markDialogRead(99);
    EXPECT_EQ(published, before + 1) << "only a changed row publishes";
}

TEST_F(ConversationsStoreLoads, NobodySignedInLeavesTheListsEmpty) {
    hold(3);
    runTask(UserSession::instance().logout());
    EXPECT_TRUE(store.refreshDialogs().isReady());
    EXPECT_TRUE(store.loadMoreDialogs().isReady());
    store.mergeDialogs(dialogs(1, 10));
    EXPECT_TRUE(asks.empty());
    EXPECT_TRUE(store.dialogs().items.isEmpty());
}

}  // namespace
