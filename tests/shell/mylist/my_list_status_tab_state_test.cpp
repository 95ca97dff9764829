// One status page of the my-list screen over fake requests: paging and
// de-duplication, the whole list for a local order or search, refreshing in
// place, changes relayed from other pages, pins, and the old-reply race.

#include "shell/mylist/my_list_screen_state.h"
#include "shell/mylist/my_list_status_tab_state.h"
#include "core/ui/view_insets.h"

#include "core/net/connectivity_probe.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/user_session.h"
#include "support/fresh_services.h"
#include "support/pending_calls.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <QQuickWindow>

#include <limits>

namespace quorvinel {
namespace {

using Mode = enums::MyListSortMode;
using Display = MyListStatusTabState::Display;

AnimeDetails listTitle(qint64 id, const std::string& name = {}) {
    return AnimeDetails::fromJson(Json{{"id", id}, {"title", name.empty() ? "Title " + std::to_string(id) : name}});
}

QList<AnimeDetails> listTitles(int first, int count) {
    QList<AnimeDetails> list;
    for (int i = 0; i < count; ++i) list.append(listTitle(first + i));
    return list;
}

QList<qint64> listIdsOf(const QList<AnimeDetails>& items) {
    QList<qint64> ids;
    for (const AnimeDetails& item : items) ids.append(item.id());
    return ids;
}

class MyListStatusTabStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        AppReachability::instance().publish(AppReachabilityStatus::Online);
        UserAccount account;
        account.id = 1;
        account.name = QStringLiteral("demo");
        account.userHash = QStringLiteral("hash");
        ASSERT_TRUE(test::runTask(UserSession::instance().save(account)));
        MyListStatusTabServices services;
        services.fetchPage = [this](qint64 userId, UserListPageOptions o) {
            return pages.next({userId, o.listType.value_or(0), o.start, o.limit, o.sort, o.order, o.query.value_or(QString())});
        };
        services.fetchPinnedIds = [this](qint64 userId) { return pins.next({userId}); };
        services.setStatus = [this](int code, qint64 titleId, qint64 userId) -> Task<void> {
            co_await statuses.next({code, titleId, userId});
        };
        services.setPinned = [this](bool pinned, qint64 titleId, qint64 userId) { return pinWrites.next({pinned, titleId, userId}); };
        services.showToast = [this](QString text) { toasts.append(text); };
        MyListStatusTabState::setServicesForTesting(services);
    }
    void TearDown() override {
        tab.reset();
        MyListStatusTabState::setServicesForTesting(std::nullopt);
        resetServicesForTesting();
    }
    void open(int listType = 6, bool active = true) {
        tab = std::make_unique<MyListStatusTabState>();
        tab->setListType(listType);
        tab->setActive(active);
        tab->start();
    }
    void answerPins(QSet<qint64> ids = {}) {
        if (pins.waiting()) pins.answer(std::move(ids));
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::PendingCalls<QList<AnimeDetails>> pages;
    test::PendingCalls<QSet<qint64>> pins;
    test::PendingCalls<int> statuses;
    test::PendingCalls<bool> pinWrites;
    QStringList toasts;
    std::unique_ptr<MyListStatusTabState> tab;
};

// The scroll-to-top button's change is told on its own: the list reports its
// scroll while its model binding is being set, and a change of the titles'
// signal there made the binding re-read itself (a binding loop).
TEST_F(MyListStatusTabStateTest, TheScrollTopButtonIsToldApartFromTheTitles) {
    open();
    pages.answer(listTitles(1, 10));
    answerPins();
    QSignalSpy titles(tab.get(), &MyListStatusTabState::changed);
    QSignalSpy scrollTop(tab.get(), &MyListStatusTabState::scrollTopChanged);
    tab->listScrolled(5000, 100000);
    EXPECT_TRUE(tab->showScrollTop());
    tab->listScrolled(0, 100000);
    EXPECT_FALSE(tab->showScrollTop());
    EXPECT_EQ(scrollTop.count(), 2);
    EXPECT_EQ(titles.count(), 0);
}

TEST_F(MyListStatusTabStateTest, PagesOfTenUntilAShortOneWithoutRepeats) {
    open();
    ASSERT_TRUE(pages.waiting());
    EXPECT_EQ(pages.args[0], (QVariantList{1, 6, 0, 10, "list_date", "DESC", ""}));
    EXPECT_EQ(tab->display(), Display::Loading);
    pages.answer(listTitles(1, 10));
    answerPins();
    EXPECT_TRUE(tab->hasMore());
    tab->listScrolled(100, 1000);
    EXPECT_FALSE(pages.waiting()) << "far from the end";
    tab->listScrolled(730, 1000);
    tab->listScrolled(800, 1000);
    ASSERT_EQ(pages.pending.size(), 1u);
    EXPECT_EQ(pages.args.last()[2], 10);
    pages.fail(QStringLiteral("offline"));
    EXPECT_TRUE(tab->hasMore()) << "a failed page is tried again on the next scroll";
    tab->listScrolled(800, 1000);
    QList<AnimeDetails> second = listTitles(11, 9);
    second.prepend(listTitle(10));  // already held
    pages.answer(second);
    EXPECT_EQ(tab->items().size(), 19);
    EXPECT_EQ(tab->nextStart(), 20);
    tab->listScrolled(900, 1000);
    pages.answer({});
    EXPECT_FALSE(tab->hasMore());
    EXPECT_EQ(tab->display(), Display::Titles);
}

TEST_F(MyListStatusTabStateTest, OwnScoreOrderLoadsTheWholeListAndAnOldReplyNeverLands) {
    open();
    pages.answer(listTitles(1, 10));
    answerPins();
    tab->setSortMode(Mode::MyRatingDesc);  // reload, then every page
    ASSERT_TRUE(pages.waiting());
    tab->setSortMode(Mode::TitleAsc);  // before the slow reply
    ASSERT_EQ(pages.pending.size(), 2u);
    pages.take().complete(listTitles(100, 10));  // the rating reload's, stale
    EXPECT_TRUE(tab->items().isEmpty());
    pages.answer(listTitles(1, 3));
    EXPECT_EQ(listIdsOf(tab->items()), (QList<qint64>{1, 2, 3}));
    EXPECT_FALSE(pages.waiting()) << "a title order needs no whole list";

    tab->setSortMode(Mode::MyRatingDesc);
    pages.answer(listTitles(1, 10));
    EXPECT_TRUE(tab->preparingOrder());
    ASSERT_TRUE(pages.waiting());
    EXPECT_EQ(pages.args.last()[2], 10);
    pages.answer(listTitles(11, 10));
    pages.answer(listTitles(21, 2));
    EXPECT_FALSE(tab->preparingOrder());
    EXPECT_EQ(tab->items().size(), 22);
    EXPECT_FALSE(pages.waiting());
}

TEST_F(MyListStatusTabStateTest, ASearchFiltersTheHeldTitlesAndSaysWhatItDoes) {
    open();
    pages.answer({listTitle(1, "Naruto"), listTitle(2, "Bleach")});
    answerPins();
    tab->setSearchText(QStringLiteral("  zzz "));
    ASSERT_TRUE(pages.waiting());
    EXPECT_EQ(pages.args.last().last(), QStringLiteral("zzz"));
    pages.answer({listTitle(1, "Naruto")});
    EXPECT_EQ(tab->display(), Display::NothingFound);
    EXPECT_EQ(tab->panelDetails(),
              QStringLiteral("По запросу «  zzz » ничего не найдено. Попробуйте изменить запрос или переключить статус списка."));
    tab->setSearchText(QStringLiteral("nar"));
    pages.answer({listTitle(1, "Naruto"), listTitle(3, "Narcissu")});
    EXPECT_EQ(tab->visibleTitles().size(), 2);
}

TEST_F(MyListStatusTabStateTest, HiddenPagesCollectChangesAndReloadWhenSelected) {
    open(3, false);
    EXPECT_FALSE(pages.waiting()) << "a page not selected loads nothing";
    tab->setSortMode(Mode::Oldest);
    EXPECT_TRUE(tab->pendingReload());
    tab->setActive(true);
    ASSERT_TRUE(pages.waiting());
    pages.answer(listTitles(1, 4));
    answerPins();
    tab->setActive(false);
    tab->refreshVisible();
    EXPECT_TRUE(tab->pendingReload());

    // A title moved away leaves at once; one moved here refreshes in place.
    tab->setLastStatusChange(1, 2, 3, 6);
    EXPECT_EQ(listIdsOf(tab->items()), (QList<qint64>{1, 3, 4}));
    tab->setLastStatusChange(1, 3, 3, 6);  // the same sequence again
    EXPECT_EQ(tab->items().size(), 3);
    tab->setLastStatusChange(2, 9, 6, 3);
    ASSERT_TRUE(pages.waiting());
    EXPECT_EQ(pages.args.last()[2], 0);
    pages.answer({listTitle(9), listTitle(1), listTitle(3), listTitle(4)});
    EXPECT_EQ(listIdsOf(tab->items()), (QList<qint64>{9, 1, 3, 4}));
}

TEST_F(MyListStatusTabStateTest, StatusChangesAndPins) {
    open();
    pages.answer(listTitles(1, 3));
    answerPins({2});
    QList<QVariantList> relayed;
    QObject::connect(tab.get(), &MyListStatusTabState::statusChanged,
                     [&](qint64 id, int from, int to) { relayed.append({id, from, to}); });
    tab->changeStatusAt(0, 3);
    statuses.answer(0);
    EXPECT_EQ(listIdsOf(tab->items()), (QList<qint64>{2, 3}));
    EXPECT_EQ(relayed, (QList<QVariantList>{{1, 6, 3}}));
    EXPECT_EQ(toasts.last(), QStringLiteral("Статус обновлён: Отложено"));
    tab->changeStatusAt(0, 0);
    statuses.fail(QStringLiteral("down"));
    EXPECT_EQ(tab->items().size(), 2) << "a failed change changes nothing";

    EXPECT_TRUE(tab->isPinnedAt(0));
    tab->togglePinnedAt(0);
    pinWrites.answer(false);
    EXPECT_FALSE(tab->isPinnedAt(0));
    EXPECT_EQ(toasts.last(), QStringLiteral("Убрано из избранного профиля"));
    tab->togglePinnedAt(1);
    pinWrites.failWith(std::make_exception_ptr(MessageException(QStringLiteral("limit_reached"))));
    EXPECT_EQ(toasts.last(), pinnedFavoriteLimitText(UserSession::instance().current()));
}

// The rows' and cards' favourite item is disabled while the pins load: the page tells when they do.
TEST_F(MyListStatusTabStateTest, PinsLoadingLastsUntilTheReply) {
    open();
    pages.answer(listTitles(1, 3));
    ASSERT_TRUE(pins.waiting());
    int told = 0;
    QObject::connect(tab.get(), &MyListStatusTabState::pinsLoadingChanged, [&] { ++told; });
    EXPECT_TRUE(tab->property("pinsLoading").toBool());
    pins.answer({2});
    EXPECT_FALSE(tab->property("pinsLoading").toBool());
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(tab->isPinnedAt(1));
}

TEST_F(MyListStatusTabStateTest, FailedLoadsAndTheConnectionComingBack) {
    open();
    pages.fail(QStringLiteral("down"));
    answerPins();
    EXPECT_EQ(tab->display(), Display::Error);
    EXPECT_EQ(tab->panelTitle(), QStringLiteral("Не удалось загрузить список"));
    AppReachability::instance().publish(AppReachabilityStatus::Offline);
    AppReachability::instance().publish(AppReachabilityStatus::Online);
    ASSERT_TRUE(pages.waiting()) << "back online, a failed page reloads";
    pages.answer({});
    EXPECT_EQ(tab->display(), Display::Empty);
    EXPECT_EQ(tab->panelTitle(), QStringLiteral("В этом разделе пока пусто"));
}

// Refreshing a page in place when the app comes back or the list changes.
class MyListRefresh : public MyListStatusTabStateTest {
protected:
    void openWithTen() {
        open();
        pages.answer(listTitles(1, 10));
        answerPins();
        tab->listScrolled(420, 2000);
        restored.clear();
        QObject::connect(tab.get(), &MyListStatusTabState::restoreOffsetRequested, tab.get(),
                         [this](double offset) { restored.append(offset); });
    }
    QList<double> restored;
};

TEST_F(MyListRefresh, AFailedPassKeepsTheItemsAndStillRestoresTheOffset) {
    openWithTen();
    tab->refreshVisible();
    ASSERT_TRUE(pages.waiting());
    EXPECT_EQ(pages.args.last()[2], 0) << "an in-place pass reads from the start";
    EXPECT_EQ(tab->items().size(), 10) << "the held titles stay visible while it reads";
    pages.fail(QStringLiteral("offline"));
    EXPECT_EQ(listIdsOf(tab->items()), listIdsOf(listTitles(1, 10)));
    EXPECT_EQ(tab->error(), QString());
    EXPECT_EQ(tab->display(), Display::Titles);
    EXPECT_EQ(restored, (QList<double>{420}));

    tab->refreshVisible();
    QList<AnimeDetails> fresh = listTitles(50, 9);
    fresh.append(listTitle(50));  // a repeat counts as read but is shown once
    pages.answer(fresh);
    pages.answer(listTitles(60, 3));
    EXPECT_EQ(tab->items().size(), 12);
    EXPECT_EQ(tab->nextStart(), 13);
    EXPECT_FALSE(tab->hasMore());
    EXPECT_EQ(restored, (QList<double>{420, 420}));
}

TEST_F(MyListRefresh, ADisposedTabSendsNothing) {
    openWithTen();
    tab->dispose();
    tab->refreshVisible();
    EXPECT_FALSE(pages.waiting());
    EXPECT_FALSE(tab->pendingReload()) << "a tab that is gone owes nothing";
    EXPECT_TRUE(restored.isEmpty());
}

TEST_F(MyListRefresh, APassDisposedMidwayRestoresNothing) {
    openWithTen();
    tab->refreshVisible();
    tab->dispose();
    pages.fail(QStringLiteral("offline"));
    EXPECT_TRUE(restored.isEmpty());
}

// While the rest of the list comes for the rating order, the list's end in
// view reads no page of its own: both would start at the same offset and
// one page of titles would never be read. The offset comes back once the
// rest has come, since every page of it hands the view a new list.
TEST_F(MyListRefresh, TheRestOfTheListIsReadOnceAndTheOffsetComesBackAfterIt) {
    openWithTen();
    tab->setSortMode(Mode::MyRatingDesc);
    pages.answer(listTitles(1, 10));
    EXPECT_TRUE(tab->loading()) << "the reload lasts until the whole list is there";
    tab->listScrolled(420, 420);
    ASSERT_EQ(pages.pending.size(), 1u);
    pages.answer(listTitles(11, 10));
    pages.answer(listTitles(21, 5));
    EXPECT_FALSE(tab->loading());
    EXPECT_FALSE(pages.waiting());
    EXPECT_EQ(tab->nextStart(), 25);
    EXPECT_EQ(tab->items().size(), 25);

    // In place: the pass reads back its 25, the list has grown, the rest follows.
    tab->refreshVisible();
    pages.answer(listTitles(1, 10));
    pages.answer(listTitles(11, 10));
    pages.answer(listTitles(21, 10));
    ASSERT_EQ(pages.pending.size(), 1u);
    EXPECT_EQ(pages.args.last()[2], 30);
    EXPECT_TRUE(restored.isEmpty()) << "not while the rest still comes";
    tab->listScrolled(420, 420);
    ASSERT_EQ(pages.pending.size(), 1u);
    pages.answer(listTitles(31, 3));
    EXPECT_FALSE(pages.waiting());
    EXPECT_EQ(tab->nextStart(), 33);
    EXPECT_EQ(tab->items().size(), 33);
    EXPECT_EQ(restored, (QList<double>{420}));
}

TEST_F(MyListRefresh, WhereTheListGoesBack) {
    openWithTen();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double saved, current, maxExtent, target;
    } cases[] = {
        {1200, 0, 800, 800},    // the list got shorter: its end
        {420, 0, 2000, 420},    {420, 419.6, 2000, -1},  // 0.4 away: stays
        {420, 419.4, 2000, 420}, {420, 420.5, 2000, -1}, {420, 420.6, 2000, 420},
        {420, 300, -50, 0},     // shorter than the view: the top
        {420, 50, inf, 0},      {-30, 10, 800, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(tab->restoreTarget(c.saved, c.current, c.maxExtent), c.target)
            << c.saved << " from " << c.current << " within " << c.maxExtent;
    }
    tab->dispose();
    EXPECT_EQ(tab->restoreTarget(1200, 0, 800), -1) << "a page that is gone is not moved";
}

}  // namespace
}  // namespace quorvinel

