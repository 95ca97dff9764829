#include "core/posts/user_post.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

Json postMap(const char* text) { return Json::parse(text); }

TEST(UserPostRecordTest, BadInputFallsBackFieldByField) {
    struct Row {
        const char* json;
        std::function<void(const UserPost&)> check;
    };
    const Row rows[] = {
        {R"({"hashtags":"anime"})", [](const UserPost& p) { EXPECT_TRUE(p.hashtags.isEmpty()); }},
        {R"({"hashtags":[" anime ","anime","","Anime","b",7,"d","e"]})",
         [](const UserPost& p) { EXPECT_EQ(p.hashtags, QStringList({"anime", "Anime", "b", "7", "d"})); }},
        {R"({"id":null,"post_id":"12"})", [](const UserPost& p) { EXPECT_EQ(p.id, 12); }},
        {R"({"id":"abc","post_id":"12"})", [](const UserPost& p) { EXPECT_EQ(p.id, 0); }},
        {R"({"created_at":"0","published_at":5})", [](const UserPost& p) { EXPECT_FALSE(p.createdAt); }},
        {R"({"created_at":0})", [](const UserPost& p) { EXPECT_FALSE(p.createdAt); }},
        {R"({"published_at":"1700000000"})",
         [](const UserPost& p) {
             ASSERT_TRUE(p.createdAt);
             EXPECT_EQ(p.createdAt->toSecsSinceEpoch(), 1700000000);
             EXPECT_EQ(p.createdAt->timeSpec(), Qt::LocalTime);
         }},
        // A non-map author does not fail the post (one bad post would fail a feed page).
        {R"({"id":3,"author":"kira"})",
         [](const UserPost& p) {
             EXPECT_EQ(p.id, 3);
             EXPECT_EQ(p.author, UserProfile::fromJson(Json::object()));
         }},
        {R"({"likes_count":"3","dislikes_count":2})", [](const UserPost& p) { EXPECT_EQ(p.reactionsCount, 5); }},
        {R"({"likes_count":"3","dislikes_count":2,"reactions_count":"x"})",
         [](const UserPost& p) { EXPECT_EQ(p.reactionsCount, 5); }},
        {R"({"likes_count":"3","reactions_count":"7"})", [](const UserPost& p) { EXPECT_EQ(p.reactionsCount, 7); }},
        {R"({"excerpt":"","text":"body "})",
         [](const UserPost& p) {
             EXPECT_EQ(p.excerpt, "");
             EXPECT_EQ(p.text, "body ");
         }},
        {R"({"text":" body"})", [](const UserPost& p) { EXPECT_EQ(p.excerpt, " body"); }},
        {R"({"my_reaction":"  LIKE "})", [](const UserPost& p) { EXPECT_EQ(p.myReaction, "like"); }},
        {R"({})",
         [](const UserPost& p) {
             EXPECT_EQ(p.visibility, "friends");
             EXPECT_FALSE(p.poll);
             EXPECT_FALSE(p.quiz);
         }},
        {R"({"visibility":" Public","title":"  T  ","poll":[1],"quiz":"x","media_items":[1,{"url":"u"}]})",
         [](const UserPost& p) {
             EXPECT_EQ(p.visibility, " Public");
             EXPECT_EQ(p.title, "T");
             EXPECT_FALSE(p.poll);
             EXPECT_FALSE(p.quiz);
             ASSERT_EQ(p.media.size(), 1);
             EXPECT_EQ(p.media[0].url, "u");
         }},
        {R"({"comm_num":"4","views":9,"is_own":"yes","can_edit":1})",
         [](const UserPost& p) {
             EXPECT_EQ(p.commentsCount, 4);
             EXPECT_EQ(p.viewsCount, 9);
             EXPECT_TRUE(p.isOwn);
             EXPECT_TRUE(p.canEdit);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        row.check(UserPost::fromJson(postMap(row.json)));
    }
}

TEST(UserPostRecordTest, PollReadsItsOptionIdsAndShowability) {
    const UserPostPoll poll = UserPostPoll::fromJson(
        postMap(R"({"question":" Q? ","is_quiz":"1","my_option_ids":["3",0,null,"x",5,3],
                "options":[{"id":1,"text":" a ","votes":"2","is_correct":true},5,{"id":"2","is_correct":"0"},
                           {"id":0,"is_correct":1}]})"));
    EXPECT_EQ(poll.question, " Q? ");
    EXPECT_TRUE(poll.quizMode);
    EXPECT_EQ(poll.myOptionIds, QList<qint64>({3, 5, 3}));
    ASSERT_EQ(poll.options.size(), 3);
    EXPECT_EQ(poll.options[0].text, " a ");
    EXPECT_EQ(poll.options[0].votesCount, 2);
    EXPECT_EQ(poll.correctOptionIds(), QList<qint64>({1}));

    const std::pair<const char*, bool> showable[] = {
        {R"({"poll":{"question":"Q","options":[{"id":1},{"id":2}]}})", true},
        {R"({"poll":{"question":"Q","options":[{"id":1}]}})", false},
        {R"({"poll":{"question":"   ","options":[{"id":1},{"id":2}]}})", false},
        {R"({})", false},
    };
    for (const auto& [json, expected] : showable) {
        SCOPED_TRACE(json);
        EXPECT_EQ(UserPost::fromJson(postMap(json)).hasShowablePoll(), expected);
    }
}

TEST(UserPostRecordTest, QuizDefaultsAndNestedReaders) {
    const UserPostQuiz bare = UserPostQuiz::fromJson(Json::object());
    EXPECT_TRUE(bare.enabled);
    EXPECT_EQ(bare.maxErrorsAllowed, 2);
    EXPECT_FALSE(bare.currentQuestion);
    EXPECT_TRUE(UserPostQuiz::fromJson(postMap(R"({"enabled":null})")).enabled);
    EXPECT_FALSE(UserPostQuiz::fromJson(postMap(R"({"enabled":"maybe"})")).enabled);
    EXPECT_FALSE(UserPostQuiz::fromJson(postMap(R"({"enabled":"0"})")).enabled);

    const UserPostQuiz quiz = UserPostQuiz::fromJson(
        postMap(R"({"max_errors_allowed":"0","last_status":" failed ","current_question":{"text":" Q ","options":[
                {"id":4,"text":" yes "},null]},"top_users":[{"user":{"id":3},"correct_answers_count":4},
                {"user":"x","answered_questions_count":6}],"failed_users":"none"})"));
    EXPECT_EQ(quiz.maxErrorsAllowed, 0);
    EXPECT_EQ(quiz.lastStatus, " failed ");
    ASSERT_TRUE(quiz.currentQuestion);
    EXPECT_EQ(quiz.currentQuestion->text, "Q");
    ASSERT_EQ(quiz.currentQuestion->options.size(), 1);
    EXPECT_EQ(quiz.currentQuestion->options[0].text, "yes");
    ASSERT_EQ(quiz.topUsers.size(), 2);
    EXPECT_EQ(quiz.topUsers[0].user.id, 3);
    EXPECT_EQ(quiz.topUsers[0].answeredQuestionsCount, 4);
    EXPECT_EQ(quiz.topUsers[1].answeredQuestionsCount, 6);
    EXPECT_TRUE(quiz.failedUsers.isEmpty());
}

