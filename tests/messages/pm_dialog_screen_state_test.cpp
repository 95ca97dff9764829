// The conversation screen's state over a fake thread: the first load with
// unread messages, older pages while scrolling, reloads that overlap, the
// screen going mid-load, the dialogs row and the predicates.

#include "../core/messages/conversation_test_support.h"
#include "core/errors.h"
#include "core/messages/conversations_store.h"
#include "core/messages/open_conversations.h"
#include "messages/pm/pm_dialog_screen_state.h"
#include "pm_live_api_stub.h"
#include "support/fake_clock.h"

#include <deque>
#include <memory>

using namespace quorvinel;
using test::runTask;
using test::spinUntil;

namespace {

struct ThreadCall {
    int limit;
    bool markRead;
    qint64 beforeId;
};

// A server thread of `count` messages (ids 1..count, one a minute) answered
// newest first, with the calls recorded; `hold` makes calls wait for the
// test to answer them.
struct FakeThread {
    qint64 count = 30;
    bool sayHasMore = false;
    bool hold = false;
    std::optional<int> olderPageSize;  // older pages this short, "has_more" on
    std::optional<QString> failWith;
    std::vector<ThreadCall> calls;
    std::deque<std::pair<Completer<PmThreadPage>, PmThreadPage>> held;

    PmThreadPage pageFor(int limit, qint64 beforeId) const {
        PmThreadPage page;
        for (qint64 id = count; id >= 1 && page.items.size() < limit; --id) {
            if (beforeId > 0 && id >= beforeId) continue;
            PmMessage m;
            m.id = id;
            m.date = QDateTime::fromSecsSinceEpoch(1700000000 + id * 60);
            m.text = QStringLiteral("message %1").arg(id);
            m.isMine = id % 3 == 0;
            page.items << m;
        }
        if (sayHasMore) page.hasMore = !page.items.isEmpty() && page.items.last().id > 1;
        page.nextAfterId = count;
        return page;
    }
    Task<PmThreadPage> fetch(int limit, bool markRead, qint64 beforeId) {
        calls.push_back({limit, markRead, beforeId});
        if (failWith) throw MessageException(*failWith);
        PmThreadPage page = pageFor(beforeId > 0 && olderPageSize ? *olderPageSize : limit, beforeId);
        if (beforeId > 0 && olderPageSize) page.hasMore = true;
        if (!hold) co_return page;
        Completer<PmThreadPage> completer;
        held.emplace_back(completer, page);
        co_return co_await completer.task();
    }
    PmThreadFetcher fetcher() {
        return [this](qint64, int limit, bool markRead, qint64 beforeId, qint64) {
            return fetch(limit, markRead, beforeId);
        };
    }
    void answerNext() {
        auto [completer, page] = held.front();
        held.pop_front();
        completer.complete(page);
    }
    void answerLast() {
        auto [completer, page] = held.back();
        held.pop_back();
        completer.complete(page);
    }
};

class PmDialogScreenStateTest : public test::SignedInStoreTest {
protected:
    void SetUp() override {
        SignedInStoreTest::SetUp();
        OpenConversations::resetForTesting();
        PmDialogScreenState::setLiveApiForTesting(test::quietPmLiveApi());
        ConversationsStore::instance().resetForTesting();
        PmDialogScreenState::setThreadFetcherForTesting(thread.fetcher());
    }
    void TearDown() override {
        PmDialogScreenState::setThreadFetcherForTesting({});
        PmDialogScreenState::setLiveApiForTesting({});
        OpenConversations::resetForTesting();
        SignedInStoreTest::TearDown();
    }
    std::unique_ptr<PmDialogScreenState> open(qint64 peer, int unread) {
        auto state = std::make_unique<PmDialogScreenState>();
        state->setPeerId(peer);
        state->setPeerName(QStringLiteral("Аня"));
        state->setUnreadCount(unread);
        // The view's part of a jump: its scroll ends at once.
        QObject::connect(state.get(), &PmDialogScreenState::jumpToMessageRequested, state.get(),
                         [s = state.get()](double id, int) { s->finishJumpToMessage(id); });
        state->start();
        return state;
    }
    static bool loaded(PmDialogScreenState& s) { return !s.isLoading() && !s.initialPositioningPending(); }

