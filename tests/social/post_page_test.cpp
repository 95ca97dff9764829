// The post page's rules as tables (threads, comment text, where a new
// comment goes, who may be reported, the count) and its flows against
// scripted calls: the loader's timing, closing once, reactions, reports,
// deleting the post, and sending, editing and deleting comments.

#include "core/errors.h"
#include "core/service_reset.h"
#include "core/ui/app_text_scale.h"
#include "social/post/post_comment_rules.h"
#include "social/post/user_post_loader_screen_state.h"
#include "social/post/user_post_screen_state.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::spinFor;
using test::spinUntil;

bool runTaskOk(Task<void> task) {
    test::runTask(std::move(task));
    return true;
}

UserPostComment comment(qint64 id, qint64 parent = 0, qint64 group = 4, bool own = false) {
    UserPostComment c;
    c.id = id;
    c.parentId = parent;
    c.author.id = 10 + id;
    c.author.name = QStringLiteral("a%1").arg(id);
    c.author.groupId = group;
    c.isOwn = own;
    c.text = QStringLiteral("t%1").arg(id);
    c.canEdit = c.canDelete = true;
    return c;
}

QList<qint64> idsOf(const QList<UserPostComment>& list) {
    QList<qint64> ids;
    for (const UserPostComment& c : list) ids << c.id;
    return ids;
}

TEST(PostCommentRules, ThreadsFromFlatLists) {
    // 5 answers a reply; 6's parent is missing; 7's parent is below 1.
    const QList<UserPostComment> flat = {comment(1), comment(2, 1), comment(3), comment(5, 2), comment(6, 99),
                                         comment(7, -4), comment(4, 3)};
    const QList<CommentThread> threads = userPostCommentThreads(flat);
    QList<qint64> tops;
    for (const CommentThread& t : threads) tops << t.comment.id;
    EXPECT_EQ(tops, (QList<qint64>{1, 3, 6, 7}));
    EXPECT_EQ(idsOf(threads[0].replies), (QList<qint64>{2, 5})) << "a reply to a reply stays in its thread";
    EXPECT_EQ(idsOf(threads[1].replies), QList<qint64>{4});
    // A loop of parents still ends.
    EXPECT_EQ(userPostCommentThreads({comment(8, 9), comment(9, 8)}).size(), 0);
}

TEST(PostCommentRules, TextInsertAndParent) {
    struct Row {
        const char* given;
        std::optional<QString> sent;
    };
    const Row rows[] = {
        {"\r\n\r\nпривет\r\n", QStringLiteral("привет")},
        {"\rа\rб\r\r", QStringLiteral("а\nб")},
        {"  текст  \n", QStringLiteral("  текст  ")},
        {" \r\n \r ", std::nullopt},
        {"", std::nullopt},
    };
    for (const Row& row : rows) EXPECT_EQ(normalizeCommentText(QString::fromUtf8(row.given)), row.sent) << row.given;

    EXPECT_EQ(commentReplyParentId(std::nullopt), 0);
    EXPECT_EQ(commentReplyParentId(comment(3)), 3);
    EXPECT_EQ(commentReplyParentId(comment(4, 3)), 3) << "answering a reply goes to its top-level comment";

    const QList<UserPostComment> list = {comment(1), comment(2, 1), comment(3), comment(4, 1), comment(5, 3)};
    EXPECT_EQ(idsOf(insertUserPostComment(list, comment(9, 1))), (QList<qint64>{1, 2, 3, 4, 9, 5}));
    EXPECT_EQ(idsOf(insertUserPostComment(list, comment(9, 3))), (QList<qint64>{1, 2, 3, 4, 5, 9}));
    EXPECT_EQ(idsOf(insertUserPostComment(list, comment(9, 77))), (QList<qint64>{1, 2, 3, 4, 5, 9}));
    EXPECT_EQ(idsOf(insertUserPostComment(list, comment(9))), (QList<qint64>{1, 2, 3, 4, 5, 9}));
}

