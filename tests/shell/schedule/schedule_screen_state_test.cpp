// The schedule screen's state over fake requests: pages per day, section and
// flag, the races between them, paging, failures, the my-lists filter and
// the connection coming back.

#include "shell/schedule/schedule_screen_state.h"

#include "core/lists/anime_list_status.h"
#include "core/net/connectivity_probe.h"
#include "core/prefs/preferences_store.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/user_session.h"
#include "support/fake_clock.h"
#include "support/fresh_services.h"
#include "support/pending_calls.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

AnimeDetails scheduleTitle(qint64 id) {
    return AnimeDetails::fromJson(Json{{"id", id}, {"title", "Title " + std::to_string(id)}});
}

SchedulePage page(QList<qint64> ids, qint64 offset, qint64 total, bool hasMore) {
    SchedulePage result;
    result.offset = offset;
    result.total = total;
    result.hasMore = hasMore;
    for (qint64 id : ids) result.items.append(scheduleTitle(id));
    return result;
}

QList<AnimeDetails> scheduleTitles(int first, int count) {
    QList<AnimeDetails> list;
    for (int i = 0; i < count; ++i) list.append(scheduleTitle(first + i));
    return list;
}

QList<qint64> scheduleIdsOf(const QList<AnimeDetails>& items) {
    QList<qint64> ids;
    for (const AnimeDetails& item : items) ids.append(item.id());
    return ids;
}

class ScheduleScreenStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        AppReachability::instance().publish(AppReachabilityStatus::Online);
        ScheduleScreenServices services;
        services.fetchPage = [this](QString section, QString day, int offset, int limit, bool chinese, bool force) {
            return pages.next({section, day, offset, limit, chinese, force});
        };
        services.fetchWeek = [this](bool chinese, bool force) { return weeks.next({chinese, force}); };
        services.fetchListPage = [this](qint64 userId, UserListPageOptions options) {
            return listPages.next({userId, options.start, options.limit, options.sort, options.order});
        };
        services.logEvent = [this](QString name, QVariantMap parameters) { events.append({name, parameters}); };
        services.showToast = [this](QString text) { toasts.append(text); };
        services.openTitle = [this](AnimeDetails opened) { openedIds.append(opened.id()); };
        ScheduleScreenState::setServicesForTesting(services);
    }
    void TearDown() override {
        state.reset();
        ScheduleScreenState::setServicesForTesting(std::nullopt);
        resetServicesForTesting();
    }
    void signIn(qint64 id) {
        UserAccount account;
        account.id = id;
        account.name = QStringLiteral("user%1").arg(id);
        account.userHash = QStringLiteral("hash-%1").arg(id);
        ASSERT_TRUE(test::runTask(UserSession::instance().save(account)));
    }
    void startWithFirstPage(SchedulePage first = page({1, 2, 3}, 0, 3, false)) {
        state = std::make_unique<ScheduleScreenState>();
        state->start();
        ASSERT_TRUE(test::spinUntil([&] { return pages.waiting(); }));
        pages.answer(std::move(first));
        ASSERT_FALSE(state->loading());
    }
    int eventCount(const QString& name) const {
        return int(std::count_if(events.cbegin(), events.cend(), [&](const auto& e) { return e.first == name; }));
    }

    test::FakeClock clock{QDateTime::currentDateTime()};
    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::PendingCalls<SchedulePage> pages;
    test::PendingCalls<ScheduleWeek> weeks;
    test::PendingCalls<QList<AnimeDetails>> listPages;
    QList<QPair<QString, QVariantMap>> events;
    QStringList toasts;
    QList<qint64> openedIds;
    std::unique_ptr<ScheduleScreenState> state;
};

