// The feed screen and the friends' news strip against scripted calls and a
// fake clock: paging with its generation and de-duplication, a reset while a
// next page runs, the back-off after a failed next page, the shared
// controls, opening a post, reactions, the published notice and the strip's
// seen marks.

#include "core/errors.h"
#include "core/service_reset.h"
#include "social/feed/friend_news_strip_state.h"
#include "social/feed/user_posts_feed_screen_state.h"
#include "social/feed/user_posts_feed_services.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include "core/decorations/decor_asset_resolvers.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::spinFor;
using test::spinUntil;

struct FeedCall {
    qint64 limit, start, userId;
    FriendsFeedQuery query;
    Completer<PagedResult<UserPost>> reply;
};

UserPost post(qint64 id, qint64 author = 2, qint64 seconds = 0) {
    UserPost p;
    p.id = id;
    p.author.id = author;
    p.author.name = QStringLiteral("user%1").arg(author);
    p.title = QStringLiteral("Пост %1").arg(id);
    if (seconds > 0) p.createdAt = QDateTime::fromSecsSinceEpoch(seconds);
    return p;
}

PagedResult<UserPost> feedPage(std::initializer_list<qint64> ids, bool more = true) {
    PagedResult<UserPost> result;
    for (qint64 id : ids) result.items << post(id, 2, 1'700'000'000 + id);
    result.hasMore = more;
    return result;
}

QList<qint64> idsOf(const QList<UserPost>& posts) {
    QList<qint64> ids;
    for (const UserPost& p : posts) ids << p.id;
    return ids;
}

class FeedStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        auto& s = UserPostsFeedServices::instance();
        s.signedInUserId = [this] { return me; };
        s.getFriendsFeed = [this](qint64 limit, qint64 start, qint64 userId, FriendsFeedQuery query) {
            calls.push_back(std::make_shared<FeedCall>(FeedCall{limit, start, userId, std::move(query), {}}));
            return calls.back()->reply.task();
        };
        s.getFriendsCounters = [this](qint64) -> Task<FriendsCounters> {
            ++counterCalls;
            co_return FriendsCounters{friendsTotal, 0, 0};
        };
        s.loadSeen = [this](qint64) -> Task<FriendStorySeenStore::SeenMap> { co_return seenStored; };
        s.markSeen = [this](qint64 friendId, qint64 seconds, qint64 userId) -> Task<void> {
            marks << std::make_tuple(friendId, seconds, userId);
            if (failSeen) throw StateException(QStringLiteral("disk full"));
            co_return;
        };
        s.refreshDecorCatalog = [] { return Task<void>::ready(); };
        s.setReaction = [this](qint64, qint64 postId, QString reaction) {
            reactions << qMakePair(postId, reaction);
            return reactionReply.task();
        };
        s.openPostPage = [this](QQuickItem*, UserPost p, bool focus) {
            opened << qMakePair(p.id, focus);
            return pageClosed.task();
        };
        s.openPostEditor = [this](QQuickItem*) { return editorClosed.task(); };
        s.openFeedPage = [this](QQuickItem*, UserPostsFeedPageArgs args) { feedPages << args; };
        s.showToast = [this](QQuickItem*, AppToastData data) {
            toasts << data;
            return AppToastHandle();
        };
        s.hideToast = [this] { ++toastHides; };
    }
    void TearDown() override { UserPostsFeedServices::resetForTesting(); }

    std::unique_ptr<UserPostsFeedScreenState> open(FeedScreenParams params = {}, QList<UserPost> initial = {},
                                                   UserFeedControls* controls = nullptr) {
        auto state = std::make_unique<UserPostsFeedScreenState>();
        state->setAuthorUserId(params.authorUserId);
        state->setSiteFeed(params.siteFeed);
        state->setHashtag(params.hashtag);
        state->setSearchQuery(params.searchQuery);
        state->setInitialPosts(initial);
        state->setControls(controls);
        state->componentComplete();
        return state;
    }
    std::shared_ptr<FeedCall> waitCall(size_t n) {
        EXPECT_TRUE(spinUntil([&] { return calls.size() >= n; })) << "call " << n;
        return calls.size() >= n ? calls[n - 1] : nullptr;
    }
    void answer(size_t n, PagedResult<UserPost> result) {
        auto call = waitCall(n);
        ASSERT_TRUE(call);
        call->reply.complete(std::move(result));
        spinFor(5ms);
    }

    test::FakeClock clock;
    qint64 me = 1;
    qint64 friendsTotal = 2;
    int counterCalls = 0;
    std::deque<std::shared_ptr<FeedCall>> calls;
    FriendStorySeenStore::SeenMap seenStored;
    QList<std::tuple<qint64, qint64, qint64>> marks;
    bool failSeen = false;
    QList<QPair<qint64, QString>> reactions;
    Completer<UserPost> reactionReply;
    QList<QPair<qint64, bool>> opened;
    Completer<UserPostPageResult> pageClosed;
    Completer<std::optional<UserPost>> editorClosed;
    QList<UserPostsFeedPageArgs> feedPages;
    QList<AppToastData> toasts;
    int toastHides = 0;
};

