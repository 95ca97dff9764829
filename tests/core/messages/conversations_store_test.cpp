#include "core/messages/conversations_store.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

using namespace quorvinel;
using namespace std::chrono_literals;

namespace {

TEST(ConversationsStoreRules, PageSizeFor) {
    const std::vector<std::pair<qsizetype, int>> cases{{0, 10}, {4, 10}, {10, 10}, {57, 57}, {100, 100}, {250, 100}};
    for (const auto& [rows, size] : cases) EXPECT_EQ(ConversationsStore::pageSizeFor(rows), size) << rows;
}

TEST(ConversationsStoreRules, IsFreshFor18Seconds) {
    test::FakeClock clock;
    const auto loadedAt = clock.steadyNow();
    clock.advance(17s);
    EXPECT_TRUE(ConversationsStore::isFresh(loadedAt, false, true));
    EXPECT_FALSE(ConversationsStore::isFresh(loadedAt, true, true));
    EXPECT_FALSE(ConversationsStore::isFresh(loadedAt, false, false));
    EXPECT_FALSE(ConversationsStore::isFresh(std::nullopt, false, true));
    clock.advance(1s);
    EXPECT_FALSE(ConversationsStore::isFresh(loadedAt, false, true));
}

TEST(ConversationsStoreRules, ResetForUserEmptiesListsOfAnotherUser) {
    ConversationsStore& store = ConversationsStore::instance();
    store.resetForTesting();
    int dialogSignals = 0;
    int chatSignals = 0;
    QObject context;
    QObject::connect(&store, &ConversationsStore::dialogsChanged, &context, [&] { ++dialogSignals; });
    QObject::connect(&store, &ConversationsStore::groupChatsChanged, &context, [&] { ++chatSignals; });

    store.resetForUser(5);
    EXPECT_EQ(dialogSignals, 1);
    EXPECT_EQ(chatSignals, 1);

    PmDialogListItem row;
    row.peerId = 1;
    ConversationListChanges<PmDialogListItem> loaded;
    loaded.items = QList<PmDialogListItem>{row};
    loaded.loaded = true;
    store.publishDialogs(store.dialogs().copyWith(loaded));
    store.dialogList().lastLoadAt = std::chrono::steady_clock::now();
    store.dialogList().pendingRefresh = Task<void>::ready();
    store.groupChatList().pendingMore = Task<void>::ready();

    store.resetForUser(5);  // same user: nothing changes
    EXPECT_EQ(store.dialogs().items.size(), 1);
    EXPECT_EQ(dialogSignals, 2);

    store.resetForUser(6);
    EXPECT_EQ(store.dialogs(), PmDialogListState());
    EXPECT_EQ(store.dialogList().userId, 6);
    EXPECT_FALSE(store.dialogList().lastLoadAt);
    EXPECT_FALSE(store.dialogList().pendingRefresh);
    EXPECT_FALSE(store.groupChatList().pendingMore);
    EXPECT_EQ(dialogSignals, 3);
    EXPECT_EQ(chatSignals, 2);

    store.resetForUser(std::nullopt);
    EXPECT_FALSE(store.groupChatList().userId);
    store.resetForTesting();
}

}  // namespace