TEST(PostCommentRules, WhoMayBeReportedAndTheCount) {
    struct Row {
        qint64 group;
        bool own;
        const char *post, *comment;
    };
    const Row rows[] = {
        {4, false, "", ""},
        {4, true, "Нельзя пожаловаться на свой пост", "Нельзя пожаловаться на свой комментарий"},
        {1, false, "На посты администрации нельзя отправлять жалобы", "На администрацию нельзя отправлять жалобы"},
        {2, true, "На посты администрации нельзя отправлять жалобы", "На администрацию нельзя отправлять жалобы"},
        {3, false, "На посты администрации нельзя отправлять жалобы", "На администрацию нельзя отправлять жалобы"},
        {14, false, "", ""},
    };
    for (const Row& row : rows) {
        UserPost post;
        post.author.groupId = row.group;
        post.isOwn = row.own;
        EXPECT_EQ(userPostReportRefusal(post), row.post) << row.group;
        EXPECT_EQ(canReportUserPost(post), QString(row.post).isEmpty());
        EXPECT_EQ(userPostCommentReportRefusal(comment(1, 0, row.group, row.own)), row.comment);
    }
    EXPECT_EQ(userPostReportReasons().first().code, "insult");
    EXPECT_EQ(userPostReportReasons().size(), 6);
    UserPost post;
    post.commentsCount = 0;
    EXPECT_EQ(withCommentCountMoved(post, -1).commentsCount, 0);
    EXPECT_EQ(withCommentCountMoved(post, 1).commentsCount, 1);
}

TEST(PostCommentRules, ViewerPicturesAndFirstPage) {
    UserPost post;
    post.media = {UserPostMedia{QStringLiteral(" /a.png "), QString()}, UserPostMedia{QString(), QStringLiteral("/b-thumb.png")},
                  UserPostMedia{QStringLiteral("  "), QStringLiteral(" ")}, UserPostMedia{QStringLiteral("/c.png"), QStringLiteral("/c-t.png")}};
    EXPECT_EQ(userPostViewerUrls(post), (QStringList{"/a.png", "/b-thumb.png", "/c.png"}))
        << "a blank address shows the thumbnail; an item with neither is skipped";
    struct Row {
        int index, count, first;
    };
    const Row rows[] = {{2, 4, 2}, {-1, 4, 0}, {99, 4, 3}, {0, 0, 0}, {5, 0, 0}};
    for (const Row& row : rows) EXPECT_EQ(clampViewerIndex(row.index, row.count), row.first) << row.index;
}

class PostPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        auto& s = UserPostScreenServices::instance();
        s.signedInUserId = [this] { return me; };
        s.getUserPostDetails = [this](qint64, qint64 id) -> Task<UserPost> {
            ++detailCalls;
            if (detailsFail) throw MessageException(QStringLiteral("нет"));
            UserPost p = base;
            p.id = id;
            p.viewsCount = reloadViews;
            co_return p;
        };
        s.getUserPostComments = [this](qint64, qint64) -> Task<PagedResult<UserPostComment>> {
            PagedResult<UserPostComment> page;
            page.items = serverComments;
            co_return page;
        };
        s.addComment = [this](qint64, qint64, qint64 parent, QString text) -> Task<UserPostCommentResult> {
            sentComments << qMakePair(parent, text);
            if (sendFails) throw MessageException(QStringLiteral("Слишком часто"));
            UserPostComment c = comment(100 + sentComments.size(), parent);
            c.text = text;
            co_return UserPostCommentResult{c, std::nullopt};
        };
        s.updateComment = [this](qint64, qint64 id, QString text) -> Task<UserPostCommentResult> {
            ++updates;
            UserPostComment c = comment(id);
            c.text = text;
            co_return UserPostCommentResult{c, std::nullopt};
        };
        s.deleteComment = [this](qint64, qint64) { ++deletes; return deleteReply.task(); };
        s.report = [this](qint64, qint64 postId, qint64 commentId, QString reason, QString note) -> Task<void> {
            reports << QStringList{QString::number(postId), QString::number(commentId), reason, note};
            co_return;
        };
        s.deletePost = [this](qint64, qint64) -> Task<void> {
            ++postDeletes;
            co_return;
        };
        s.setReaction = [this](qint64, qint64, QString reaction) -> Task<UserPost> {
            reactions << reaction;
            UserPost p = base;
            p.myReaction = reaction;
            co_return p;
        };
        s.refreshDecorCatalog = [] { return Task<void>::ready(); };
        s.confirm = [this](QQuickItem*, QString title, QString) -> Task<bool> {
            questions << title;
            co_return co_await answerYes.task();
        };
        s.askReport = [this](QQuickItem*, bool) -> Task<std::optional<UserPostReportChoice>> {
            co_return reportChoice;
        };
        s.askCommentText = [this](QQuickItem*, QString) -> Task<std::optional<QString>> { co_return editText; };
        s.showToast = [this](QQuickItem*, QString text) { toasts << text; };
        base.id = 7;
        base.author.groupId = 4;
        base.commentsCount = 2;
        base.viewsCount = 10;
    }
    void TearDown() override { UserPostScreenServices::resetForTesting(); }

    std::unique_ptr<UserPostScreenState> open() {
        auto state = std::make_unique<UserPostScreenState>();
        state->setPost(base);
        QObject::connect(state.get(), &UserPostScreenState::finished, [this](bool deleted, const QVariant& changed) {
            results << qMakePair(deleted, changed.isValid());
        });
        state->componentComplete();
        spinUntil([&] { return !state->loadingComments() && !state->reloadingPost(); });
        return state;
    }

    test::FakeClock clock;
    qint64 me = 1;
    UserPost base;
    qint64 reloadViews = 10;
    bool detailsFail = false;
    int detailCalls = 0;
    QList<UserPostComment> serverComments;
    QList<QPair<qint64, QString>> sentComments;
    bool sendFails = false;
    int updates = 0, deletes = 0, postDeletes = 0;
    Completer<std::optional<UserPost>> deleteReply;
    QList<QStringList> reports;
    std::optional<UserPostReportChoice> reportChoice;
    std::optional<QString> editText;
    QStringList reactions, toasts, questions;
    Completer<bool> answerYes;
    QList<QPair<bool, bool>> results;
};