    test::FakeClock clock;
    FakeThread thread;
};

TEST_F(PmDialogScreenStateTest, FirstLoadReachesTheOldestUnread) {
    struct Case {
        int unread;
        qint64 serverCount;
        size_t pages;
        qsizetype loaded;
        std::optional<qint64> highlighted;  // the oldest unread, brought into view
    };
    const std::vector<Case> cases{
        {35, 60, 3, 40, 26},      // 20 + 10 + 10; the 35th newest
        {150, 60, 1, 20, std::nullopt},
        {-5, 60, 1, 20, std::nullopt},
        {5, 60, 1, 20, 56},
        {30, 25, 2, 25, std::nullopt},  // the server has fewer than unread
        {100, 300, 9, 100, 201},
    };
    for (const Case& c : cases) {
        thread.calls.clear();
        thread.count = c.serverCount;
        auto state = open(7, c.unread);
        ASSERT_TRUE(spinUntil([&] { return loaded(*state); })) << c.unread;
        EXPECT_EQ(thread.calls.size(), c.pages) << c.unread;
        EXPECT_EQ(state->list().size(), c.loaded) << c.unread;
        EXPECT_EQ(state->highlightedMessageId, c.highlighted) << c.unread;
        EXPECT_EQ(state->newestInView(), !c.highlighted.has_value()) << c.unread;
        EXPECT_TRUE(thread.calls[0].markRead);
        EXPECT_EQ(thread.calls[0].limit, 20);
        for (size_t i = 1; i < thread.calls.size(); ++i) {
            EXPECT_FALSE(thread.calls[i].markRead);
            EXPECT_EQ(thread.calls[i].limit, 10);
        }
        EXPECT_EQ(state->list().afterIdCursor(), c.serverCount);
        EXPECT_EQ(state->list().messagesSignature(), pmListSignature(state->list().messages()));
    }
}

TEST_F(PmDialogScreenStateTest, AtMostThirteenPages) {
    thread.count = 1000;
    thread.olderPageSize = 1;
    auto state = open(7, 100);
    ASSERT_TRUE(spinUntil([&] { return loaded(*state); }));
    EXPECT_EQ(thread.calls.size(), 13u);
    EXPECT_EQ(state->list().size(), 32);
    EXPECT_FALSE(state->highlightedMessageId.has_value());  // fewer than 100 loaded
}

TEST_F(PmDialogScreenStateTest, OlderPagesOnlyNearTheEndAfterAScroll) {
    thread.count = 45;
    auto state = open(7, 0);
    ASSERT_TRUE(spinUntil([&] { return loaded(*state); }));
    ASSERT_EQ(state->list().size(), 20);
    thread.calls.clear();

    state->reportVisibleRange(10, 12);  // within 8 of the end, not scrolled yet
    EXPECT_TRUE(thread.calls.empty());
    state->markUserScrolled();
    state->reportVisibleRange(5, 10);  // 9 from the end
    EXPECT_TRUE(thread.calls.empty());
    EXPECT_FALSE(state->newestInView());
    EXPECT_EQ(state->largestVisibleIndex(), 10);
    state->reportVisibleRange(8, 11);
    ASSERT_TRUE(spinUntil([&] { return !state->isLoadingOlder() && state->list().size() == 30; }));
    EXPECT_EQ(thread.calls.back().beforeId, 26);
    state->reportVisibleRange(20, 25);
    ASSERT_TRUE(spinUntil([&] { return !state->isLoadingOlder() && state->list().size() == 40; }));
    state->reportVisibleRange(30, 35);
    ASSERT_TRUE(spinUntil([&] { return !state->isLoadingOlder() && state->list().size() == 45; }));
    EXPECT_FALSE(state->hasMoreOlder());  // a page of 5
    const size_t calls = thread.calls.size();
    state->reportVisibleRange(40, 44);
    EXPECT_EQ(thread.calls.size(), calls);

    // A reload of the newest page starts over; scrolling loads again.
    runTask(state->reloadLatest(false));
    EXPECT_EQ(state->list().size(), 20);
    EXPECT_TRUE(state->hasMoreOlder());
    EXPECT_FALSE(state->initialPositioningPending());
    EXPECT_FALSE(thread.calls.back().markRead);
    state->markUserScrolled();
    state->reportVisibleRange(12, 15);
    ASSERT_TRUE(spinUntil([&] { return state->list().size() == 30; }));
    state->reportVisibleRange(0, 3);
    EXPECT_TRUE(state->newestInView());
}

TEST_F(PmDialogScreenStateTest, OlderPageOfKnownMessagesEndsPaging) {
    thread.count = 40;
    auto state = open(7, 0);
    ASSERT_TRUE(spinUntil([&] { return loaded(*state); }));
    // The server answers an older page with what is already loaded.
    PmDialogScreenState::setThreadFetcherForTesting(
        [this](qint64, int, bool markRead, qint64, qint64) { return thread.fetch(20, markRead, 0); });
    auto repeated = open(8, 0);
    ASSERT_TRUE(spinUntil([&] { return loaded(*repeated); }));
    const QString shown = repeated->list().messagesSignature();
    ASSERT_TRUE(repeated->hasMoreOlder());
    runTask(repeated->loadOlderMessages());
    EXPECT_FALSE(repeated->hasMoreOlder());
    EXPECT_EQ(repeated->list().messagesSignature(), shown);
}

TEST_F(PmDialogScreenStateTest, TheLaterOfTwoOverlappingLoadsWins) {
    thread.hold = true;
    thread.count = 30;
    auto state = open(7, 0);
    ASSERT_EQ(thread.held.size(), 1u);
    thread.count = 31;  // the second load sees one more message
    launch([&]() -> Task<void> { co_await state->reloadLatest(false); });
    ASSERT_EQ(thread.held.size(), 2u);
    thread.answerLast();
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading(); }));
    EXPECT_EQ(state->list().maxMessageId(), 31);
    thread.answerNext();  // the first one's late answer is dropped
    spinUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_EQ(state->list().maxMessageId(), 31);
    EXPECT_FALSE(state->isLoading());
}