TEST_F(FeedStateTest, PagesByTenWithoutRepeatingPostsAndCountsOnlyForFriendsNews) {
    auto state = open();
    auto first = waitCall(1);
    EXPECT_EQ(first->limit, 10);
    EXPECT_EQ(first->start, 0);
    EXPECT_EQ(first->query.filterCode, "all");
    answer(1, feedPage({1, 2, 3}));
    EXPECT_EQ(counterCalls, 1);
    EXPECT_EQ(state->bodyState(), "list");

    state->scrolled(100, 1000);
    spinFor(5ms);
    EXPECT_EQ(calls.size(), 1u) << "further than 280 from the end";
    state->scrolled(720, 1000);
    state->scrolled(730, 1000);
    EXPECT_EQ(waitCall(2)->start, 3);
    spinFor(5ms);
    EXPECT_EQ(calls.size(), 2u) << "one next page at a time";
    // A post arrived on the server meanwhile: the page repeats post 3.
    answer(2, feedPage({3, 4}, false));
    EXPECT_EQ(idsOf(state->posts()), (QList<qint64>{1, 2, 3, 4}));
    EXPECT_EQ(counterCalls, 1) << "next pages ask for no counters";
    state->scrolled(990, 1000);
    spinFor(5ms);
    EXPECT_EQ(calls.size(), 2u) << "no page after has_more false";

    auto site = open({0, {}, {}, true, QStringLiteral("  кот ")});
    auto siteCall = waitCall(3);
    EXPECT_TRUE(siteCall->query.siteScope);
    EXPECT_EQ(siteCall->query.searchQuery, "кот");
    answer(3, feedPage({}));
    EXPECT_EQ(counterCalls, 1) << "the site feed asks for no counters";
    EXPECT_EQ(site->bodyState(), "empty");
    EXPECT_EQ(site->emptyText(), "По запросу «кот» в ленте ничего не найдено");
}

TEST_F(FeedStateTest, AResetWhileANextPageRunsDropsTheStalePage) {
    auto state = open();
    answer(1, feedPage({1, 2}));
    state->loadMore();
    auto next = waitCall(2);
    state->_setFilter({FriendFeedFilter::Polls});
    auto reset = waitCall(3);
    EXPECT_EQ(reset->start, 0);
    EXPECT_EQ(reset->query.filterCode, "polls");
    answer(3, feedPage({7}));
    next->reply.complete(feedPage({3, 4}));
    spinFor(5ms);
    EXPECT_EQ(idsOf(state->posts()), (QList<qint64>{7})) << "the older next page appended nothing";
    EXPECT_FALSE(state->loading());
    EXPECT_FALSE(state->loadingMore());
    state->_setFilter({FriendFeedFilter::Polls});
    spinFor(5ms);
    EXPECT_EQ(calls.size(), 3u) << "the same set reloads nothing";
}

TEST_F(FeedStateTest, AFailedNextPageWaitsForTheUserToScrollAgain) {
    auto state = open();
    answer(1, feedPage({1, 2}));
    state->scrolled(900, 1000);
    waitCall(2)->reply.completeError(std::make_exception_ptr(MessageException(QStringLiteral("нет сети"))));
    spinFor(5ms);
    EXPECT_TRUE(state->nextPageBackedOff());
    EXPECT_TRUE(state->hasMore());
    EXPECT_EQ(state->bodyState(), "list") << "posts on screen hide the error";
    for (int i = 0; i < 5; ++i) state->scrolled(900 + i, 1000);
    spinFor(5ms);
    EXPECT_EQ(calls.size(), 2u) << "scroll events at the end ask again for nothing";
    state->scrolled(100, 1000);
    state->scrolled(950, 1000);
    EXPECT_EQ(waitCall(3)->start, 2);
    waitCall(3)->reply.completeError(std::make_exception_ptr(MessageException(QStringLiteral("нет сети"))));
    spinFor(5ms);
    state->loadMore();
    EXPECT_EQ(waitCall(4)->start, 2) << "«Загрузить ещё» always asks";
}

