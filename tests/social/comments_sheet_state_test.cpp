// The comments sheet's loads and merges against scripted tree pages: paging,
// reply pages, the user's own comments over stale pages, the reload after a
// reconnect, and replies that arrive after a close or a post switch.

#include "core/errors.h"
#include "core/net/connectivity_probe.h"
#include "core/service_reset.h"
#include "social/comments/anime_comment_rules.h"
#include "social/comments/anime_comments_sheet_state.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace quorvinel {
namespace {

using test::spinUntil;

struct TreeCall {
    qint64 limit, start, parent, post;
    Completer<Json> reply;
};

Json item(qint64 id, const char* text = "t", qint64 children = 0) {
    return Json{{"id", id}, {"autor", "a"}, {"text", text}, {"children_count", children}};
}

Json page(std::initializer_list<qint64> ids, Json hasMore = 1) {
    Json items = Json::array();
    for (qint64 id : ids) items.push_back(item(id));
    return Json{{"items", items}, {"has_more", hasMore}};
}

QList<qint64> idsOf(const QList<AnimeComment>& list) {
    QList<qint64> ids;
    for (const AnimeComment& c : list) ids << c.id;
    return ids;
}

class CommentsSheetStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        AppReachability::instance().resetForTesting();
        auto& s = AnimeCommentsSheetServices::instance();
        s.getCommentsTree = [this](qint64 limit, qint64 start, qint64 parent, qint64 post) {
            calls.push_back(std::make_shared<TreeCall>(TreeCall{limit, start, parent, post, {}}));
            return calls.back()->reply.task();
        };
        s.fetchAuthorDecor = [this](qint64 userId) -> Task<CommentAuthorDecor> {
            ++decorLookups[userId];
            co_return CommentAuthorDecor{QStringLiteral("frame"), std::nullopt, std::nullopt};
        };
        s.refreshDecorCatalog = [] { return Task<void>::ready(); };
        s.showNotice = [this](QQuickItem*, const QString& text) { notices << text; };
    }
    void TearDown() override {
        AnimeCommentsSheetServices::resetForTesting();
        AppReachability::instance().resetForTesting();
    }

    std::unique_ptr<AnimeCommentsSheetState> open(qint64 post = 1001) {
        auto state = std::make_unique<AnimeCommentsSheetState>();
        state->setPostId(post);
        state->componentComplete();
        return state;
    }
    // Answers the oldest open call.
    void answer(const Json& result) {
        ASSERT_TRUE(spinUntil([&] { return pending() != nullptr; }));
        pending()->reply.complete(result);
        test::spinFor(std::chrono::milliseconds(5));
    }
    void fail(std::exception_ptr error) {
        ASSERT_TRUE(spinUntil([&] { return pending() != nullptr; }));
        pending()->reply.completeError(error);
        test::spinFor(std::chrono::milliseconds(5));
    }
    TreeCall* pending() {
        for (auto& call : calls) {
            if (!call->reply.isCompleted()) return call.get();
        }
        return nullptr;
    }

    std::deque<std::shared_ptr<TreeCall>> calls;
    QHash<qint64, int> decorLookups;
    QStringList notices;
};

TEST_F(CommentsSheetStateTest, PagesOfTenUntilTheServerStops) {
    auto state = open();
    EXPECT_EQ(state->listState(), "loading");
    EXPECT_EQ(state->headerTitle(), "Комментарии");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]->limit, 10);
    EXPECT_EQ(calls[0]->post, 1001);
    answer(page({30, 29, 28}));
    EXPECT_EQ(state->listState(), "list");
    EXPECT_TRUE(state->hasMore());
    EXPECT_EQ(state->offset(), 3);

    state->loadMore();
    state->loadMore();  // refused while the first runs
    test::spinFor(std::chrono::milliseconds(5));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1]->start, 3);
    EXPECT_TRUE(state->loadingMore());
    // A moved list repeats 28; no duplicates, newest first.
    answer(page({28, 27, 31}, "1"));
    EXPECT_EQ(idsOf(state->comments()), (QList<qint64>{31, 30, 29, 28, 27}));
    EXPECT_FALSE(state->hasMore()) << "only the number 1 or true continue";
    state->loadMore();
    test::spinFor(std::chrono::milliseconds(5));
    EXPECT_EQ(calls.size(), 2u);

    auto empty = open(1002);
    answer(page({}, true));
    EXPECT_EQ(empty->listState(), "empty");
    EXPECT_FALSE(empty->hasMore()) << "an empty page ends paging";
}

TEST_F(CommentsSheetStateTest, FirstPageFailureNoticeOnlyWhenOnlineAndEmpty) {
    auto state = open();
    fail(std::make_exception_ptr(MessageException(QStringLiteral("Закрыто"))));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(state->listState(), "empty");
    EXPECT_FALSE(state->loadingInitial());

    auto offline = open(1002);
    fail(std::make_exception_ptr(MessageException(QStringLiteral("Нет соединения с сервером"))));
    EXPECT_EQ(notices.size(), 1) << "no notice for a connection failure";
}

