#include "social/post/user_post_editor_state.h"

#include "support/run_task.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

class PostEditorStartTest : public ::testing::Test {
protected:
    std::unique_ptr<UserPostEditorState> editor() {
        auto e = std::make_unique<UserPostEditorState>();
        e->signedInUserId = [] { return qint64(1); };
        e->quotaLoader = [this]() -> Task<UserPostQuota> {
            ++quotaCalls;
            co_return co_await quota.task();
        };
        return e;
    }
    int quotaCalls = 0;
    Completer<UserPostQuota> quota;
};

TEST_F(PostEditorStartTest, NewPostHasTheDefaultsAndLoadsTheQuota) {
    auto e = editor();
    EXPECT_TRUE(e->loading());
    e->start();
    EXPECT_EQ(e->visibility(), QStringLiteral("friends"));
    EXPECT_EQ(e->quizSecondsPerQuestion(), 15);
    EXPECT_EQ(e->quizAttempts(), 3);
    EXPECT_FALSE(e->pollOrQuiz());
    EXPECT_TRUE(e->questions().isEmpty());
    EXPECT_EQ(e->pollOptions(), (QList<EditablePollOption>{{}, {}}));
    EXPECT_EQ(quotaCalls, 1);
    EXPECT_TRUE(e->loading());
    UserPostQuota q;
    q.remainingThisWeek = 2;
    quota.complete(q);
    ASSERT_TRUE(test::spinUntil([&] { return !e->loading(); }));
    EXPECT_EQ(e->quota()->remainingThisWeek, 2);
}

TEST_F(PostEditorStartTest, EditedQuizFallsBackToTheDefaultTimerAndAttempts) {
    UserPost post;
    post.title = QStringLiteral("Опрос");
    post.hashtags = {QStringLiteral("аниме"), QStringLiteral("topic")};
    post.visibility = QStringLiteral("public");
    UserPostQuiz quiz;
    quiz.timerSecondsPerQuestion = 0;
    quiz.maxAttempts = 0;
    UserPostQuizQuestion question;
    question.text = QStringLiteral("Кто?");
    question.options = {{1, QStringLiteral("А"), true}, {2, QStringLiteral("Б"), false}};
    quiz.questions = {question};
    post.quiz = quiz;
    auto e = editor();
    e->start(post);
    EXPECT_TRUE(e->pollOrQuiz());
    EXPECT_TRUE(e->quizMode());
    EXPECT_EQ(e->quizSecondsPerQuestion(), 15);
    EXPECT_EQ(e->quizAttempts(), 3);
    ASSERT_EQ(e->questions().size(), 1);
    EXPECT_EQ(e->questions()[0].options[0], (EditablePollOption{1, QStringLiteral("А"), true}));
    EXPECT_EQ(e->hashtagText(), QStringLiteral("#аниме #topic"));
    EXPECT_EQ(e->visibility(), QStringLiteral("public"));
    EXPECT_FALSE(e->loading());
    EXPECT_EQ(quotaCalls, 0) << "an edited post asks for no quota";
}

TEST_F(PostEditorStartTest, EditedPollWithoutOptionsGetsTwoEmptyOnesAndAQuizPollAQuestion) {
    UserPost post;
    UserPostPoll poll;
    poll.question = QStringLiteral("Да?");
    poll.multiple = true;
    poll.quizMode = true;
    poll.closesAt = QDateTime(QDate(2026, 4, 1), QTime(10, 0));
    post.poll = poll;
    auto e = editor();
    e->start(post);
    EXPECT_EQ(e->pollQuestion(), QStringLiteral("Да?"));
    EXPECT_TRUE(e->multiple());
    EXPECT_EQ(e->closesAt(), poll.closesAt);
    EXPECT_EQ(e->pollOptions().size(), 2);
    EXPECT_EQ(e->questions().size(), 1);
}

TEST_F(PostEditorStartTest, HashtagFieldIsTidiedWhileTyping) {
    auto e = editor();
    e->start();
    e->setHashtagText(QStringLiteral("one,two "));
    EXPECT_TRUE(e->hashtagText().startsWith(QStringLiteral("#one #two")));
}

}  // namespace
}  // namespace quorvinel
