// The post calls against the stand-in's in-memory posts.

#include "core/posts/friends_feed_api.h"
#include "core/posts/user_post_api.h"
#include "post_replies.h"
#include "stand_in_client_test.h"
#include "support/run_task.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace quorvinel {
namespace {

using test::runTask;

class PostsStandInTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        StandInClientTest::SetUp();
        as(1);
    }
    // Signs in as demo (1) or newnick (2) and answers the id.
    static qint64 as(qint64 id) {
        UserAccount account;
        account.id = id;
        account.name = id == 1 ? QStringLiteral("demo") : QStringLiteral("newnick");
        account.userHash = QStringLiteral("stand-in-session-%1").arg(id);
        EXPECT_TRUE(runTask(UserSession::instance().save(account)));
        return id;
    }
};

TEST_F(PostsStandInTest, SeededPostsReadWithTheirContent) {
    const UserPost text = runTask(UserPostApi::getUserPostDetails(1, 501));
    EXPECT_EQ(text.author.id, 2);
    EXPECT_EQ(text.hashtags.size(), 3);
    EXPECT_EQ(text.commentsCount, 3);
    EXPECT_EQ(runTask(UserPostApi::getUserPostDetails(1, 502)).media.size(), 3);
    EXPECT_TRUE(runTask(UserPostApi::getUserPostDetails(1, 503)).hasShowablePoll());
    const UserPost own = runTask(UserPostApi::getUserPostDetails(1, 505));
    EXPECT_TRUE(own.isOwn);
    EXPECT_EQ(own.dislikesCount, 1);
    const PagedResult<UserPostComment> comments = runTask(UserPostApi::getUserPostComments(1, 501));
    ASSERT_EQ(comments.items.size(), 3);
    EXPECT_EQ(comments.items[1].parentId, 9001);
    EXPECT_THROW(runTask(UserPostApi::getUserPostDetails(1, 999)), std::exception);
    EXPECT_EQ(service.rejectedCount(), 0);
}

TEST_F(PostsStandInTest, WritesChangeThePosts) {
    const UserPost created = runTask(UserPostApi::createUserPost(1, "Новый", "Текст", "public", {"тег"}, Json::array(),
                                                                 Json{{"question", "Да?"}, {"options", {"Да", "Нет"}}},
                                                                 std::nullopt));
    EXPECT_GE(created.id, 507);
    EXPECT_TRUE(created.isOwn);
    ASSERT_TRUE(created.hasShowablePoll());
    const UserPost voted = runTask(UserPostApi::voteUserPostPoll(as(2), created.id, {created.poll->options[1].id}));
    EXPECT_EQ(voted.poll->myOptionIds, QList<qint64>({created.poll->options[1].id}));
    EXPECT_EQ(voted.poll->totalVotes, 1);
    EXPECT_EQ(runTask(UserPostApi::setUserPostReaction(2, created.id, "like")).likesCount, 1);
    EXPECT_THROW(runTask(UserPostApi::deleteUserPost(2, created.id)), std::exception) << "not newnick's post";

    const UserPostCommentResult reply = runTask(UserPostApi::addUserPostComment(2, created.id, 0, "Привет"));
    EXPECT_EQ(reply.post->commentsCount, 1);
    EXPECT_EQ(runTask(UserPostApi::deleteUserPostComment(as(1), reply.comment.id))->commentsCount, 0);
    runTask(UserPostApi::reportUserPost(2, created.id, 0, "spam", ""));

    const UserPost updated = runTask(UserPostApi::updateUserPost(as(1), created.id, "Новый 2", "Текст", "friends", false,
                                                                 true, false, {}, Json::array(), {}, {}));
    EXPECT_FALSE(updated.poll);
    EXPECT_EQ(updated.visibility, "friends");
    runTask(UserPostApi::deleteUserPost(1, created.id));
    EXPECT_THROW(runTask(UserPostApi::getUserPostDetails(1, created.id)), std::exception);
    EXPECT_EQ(service.rejectedCount(), 0);
}

