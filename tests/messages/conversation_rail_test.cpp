// The conversations rail: its layout keys, the rows it shows with the open
// conversation among them, what it remembers per key, the owner's rows
// merged with the dialogs, the badge and the 18 s refresh.

#include "../core/messages/conversation_test_support.h"
#include "core/messages/conversations_store.h"
#include "messages/rail/conversation_list_page_state.h"
#include "support/fake_clock.h"

#include <memory>

using namespace quorvinel;
using namespace std::chrono_literals;
using test::runTask;

namespace {

PmDialog dialog(qint64 peer, QString name, QString text = QStringLiteral("привет"), qint64 unread = 0,
                QDateTime at = QDateTime(QDate(2024, 3, 5), QTime(10, 0))) {
    PmDialog d;
    d.peerId = peer;
    d.peerName = std::move(name);
    d.lastText = std::move(text);
    d.unread = unread;
    d.lastMessageAt = std::move(at);
    return d;
}

QList<PmDialog> dialogs(int count) {
    QList<PmDialog> out;
    for (int i = 0; i < count; ++i) out << dialog(100 + i, QStringLiteral("Собеседник %1").arg(i));
    return out;
}

class ConversationListPageTest : public test::SignedInStoreTest {
protected:
    void SetUp() override {
        SignedInStoreTest::SetUp();
        ConversationListLayoutCache::clearForTesting();
        ConversationsStore::instance().resetForTesting();
        ConversationFetchers fetchers;
        fetchers.dialogs = [this](int limit, int start, qint64) -> Task<QList<PmDialog>> {
            asked << qMakePair(limit, start);
            if (holdMore && start > 0) co_await holdMore->task();
            co_return serverRows.mid(start, limit);
        };
        fetchers.groupChats = [this](int, int, qint64) -> Task<QList<GroupChat>> {
            ++groupLoads;
            co_return QList<GroupChat>{};
        };
        ConversationsStore::instance().setFetchersForTesting(fetchers);
        ConversationListPageState::setDecorRefreshForTesting([]() -> Task<void> { co_return; });
    }
    void TearDown() override {
        rail.reset();
        ConversationListPageState::setDecorRefreshForTesting({});
        ConversationsStore::instance().resetForTesting();
        ConversationListLayoutCache::clearForTesting();
        SignedInStoreTest::TearDown();
    }
    ConversationListPageState& open(std::optional<qint64> selected = std::nullopt, double width = 76) {
        rail = std::make_unique<ConversationListPageState>();
        rail->setSelectedPeerId(selected);
        rail->setRailWidth(width);
        rail->setLayoutKey(QStringLiteral("pm:dialogs"));
        rail->start();
        return *rail;
    }