TEST_F(ScheduleScreenStateTest, LoadedDaysShowAtOnceAndAPullIsForced) {
    startWithFirstPage();
    const QString today = todayWeekdayKey();
    EXPECT_EQ(pages.args[0], (QVariantList{"schedule", today, 0, 10, true, false}));
    EXPECT_EQ(eventCount(QStringLiteral("screen_view")), 1);
    const QString other = today == QLatin1String("tue") ? QStringLiteral("wed") : QStringLiteral("tue");
    state->selectDay(other);
    EXPECT_TRUE(state->loading());
    ASSERT_TRUE(pages.waiting());
    pages.answer(page({7}, 0, 1, false));
    state->selectDay(today);
    EXPECT_FALSE(state->loading());
    EXPECT_EQ(pages.calls, 2) << "the day's page was kept";
    EXPECT_EQ(scheduleIdsOf(state->visibleItems()), (QList<qint64>{1, 2, 3}));
    state->refreshFromView(QStringLiteral("pull_to_refresh"), true);
    ASSERT_TRUE(pages.waiting());
    EXPECT_EQ(pages.args.last().last(), QVariant(true));
    EXPECT_EQ(events.last().second.value(QStringLiteral("reason")), QStringLiteral("pull_to_refresh"));
    EXPECT_EQ(events.last().second.value(QStringLiteral("force")), 1);
}

TEST_F(ScheduleScreenStateTest, AReplyForADayLeftIsDroppedAndStepsNeverWrap) {
    startWithFirstPage();
    state->selectDay(QStringLiteral("sun"));
    ASSERT_TRUE(pages.waiting());
    state->moveDay(1);
    EXPECT_EQ(state->day(), QStringLiteral("overdue"));
    pages.answer(page({50, 51}, 0, 2, false));  // Sunday's, late
    EXPECT_TRUE(state->visibleItems().isEmpty());
    EXPECT_TRUE(state->loading());
    pages.answer(page({60}, 0, 1, false));
    EXPECT_EQ(scheduleIdsOf(state->visibleItems()), (QList<qint64>{60}));
    state->moveDay(1);
    EXPECT_EQ(state->day(), QStringLiteral("overdue"));
    EXPECT_FALSE(state->canGoForward());
    state->selectDay(QStringLiteral("mon"));
    state->moveDay(-1);
    EXPECT_EQ(state->day(), QStringLiteral("mon"));
    EXPECT_FALSE(state->canGoBack());
    state->swipeEnded(150);  // too slow
    EXPECT_EQ(state->day(), QStringLiteral("mon"));
    state->swipeEnded(-400);
    EXPECT_EQ(state->day(), QStringLiteral("tue"));
    state->selectDay(QStringLiteral("someday"));  // unknown keys are today
    EXPECT_EQ(state->day(), todayWeekdayKey());
}

TEST_F(ScheduleScreenStateTest, PagesAppendOnceWithoutRepeatsAndFailuresKeepWhatShows) {
    startWithFirstPage(page({1, 2, 3}, 0, 7, true));
    EXPECT_TRUE(state->hasMore());
    state->loadMore(QStringLiteral("manual_pagination"));
    state->listScrolled(1000, 1000);  // one append at a time
    ASSERT_EQ(pages.pending.size(), 1u);
    EXPECT_EQ(pages.args.last()[2], 3);
    pages.answer(page({3, 4, 5}, 3, 7, true));
    EXPECT_EQ(scheduleIdsOf(state->visibleItems()), (QList<qint64>{1, 2, 3, 4, 5}));
    state->listScrolled(100, 1000);  // far from the end
    EXPECT_FALSE(pages.waiting());
    state->listScrolled(700, 1000);
    ASSERT_TRUE(pages.waiting());
    EXPECT_EQ(pages.args.last()[2], 6);
    pages.fail(QStringLiteral("boom"));
    EXPECT_EQ(state->visibleItems().size(), 5);
    EXPECT_FALSE(state->hasError());
    EXPECT_EQ(toasts.size(), 1);
    state->loadMore(QStringLiteral("manual_pagination"));
    pages.answer(page({}, 6, 7, true));  // nothing new: no more pages
    EXPECT_FALSE(state->hasMore());
}