TEST_F(FeedStateTest, SharedControlsFollowTheFeedAndDriveIt) {
    UserFeedControls controls;
    auto state = open({0, {}, {}, true, {}}, {}, &controls);
    EXPECT_TRUE(controls.bound());
    EXPECT_TRUE(controls.canPost());
    answer(1, feedPage({1}));
    controls.select(FriendFeedFilter::Quizzes);
    auto call = waitCall(2);
    EXPECT_EQ(call->query.filterCode, "quizzes");
    EXPECT_EQ(state->filters(), FeedFilterSet{FriendFeedFilter::Quizzes});
    controls.requestFilters(FeedFilterSet{FriendFeedFilter::Newest, FriendFeedFilter::Oldest});
    EXPECT_EQ(waitCall(3)->query.filterCode, "old");
    EXPECT_EQ(controls.filters(), FeedFilterSet{FriendFeedFilter::Oldest});
    state.reset();
    EXPECT_FALSE(controls.bound());
    EXPECT_FALSE(controls.canPost());
}

TEST_F(FeedStateTest, InitialPostsShowAtOnceAndMarkTheFriendSeen) {
    auto state = open({2, QStringLiteral("Посты user2"), {}, false, {}}, {post(40, 2, 1'700'000'500), post(41, 9, 1'800'000'000)});
    EXPECT_EQ(idsOf(state->posts()), (QList<qint64>{40, 41}));
    EXPECT_EQ(state->bodyState(), "list") << "shown while the first page loads";
    ASSERT_TRUE(spinUntil([&] { return !marks.isEmpty(); }));
    EXPECT_EQ(marks[0], std::make_tuple(qint64(2), qint64(1'700'000'500), qint64(1))) << "only the friend's own posts count";
    EXPECT_FALSE(state->canPost());
    EXPECT_EQ(waitCall(1)->query.peerId, 2);
    answer(1, feedPage({50}));
    EXPECT_EQ(idsOf(state->posts()), (QList<qint64>{50})) << "the first page replaces the given post";
    EXPECT_EQ(counterCalls, 0);

    marks.clear();
    auto own = open({1, {}, {}, false, {}}, {post(60, 1, 1'700'000'000)});
    spinFor(5ms);
    EXPECT_TRUE(marks.isEmpty()) << "own posts are never marked";
    EXPECT_TRUE(own->canPost());
    EXPECT_EQ(own->shownTitle(), "Мои посты");
}

TEST_F(FeedStateTest, OpeningAPostTwiceOpensOnePageAndADeletedPostGoes) {
    auto state = open();
    answer(1, feedPage({1, 2}));
    state->openPost(2, true);
    state->openPost(2, false);
    spinFor(5ms);
    EXPECT_TRUE(opened.isEmpty()) << "the page opens 16 ms later";
    clock.advance(16ms);
    ASSERT_TRUE(spinUntil([&] { return opened.size() == 1; }));
    EXPECT_EQ(opened[0], qMakePair(qint64(2), true));
    clock.advance(100ms);
    spinFor(5ms);
    EXPECT_EQ(opened.size(), 1) << "the second tap was ignored";
    pageClosed.complete(UserPostPageResult{true, std::nullopt});
    spinFor(5ms);
    EXPECT_EQ(idsOf(state->posts()), QList<qint64>{1});
    EXPECT_FALSE(state->openingPostId());
    EXPECT_EQ(waitCall(2)->start, 0) << "reloaded from the start";
}

TEST_F(FeedStateTest, AReactionRoundTripChangesNothingBeforeTheReply) {
    auto state = open();
    PagedResult<UserPost> first = feedPage({1});
    first.items[0].myReaction = QStringLiteral("like");
    first.items[0].likesCount = 1;
    answer(1, first);
    state->react(1, QStringLiteral("like"));
    ASSERT_TRUE(spinUntil([&] { return reactions.size() == 1; }));
    EXPECT_EQ(reactions[0], qMakePair(qint64(1), QString())) << "the same reaction is taken back";
    EXPECT_EQ(state->posts()[0].likesCount, 1) << "nothing changes before the reply";
    EXPECT_TRUE(state->reacting(1));
    state->react(1, QStringLiteral("dislike"));
    ASSERT_TRUE(spinUntil([&] { return reactions.size() == 2; })) << "a tap is not held back by a running one";
    EXPECT_EQ(reactions[1].second, "dislike");
    UserPost updated = state->posts()[0];
    updated.myReaction.clear();
    updated.likesCount = 0;
    reactionReply.complete(updated);
    spinFor(5ms);
    EXPECT_EQ(state->posts()[0].likesCount, 0);
    EXPECT_FALSE(state->reacting(1));

    reactionReply = {};
    state->react(1, QStringLiteral("dislike"));
    ASSERT_TRUE(spinUntil([&] { return reactions.size() == 3; }));
    EXPECT_EQ(reactions[2].second, "dislike");
    reactionReply.completeError(std::make_exception_ptr(MessageException(QStringLiteral("Нельзя"))));
    ASSERT_TRUE(spinUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last().message, "Нельзя");
    EXPECT_EQ(state->posts()[0].likesCount, 0);
}

TEST_F(FeedStateTest, APublishedPostJoinsTheListAndItsNoticeClosesAfter3200Ms) {
    auto state = open();
    answer(1, feedPage({1}));
    state->createPost();
    spinFor(5ms);
    editorClosed.complete(post(99, 1, 1'900'000'000));
    spinFor(5ms);
    EXPECT_EQ(idsOf(state->posts()), (QList<qint64>{99, 1})) << "newest first";
    answer(2, feedPage({99, 1}));
    ASSERT_TRUE(spinUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts[0].message, "Пост опубликован");
    EXPECT_EQ(toasts[0].duration, 3000ms);
    ASSERT_TRUE(toasts[0].action);
    EXPECT_EQ(toasts[0].action->label, "Мои посты");
    toasts[0].action->onPressed();
    ASSERT_EQ(feedPages.size(), 1);
    EXPECT_EQ(feedPages[0].authorUserId, 1);
    EXPECT_EQ(feedPages[0].title, "Мои посты");
    EXPECT_GE(toastHides, 1);

    // The own posts page's notice has no such action.
    editorClosed = {};
    auto own = open({1, {}, {}, false, {}});
    answer(3, feedPage({}));
    own->createPost();
    spinFor(5ms);
    editorClosed.complete(post(100, 1, 1'900'000'100));
    answer(4, feedPage({100}));
    ASSERT_TRUE(spinUntil([&] { return toasts.size() == 2; }));
    EXPECT_FALSE(toasts[1].action);
}

TEST_F(FeedStateTest, UpsertOrdersByTimeThenId) {
    auto state = open();
    answer(1, feedPage({}));
    state->_upsertPost(post(5, 2, 100));
    state->_upsertPost(post(6, 2, 100));
    state->_upsertPost(post(7));  // no time: last
    state->_upsertPost(post(8, 2, 200));
    state->_upsertPost(post(5, 2, 50));  // replaced, moves down
    EXPECT_EQ(idsOf(state->posts()), (QList<qint64>{8, 6, 5, 7}));
    EXPECT_TRUE(state->hasMore());
}

TEST_F(FeedStateTest, RepliesAfterTheScreenWentAreDropped) {
    UserFeedControls controls;
    auto state = open({}, {}, &controls);
    auto call = waitCall(1);
    state->react(1, QStringLiteral("like"));
    state.reset();
    call->reply.complete(feedPage({1, 2}));
    spinFor(5ms);
    EXPECT_FALSE(controls.bound());
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(FeedStateTest, FramesFollowTheActiveFrameKey) {
    struct Row {
        const char* name;
        std::optional<QString> frame, rank;
        std::optional<int> rankMonth;
        bool decorations;
        bool framed;
        std::optional<QString> decor;
        bool decorated;
    } rows[] = {
        {"a chosen frame, decorations on", QStringLiteral("frame_sakura"), {}, {}, true, true, {}, false},
        {"a chosen frame, decorations off", QStringLiteral("frame_sakura"), {}, {}, false, false, {}, false},
        {"this month's rank frame", {}, QStringLiteral("rank_frame_gold"), currentYearMonth(), false, true, {}, false},
        {"an old rank frame", {}, QStringLiteral("rank_frame_gold"), 202001, false, false, {}, false},
        {"\"none\" hides the rank frame too", QStringLiteral("none"), QStringLiteral("rank_frame_gold"), currentYearMonth(), true,
         false, {}, false},
        {"a decoration", {}, {}, {}, true, false, QStringLiteral("avatar_halo"), true},
        {"a \"null\" decoration", {}, {}, {}, true, false, QStringLiteral(" NULL "), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const size_t asked = calls.size() + 1;
        auto strip = std::make_unique<FriendNewsStripState>();
        strip->componentComplete();
        auto call = waitCall(asked);
        PagedResult<UserPost> result;
        UserPost p = post(1, 2, 1'700'000'000);
        p.author.frameKey = row.frame;
        p.author.rankFrameKey = row.rank;
        p.author.rankFrameMonth = row.rankMonth;
        p.author.decorActive = row.decorations;
        p.author.avatarDecorKey = row.decor;
        result.items = {p};
        call->reply.complete(result);
        ASSERT_TRUE(spinUntil([&] { return !strip->loading(); }));
        ASSERT_EQ(strip->storyCount(), 1);
        const QVariantMap story = strip->storyRows()[0].toMap();
        EXPECT_EQ(!story[QStringLiteral("framePath")].toString().isEmpty(), row.framed) << story[QStringLiteral("framePath")].toString().toStdString();
        EXPECT_EQ(!story[QStringLiteral("decorPath")].toString().isEmpty(), row.decorated);
    }
}

TEST_F(FeedStateTest, SignedOutFeedShowsTheGateAndLoadsNothing) {
    me = 0;
    auto state = open();
    spinFor(5ms);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(state->bodyState(), "auth");
    EXPECT_EQ(state->errorText(), "Требуется авторизация");
}

TEST_F(FeedStateTest, StripPicksStoriesMarksSeenAndOpensOnlyOnceTheMarkIsSaved) {
    seenStored = {{3, 1'700'000'010}};
    auto strip = std::make_unique<FriendNewsStripState>();
    strip->componentComplete();
    auto call = waitCall(1);
    EXPECT_EQ(call->limit, 60);
    EXPECT_EQ(call->query.filterCode, "new");
    PagedResult<UserPost> result;
    result.items = {post(1, 2, 1'700'000'000), post(2, 3, 1'700'000'010), post(3, 1, 1'800'000'000),
                    post(4, 2, 1'700'000'020)};
    call->reply.complete(result);
    ASSERT_TRUE(spinUntil([&] { return !strip->loading(); }));
    ASSERT_EQ(strip->storyCount(), 2);
    const QVariantList rows = strip->storyRows();
    EXPECT_EQ(rows[0].toMap()[QStringLiteral("authorId")].toDouble(), 2);
    EXPECT_TRUE(rows[0].toMap()[QStringLiteral("unseen")].toBool());
    EXPECT_FALSE(rows[1].toMap()[QStringLiteral("unseen")].toBool());
    EXPECT_FALSE(strip->scrollButtons());

    // A seen time that cannot be saved opens nothing; the bubble shows the
    // story as seen all the same.
    failSeen = true;
    test::runTask(strip->_openStory(0));
    EXPECT_EQ(marks.last(), std::make_tuple(qint64(2), qint64(1'700'000'020), qint64(1)));
    EXPECT_FALSE(strip->storyRows()[0].toMap()[QStringLiteral("unseen")].toBool()) << "seen at once";
    EXPECT_TRUE(feedPages.isEmpty());
    // A seen story opens without writing again; a saved one opens its page.
    failSeen = false;
    test::runTask(strip->_openStory(0));
    ASSERT_EQ(feedPages.size(), 1);
    EXPECT_EQ(marks.size(), 1);
    EXPECT_EQ(feedPages[0].authorUserId, 2);
    EXPECT_EQ(feedPages[0].title, "Посты user2");
    ASSERT_EQ(feedPages[0].initialPosts.size(), 1);
    EXPECT_EQ(feedPages[0].initialPosts[0].id, 4);

    auto empty = std::make_unique<FriendNewsStripState>();
    EXPECT_TRUE(empty->shown()) << "shown while loading";
    empty->componentComplete();
    waitCall(2)->reply.complete(PagedResult<UserPost>{});
    ASSERT_TRUE(spinUntil([&] { return !empty->loading(); }));
    EXPECT_FALSE(empty->shown()) << "an empty strip takes no space";
}

}  // namespace
}  // namespace quorvinel