    test::FakeClock clock;
    QList<PmDialog> serverRows;
    QList<QPair<int, int>> asked;
    int groupLoads = 0;
    std::optional<Completer<void>> holdMore;
    std::unique_ptr<ConversationListPageState> rail;
};

TEST(ConversationListPageKeys, OwnerKeyModeAndWidthClass) {
    struct Case {
        MessageQuickSwitchMode mode;
        const char* owner;
        bool hasStatic;
        double width;
        const char* key;
    } cases[] = {
        {MessageQuickSwitchMode::Pm, "pm:dialogs", false, 76, "pm:dialogs:compact"},
        {MessageQuickSwitchMode::Pm, "pm:friends", true, 260, "pm:friends:expanded"},
        {MessageQuickSwitchMode::Pm, "pm:dialogs", false, 168, "pm:dialogs:expanded"},
        {MessageQuickSwitchMode::Pm, "pm:dialogs", false, 167.9, "pm:dialogs:compact"},
        {MessageQuickSwitchMode::Pm, "   ", false, 76, "pm:dialogs:compact"},
        {MessageQuickSwitchMode::Pm, "", true, 200, "pm:static:expanded"},
        {MessageQuickSwitchMode::Group, " ", false, 188, "group:rooms:expanded"},
        {MessageQuickSwitchMode::Group, " group:rooms ", false, 76, "group:rooms:compact"},
        {MessageQuickSwitchMode::Pm, "pm:dialogs", false, std::nan(""), "pm:dialogs:compact"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(conversationListLayoutKey(c.mode, QString::fromUtf8(c.owner), c.hasStatic, c.width), c.key)
            << c.owner << " " << c.width;
    }
}

TEST(ConversationListPageKeys, BadgeAndInitials) {
    EXPECT_EQ(railUnreadBadgeText(99), "99");
    EXPECT_EQ(railUnreadBadgeText(100), "99+");
    EXPECT_EQ(railUnreadBadgeText(1), "1");
    const QPair<const char*, const char*> names[] = {
        {"  анна   мария  петровна ", "АМ"}, {"", "?"}, {"   ", "?"}, {"boris", "B"}, {"😀 smile", "😀S"},
    };
    for (const auto& [name, initials] : names) EXPECT_EQ(railNameInitials(QString::fromUtf8(name)), QString::fromUtf8(initials)) << name;
}

TEST(ConversationListLayoutOffsets, KeptOnlyWhenTheListCannotShowIt) {
    struct Case {
        double saved, position, extent, kept;
    } cases[] = {
        {0, 120, 900, 120},      // an ordinary scroll
        {340, 0, 0, 340},        // not laid out yet: the saved offset stays
        {340, 0.4, 0.5, 340},
        {340, 0, 900, 0},        // laid out and at the top: the top is saved
        {500, 200, 200.5, 500},  // the list got shorter and clamped the position
        {500, 200, 600, 200},
        {0, -30, 900, 0},        // overscroll counts as 0
        {0, std::nan(""), 900, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(railOffsetToSave(c.saved, c.position, c.extent), c.kept)
            << c.saved << " " << c.position << " " << c.extent;
    }
}

TEST_F(ConversationListPageTest, TheOpenDialogIsAmongTheShownRowsAndRemembered) {
    ConversationsStore::instance().replaceDialogs(dialogs(30));
    struct Case {
        std::optional<qint64> selected;
        int shown;
    } cases[] = {{std::nullopt, 10}, {100 + 25, 26}, {100 + 3, 10}, {999, 10}};
    for (const Case& c : cases) {
        rail.reset();
        ConversationListLayoutCache::clearForTesting();
        ConversationListPageState& page = open(c.selected);
        EXPECT_EQ(page.rows().size(), c.shown);
        EXPECT_EQ(ConversationListLayoutCache::entry(QStringLiteral("pm:dialogs:compact")).visiblePmCount, c.shown);
    }
    // The selected row shows no badge whatever its count.
    ConversationsStore::instance().replaceDialogs({dialog(7, "А", "x", 120), dialog(8, "Б", "x", 100), dialog(9, "В", "x", 99)});
    ConversationListPageState& page = open(7);
    const QVariantList rows = page.rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toMap()["badge"], "");
    EXPECT_EQ(rows[0].toMap()["selected"], true);
    EXPECT_EQ(rows[1].toMap()["badge"], "99+");
    EXPECT_EQ(rows[2].toMap()["badge"], "99");
}

TEST_F(ConversationListPageTest, ShowMoreRevealsLoadedRowsThenAsksTheStore) {
    serverRows = dialogs(17);
    runTask(ConversationsStore::instance().refreshDialogs(true));
    ASSERT_TRUE(ConversationsStore::instance().dialogs().hasMore);
    ConversationListPageState& page = open();
    EXPECT_EQ(page.rows().size(), 10);
    EXPECT_TRUE(page.footerMore());

    // All 10 loaded rows are shown: the count grows by 5 before they arrive,
    // and a second tap while they load does nothing.
    holdMore.emplace();
    Task<void> first = page.showMore();
    EXPECT_EQ(page.storedVisibleCount(), 15);
    EXPECT_TRUE(page.pmLoadingMore());
    EXPECT_TRUE(page.footerBusy());
    runTask(page.showMore());
    EXPECT_EQ(page.storedVisibleCount(), 15);
    EXPECT_EQ(asked.size(), 2) << "one further page";
    holdMore->complete();
    runTask(first);
    EXPECT_FALSE(page.pmLoadingMore());
    EXPECT_EQ(page.rows().size(), 15);
    EXPECT_EQ(asked.last(), qMakePair(5, 10));

    // Loaded rows not yet shown come first, without a request.
    holdMore.reset();
    runTask(page.showMore());  // rows 15..17 arrive
    const int before = int(asked.size());
    EXPECT_EQ(page.rows().size(), 17);
    EXPECT_EQ(int(asked.size()), before);
    EXPECT_EQ(ConversationListLayoutCache::entry(page.currentLayoutKey()).visiblePmCount, 20);
}

TEST_F(ConversationListPageTest, TwoRailsOfOneKeyShareOffsetAndCounts) {
    ConversationsStore::instance().replaceDialogs(dialogs(30));
    ConversationListPageState& first = open(std::nullopt, 260);
    first.setListAttached(true);
    first.onScrolled(340, 1200);
    runTask(first.showMore());
    rail.reset();  // the screen is replaced by the next conversation's

    ConversationListPageState& second = open(std::nullopt, 260);
    EXPECT_DOUBLE_EQ(second.initialOffset(), 340);
    EXPECT_EQ(second.rows().size(), 15);
    // Not laid out yet: its first reports do not overwrite the offset.
    second.setListAttached(true);
    second.onScrolled(0, 0);
    EXPECT_DOUBLE_EQ(ConversationListLayoutCache::entry(QStringLiteral("pm:dialogs:expanded")).scrollOffset, 340);
    EXPECT_DOUBLE_EQ(second.restoreOffset(0, 1200), 340);
    EXPECT_DOUBLE_EQ(second.restoreOffset(0, 200), 200) << "clamped to the extent";
    EXPECT_DOUBLE_EQ(second.restoreOffset(339.5, 1200), -1) << "already there";

    // The other width class has its own entry.
    second.setRailWidth(76);
    EXPECT_EQ(second.currentLayoutKey(), "pm:dialogs:compact");
    EXPECT_EQ(second.storedVisibleCount(), 10);
}

TEST_F(ConversationListPageTest, FriendRowsTakeTheStoresNewerPreviewAndUnread) {
    PmDialog withDialog = dialog(5, QStringLiteral("Оля"), QStringLiteral("свежее"), 3,
                                 QDateTime(QDate(2024, 3, 5), QTime(11, 0)));
    ConversationsStore::instance().replaceDialogs({withDialog});
    PmDialogListItem friendRow;
    friendRow.peerId = 5;
    friendRow.name = QStringLiteral("Оля Н.");
    friendRow.lastMessageAt = QDateTime(QDate(2024, 1, 1), QTime(9, 0));
    PmDialogListItem lonely;
    lonely.peerId = 6;
    lonely.name = QStringLiteral("Петя");
    ConversationListPageState& page = open();
    page.setStaticRows(QList<PmDialogListItem>{friendRow, lonely});
    const QVariantList rows = page.rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toMap()["name"], "Оля Н.");
    EXPECT_EQ(rows[0].toMap()["preview"], "свежее");
    EXPECT_EQ(rows[0].toMap()["badge"], "3");
    EXPECT_EQ(rows[1].toMap()["preview"], "В друзьях");
    EXPECT_EQ(page.pmListState().items[0].lastMessageAt, withDialog.lastMessageAt);
    EXPECT_EQ(page.currentLayoutKey(), "pm:dialogs:compact") << "the owner's key";

    // With static rows, "more" is the owner's: the store is never asked.
    page.setStaticHasMore(true);
    int ownerLoads = 0;
    page.setLoadMoreStatic([&]() -> Task<void> {
        ++ownerLoads;
        co_return;
    });
    runTask(page.showMore());
    EXPECT_EQ(ownerLoads, 1);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(ConversationListPageTest, RefreshesEvery18SecondsWhileItsRouteIsCurrent) {
    serverRows = dialogs(3);
    ConversationListPageState& page = open();
    QCoreApplication::processEvents();  // after the first frame: one unforced reload
    EXPECT_EQ(asked.size(), 1);
    clock.advance(18s);
    EXPECT_EQ(asked.size(), 2);
    page.setRouteCurrent(false);
    clock.advance(18s);
    EXPECT_EQ(asked.size(), 2) << "covered by another route";
    page.setRouteCurrent(true);
    clock.advance(18s);
    EXPECT_EQ(asked.size(), 3);
    rail.reset();
    clock.advance(18s);
    EXPECT_EQ(asked.size(), 3) << "the timer ends with the rail";
}


// A rail starts at its key's remembered offset and counts, never below 10
// rows nor above the top; a rail gone before its first frame or before the
// decoration catalogue answers asks and rebuilds nothing.
TEST_F(ConversationListPageTest, StartTakesTheRememberedLayoutWithItsFloors) {
    struct Case {
        int pmRows;
        int groupRows;
        double offset;
        int shownPmRows;
        double startOffset;
    };
    for (const Case& c : {Case{3, 3, -40, 10, 0}, Case{25, 12, 120, 25, 120}}) {
        ConversationListLayoutCache::clearForTesting();
        ConversationListLayout& layout = ConversationListLayoutCache::entry(QStringLiteral("pm:dialogs:compact"));
        layout.visiblePmCount = c.pmRows;
        layout.visibleGroupCount = c.groupRows;
        layout.scrollOffset = c.offset;
        ConversationListPageState& page = open();
        EXPECT_EQ(page.storedVisibleCount(), c.shownPmRows) << c.pmRows;
        EXPECT_DOUBLE_EQ(page.initialOffset(), c.startOffset) << c.offset;
        rail.reset();
    }

    std::optional<Completer<void>> catalogue;
    catalogue.emplace();
    ConversationListPageState::setDecorRefreshForTesting([&]() -> Task<void> { co_await catalogue->task(); });
    open();
    rail.reset();  // before its first frame and before the catalogue answers
    QCoreApplication::processEvents();
    catalogue->complete();
    QCoreApplication::processEvents();
    EXPECT_TRUE(asked.isEmpty()) << "no reload after the rail went";
}

}  // namespace