TEST_F(ScheduleScreenStateTest, AFailedFirstPageShowsTheErrorAndTheRetryIsForced) {
    state = std::make_unique<ScheduleScreenState>();
    state->start();
    ASSERT_TRUE(test::spinUntil([&] { return pages.waiting(); }));
    pages.fail(QStringLiteral("down"));
    EXPECT_TRUE(state->hasError());
    EXPECT_TRUE(toasts.isEmpty());
    state->refreshFromView(QStringLiteral("retry_after_error"), true);
    ASSERT_TRUE(pages.waiting());
    EXPECT_FALSE(state->hasError());
    EXPECT_EQ(pages.args.last().last(), QVariant(true));
}

TEST_F(ScheduleScreenStateTest, TheStoredChineseSwitchIsSentAndNamedInTheEmptyText) {
    {
        const auto store = test::runTask(PreferencesStore::instance());
        ASSERT_TRUE(test::runTask(store->setBool(QStringLiteral("schedule_show_chinese_v1"), false)));
    }
    startWithFirstPage(page({}, 0, 0, false));
    EXPECT_EQ(pages.args[0][4], QVariant(false));
    EXPECT_EQ(state->emptyText(), QStringLiteral("На выбранный день ничего нет без китайских тайтлов."));
    state->setShowChinese(true);
    ASSERT_TRUE(pages.waiting());
    EXPECT_EQ(pages.args.last()[4], QVariant(true));
    EXPECT_TRUE(test::spinUntil([&] {
        const auto store = test::runTask(PreferencesStore::instance());
        return store->getBool(QStringLiteral("schedule_show_chinese_v1")) == true;
    }));
}

TEST_F(ScheduleScreenStateTest, TheMyListsFilterShowsTheWeeksTitlesOfTheUsersList) {
    signIn(1);
    state = std::make_unique<ScheduleScreenState>();
    state->start();
    ASSERT_TRUE(test::spinUntil([&] { return pages.waiting(); }));
    state->setMyListsFilter(true);  // the first page still loads
    EXPECT_FALSE(state->isMyListsFilterActive());
    pages.answer(page({1, 2, 3}, 0, 3, true));
    state->setMyListsFilter(true);
    EXPECT_TRUE(state->myListsLoading());
    ASSERT_TRUE(listPages.waiting());
    EXPECT_EQ(listPages.args[0], (QVariantList{1, 0, 100, "list_date", "DESC"}));
    listPages.answer(scheduleTitles(1, 100));
    ASSERT_TRUE(listPages.waiting());
    EXPECT_EQ(listPages.args[1][1], 100);
    listPages.answer(scheduleTitles(500, 3));
    ScheduleWeek week;
    week.schedule.insert(todayWeekdayKey(), {scheduleTitle(2), scheduleTitle(177), scheduleTitle(501)});
    week.schedule.insert(QStringLiteral("overdue"), {scheduleTitle(5)});
    ASSERT_TRUE(weeks.waiting());
    weeks.answer(week);
    EXPECT_FALSE(state->myListsLoading());
    EXPECT_EQ(scheduleIdsOf(state->visibleItems()), (QList<qint64>{2, 501}));
    EXPECT_EQ(state->countForSection(QStringLiteral("schedule")), 3);
    EXPECT_FALSE(state->hasMore());
    state->loadMore(QStringLiteral("manual_pagination"));
    state->listScrolled(1000, 1000);
    EXPECT_FALSE(pages.waiting());

    // A list change reloads the ids; another user turns the filter off and forgets them.
    MyListRevision::instance().raise();
    ASSERT_TRUE(listPages.waiting());
    listPages.answer(scheduleTitles(2, 1));
    EXPECT_EQ(scheduleIdsOf(state->visibleItems()), (QList<qint64>{2}));
    signIn(3);
    EXPECT_FALSE(state->isMyListsFilterActive());
    EXPECT_FALSE(state->myListIds().has_value());
}