TEST_F(PostsStandInTest, AQuizIsPlayedQuestionByQuestion) {
    UserPostQuiz quiz = runTask(UserPostApi::getUserPostQuizState(1, 504));
    EXPECT_TRUE(quiz.canStart);
    EXPECT_EQ(quiz.questionsCount, 3);
    quiz = runTask(UserPostApi::startUserPostQuiz(1, 504));
    ASSERT_TRUE(quiz.hasActiveAttempt);
    const QList<qint64> answers[] = {{1}, {4}, {6}};
    for (const QList<qint64>& ids : answers) {
        ASSERT_TRUE(quiz.currentQuestion);
        quiz = runTask(UserPostApi::answerUserPostQuizQuestion(1, 504, quiz.activeAttemptId, ids));
    }
    EXPECT_FALSE(quiz.hasActiveAttempt);
    EXPECT_EQ(quiz.bestScore, 3);
    EXPECT_EQ(quiz.lastStatus, "passed");
    ASSERT_EQ(quiz.topUsers.size(), 1);
    EXPECT_EQ(quiz.topUsers[0].user.id, 1);
}

// A quiz sent as the editor builds it ("question" beside "options") is shown
// with its questions' texts: to a player question by question, and to its
// author in the state the editor opens an edit from.
TEST_F(PostsStandInTest, AQuizFromTheEditorKeepsItsQuestionTexts) {
    const Json options = Json::array({Json{{"text", "Токио"}, {"is_correct", true}}, Json{{"text", "Осака"}, {"is_correct", false}}});
    const Json quiz = {{"questions", Json::array({Json{{"question", "Столица Японии?"}, {"options", options}},
                                                  Json{{"question", "Столица Франции?"}, {"options", options}}})},
                       {"timer_seconds_per_question", 0},
                       {"max_attempts", 3}};
    const UserPost created = runTask(UserPostApi::createUserPost(1, "", "", "public", {}, Json::array(), std::nullopt, quiz));
    ASSERT_TRUE(created.quiz);
    const UserPostQuiz mine = runTask(UserPostApi::getUserPostQuizState(1, created.id));
    ASSERT_EQ(mine.questions.size(), 2);
    EXPECT_EQ(mine.questions[0].text, "Столица Японии?") << "the author's copy, for an edit";
    EXPECT_EQ(mine.questions[1].text, "Столица Франции?");
    UserPostQuiz played = runTask(UserPostApi::startUserPostQuiz(as(2), created.id));
    ASSERT_TRUE(played.currentQuestion);
    EXPECT_EQ(played.currentQuestion->text, "Столица Японии?");
    played = runTask(UserPostApi::answerUserPostQuizQuestion(2, created.id, played.activeAttemptId,
                                                             {played.currentQuestion->options[0].id}));
    ASSERT_TRUE(played.currentQuestion);
    EXPECT_EQ(played.currentQuestion->text, "Столица Франции?");
    EXPECT_EQ(service.rejectedCount(), 0);
}

TEST_F(PostsStandInTest, PicturesAreServedAndAnEditedPollKeepsItsVotes) {
    const Json pictures = Json::array({Json{{"filename", "a.png"}, {"mime", "image/png"}, {"base64", "iVBORw0KGgo="}},
                                       Json{{"filename", "b.txt"}, {"mime", "image/jpeg"}, {"base64", "aGVsbG8="}}});
    const Json poll = {{"question", "Да?"}, {"options", Json::array({Json{{"text", "Да"}}, Json{{"text", "Нет"}}})}};
    const UserPost created = runTask(UserPostApi::createUserPost(1, "", "", "public", {}, pictures, poll, {}));
    ASSERT_EQ(created.media.size(), 1) << "bytes that are no picture are dropped; a poll alone is a post";
    EXPECT_TRUE(created.media[0].url.startsWith("/uploads/posts/"));
    QNetworkAccessManager http;
    QNetworkReply* got = http.get(QNetworkRequest(QUrl(service.baseUrl() + created.media[0].url)));
    ASSERT_TRUE(test::spinUntil([&] { return got->isFinished(); }));
    EXPECT_EQ(got->readAll(), QByteArray::fromBase64("iVBORw0KGgo="));
    got->deleteLater();

    const qint64 yes = created.poll->options[0].id;
    runTask(UserPostApi::voteUserPostPoll(as(2), created.id, {yes}));
    const Json again = {{"question", "Да?"},
                        {"options", Json::array({Json{{"id", yes}, {"text", "Да!"}}, Json{{"text", "Может"}}})}};
    const UserPost edited = runTask(UserPostApi::updateUserPost(as(1), created.id, "", "", "public", false, false, false,
                                                                {}, Json::array(), again, {}));
    EXPECT_EQ(edited.poll->totalVotes, 1) << "an option that keeps its id keeps its votes";
}