TEST_F(PmDialogScreenStateTest, DisposedMidLoad) {
    thread.hold = true;
    auto state = open(7, 35);
    ASSERT_EQ(OpenConversations::openPmPeerId(), 7);
    ASSERT_EQ(thread.held.size(), 1u);
    state.reset();
    EXPECT_EQ(OpenConversations::openPmPeerId(), 0);
    thread.answerNext();  // no older page is asked for a closed screen
    spinUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_TRUE(thread.held.empty());
    EXPECT_EQ(thread.calls.size(), 1u);

    auto older = open(7, 0);
    thread.answerNext();
    ASSERT_TRUE(spinUntil([&] { return loaded(*older); }));
    older->markUserScrolled();
    launch([&]() -> Task<void> { co_await older->loadOlderMessages(); });
    ASSERT_EQ(thread.held.size(), 1u);
    older.reset();
    thread.answerNext();
    spinUntil([] { return false; }, std::chrono::milliseconds(20));
}

TEST_F(PmDialogScreenStateTest, RailSwitchKeepsTheNextConversationOpen) {
    auto first = open(7, 0);
    auto next = open(8, 0);  // the rail opens the next one before the old goes
    EXPECT_EQ(OpenConversations::openPmPeerId(), 8);
    first.reset();
    EXPECT_EQ(OpenConversations::openPmPeerId(), 8);
    next.reset();
    EXPECT_EQ(OpenConversations::openPmPeerId(), 0);
}

TEST_F(PmDialogScreenStateTest, AFailedLoadKeepsTheList) {
    auto state = open(7, 0);
    ASSERT_TRUE(spinUntil([&] { return loaded(*state); }));
    const QString shown = state->list().messagesSignature();
    thread.failWith = QStringLiteral("Не удалось получить переписку");
    runTask(state->reloadLatest(false));
    EXPECT_EQ(state->loadError(), QStringLiteral("Не удалось получить переписку"));
    EXPECT_EQ(state->list().messagesSignature(), shown);
    EXPECT_FALSE(state->isLoading());
    thread.failWith.reset();
    runTask(state->reloadLatest(false));
    EXPECT_FALSE(state->hasLoadError());
}