TEST_F(ScheduleScreenStateTest, TheIdsStopAfterAHundredPages) {
    signIn(1);
    startWithFirstPage();
    state->setMyListsFilter(true);
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(test::spinUntil([&] { return listPages.waiting(); })) << i;
        listPages.answer(scheduleTitles(1 + i * 100, 100));
    }
    EXPECT_FALSE(listPages.waiting());
    weeks.answer(ScheduleWeek{});
    EXPECT_EQ(state->myListIds()->size(), 10000);
}

TEST_F(ScheduleScreenStateTest, AFailedFilterTurnsItselfOffWithAToast) {
    signIn(1);
    startWithFirstPage();
    state->setMyListsFilter(true);
    listPages.fail(QStringLiteral("offline"));
    weeks.answer(ScheduleWeek{});
    EXPECT_FALSE(state->isMyListsFilterActive());
    EXPECT_FALSE(state->myListsLoading());
    EXPECT_EQ(toasts.size(), 1);
}

TEST_F(ScheduleScreenStateTest, BackOnlineDuringTheFirstLoadOnlyShowsTheBanner) {
    AppReachability::instance().publish(AppReachabilityStatus::Offline);
    state = std::make_unique<ScheduleScreenState>();
    state->start();
    EXPECT_TRUE(state->bannerShown());
    ASSERT_TRUE(test::spinUntil([&] { return pages.waiting(); }));
    AppReachability::instance().publish(AppReachabilityStatus::Online);
    EXPECT_TRUE(state->bannerRestored());
    EXPECT_EQ(eventCount(QStringLiteral("network_state_changed")), 0);
    EXPECT_EQ(pages.calls, 1);
    pages.answer(page({1}, 0, 1, false));
    clock.advance(3900ms);
    EXPECT_TRUE(state->backOnline());
    clock.advance(200ms);
    EXPECT_FALSE(state->backOnline());

    // Lost and back once loaded: the events and a forced refresh.
    AppReachability::instance().publish(AppReachabilityStatus::Offline);
    AppReachability::instance().publish(AppReachabilityStatus::Online);
    EXPECT_EQ(eventCount(QStringLiteral("network_state_changed")), 2);
    ASSERT_TRUE(pages.waiting());
    EXPECT_EQ(pages.args.last()[5], QVariant(true));
    EXPECT_EQ(events.last().second.value(QStringLiteral("reason")), QStringLiteral("network_restored"));
}

TEST_F(ScheduleScreenStateTest, CardsTextsAndTheHeaderAction) {
    AnimeDetails chinese = AnimeDetails::fromJson(
        Json{{"id", 9}, {"title", "Дракон"}, {"rating", 7}, {"comments", 0}, {"categories", Json::array({Json{{"id", 277}, {"name", "Китай"}}})}});
    SchedulePage first = page({}, 0, 1, false);
    first.items = {chinese};
    startWithFirstPage(first);
    const QVariantMap card = state->cards().value(0).toMap();
    QStringList chips;
    for (const QVariant& chip : card.value(QStringLiteral("chips")).toList()) chips << chip.toMap().value("text").toString();
    EXPECT_EQ(chips, (QStringList{"0", "7.0", "Китай"}));
    EXPECT_EQ(state->dayTitle(), QStringLiteral("Сегодня"));
    state->openTitle(0);
    EXPECT_EQ(openedIds, (QList<qint64>{9}));
    int guest = 0, settings = 0;
    QObject::connect(state.get(), &ScheduleScreenState::guestSignInRequested, [&] { ++guest; });
    QObject::connect(state.get(), &ScheduleScreenState::settingsRequested, [&] { ++settings; });
    state->onHeaderAction();
    signIn(1);
    state->onHeaderAction();
    EXPECT_EQ(guest, 1);
    EXPECT_EQ(settings, 1);
}

}  // namespace
}  // namespace quorvinel