TEST_F(CommentsSheetStateTest, RepliesMergeWithoutDuplicatesAndTotalsNeverShrink) {
    auto state = open();
    Json first = page({50});
    first["items"][0]["children_count"] = 12;
    first["items"][0]["total_replies_count"] = 15;
    answer(first);

    state->openReplies(50);
    ASSERT_TRUE(spinUntil([&] { return calls.size() == 2u; }));
    EXPECT_EQ(calls[1]->parent, 50);
    EXPECT_EQ(calls[1]->start, 0);
    Json replies = Json{{"items", Json::array()}, {"total", 12}};
    for (qint64 id = 112; id >= 101; --id) replies["items"].push_back(item(id));
    answer(replies);
    const AnimeComment* parent = state->findComment(50);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->replies.size(), 12);
    EXPECT_EQ(parent->replies.front().depth, 1);
    EXPECT_FALSE(parent->hasMoreReplies);
    EXPECT_EQ(parent->totalReplies, 15) << "a smaller total never lowers the shown count";
    EXPECT_TRUE(state->anyThreadExpanded());

    // Everything loaded: opening again only opens.
    state->collapseAllThreads();
    EXPECT_FALSE(state->anyThreadExpanded());
    state->openReplies(50);
    test::spinFor(std::chrono::milliseconds(5));
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_TRUE(state->findComment(50)->expanded);
}

// A tile's "Свернуть ветку" closes its own branch only: reopened, the reply
// branches under it are as they were. "Свернуть всё" closes every depth.
TEST_F(CommentsSheetStateTest, ClosingABranchKeepsTheBranchesUnderIt) {
    auto state = open();
    Json first = page({50});
    first["items"][0]["children_count"] = 1;
    answer(first);
    state->openReplies(50);
    answer(Json{{"items", Json::array({item(101, "t", 1)})}, {"total", 1}});
    state->openReplies(101);
    ASSERT_TRUE(spinUntil([&] { return calls.size() == 3u; }));
    EXPECT_EQ(calls[2]->parent, 101);
    answer(Json{{"items", Json::array({item(201)})}, {"total", 1}});
    const auto shownReplies = [&] {
        QList<qint64> ids;
        for (const VisibleReplyEntry& e : visibleReplies(*state->findComment(50))) ids << e.reply->id;
        return ids;
    };
    ASSERT_EQ(shownReplies(), (QList<qint64>{101, 201}));

    state->closeBranch(50);
    EXPECT_FALSE(state->findComment(50)->expanded);
    EXPECT_TRUE(state->findComment(101)->expanded) << "the branch under it keeps its state";
    state->openReplies(50);
    test::spinFor(std::chrono::milliseconds(5));
    EXPECT_EQ(calls.size(), 3u) << "everything was loaded: reopening loads nothing";
    EXPECT_EQ(shownReplies(), (QList<qint64>{101, 201}));

    state->collapseAllThreads();
    EXPECT_FALSE(state->findComment(101)->expanded);
    state->openReplies(50);
    test::spinFor(std::chrono::milliseconds(5));
    EXPECT_EQ(shownReplies(), (QList<qint64>{101}));
}

TEST_F(CommentsSheetStateTest, TheHeaderNeverCountsFewerCommentsThanTheTreeHolds) {
    // The title's record says 0 while its tree holds comments.
    auto stale = std::make_unique<AnimeCommentsSheetState>();
    stale->setPostId(1001);
    stale->setInitialCommentCount(0);
    stale->componentComplete();
    EXPECT_EQ(stale->headerTitle(), "Комментарии (0)");
    Json first = page({30, 29});
    first["items"][0]["children_count"] = 3;
    answer(first);
    EXPECT_EQ(stale->headerTitle(), "Комментарии (2)");
    stale->openReplies(30);
    ASSERT_TRUE(spinUntil([&] { return calls.size() == 2u; }));
    answer(Json{{"items", Json::array({item(103), item(102), item(101)})}, {"total", 3}});
    EXPECT_EQ(stale->headerTitle(), "Комментарии (5)") << "loaded replies count too";

    // A count above what is loaded is the server's word and stays.
    calls.clear();
    auto ahead = std::make_unique<AnimeCommentsSheetState>();
    ahead->setPostId(1002);
    ahead->setInitialCommentCount(23);
    ahead->componentComplete();
    answer(page({40, 39}));
    EXPECT_EQ(ahead->headerTitle(), "Комментарии (23)");

    // Without a count the loaded records are only a page: no number is made up.
    calls.clear();
    auto unknown = open(1003);
    answer(page({50, 49, 48}));
    ASSERT_EQ(unknown->listState(), "list");
    EXPECT_EQ(unknown->headerTitle(), "Комментарии");
}