TEST_F(PostPageTest, StartReloadsBothAndClosesOnceWithTheChangedPost) {
    serverComments = {comment(1), comment(2, 1)};
    auto same = open();
    EXPECT_EQ(detailCalls, 1);
    EXPECT_EQ(same->comments().size(), 2);
    EXPECT_EQ(same->commentsHeader(), "Комментарии (2)");
    same->closeWithResult();
    same->closeWithResult();
    ASSERT_EQ(results.size(), 1) << "the page closes once";
    EXPECT_EQ(results[0], qMakePair(false, false)) << "an unchanged post returns nothing";

    reloadViews = 11;
    auto changed = open();
    changed->closeWithResult();
    EXPECT_EQ(results.last(), qMakePair(false, true));

    // The reload alone hands the post back only for a new views count.
    reloadViews = 10;
    base.likesCount = 0;
    auto page = std::make_unique<UserPostScreenState>();
    page->setPost(base);
    QObject::connect(page.get(), &UserPostScreenState::finished,
                     [this](bool deleted, const QVariant& post) { results << qMakePair(deleted, post.isValid()); });
    base.likesCount = 3;
    page->componentComplete();
    ASSERT_TRUE(spinUntil([&] { return page->post().likesCount == 3 && !page->reloadingPost(); }));
    page->closeWithResult();
    EXPECT_EQ(results.last(), qMakePair(false, false));
}

TEST_F(PostPageTest, ReactionsReportsAndDeletingThePost) {
    base.myReaction = QStringLiteral("like");
    auto state = open();
    ASSERT_TRUE(runTaskOk(state->_setReaction(QStringLiteral(" LIKE "))));
    EXPECT_EQ(reactions, QStringList{""}) << "the same reaction is taken back";

    ASSERT_TRUE(runTaskOk(state->_report(std::nullopt)));
    EXPECT_TRUE(reports.isEmpty()) << "a dialog closed with nothing sends nothing";
    reportChoice = UserPostReportChoice{QStringLiteral("spam"), QStringLiteral("  реклама  ")};
    ASSERT_TRUE(runTaskOk(state->_report(std::nullopt)));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0], (QStringList{"7", "0", "spam", "реклама"}));
    EXPECT_EQ(toasts.last(), "Жалоба отправлена модераторам");

    serverComments = {comment(1, 0, 1)};
    ASSERT_TRUE(runTaskOk(state->_loadComments()));
    ASSERT_TRUE(runTaskOk(state->_report(qint64(1))));
    EXPECT_EQ(toasts.last(), "На администрацию нельзя отправлять жалобы");
    EXPECT_EQ(reports.size(), 1);

    state->deletePost();
    state->deletePost();
    ASSERT_TRUE(spinUntil([&] { return questions.size() == 1; }));
    answerYes.complete(true);
    ASSERT_TRUE(spinUntil([&] { return !results.isEmpty(); }));
    EXPECT_EQ(postDeletes, 1);
    EXPECT_EQ(results[0], qMakePair(true, false));
}