namespace quorvinel {
namespace {

TEST(MyListScreenRulesTest, LayoutsAndControls) {
    EXPECT_TRUE(MyListScreenState::usesSidePanel(true, true, 1040, 620));
    EXPECT_FALSE(MyListScreenState::usesSidePanel(true, true, 1039, 620));
    EXPECT_FALSE(MyListScreenState::usesSidePanel(true, true, 1040, 619));
    EXPECT_FALSE(MyListScreenState::usesSidePanel(false, true, 1400, 900));
    EXPECT_FALSE(MyListScreenState::controlsAbove(false, false, false, false)) << "an upright phone: below";
    EXPECT_TRUE(MyListScreenState::controlsAbove(false, false, true, false));
    EXPECT_TRUE(MyListScreenState::controlsAbove(false, false, false, true));
    EXPECT_FALSE(MyListScreenState::controlsAbove(false, true, true, true)) << "the host's toolbar serves";
    EXPECT_TRUE(MyListScreenState::compactControls(419, 800));
    EXPECT_TRUE(MyListScreenState::compactControls(900, 400));
    EXPECT_FALSE(MyListScreenState::compactControls(420, 800));
}

TEST_F(MyListStatusTabStateTest, TheScreenNumbersChangesAndKeepsTheRailChoice) {
    {
        MyListScreenState screen;
        screen.start();
        screen.onStatusChanged(5, 6, 3);
        screen.onStatusChanged(7, 6, 0);
        ASSERT_TRUE(screen.lastStatusChange());
        EXPECT_EQ(*screen.lastStatusChange(), (MyListStatusChange{2, 7, 6, 0}));
        screen.selectStatus(6);
        EXPECT_EQ(screen.selectedIndex(), 0) << "out of range";
        screen.selectStatus(3);
        EXPECT_EQ(screen.selectedIndex(), 3);
        EXPECT_TRUE(screen.controlsExpanded());
        screen.setControlsExpanded(false);
    }
    MyListScreenState again;
    again.start();
    EXPECT_TRUE(test::spinUntil([&] { return !again.controlsExpanded(); }));
}

TEST(MyListScreenStateTest, KeyboardVisibleFollowsTheInset) {
    test::TempAppData appData;
    QQuickWindow window;  // the app's first window, whose inset is read
    double physical = 0;
    ViewInsets::instance().setSourceForTesting([&](const QQuickWindow*) { return physical; });
    MyListScreenState state;
    physical = 300;
    ViewInsets::instance().notifyChangedForTesting();
    EXPECT_FALSE(state.keyboardVisible()) << "not started: nothing is read";
    state.start();
    ViewInsets::instance().notifyChangedForTesting();
    EXPECT_TRUE(state.keyboardVisible());
    // A hidden tab or a covered route keeps what it had.
    state.setTickersEnabled(false);
    physical = 0;
    ViewInsets::instance().notifyChangedForTesting();
    EXPECT_TRUE(state.keyboardVisible());
    state.setTickersEnabled(true);
    state.setRouteCurrent(false);
    ViewInsets::instance().notifyChangedForTesting();
    EXPECT_TRUE(state.keyboardVisible());
    state.setRouteCurrent(true);
    ViewInsets::instance().notifyChangedForTesting();
    EXPECT_FALSE(state.keyboardVisible()) << "the keyboard went away";
    state.dispose();
    physical = 300;
    ViewInsets::instance().notifyChangedForTesting();
    EXPECT_FALSE(state.keyboardVisible()) << "disposed";
    ViewInsets::instance().setSourceForTesting({});
}

}  // namespace
}  // namespace quorvinel