TEST_F(PostsStandInTest, AQuestionTimesOutOnTheServersClock) {
    long long now = 1'800'000'000;
    service.posts().setClock([&now] { return now; });
    UserPostQuiz quiz = runTask(UserPostApi::startUserPostQuiz(1, 504));
    ASSERT_TRUE(quiz.questionDeadlineAt);
    EXPECT_EQ(quiz.questionDeadlineAt->toSecsSinceEpoch(), now + 30);
    now += 10;
    EXPECT_EQ(runTask(UserPostApi::getUserPostQuizState(1, 504)).questionDeadlineAt, quiz.questionDeadlineAt)
        << "the deadline stays while the question does";
    now += 25;
    quiz = runTask(UserPostApi::getUserPostQuizState(1, 504));
    EXPECT_FALSE(quiz.hasActiveAttempt);
    EXPECT_EQ(quiz.lastStatus, "timeout");
    EXPECT_EQ(quiz.lastFailReason, "timeout");
    // newnick's seeded failure, then demo's timed-out attempt.
    ASSERT_EQ(quiz.failedUsers.size(), 2);
    EXPECT_EQ(quiz.failedUsers[0].user.id, 2);
    EXPECT_EQ(quiz.failedUsers[1].user.id, 1);
}

TEST_F(PostsStandInTest, TheFeedPagesFiltersAndCounts) {
    const PagedResult<UserPost> friends = runTask(FriendsFeedApi::getFriendsFeed(60, 0, 1));
    EXPECT_FALSE(friends.hasMore);
    EXPECT_EQ(friends.total, 22) << "the friends' news leave out demo's own three posts";
    QSet<qint64> authors;
    for (const UserPost& post : friends.items) authors.insert(post.author.id);
    EXPECT_EQ(authors, (QSet<qint64>{2, 3, 4}));
    EXPECT_EQ(friends.items.first().id, 510);
    EXPECT_EQ(friends.items.first().media.size(), 6);
    EXPECT_EQ(friends.items.first().author.groupTitle, "Админ");

    FriendsFeedQuery site;
    site.siteScope = true;
    const PagedResult<UserPost> first = runTask(FriendsFeedApi::getFriendsFeed(10, 0, 1, site));
    EXPECT_EQ(first.total, 25);
    EXPECT_TRUE(first.hasMore);
    EXPECT_EQ(runTask(FriendsFeedApi::getFriendsFeed(10, 20, 1, site)).items.size(), 5);
    site.filterCode = QStringLiteral("old");
    EXPECT_EQ(runTask(FriendsFeedApi::getFriendsFeed(10, 0, 1, site)).items.first().id, 506);
    site.filterCode = QStringLiteral("new,polls,quizzes");
    const PagedResult<UserPost> kinds = runTask(FriendsFeedApi::getFriendsFeed(10, 0, 1, site));
    ASSERT_EQ(kinds.items.size(), 2);
    EXPECT_EQ(kinds.items[0].id, 503);
    EXPECT_EQ(kinds.items[1].id, 504);
    site.filterCode = QStringLiteral("all");
    site.hashtag = QStringLiteral("классика");
    EXPECT_EQ(runTask(FriendsFeedApi::getFriendsFeed(10, 0, 1, site)).total, 2);

    EXPECT_EQ(runTask(FriendsApi::getFriendsCounters(1)).friendsTotal, 12);
    EXPECT_EQ(service.rejectedCount(), 0);
}

}  // namespace
}  // namespace quorvinel