TEST_F(PostPageTest, CommentsSendReplyEditAndDeleteOncePerComment) {
    serverComments = {comment(1), comment(2, 1), comment(3)};
    auto state = open();
    state->setComposerText(QStringLiteral(" \r\n "));
    ASSERT_TRUE(runTaskOk(state->_submitComment()));
    EXPECT_TRUE(sentComments.isEmpty()) << "blanks send nothing";
    EXPECT_FALSE(state->sendingComment());

    state->startReply(2);
    EXPECT_EQ(state->replyBanner(), "Ответ пользователю a2");
    EXPECT_EQ(state->composerHint(), "Написать ответ...");
    state->setComposerText(QStringLiteral("\r\nОтвет\r\n"));
    sendFails = true;
    ASSERT_TRUE(runTaskOk(state->_submitComment()));
    EXPECT_EQ(state->composerText(), "\r\nОтвет\r\n") << "a failed send keeps the box";
    EXPECT_TRUE(state->replyTo());
    EXPECT_EQ(toasts.last(), "Слишком часто");
    sendFails = false;
    ASSERT_TRUE(runTaskOk(state->_submitComment()));
    EXPECT_EQ(sentComments.last(), qMakePair(qint64(1), QString("Ответ")));
    EXPECT_EQ(idsOf(state->comments()), (QList<qint64>{1, 2, 102, 3})) << "after the last of its thread";
    EXPECT_EQ(state->post().commentsCount, 3);
    EXPECT_TRUE(state->composerText().isEmpty());
    EXPECT_FALSE(state->replyTo());

    editText = QStringLiteral("t3");
    ASSERT_TRUE(runTaskOk(state->_editComment(3)));
    EXPECT_EQ(updates, 0) << "an unchanged edit sends nothing";
    editText = QStringLiteral("новый\r\n");
    ASSERT_TRUE(runTaskOk(state->_editComment(3)));
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(state->comments().last().text, "новый");

    state->deleteComment(1);
    ASSERT_TRUE(spinUntil([&] { return questions.size() == 1; }));
    answerYes.complete(true);
    ASSERT_TRUE(spinUntil([&] { return deletes == 1; }));
    state->deleteComment(1);
    spinFor(10ms);
    EXPECT_EQ(questions.size(), 1) << "a comment being deleted asks nothing again";
    deleteReply.complete(std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return state->comments().size() == 3; }));
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(state->post().commentsCount, 2);
    EXPECT_EQ(userPostCommentThreads(state->comments()).size(), 3) << "the replies stay as top-level comments";
}

// Ticks on a poll not yet voted are the reader's own: only a post the
// server hands back replaces them, not a comment's edit or deletion alone.
TEST_F(PostPageTest, CommentEditsAndDeletionsKeepThePollTicksUnlessAPostComesBack) {
    UserPostPoll poll;
    poll.question = QStringLiteral("Какой сезон?");
    poll.options = {UserPostPollOption{}, UserPostPollOption{}};
    poll.options[0].id = 41;
    poll.options[0].text = QStringLiteral("Первый");
    poll.options[1].id = 42;
    poll.options[1].text = QStringLiteral("Второй");
    base.poll = poll;
    serverComments = {comment(1), comment(2), comment(3)};
    auto state = open();
    state->togglePollOption(42);
    ASSERT_EQ(state->selectedPollOptionIds(), QList<qint64>{42});

    editText = QStringLiteral("правка");
    ASSERT_TRUE(runTaskOk(state->_editComment(1)));
    ASSERT_EQ(updates, 1);
    EXPECT_EQ(state->selectedPollOptionIds(), QList<qint64>{42}) << "an edit without a post";

    state->deleteComment(2);
    ASSERT_TRUE(spinUntil([&] { return questions.size() == 1; }));
    answerYes.complete(true);
    ASSERT_TRUE(spinUntil([&] { return deletes == 1; }));
    deleteReply.complete(std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return state->comments().size() == 2; }));
    EXPECT_EQ(state->selectedPollOptionIds(), QList<qint64>{42}) << "a deletion without a post";
    EXPECT_EQ(state->post().commentsCount, 1);

    // A post from the server brings its own ticks (none yet).
    UserPostScreenServices::instance().updateComment = [](qint64, qint64 id, QString text) -> Task<UserPostCommentResult> {
        UserPostComment c = comment(id);
        c.text = text;
        UserPost fresh;
        fresh.id = 7;
        fresh.commentsCount = 1;
        co_return UserPostCommentResult{c, fresh};
    };
    editText = QStringLiteral("ещё правка");
    ASSERT_TRUE(runTaskOk(state->_editComment(3)));
    EXPECT_TRUE(state->selectedPollOptionIds().isEmpty()) << "an edit that returns the post";
}