TEST_F(PmDialogScreenStateTest, DeletedIdsClearTheirTargets) {
    auto state = open(7, 0);
    ASSERT_TRUE(spinUntil([&] { return loaded(*state); }));
    state->replyTarget = state->list().messages()[2];
    state->editTarget = state->list().messages()[3];
    state->highlightedMessageId = 5;
    EXPECT_FALSE(state->applyDeletedIds({}));
    EXPECT_FALSE(state->applyDeletedIds({500}));
    EXPECT_TRUE(state->replyTarget.has_value());
    EXPECT_TRUE(state->applyDeletedIds({state->replyTarget->id, 5}));
    EXPECT_FALSE(state->replyTarget.has_value());
    EXPECT_TRUE(state->editTarget.has_value());
    EXPECT_FALSE(state->highlightedMessageId.has_value());
    EXPECT_EQ(state->list().size(), 19);
    EXPECT_EQ(state->list().knownIdsOffset(), 0);
}

TEST_F(PmDialogScreenStateTest, KeepsTheDialogRowInStep) {
    PmDialogListItem row;
    row.peerId = 7;
    row.name = QStringLiteral("Аня");
    row.unread = 4;
    QList<PmDialogListItem> rows{row};
    for (qint64 peer = 100; peer < 199; ++peer) {
        PmDialogListItem other;
        other.peerId = peer;
        other.name = QStringLiteral("user");
        rows << other;
    }
    ConversationsStore::instance().resetForUser(1);
    PmDialogListState listState = ConversationsStore::instance().dialogs();
    ConversationListChanges<PmDialogListItem> changes;
    changes.items = rows.mid(1);
    changes.loaded = true;
    ConversationsStore::instance().publishDialogs(listState.copyWith(changes));
    // 99 rows without this peer, then 100 with another in front.
    PmDialogListItem extra;
    extra.peerId = 300;
    extra.name = QStringLiteral("last");
    changes.items = rows.mid(1) + QList<PmDialogListItem>{extra};
    ConversationsStore::instance().publishDialogs(ConversationsStore::instance().dialogs().copyWith(changes));
    ASSERT_EQ(ConversationsStore::instance().dialogs().items.size(), 100);

    thread.count = 12;
    auto state = open(7, 0);
    ASSERT_TRUE(spinUntil([&] { return loaded(*state); }));
    const auto& items = ConversationsStore::instance().dialogs().items;
    ASSERT_EQ(items.size(), 100);
    EXPECT_EQ(items.first().peerId, 7);
    EXPECT_EQ(items.first().lastText, u"message 12");
    EXPECT_EQ(items.first().unread, 0);
    EXPECT_EQ(items.last().peerId, 198);  // the former 100th row is gone

    // The newest message that is not deleted stands for the dialog.
    QList<PmMessage> list = state->list().messages();
    list[0].isDeleted = true;
    state->syncDialogRow(list);
    EXPECT_EQ(ConversationsStore::instance().dialogs().items.first().lastText, u"message 11");
}

TEST_F(PmDialogScreenStateTest, PollPagesRebuildOnlyOnAChange) {
    auto state = open(7, 0);
    ASSERT_TRUE(spinUntil([&] { return loaded(*state); }));
    int rebuilds = 0;
    QObject::connect(state.get(), &PmDialogScreenState::messagesChanged, [&] { ++rebuilds; });
    const PmMessage newest = state->list().messages()[0];
    EXPECT_FALSE(state->mergeNewerMessages({newest}));
    PmMessage reacted = newest;
    reacted.reactions = {{"fire", "🔥", 3, false}};
    EXPECT_TRUE(state->mergeNewerMessages({reacted}));
    EXPECT_EQ(rebuilds, 1);

    PmMessage edited = state->list().messages()[1];
    edited.text = QStringLiteral("исправлено");
    edited.isEdited = true;
    state->editTarget = edited;
    state->applyLocalEdit(1, edited);
    EXPECT_EQ(state->list().messages()[1].text, u"исправлено");
    EXPECT_FALSE(state->editTarget.has_value());
    EXPECT_EQ(rebuilds, 2);
    state->editTarget = edited;
    state->applyLocalEdit(99, edited);  // gone meanwhile: only the target clears
    EXPECT_FALSE(state->editTarget.has_value());
    EXPECT_EQ(rebuilds, 2);
}