TEST_F(CommentsSheetStateTest, ReplyPageOffsetRules) {
    AnimeCommentsSheetState state;
    AnimeComment parent;
    parent.id = 1;
    for (qint64 id = 112; id >= 101; --id) {
        AnimeComment r;
        r.id = id;
        r.parentId = 1;
        parent.replies << r;
    }
    parent.repliesOffset = 10;
    QList<AnimeComment> repeated;
    for (qint64 id : {104, 103, 102, 101}) {
        AnimeComment r;
        r.id = id;
        repeated << r;
    }
    state._mergeReplyPage(parent, repeated, false, 10);
    EXPECT_EQ(parent.replies.size(), 12);
    EXPECT_EQ(parent.repliesOffset, 14);

    AnimeComment fresh;
    fresh.id = 2;
    for (qint64 id : {201, 202}) {
        AnimeComment own;
        own.id = id;
        own.parentId = 2;
        own.text = QStringLiteral("моё");
        state.rememberOwnComment(own);
    }
    QList<AnimeComment> three;
    for (qint64 id : {150, 151, 152}) {
        AnimeComment r;
        r.id = id;
        three << r;
    }
    state._mergeReplyPage(fresh, three, true, 0);
    EXPECT_EQ(idsOf(fresh.replies), (QList<qint64>{202, 201, 152, 151, 150}));
    EXPECT_EQ(fresh.repliesOffset, 5);
}

TEST_F(CommentsSheetStateTest, OwnTextStaysUntilAPageShowsIt) {
    auto state = open();
    Json first = page({20, 10});
    first["items"][0]["children_count"] = 1;
    answer(first);
    state->openReplies(20);
    answer(Json{{"items", Json::array({item(21)})}, {"total", 1}});
    state->openReplies(10);  // no replies known: loads an empty branch
    answer(Json{{"items", Json::array()}, {"total", 0}});

    AnimeComment edited = *state->findComment(20);
    edited.text = QStringLiteral("исправлено");
    state->rememberOwnComment(edited);
    AnimeComment posted;
    posted.id = 25;
    posted.text = QStringLiteral("новый");
    state->rememberOwnComment(posted);

    // A reset page with the old text and without the new comment.
    state->_mergeTopLevelPage({AnimeComment::fromJson(item(20, "старое"), 0), AnimeComment::fromJson(item(10), 0)}, true);
    EXPECT_EQ(idsOf(state->comments()), (QList<qint64>{25, 20, 10}));
    EXPECT_EQ(state->findComment(20)->text, "исправлено");
    EXPECT_TRUE(state->findComment(20)->expanded) << "the edited comment keeps its open thread";
    EXPECT_EQ(state->findComment(20)->replies.size(), 1);
    EXPECT_FALSE(state->findComment(10)->expanded) << "other threads close";

    // Once a page brings the text as written, the override goes.
    state->_mergeTopLevelPage({AnimeComment::fromJson(item(20, "исправлено"), 0)}, true);
    EXPECT_FALSE(state->hasOwnComment(20));
    EXPECT_TRUE(state->hasOwnComment(25));
}

TEST_F(CommentsSheetStateTest, ReloadsOnceWhenTheConnectionComesBack) {
    auto state = open();
    Json many = Json{{"items", Json::array()}, {"has_more", 1}};
    for (qint64 id = 100; id > 63; --id) many["items"].push_back(item(id));
    answer(many);

    publishReachability(AppReachabilityStatus::Online);  // unknown → online
    test::spinFor(std::chrono::milliseconds(5));
    EXPECT_EQ(calls.size(), 1u);
    publishReachability(AppReachabilityStatus::Offline);
    publishReachability(AppReachabilityStatus::Online);
    ASSERT_TRUE(spinUntil([&] { return calls.size() == 2u; }));
    EXPECT_EQ(calls[1]->limit, 37);
    EXPECT_EQ(calls[1]->start, 0);
    answer(page({101, 100}, 0));
    EXPECT_EQ(idsOf(state->comments()), (QList<qint64>{101, 100}));
    EXPECT_EQ(state->offset(), 2);
    EXPECT_FALSE(state->hasMore());
}

TEST_F(CommentsSheetStateTest, LateRepliesAfterACloseOrASwitchAreDropped) {
    {
        auto state = open();
        ASSERT_EQ(calls.size(), 1u);
    }
    answer(page({1, 2}));  // the sheet is gone: nothing to write to
    EXPECT_TRUE(notices.isEmpty());

    auto state = open(1001);
    ASSERT_EQ(calls.size(), 2u);
    state->setPostId(1002);
    ASSERT_TRUE(spinUntil([&] { return calls.size() == 3u; }));
    EXPECT_EQ(calls[2]->post, 1002);
    calls[1]->reply.complete(page({901}));  // the old title's page
    test::spinFor(std::chrono::milliseconds(5));
    EXPECT_TRUE(state->comments().isEmpty());
    EXPECT_TRUE(state->loadingInitial());
    answer(page({7}));
    EXPECT_EQ(idsOf(state->comments()), (QList<qint64>{7}));
}

TEST_F(CommentsSheetStateTest, AuthorsAreLookedUpOncePerSheet) {
    auto state = open();
    Json first = page({3, 2, 1});
    for (Json& c : first["items"]) c["user_id"] = 42;
    answer(first);
    ASSERT_TRUE(spinUntil([&] { return state->authorDecor(42).has_value(); }));
    EXPECT_EQ(decorLookups.value(42), 1);
    EXPECT_EQ(state->authorDecor(42)->frameKey, std::optional<QString>("frame"));
}

}  // namespace
}  // namespace quorvinel