// The text beside the pictures is drawn at the window's text scale, so its
// lines there are counted at that scale too.
TEST_F(PostPageTest, TheLinesBesideThePicturesFollowTheWindowsTextScale) {
    base.media = {UserPostMedia{QStringLiteral("https://cdn.example.org/a.png"), QString()}};
    base.text = QString(QStringLiteral("Слово ")).repeated(400);
    const struct {
        double scale;
        int lines;
    } rows[] = {{1.0, 15}, {1.5, 10}};
    for (const auto& row : rows) {
        QQuickWindow window;
        WindowTextScaler::of(&window)->setScale(row.scale);
        QQuickItem view(window.contentItem());
        auto state = open();
        state->setView(&view);
        // 1000 wide on a landscape window: one picture column 196.8 × 344.4.
        const QVariantMap layout = state->contentLayout(1000, 1600, 1000);
        ASSERT_EQ(layout.value(QStringLiteral("kind")).toString(), "mediaBesideText");
        ASSERT_TRUE(layout.value(QStringLiteral("flowsText")).toBool());
        EXPECT_EQ(layout.value(QStringLiteral("flowLines")).toInt(), row.lines) << row.scale;
    }
}

TEST_F(PostPageTest, UnloadablePictureAddressesKeepTheirPlaceButReachNoView) {
    base.media = {UserPostMedia{QStringLiteral("https://cdn.example.org/a.png"), QString()},
                  UserPostMedia{QStringLiteral("javascript:alert(1)"), QString()},
                  UserPostMedia{QStringLiteral("/uploads/c.png"), QStringLiteral("file:///etc/passwd")}};
    QStringList opened;
    int openedAt = -1;
    UserPostScreenServices::instance().openImageViewer = [&](QQuickItem*, QStringList urls, int index) {
        opened = urls;
        openedAt = index;
    };
    auto state = open();
    EXPECT_EQ(state->card()[QStringLiteral("images")].toStringList(),
              (QStringList{QStringLiteral("https://cdn.example.org/a.png"), QString(), QString()}));
    state->openImageViewer(99);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("https://cdn.example.org/a.png"), QString(), QStringLiteral("/uploads/c.png")}));
    EXPECT_EQ(openedAt, 2);
}

TEST_F(PostPageTest, GuestsGetNoCommentsAndNoReactions) {
    me = 0;
    auto state = open();
    EXPECT_EQ(detailCalls, 0);
    EXPECT_EQ(state->commentsErrorText(), "Требуется авторизация");
    ASSERT_TRUE(runTaskOk(state->_setReaction(QStringLiteral("like"))));
    EXPECT_TRUE(reactions.isEmpty());
    ASSERT_TRUE(runTaskOk(state->_report(std::nullopt)));
    EXPECT_EQ(toasts.last(), "Требуется авторизация");
}

TEST_F(PostPageTest, TheLoaderWaits80MsAndFailsWithoutAnAccount) {
    auto loader = std::make_unique<UserPostLoaderScreenState>();
    loader->setPostIdNumber(7);
    loader->componentComplete();
    clock.advance(79ms);
    spinFor(5ms);
    EXPECT_EQ(detailCalls, 0);
    clock.advance(1ms);
    ASSERT_TRUE(spinUntil([&] { return loader->phase() == QLatin1String("loaded"); }));
    EXPECT_EQ(detailCalls, 1);

    me = 0;
    auto guest = std::make_unique<UserPostLoaderScreenState>();
    guest->setPostIdNumber(7);
    guest->componentComplete();
    clock.advance(80ms);
    ASSERT_TRUE(spinUntil([&] { return guest->phase() == QLatin1String("failed"); }));
    EXPECT_EQ(guest->errorDetails(), "Требуется авторизация");

    me = 1;
    auto none = std::make_unique<UserPostLoaderScreenState>();
    none->componentComplete();
    clock.advance(80ms);
    ASSERT_TRUE(spinUntil([&] { return none->phase() == QLatin1String("failed"); }));
    EXPECT_EQ(detailCalls, 1) << "a post id of 0 sends nothing";
}

}  // namespace
}  // namespace quorvinel