TEST_F(PmDialogScreenStateTest, Predicates) {
    PmDialogScreenState state;
    state.setPeerId(1);  // the signed-in user
    state.blockedByMe = true;
    EXPECT_TRUE(state.isSelfDialog());
    EXPECT_FALSE(state.sendingBlocked());
    EXPECT_FALSE(state.canReport());
    EXPECT_FALSE(PmDialogScreenState::usesTvLayout());
    EXPECT_FALSE(PmDialogScreenState::showsRail(319));
    EXPECT_TRUE(PmDialogScreenState::showsRail(320));

    struct Case {
        bool byMe, me;
        const char* reason;
    };
    for (const Case& c : std::vector<Case>{{true, false, "Вы заблокировали этого пользователя"},
                                           {true, true, "Вы заблокировали этого пользователя"},
                                           {false, true, "Пользователь запретил вам писать ему"},
                                           {false, false, ""}}) {
        PmDialogScreenState other;
        other.setPeerId(7);
        other.blockedByMe = c.byMe;
        other.blockedMe = c.me;
        EXPECT_EQ(other.sendingBlocked(), c.byMe || c.me);
        EXPECT_EQ(other.blockedReason().value_or(QString()), QString::fromUtf8(c.reason));
    }

    PmDialogScreenState peer;
    peer.setPeerId(7);
    for (const qint64 group : {1, 2, 3}) {
        peer.setPeerGroupId(group);
        EXPECT_FALSE(peer.canReport()) << group;
        EXPECT_EQ(peer.peerIsAdministrator(), group == 1);
    }
    peer.setPeerGroupId(1);
    UserProfile loaded;
    loaded.id = 7;
    loaded.groupId = 4;
    peer.peerProfile = loaded;  // the loaded profile's group wins
    EXPECT_TRUE(peer.canReport());
    EXPECT_FALSE(peer.peerIsAdministrator());
    peer.peerProfile.reset();
    EXPECT_EQ(peer.peerProfileOrStub().groupId, 1);
    EXPECT_EQ(peer.peerProfileOrStub().isOnline, false);

    EXPECT_FALSE(peer.peerTypingNow());
    peer.applyPeerTyping(PmTypingState{true, 7, {}, {}, {}});
    EXPECT_TRUE(peer.peerTypingNow());
    clock.advance(std::chrono::seconds(6));
    EXPECT_FALSE(peer.peerTypingNow());
}

TEST_F(PmDialogScreenStateTest, AccentColours) {
    const QColor primary(1, 2, 3);
    struct Case {
        qint64 group;
        const char* title;
        QColor expected;
    };
    const std::vector<Case> cases{
        {16, "Учебный штаб", primary},        {0, "Прохожий", QColor(0x9E, 0x9E, 0x9E)},
        {20, "Админ", QColor(0x79, 0x86, 0xCB)}, {1, "", QColor(0xFF, 0x52, 0x52)},
        {7, "", QColor(0xBA, 0x68, 0xC8)},    {3, "", QColor(0x9C, 0xCC, 0x65)},
        {8, "", QColor(0x26, 0xC6, 0xDA)},    {5, "", QColor(0x9E, 0x9E, 0x9E)},
        {4, " ADMIN ", QColor(0xFF, 0x52, 0x52)}, {40, "Редактор", QColor(0xBA, 0x68, 0xC8)},
        {-1, "Техник", QColor(0x26, 0xC6, 0xDA)}, {9, "Журналист", QColor(0x9C, 0xCC, 0x65)},
        {10, "Знаток", QColor(0x79, 0x86, 0xCB)}, {11, "Гость", QColor(0x9E, 0x9E, 0x9E)},
    };
    for (const Case& c : cases) {
        UserProfile p;
        p.groupId = c.group;
        p.groupTitle = QString::fromUtf8(c.title);
        EXPECT_EQ(PmDialogScreenState::peerAccentColor(p, primary), c.expected) << c.group << c.title;
    }
}

}  // namespace
