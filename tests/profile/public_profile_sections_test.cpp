// The public profile's sections: how recent comments are asked for and read,
// the desktop pager's update step, the overview and activity rules, the
// compatibility record and sheet sizes, the achievements section, and the
// state's comment paging, title lookups and top-up.

#include "core/apiclient/apiclient_test_support.h"
#include "core/async/async.h"
#include "core/boot/app_lifecycle.h"
#include "core/profile/keyed_request_cache.h"
#include "core/profile/list_compatibility.h"
#include "core/profile/public_profile_data.h"
#include "core/session/user_session.h"
#include "profile/public/desktop_comments_pager.h"
#include "profile/public/profile_view_hooks.h"
#include "profile/public/public_profile_section_rules.h"
#include "profile/public/public_profile_state.h"

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

TEST(PublicProfileComments, TheThreeRequestFormsWriteTheConditionFromTheIntegerIdOnly) {
    const Json qualified = userCommentsRequest(0, 1, 0, 42);
    EXPECT_EQ(qualified["method"], "getCommentsList");
    EXPECT_EQ(qualified["where"], Json::array({"comments.user_id = 42"}));
    EXPECT_EQ(qualified["sort"], "date");
    EXPECT_EQ(qualified["order"], "DESC");
    EXPECT_EQ(qualified["limit"], 1);
    EXPECT_EQ(qualified["start"], 0);
    const Json plain = userCommentsRequest(1, 3, 4, 42);
    EXPECT_EQ(plain["where"], Json::array({"user_id = 42"}));
    EXPECT_EQ(plain["start"], 4);
    const Json field = userCommentsRequest(2, 3, 4, 42);
    EXPECT_FALSE(field.contains("where"));
    EXPECT_EQ(field["user_id"], 42);

    struct Row {
        const char* text;
        std::optional<qint64> id;
    } rows[] = {
        {"42", 42},
        {" 7 ", 7},
        {"42 OR 1=1", std::nullopt},
        {"1; DROP TABLE comments", std::nullopt},
        {"12abc", std::nullopt},
        {"-3", std::nullopt},
        {"0", std::nullopt},
        {"4.5", std::nullopt},
        {"", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Row& r : rows) EXPECT_EQ(parseCommentsUserId(QString::fromUtf8(r.text)), r.id) << r.text;
}

TEST(PublicProfileComments, TextDateAndLengthReaders) {
    struct TextRow {
        Json comment;
        const char* text;
    } texts[] = {
        {Json{{"text", "Финал&nbsp;огонь"}}, "Финал огонь"},
        {Json{{"text", "до [spoiler]все живы[/spoiler] после"}}, "до все живы после"},
        {Json{{"text", "<p>[spoiler][/spoiler]</p> <br>"}}, ""},
        {Json{{"text", "<b>жирно</b> и <i>курсив</i>"}}, "жирно и курсив"},
        {Json{{"text", "   "}, {"comment", "из второго ключа"}}, "из второго ключа"},
        {Json{{"message", 12}}, "12"},
        {Json{{"post_id", 3}}, ""},
    };
    for (const TextRow& r : texts) EXPECT_EQ(readCommentText(r.comment), QString::fromUtf8(r.text)) << r.comment.dump();

    EXPECT_EQ(commentDateLabel(Json{{"date", "2024-06-01 10:20:30"}}),
              commentDateLabel(Json{{"created_at", "2024-06-01T10:20:30"}}));
    EXPECT_EQ(commentDateLabel(Json{{"date", "2024-06-01 10:20:30"}}), "01.06 10:20");
    EXPECT_EQ(commentDateLabel(Json{{"date", "вчера"}}), "—");
    EXPECT_EQ(commentDateLabel(Json{{"date", "  "}, {"datetime", "2024-06-02 08:05:00"}}), "02.06 08:05");
    EXPECT_EQ(commentDateLabel(Json::object()), "—");

    EXPECT_FALSE(isLongProfileCommentText(QString(220, u'ж')));
    EXPECT_TRUE(isLongProfileCommentText(QString(221, u'ж')));

    EXPECT_EQ(readCommentPostId(Json{{"post_id", "x"}, {"news_id", "17"}}), 17);
    EXPECT_EQ(readCommentPostId(Json{{"id", 5}}), std::nullopt);
    EXPECT_EQ(readCommentRows(Json{{"result", Json{{"comments", Json::array({Json{{"id", 1}}, 7})}}}}).size(), 1);
    EXPECT_TRUE(readCommentRows(Json{{"result", "нет"}}).isEmpty());
}

TEST(DesktopCommentsPager, PagesOfTwoCards) {
    EXPECT_EQ(commentsPageCount(0), 0);
    EXPECT_EQ(commentsPageCount(1), 1);
    EXPECT_EQ(commentsPageCount(5), 3);
    EXPECT_EQ(commentsPageCount(8), 4);
    // A list shrinking from 6 to 2 on page 2: the last remaining page.
    const CommentsPagerUpdate shrunk = commentsPagerUpdate({6, false, true}, {2, false, true}, {2, false, false}, 2);
    EXPECT_EQ(shrunk.position.currentPage, 0);
    EXPECT_TRUE(shrunk.jump);
    // 4 cards on page 1, 3 more after a header-button load: the page stays.
    const CommentsPagerUpdate header = commentsPagerUpdate({4, true, true}, {7, false, true}, {1, true, false}, 1);
    EXPECT_EQ(header.position.currentPage, 1);
    EXPECT_FALSE(header.jump);
}

TEST(DesktopCommentsPager, ArrowsAskForMoreOnceUntilTheListOrLoadingChanges) {
    DesktopCommentsPagerState pager;
    int loads = 0;
    QList<int> jumps;
    QObject::connect(&pager, &DesktopCommentsPagerState::loadMore, [&] { ++loads; });
    QObject::connect(&pager, &DesktopCommentsPagerState::jumpTo, [&](int page) { jumps << page; });
    pager.update(0, false, true);
    EXPECT_FALSE(pager.previousEnabled());
    EXPECT_TRUE(pager.nextEnabled()) << "no cards but more to load";
    EXPECT_TRUE(pager.nextLoadsMore());
    pager.update(5, false, true);
    pager.goToPage(9);
    EXPECT_EQ(pager.page(), 2) << "clamped to the last page";
    pager.next();
    pager.next();
    pager.requestMore(false);
    EXPECT_EQ(loads, 1) << "one request until the list or loading changes";
    EXPECT_FALSE(pager.nextEnabled());
    pager.update(5, true, true);
    pager.update(8, false, true);
    EXPECT_EQ(pager.page(), 3) << "the first page of the new cards";
    ASSERT_FALSE(jumps.isEmpty());
    EXPECT_EQ(jumps.last(), 3);
    pager.update(8, false, false);
    EXPECT_FALSE(pager.nextEnabled()) << "the end: the last page's arrow is off";
    pager.requestMore(true);
    EXPECT_EQ(loads, 1);

    DesktopCommentsPagerState one;
    one.update(1, false, false);
    EXPECT_EQ(one.pageCount(), 1);
    EXPECT_FALSE(one.previousEnabled());
    EXPECT_FALSE(one.nextEnabled());
}

TEST(PublicProfileShowcase, ShortCountsInRussianAndEnglish) {
    struct Row {
        qint64 count;
        const char *ru, *en;
    } rows[] = {
        {0, "0", "0"},           {999, "999", "999"},         {1000, "1к", "1K"},
        {1500, "1,5к", "1.5K"},  {2000, "2к", "2K"},          {12345, "12,3к", "12.3K"},
        {1050, "1,1к", "1.1K"},  {999950, "1000к", "1000K"},  {1000000, "1м", "1M"},
        {1250000, "1,3м", "1.3M"}, {1249999, "1,2м", "1.2M"}, {-5, "-5", "-5"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(shortCount(r.count, "ru"), QString::fromUtf8(r.ru)) << r.count;
        EXPECT_EQ(shortCount(r.count, "uk"), QString::fromUtf8(r.ru)) << r.count;
        EXPECT_EQ(shortCount(r.count, "en"), QString::fromUtf8(r.en)) << r.count;
    }
}

TEST(PublicProfileShowcase, PreviousMonthBadgeAndOverviewPanels) {
    for (const qint64 none : {-1LL, 0LL, 11LL, 40LL}) EXPECT_FALSE(previousMonthTopBadge(none)) << none;
    EXPECT_EQ(previousMonthTopBadge(1)->color, "#FFC928");
    EXPECT_FALSE(previousMonthTopBadge(1)->outlined);
    EXPECT_EQ(previousMonthTopBadge(2)->color, "#B8C5D1");
    EXPECT_TRUE(previousMonthTopBadge(3)->outlined);
    EXPECT_EQ(previousMonthTopBadge(3)->color, "#CD7F32");
    EXPECT_EQ(previousMonthTopBadge(10)->color, "#8292A6");
    EXPECT_EQ(previousMonthTopBadge(4)->icon, "military_tech");

    struct Row {
        const char* tab;
        bool hasStats, statsLoading, about, friends, signedIn;
        bool content;
        const char* title;
    } rows[] = {
        {"activity", false, true, false, false, true, false, "Загружаем активность"},
        {"activity", true, true, false, false, true, true, ""},
        {"activity", false, false, false, false, true, true, ""},
        {"profile", true, false, false, false, true, false, "Профиль пока не заполнен"},
        {"profile", true, false, true, false, true, true, ""},
        {"friends", true, false, true, false, false, false, "Друзья недоступны"},
        {"friends", true, false, true, true, true, true, ""},
    };
    for (const Row& r : rows) {
        const OverviewPanel panel = overviewPanel(r.tab, r.hasStats, r.statsLoading, r.about, r.friends, r.signedIn);
        EXPECT_EQ(panel.content, r.content) << r.tab << r.title;
        EXPECT_EQ(panel.title, QString::fromUtf8(r.title)) << r.tab;
    }
    EXPECT_EQ(overviewPanel("friends", true, false, false, false, false).text,
              "Войдите в аккаунт, чтобы увидеть социальные связи.");
    EXPECT_EQ(overviewPanel("friends", true, false, false, false, true).text,
              "Здесь пока нет доступной информации о друзьях.");
}

TEST(ListCompatibilityRecord, ReadsLenientlyAndClampsThePercent) {
    struct Row {
        Json percent;
        qint64 read;
        int shown;
    } percents[] = {{250, 250, 100}, {-5, -5, 0}, {"62", 62, 62}, {" 40 ", 40, 40}, {"abc", 0, 0}, {62.5, 0, 0}};
    for (const Row& r : percents) {
        const ListCompatibility c = ListCompatibility::fromJson(Json{{"percent", r.percent}});
        EXPECT_EQ(c.percent, r.read) << r.percent.dump();
        EXPECT_EQ(c.clampedPercent(), r.shown) << r.percent.dump();
    }
    EXPECT_EQ(ListCompatibility::fromJson(Json{{"compatibility_percent", 30}}).percent, 30);

    EXPECT_EQ(ListCompatibility::fromJson(Json{{"verdict", "   "}}).verdict, "Совпадений пока мало");
    EXPECT_EQ(ListCompatibility::fromJson(Json::object()).verdict, "Совпадений пока мало");
    EXPECT_EQ(ListCompatibility::fromJson(Json{{"verdict", " Почти близнецы "}}).verdict, "Почти близнецы");
    EXPECT_EQ(ListCompatibility{}.verdict, "") << "the empty record has no sentence";
    EXPECT_EQ(ListCompatibility::fromJson(Json("text")), ListCompatibility{});

    Json items = Json::array();
    for (int i = 0; i < 9; ++i) items.push_back(Json{{"title", "T" + std::to_string(i)}, {"my_status_label", "Смотрю"}});
    items.push_back(Json{{"name", " По имени "}, {"otherStatusLabel", "Брошено"}});
    items.push_back(Json{{"title", "  "}});
    items.push_back("не карта");
    const ListCompatibility c = ListCompatibility::fromJson(
        Json{{"previewItems", items}, {"commonTitles", "9"}, {"my_total_titles", 40}, {"otherTotalTitles", 31}});
    ASSERT_EQ(c.previewItems.size(), 11);
    EXPECT_EQ(c.previewItems[9].title, "По имени");
    EXPECT_EQ(c.previewItems[9].otherStatusLabel, "Брошено");
    EXPECT_EQ(c.previewItems[10].title, "Без названия");
    EXPECT_EQ(c.commonTitles, 9);
    const QVariantMap shown = c.toVariantMap(kCompatibilityPreviewLimit);
    EXPECT_EQ(shown.value("previewItems").toList().size(), 6) << "the sheet shows the first six";
    EXPECT_EQ(shown.value("listSizes").toString(), "40 / 31");
    EXPECT_TRUE(ListCompatibility::fromJson(Json{{"preview_items", "x"}}).previewItems.isEmpty());
}

TEST(ListCompatibilityRecord, SheetSizesByWidthAndPixelRatio) {
    struct Row {
        double width, dpr;
        bool narrow, compact;
        double gap, tile, ring;
    } rows[] = {
        {359, 1, true, true, 10, 58, 146.5},
        {360, 1, false, true, 12, 62, 146},
        {429, 1, false, true, 12, 62, 176},
        {430, 1, false, false, 16, 68, 171},
        {480, 2.75, false, true, 12, 62, 176},
        {480, 2.0, false, false, 16, 68, 176},
        {100, 1, true, true, 10, 58, 108},
    };
    for (const Row& r : rows) {
        const CompatibilitySheetMetrics m = compatibilitySheetMetrics(r.width, r.dpr);
        EXPECT_EQ(m.narrow, r.narrow) << r.width;
        EXPECT_EQ(m.compact, r.compact) << r.width << " " << r.dpr;
        EXPECT_EQ(m.gap, r.gap) << r.width;
        EXPECT_EQ(m.tileHeight, r.tile) << r.width;
        EXPECT_DOUBLE_EQ(m.columnWidth, (r.width - r.gap) / 2) << r.width;
        EXPECT_DOUBLE_EQ(m.ringDiameter, r.ring) << r.width;
    }
    const CompatibilitySheetMetrics broken = compatibilitySheetMetrics(std::nan(""), std::nan(""));
    EXPECT_EQ(broken.columnWidth, 0);
    EXPECT_EQ(broken.ringDiameter, 108);
}

TEST(PublicAchievements, WhatTheSectionShows) {
    struct Row {
        const char* name;
        bool loading, hasRecord;
        int achievements, catalogue;
        bool rank;
        const char* mode;
        bool all;
    } rows[] = {
        {"first load", true, false, 0, 0, false, "progress", false},
        {"no record", false, false, 0, 0, false, "none", false},
        {"empty record", false, true, 0, 0, false, "none", false},
        {"catalogue only", false, true, 0, 12, false, "card", true},
        {"rank only", false, true, 0, 0, true, "card", false},
        {"reloading with a record", true, true, 3, 12, true, "card", true},
    };
    for (const Row& r : rows) {
        const AchievementsSectionView v = publicAchievementsView(r.loading, r.hasRecord, r.achievements, r.catalogue, r.rank);
        EXPECT_EQ(v.mode, r.mode) << r.name;
        EXPECT_EQ(v.allEnabled, r.all) << r.name;
    }
    EXPECT_EQ(achievementsTopFocus(7, 42), 7) << "the viewer";
    EXPECT_EQ(achievementsTopFocus(0, 42), 42) << "the shown user without one";
}

// The state's comments against scripted pages and title lookups.
class PublicProfileCommentsTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        ApiClientTestBase::SetUp();
        KeyedRequestCache::resetForTesting();
        AppLifecycle::instance().setState(AppLifecycleState::Resumed);
        UserAccount account;
        account.id = 1;
        account.name = "viewer";
        account.userHash = "h";
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    void TearDown() override {
        state.reset();
        ApiClientTestBase::TearDown();
    }
    static Json comment(int id, qint64 post) { return Json{{"id", id}, {"post_id", post}, {"text", "текст"}}; }
    PublicProfileState& open(QList<Json> all) {
        rows = std::move(all);
        PublicProfileHooks h;
        h.fetchProfile = [](qint64 id, QString) -> Task<UserProfile> {
            UserProfile p;
            p.id = id;
            p.name = "peer";
            p.profileAccessible = true;
            co_return p;
        };
        h.addProfileView = [](qint64, qint64) { return Task<void>::ready(); };
        h.getComments = [this](int limit, int start, qint64, std::optional<int>) -> Task<UserCommentsPage> {
            pages << std::pair{limit, start};
            UserCommentsPage page;
            if (pagesFail) {
                page.failed = true;
                co_return page;
            }
            page.comments = rows.mid(start, limit);
            page.form = 0;
            co_return page;
        };
        h.titleName = [this](qint64 post) -> Task<std::optional<QString>> {
            lookups << post;
            if (lookupsFail) throw MessageException("нет сети");
            co_return QStringLiteral("Тайтл %1").arg(post);
        };
        h.getFriendState = [](qint64, qint64) -> Task<FriendshipState> { co_return FriendshipState{}; };
        h.getMutualFriends = [](int, qint64, qint64) -> Task<PagedResult<FriendEntry>> {
            co_return PagedResult<FriendEntry>{};
        };
        h.getAchievements = [](qint64) -> Task<UserAchievements> { co_return UserAchievements{}; };
        h.getStats = [](qint64) -> Task<ProfileStats> { co_return ProfileStats{}; };
        h.refreshDecorCatalog = [] { return Task<void>::ready(); };
        h.notice = [](QQuickItem*, QString) {};
        state = std::make_unique<PublicProfileState>();
        state->setHooks(h);
        state->openProfile(42, false);
        state->start();
        return *state;
    }
    static void settle() {
        for (int i = 0; i < 8; ++i) runTask(async::yieldToLoop());
    }

    QList<Json> rows;
    QList<std::pair<int, int>> pages;
    QList<qint64> lookups;
    bool pagesFail = false;
    bool lookupsFail = false;
    std::unique_ptr<PublicProfileState> state;
};

TEST_F(PublicProfileCommentsTest, PagesOfOneThenThreeAndOneLookupPerTitle) {
    auto& s = open({comment(1, 7), comment(2, 7), comment(3, 8), comment(4, 7)});
    ASSERT_TRUE(spinUntil([&] { return s.comments().size() == 1 && !s.commentsLoading(); }));
    runTask(s.loadComments(false));
    settle();
    EXPECT_EQ(pages, (QList<std::pair<int, int>>{{1, 0}, {3, 1}}));
    EXPECT_EQ(s.comments().size(), 4);
    EXPECT_TRUE(s.commentsHasMore()) << "a full page may have more";
    EXPECT_EQ(lookups, (QList<qint64>{7, 8})) << "one lookup per post id";
    EXPECT_EQ(s.commentTitleText(0), "Тайтл 7");
    EXPECT_EQ(s.commentTitleText(1), "Тайтл 7") << "both cards of the title";
    for (int i = 0; i < 4; ++i) s.commentCardBuilt(i);
    settle();
    EXPECT_EQ(lookups.size(), 2) << "known titles are not asked again";
    runTask(s.loadComments(false));
    EXPECT_EQ(pages.last(), (std::pair<int, int>{3, 4}));
    EXPECT_FALSE(s.commentsHasMore()) << "an empty page ends the list";
    runTask(s.loadComments(false));
    EXPECT_EQ(pages.size(), 3) << "no request after the end";
}

TEST_F(PublicProfileCommentsTest, AFailedLookupIsAskedAgainWhenItsCardIsBuiltAgain) {
    lookupsFail = true;
    auto& s = open({comment(1, 7)});
    ASSERT_TRUE(spinUntil([&] { return lookups.size() == 1 && s.commentTitleText(0) == "Аниме #7"; }));
    s.commentCardBuilt(0);
    settle();
    EXPECT_EQ(lookups.size(), 2) << "the next build asks again";
    lookupsFail = false;
    s.commentCardBuilt(0);
    ASSERT_TRUE(spinUntil([&] { return s.commentTitleText(0) == "Тайтл 7"; }));
    EXPECT_EQ(lookups.size(), 3);
    s.commentCardBuilt(0);
    settle();
    EXPECT_EQ(lookups.size(), 3) << "a known title is not asked again";
}

TEST_F(PublicProfileCommentsTest, ThePagerTopsUpOnceBelowFour) {
    auto& s = open({comment(1, 7), comment(2, 8), comment(3, 9), comment(4, 7), comment(5, 8)});
    ASSERT_TRUE(spinUntil([&] { return s.comments().size() == 1 && !s.commentsLoading(); }));
    s.commentsPagerBuilt();
    s.commentsPagerBuilt();
    ASSERT_TRUE(spinUntil([&] { return s.comments().size() == 4 && !s.commentsLoading(); }));
    s.commentsPagerBuilt();
    settle();
    EXPECT_EQ(pages, (QList<std::pair<int, int>>{{1, 0}, {3, 1}})) << "one top-up per load";
    EXPECT_TRUE(s.commentsTopUpDone());
    s.openProfile(43, false);
    EXPECT_FALSE(s.commentsTopUpDone()) << "a new user tops up again";
}

TEST_F(PublicProfileCommentsTest, AFailedFirstPageIsAnErrorWithARetryNotAnEmptyList) {
    pagesFail = true;
    auto& s = open({comment(1, 7)});
    ASSERT_TRUE(spinUntil([&] { return pages.size() == 1 && !s.commentsLoading(); }));
    EXPECT_TRUE(s.commentsFailed());
    EXPECT_TRUE(s.comments().isEmpty());
    pagesFail = false;
    s.retryComments();
    ASSERT_TRUE(spinUntil([&] { return s.comments().size() == 1 && !s.commentsLoading(); }));
    EXPECT_FALSE(s.commentsFailed());
    // A later page that fails keeps the list and the way to more.
    pagesFail = true;
    runTask(s.loadComments(false));
    EXPECT_EQ(s.comments().size(), 1);
    EXPECT_TRUE(s.commentsHasMore());
    EXPECT_FALSE(s.commentsFailed());
}

TEST_F(PublicProfileCommentsTest, ExpandedCardsAndTheOverviewTabResetWithTheUser) {
    auto& s = open({comment(1, 7)});
    ASSERT_TRUE(spinUntil([&] { return s.comments().size() == 1; }));
    s.toggleCommentExpanded(0);
    s.setDesktopTab("friends");
    s.setDesktopTab("nonsense");
    EXPECT_EQ(s.desktopTab(), "friends");
    EXPECT_TRUE(s.expandedComments().contains(0));
    s.setDesktopProfileScroll(80);
    s.setDesktopFriendsScroll(40);
    s.setDesktopTab("activity");
    EXPECT_EQ(s.desktopProfileScroll(), 80) << "a tab change keeps the panels' places";
    EXPECT_EQ(s.desktopFriendsScroll(), 40);
    int resets = 0;
    QObject::connect(&s, &PublicProfileState::desktopScrollsReset, &s, [&resets] { ++resets; });
    s.openProfile(43, false);
    EXPECT_TRUE(s.expandedComments().isEmpty());
    EXPECT_EQ(s.desktopTab(), "activity") << "another user opens on the activity tab";
    EXPECT_EQ(s.desktopProfileScroll(), 0) << "and at the top of every panel";
    EXPECT_EQ(s.desktopFriendsScroll(), 0);
    EXPECT_GE(resets, 1);
}

// A fresh first page (a refresh, a retry) opens no card: the opened ones are
// rows, and row 0 may now be another comment.
TEST_F(PublicProfileCommentsTest, AFreshFirstPageOpensNoCard) {
    auto& s = open({comment(1, 7), comment(2, 8)});
    ASSERT_TRUE(spinUntil([&] { return s.comments().size() == 1 && !s.commentsLoading(); }));
    s.toggleCommentExpanded(0);
    ASSERT_TRUE(s.expandedComments().contains(0));
    rows = {comment(3, 9), comment(1, 7)};
    runTask(s.loadComments(true));
    EXPECT_EQ(s.comments().size(), 1);
    EXPECT_TRUE(s.expandedComments().isEmpty());
}

}  // namespace
}  // namespace quorvinel
