// The post page's poll voting and quiz card against scripted calls: the vote
// in flight, the re-sync from the reply, guests and failures; the runner's
// quiz handed back; the leaderboard for a guest and after a failed fetch.

#include "core/errors.h"
#include "core/service_reset.h"
#include "social/post/user_post_screen_state.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::spinUntil;

class PollVoteTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        auto& s = UserPostScreenServices::instance();
        s.signedInUserId = [this] { return me; };
        s.getUserPostDetails = [this](qint64, qint64) -> Task<UserPost> { co_return base; };
        s.getUserPostComments = [](qint64, qint64) -> Task<PagedResult<UserPostComment>> { co_return PagedResult<UserPostComment>{}; };
        s.refreshDecorCatalog = [] { return Task<void>::ready(); };
        s.showToast = [this](QQuickItem*, QString text) { toasts << text; };
        s.votePoll = [this](qint64, qint64, QList<qint64> ids) -> Task<UserPost> {
            votes << ids;
            co_return co_await voteReply.task();
        };
        s.getQuizState = [this](qint64, qint64) -> Task<UserPostQuiz> {
            ++quizLoads;
            if (quizFails) throw MessageException(QStringLiteral("Не удалось получить состояние викторины"));
            co_return serverQuiz;
        };
        s.openQuizRunner = [this](QQuickItem*, qint64, UserPostQuiz quiz) -> Task<std::optional<UserPostQuiz>> {
            runnerGot = quiz;
            co_return runnerBack;
        };
        s.showLeaderboard = [this](QQuickItem*, UserPostQuiz, QString subtitle, QString title) -> Task<void> {
            sheets << title + " | " + subtitle;
            co_return;
        };
        base.id = 7;
        UserPostPoll poll;
        poll.question = QStringLiteral("Что смотрим?");
        poll.allowChangeVote = false;
        poll.options = {{1, "А", 0, false}, {2, "Б", 0, false}, {3, "В", 0, false}};
        base.poll = poll;
    }
    void TearDown() override { UserPostScreenServices::resetForTesting(); }

    std::unique_ptr<UserPostScreenState> open() {
        auto state = std::make_unique<UserPostScreenState>();
        state->setPost(base);
        state->componentComplete();
        spinUntil([&] { return !state->loadingComments() && !state->reloadingPost(); });
        return state;
    }

    test::FakeClock clock;
    qint64 me = 1;
    UserPost base;
    QStringList toasts;
    QList<QList<qint64>> votes;
    Completer<UserPost> voteReply;
    UserPostQuiz serverQuiz;
    bool quizFails = false;
    int quizLoads = 0;
    std::optional<UserPostQuiz> runnerGot, runnerBack;
    QStringList sheets;
};

TEST_F(PollVoteTest, AVoteIsSentOnceAndTheSelectionFollowsTheReply) {
    base.poll->multiple = true;
    auto page = open();
    test::runTask(page->_submitPollVote());
    EXPECT_EQ(toasts.last(), "Выберите вариант ответа");
    page->togglePollOption(3);
    page->togglePollOption(1);
    page->submitPollVote();
    EXPECT_TRUE(page->pollVoteBusy());
    page->togglePollOption(2);
    page->submitPollVote();
    ASSERT_EQ(votes.size(), 1) << "one vote in flight; taps are refused meanwhile";
    EXPECT_EQ(votes[0], (QList<qint64>{3, 1})) << "ids in the order they were chosen";
    EXPECT_EQ(page->pollCard()["options"].toList()[0].toMap()["enabled"], false);

    UserPost after = base;
    after.poll->hasVoted = true;
    after.poll->totalVotes = 8;
    after.poll->myOptionIds = {1};
    after.poll->options[0].votesCount = 1;
    voteReply.complete(after);
    ASSERT_TRUE(spinUntil([&] { return !page->pollVoteBusy(); }));
    EXPECT_EQ(page->selectedPollOptionIds(), QList<qint64>{1}) << "re-synced from the server's choice";
    EXPECT_TRUE(page->postChanged());
    const QVariantMap card = page->pollCard();
    EXPECT_EQ(card["options"].toList()[0].toMap()["result"], "1 · 13%");
    EXPECT_EQ(card["showButton"], false);
    EXPECT_EQ(card["lockedText"], "Голос уже принят");
    EXPECT_EQ(card["totalLabel"], "Голосов: 8");
    test::runTask(page->_submitPollVote());
    EXPECT_EQ(toasts.last(), "Изменение голоса запрещено");
    EXPECT_EQ(votes.size(), 1);
}

TEST_F(PollVoteTest, GuestsAndFailuresChangeNothing) {
    me = 0;
    auto guest = open();
    guest->togglePollOption(1);
    test::runTask(guest->_submitPollVote());
    EXPECT_TRUE(votes.isEmpty());
    EXPECT_TRUE(toasts.isEmpty()) << "a guest's vote does nothing and says nothing";
    test::runTask(guest->_openQuizLeaderboard());
    EXPECT_EQ(quizLoads, 0);
    EXPECT_TRUE(sheets.isEmpty()) << "a guest tapping Топ";

    me = 1;
    auto page = open();
    page->togglePollOption(2);
    page->submitPollVote();
    voteReply.completeError(MessageException(QStringLiteral("Сервер не вернул обновлённый пост")));
    ASSERT_TRUE(spinUntil([&] { return !page->pollVoteBusy(); }));
    EXPECT_TRUE(toasts.last().contains(QStringLiteral("Сервер не вернул обновлённый пост"))) << toasts.last().toStdString();
    EXPECT_EQ(page->selectedPollOptionIds(), QList<qint64>{2}) << "the choice stays for another try";
    EXPECT_FALSE(page->postChanged());
}

TEST_F(PollVoteTest, TheQuizCardRunsTheQuizAndTakesItsStateBack) {
    UserPostQuiz quiz;
    quiz.questionsCount = 3;
    quiz.canStart = true;
    quiz.maxAttempts = 3;
    quiz.attemptsLeft = 3;
    base.quiz = quiz;
    auto page = open();
    EXPECT_EQ(page->quizCard()["actionLabel"], "Начать");
    UserPostQuiz back = quiz;
    back.lastStatus = QStringLiteral("passed");
    back.bestScore = 3;
    runnerBack = back;
    test::runTask(page->_openQuizRunner());
    ASSERT_TRUE(runnerGot);
    EXPECT_EQ(page->quizState(), back);
    EXPECT_EQ(page->post().quiz, back);
    EXPECT_TRUE(page->postChanged());
    EXPECT_EQ(page->quizCard()["showsResult"], true);
    EXPECT_EQ(page->quizCard()["resultHeadline"], "Вы прошли викторину");

    quizFails = true;
    test::runTask(page->_openQuizLeaderboard());
    EXPECT_TRUE(sheets.isEmpty());
    EXPECT_TRUE(toasts.last().contains(QStringLiteral("Не удалось получить состояние викторины")));
    quizFails = false;
    test::runTask(page->_openQuizLeaderboard());
    EXPECT_EQ(sheets, QStringList{"Рейтинг викторины | Лучший результат: 0/0"}) << "the fetched state's numbers";
}

}  // namespace
}  // namespace quorvinel