TEST(UserPostRecordTest, CommentMediaQuotaAndCopy) {
    const UserPostComment comment =
        UserPostComment::fromJson(postMap(R"({"id":"8","user":{"id":2},"author":{"id":9},"text":" hi ","can_delete":true})"));
    EXPECT_EQ(comment.id, 8);
    EXPECT_EQ(comment.author.id, 2);
    EXPECT_EQ(comment.text, " hi ");
    EXPECT_TRUE(comment.canDelete);
    EXPECT_EQ(UserPostComment::fromJson(postMap(R"({"user":null,"author":{"id":9}})")).author.id, 9);

    const UserPostMedia media = UserPostMedia::fromJson(postMap(R"({"url":" https://a/b.png ","thumb_url":"   "})"));
    EXPECT_EQ(media.previewUrl(), "https://a/b.png");
    EXPECT_EQ(UserPostMedia::fromJson(postMap(R"({"url":"u","thumbUrl":"t"})")).previewUrl(), "t");

    const UserPostQuota quota = UserPostQuota::fromJson(Json::object());
    EXPECT_FALSE(quota.allowed);
    EXPECT_EQ(quota.weeklyLimit, 0);

    const UserPost post = UserPost::fromJson(postMap(R"({"id":5,"comments_count":1,"title":"T"})"));
    UserPostQuiz quiz;
    quiz.bestScore = 3;
    const UserPost counted = post.copyWith(7);
    EXPECT_EQ(counted.commentsCount, 7);
    EXPECT_FALSE(counted.quiz);
    const UserPost both = post.copyWith(std::nullopt, quiz);
    EXPECT_EQ(both.commentsCount, 1);
    EXPECT_EQ(both.quiz, quiz);
    EXPECT_EQ(both.title, "T");
}

}  // namespace
}  // namespace quorvinel
