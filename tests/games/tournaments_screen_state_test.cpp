// The tournaments screen's state over a scripted server: loads and the list
// fallback, the clock, the user change, votes and skips, comments,
// notifications and the round advance.

#include "fake_tournament_api.h"

#include "games/tournaments/screen/tournaments_screen_state.h"

#include "core/apiclient/api_client.h"
#include "core/errors.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/user_session.h"
#include "support/fake_clock.h"
#include "core/session/in_memory_secure_store.h"
#include "support/fresh_services.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "support/qt_printers.h"

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

void spin() {
    for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
}

TournamentEntry screenEntry(qint64 id) {
    TournamentEntry e;
    e.id = id;
    e.sourcePostId = 1000 + id;
    e.title = QStringLiteral("Аниме %1").arg(id);
    return e;
}

TournamentMatch screenPair(qint64 id, qint64 a, qint64 b) {
    TournamentMatch m;
    m.id = id;
    m.entryAId = a;
    m.entryBId = b;
    m.entryA = screenEntry(a);
    m.entryB = screenEntry(b);
    m.status = QStringLiteral("active");
    return m;
}

TournamentDetails makeDetails(qint64 id, qint64 serverTime = 1000, qint64 endsAt = 100000, const char* status = "active",
                              qint64 currentRound = 2) {
    TournamentDetails d;
    d.tournament.id = id;
    d.tournament.title = QStringLiteral("  Турнир %1 ").arg(id);
    d.tournament.status = QString::fromUtf8(status);
    d.tournament.currentRound = currentRound;
    TournamentRound r1;
    r1.roundNo = 1;
    r1.endsAt = 500;
    TournamentRound r2;
    r2.roundNo = currentRound;
    r2.endsAt = endsAt;
    d.rounds = {r1, r2};
    d.matches = {screenPair(11, 1, 2), screenPair(12, 3, 4), screenPair(13, 5, 6)};
    d.commentRoundNo = currentRound;
    d.commentThreadsSupported = true;
    d.serverTime = serverTime;
    return d;
}

Tournament listed(qint64 id, const char* status, qint64 finished = 0, qint64 updated = 0) {
    Tournament t;
    t.id = id;
    t.status = QString::fromUtf8(status);
    t.finishedAt = finished;
    t.updatedAt = updated;
    return t;
}

TournamentListPage listOf(QList<Tournament> tournaments) {
    TournamentListPage p;
    p.tournaments = std::move(tournaments);
    return p;
}

TournamentVoteResult voteReply(TournamentMatch match, qint64 serverTime = 1100) {
    TournamentVoteResult r;
    r.match = std::move(match);
    r.serverTime = serverTime;
    return r;
}

class TournamentsScreenStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        clock.setNow(std::chrono::system_clock::time_point(std::chrono::seconds(1000)));
        TournamentApi::setForTesting(api);
    }
    void TearDown() override {
        state.reset();
        spin();
        TournamentApi::setForTesting(nullptr);
        resetServicesForTesting();
    }
    void signIn(qint64 id, qint64 group = 4) {
        UserAccount a;
        a.id = id;
        a.name = QStringLiteral("user%1").arg(id);
        a.userHash = QStringLiteral("hash-%1").arg(id);
        a.groupId = group;
        ASSERT_TRUE(test::runTask(UserSession::instance().save(a)));
        spin();
    }
    void signOut() {
        UserSession::instance().clearCurrent();
        spin();
    }
    // A screen opened on tournament `id` whose details arrived.
    void openOn(qint64 id, TournamentDetails d) {
        state = std::make_unique<TournamentsScreenState>();
        state->setInitialTournamentId(id);
        state->start();
        ASSERT_TRUE(api->details.waiting());
        api->details.answer(std::move(d));
        ASSERT_TRUE(api->lists.waiting());
        api->lists.answer(listOf({listed(id, "active")}));
        spin();
        ASSERT_TRUE(state->details().has_value());
    }
    TournamentMatch openPair(int i = 0) const { return state->_openPairs(*state->details())[i]; }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::FakeClock clock;
    std::shared_ptr<test::FakeTournamentApi> api = std::make_shared<test::FakeTournamentApi>();
    std::unique_ptr<TournamentsScreenState> state;
};

TEST_F(TournamentsScreenStateTest, FirstLoadOpensTheGivenTournamentAtItsRoundAndAgainOnANewToken) {
    state = std::make_unique<TournamentsScreenState>();
    state->setInitialTournamentId(9001);
    state->setInitialRound(2);
    state->start();
    EXPECT_EQ(state->statusFilter(), QStringLiteral("all"));
    ASSERT_EQ(api->lists.calls, 1);
    EXPECT_EQ(api->lists.args[0][1].toString(), QStringLiteral("all"));
    ASSERT_EQ(api->details.calls, 1);
    EXPECT_EQ(api->details.args[0], (QVariantList{9001, 0, 2, false, 2}));
    EXPECT_TRUE(state->isLoading());
    EXPECT_EQ(state->selectedTournamentId(), 9001);
    api->details.answer(makeDetails(9001));
    EXPECT_FALSE(state->isLoading());
    EXPECT_EQ(state->selectedRound(), 2);
    EXPECT_TRUE(state->initialOpenDone());
    // Only the list request is left: no tournament is picked from it.
    api->lists.answer(listOf({listed(5, "active", 0, 99999)}));
    spin();
    EXPECT_EQ(api->details.calls, 1);
    state->setRefreshToken(3);
    state->applyParameterChange();
    EXPECT_EQ(api->details.calls, 2);
}

TEST_F(TournamentsScreenStateTest, TheFirstOpenShowsTheListAndAnEmptyActiveListFallsBackToTheFinished) {
    state = std::make_unique<TournamentsScreenState>();
    state->start();
    ASSERT_EQ(api->lists.calls, 1);
    EXPECT_EQ(api->lists.args[0][1].toString(), QStringLiteral("active"));
    EXPECT_EQ(state->listState(), QStringLiteral("loading"));
    api->lists.answer(listOf({}));
    ASSERT_EQ(api->lists.calls, 2);
    EXPECT_EQ(api->lists.args[1][1].toString(), QStringLiteral("finished"));
    const TournamentListPage finished =
        listOf({listed(1, "finished", 0, 500), listed(2, "finished", 400, 900), listed(3, "finished", 500)});
    api->lists.answer(finished);
    spin();
    EXPECT_EQ(state->statusFilter(), QStringLiteral("finished"));
    EXPECT_EQ(state->listState(), QStringLiteral("ready"));
    EXPECT_EQ(state->listCount(), 3);
    EXPECT_EQ(api->details.calls, 0) << "the landing page shows; no tournament is opened";
    EXPECT_FALSE(state->selectedTournamentId().has_value());

    // A reload that selects opens the newest: a finished one without a finish
    // time goes by its update time; ties by id.
    state->reloadListSelecting(true);
    api->lists.answer(finished);
    spin();
    ASSERT_EQ(api->details.calls, 1);
    EXPECT_EQ(api->details.args[0][0].toLongLong(), 3);
}

TEST_F(TournamentsScreenStateTest, BothListsEmptyOpenNothing) {
    state = std::make_unique<TournamentsScreenState>();
    state->start();
    api->lists.answer(listOf({}));
    api->lists.answer(listOf({}));
    spin();
    EXPECT_EQ(state->statusFilter(), QStringLiteral("active"));
    EXPECT_EQ(state->listState(), QStringLiteral("ready"));
    EXPECT_EQ(state->listCount(), 0);
    EXPECT_EQ(api->details.calls, 0);
}

TEST_F(TournamentsScreenStateTest, AFilterChangeDuringTheFallbackKeepsTheChosenFilter) {
    state = std::make_unique<TournamentsScreenState>();
    state->start();
    state->_reloadList(false, true);  // the fall-back kind, latest serial
    api->lists.answer(listOf({}));    // the first start's list: a newer reload exists
    EXPECT_EQ(api->lists.calls, 2);
    api->lists.answer(listOf({}));    // the fall-back list: empty active
    ASSERT_EQ(api->lists.calls, 3);
    state->setEntityFilter(QStringLiteral("person"));
    api->lists.answer(listOf({listed(4, "finished", 10)}));
    spin();
    EXPECT_EQ(state->statusFilter(), QStringLiteral("active"));
    EXPECT_EQ(state->entityTypeFilter(), QStringLiteral("person"));
}

TEST_F(TournamentsScreenStateTest, StaleAndLateRepliesChangeNothing) {
    state = std::make_unique<TournamentsScreenState>();
    state->openTournament(1);
    state->openTournament(2);
    api->details.answer(makeDetails(1));
    EXPECT_FALSE(state->details().has_value());
    EXPECT_TRUE(state->isLoading());
    api->details.answer(makeDetails(2));
    EXPECT_EQ(state->details()->tournament.id, 2);
    EXPECT_FALSE(state->isLoading());
    // Closing the tournament drops a load still on its way.
    state->openTournament(3);
    state->_clearSelection();
    api->details.answer(makeDetails(3));
    EXPECT_FALSE(state->details().has_value());
    EXPECT_FALSE(state->selectedTournamentId().has_value());
    // A reply after disposal.
    state->openTournament(4);
    state->dispose();
    api->details.answer(makeDetails(4));
    EXPECT_FALSE(state->details().has_value());
}

TEST_F(TournamentsScreenStateTest, AFailedLoadKeepsThePreviousDetailsAndShowsTheError) {
    openOn(7, makeDetails(7));
    state->reloadSelected();
    api->details.fail(QStringLiteral("Не удалось открыть турнир"));
    EXPECT_FALSE(state->isLoading());
    EXPECT_EQ(state->details()->tournament.id, 7);
    EXPECT_EQ(state->lastMessage(), QStringLiteral("Не удалось открыть турнир"));
}

TEST_F(TournamentsScreenStateTest, SignInChangeDropsPerUserStateAndReloads) {
    signIn(1);
    openOn(7, makeDetails(7));
    const TournamentMatch voted = openPair();
    (void)state->_vote(voted, voted.entryAId);
    api->votes.answer(voteReply(voted));
    state->_startReply(TournamentComment{});
    ASSERT_FALSE(state->voteBook().localVotes.isEmpty());
    ASSERT_TRUE(state->commentThreads().replyTarget.has_value());
    const int loadsBefore = api->details.calls;
    signIn(2);
    EXPECT_EQ(state->knownUserId(), 2);
    EXPECT_TRUE(state->voteBook().localVotes.isEmpty());
    EXPECT_FALSE(state->commentThreads().replyTarget.has_value());
    ASSERT_EQ(api->details.calls, loadsBefore + 1);
    EXPECT_EQ(api->details.args.last()[1].toLongLong(), 2);
    api->details.answer(makeDetails(7));
    EXPECT_EQ(api->lists.calls, 2);  // the list follows the reload
    // Signing out reloads as a guest.
    signOut();
    EXPECT_EQ(api->details.args.last()[1].toLongLong(), 0);
}

TEST_F(TournamentsScreenStateTest, ServerClockAndTheCountdown) {
    state = std::make_unique<TournamentsScreenState>();
    // No anchor: the reply's time, else the local clock.
    EXPECT_EQ(state->_serverNow(0), 1000);
    EXPECT_EQ(state->_serverNow(777), 777);
    state->_anchorServerClock(0);  // no anchor yet: the local time
    EXPECT_EQ(state->serverTimeAnchor(), 1000);
    state->_anchorServerClock(5000);
    clock.advance(2500ms);
    EXPECT_EQ(state->_serverNow(1), 5002);  // t is ignored once anchored
    state->_anchorServerClock(0);           // keeps the anchor
    EXPECT_EQ(state->serverTimeAnchor(), 5000);
    // A wall-clock jump does not move the server clock.
    clock.setNow(std::chrono::system_clock::time_point(std::chrono::seconds(90000)));
    EXPECT_EQ(state->_serverNow(0), 5002);
}

TEST_F(TournamentsScreenStateTest, TheCountdownStopsAtTheRoundEndAndReloadsOnce) {
    openOn(7, makeDetails(7, 1000, 1003));
    EXPECT_TRUE(state->countdownRunning());
    int rebuilds = 0;
    int ticks = 0;
    QObject::connect(state.get(), &TournamentsScreenState::changed, [&] { ++rebuilds; });
    QObject::connect(state.get(), &TournamentsScreenState::countdownChanged, [&] { ++ticks; });
    const QString before = state->statsCountdownForQml();
    EXPECT_FALSE(before.isEmpty());
    // While the round runs a tick moves the countdown's text alone: the
    // screen's other models are not rebuilt.
    clock.advance(1000ms);
    EXPECT_EQ(rebuilds, 0);
    EXPECT_EQ(ticks, 1);
    EXPECT_NE(state->statsCountdownForQml(), before);
    const int loads = api->details.calls;
    clock.advance(2000ms);
    EXPECT_FALSE(state->countdownRunning());
    EXPECT_EQ(api->details.calls, loads + 1);
    EXPECT_GE(rebuilds, 1);  // the round's end rebuilds the screen
    EXPECT_TRUE(state->statsCountdownForQml().isEmpty());
    clock.advance(5000ms);
    EXPECT_EQ(api->details.calls, loads + 1);
    // The next round re-arms it.
    api->details.answer(makeDetails(7, 1003, 9000, "active", 3));
    EXPECT_TRUE(state->countdownRunning());
    // A paused tournament never counts down.
    state->reloadSelected();
    api->details.answer(makeDetails(7, 1003, 9000, "paused", 3));
    EXPECT_FALSE(state->countdownRunning());
}

TEST_F(TournamentsScreenStateTest, ARoundEndWhileBusyReloadsWhenBusyClears) {
    signIn(1);
    openOn(7, makeDetails(7, 1000, 1002));
    state->setComposerText(QStringLiteral("привет"));
    (void)state->_sendComment();
    ASSERT_TRUE(state->isBusy());
    const int loads = api->details.calls;
    clock.advance(3000ms);
    EXPECT_EQ(api->details.calls, loads);
    api->posts.answer(makeDetails(7, 1003, 1002));
    EXPECT_FALSE(state->isBusy());
    EXPECT_EQ(api->details.calls, loads + 1);
}

TEST_F(TournamentsScreenStateTest, HeaderFollowsTheSelectionAndDisposal) {
    QList<EmbeddedScreenHeader> headers;
    state = std::make_unique<TournamentsScreenState>();
    state->onHeaderChanged = [&](const EmbeddedScreenHeader& h) { headers.append(h); };
    state->setInitialTournamentId(7);
    state->start();
    spin();
    ASSERT_FALSE(headers.isEmpty());
    EXPECT_TRUE(headers.last().hasSelection);
    EXPECT_EQ(headers.last().title, QStringLiteral("Турниры"));  // not loaded yet
    api->details.answer(makeDetails(7));
    spin();
    EXPECT_EQ(headers.last(), (EmbeddedScreenHeader{true, QStringLiteral("Турнир 7"), true, true}));
    state->_goBack();
    spin();
    EXPECT_EQ(headers.last(), (EmbeddedScreenHeader{false, QStringLiteral("Турниры"), false, false}));
    state->openTournament(7);
    spin();
    headers.clear();
    state.reset();
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers.last(), (EmbeddedScreenHeader{false, QStringLiteral("Турниры"), false, false}));
}

TEST_F(TournamentsScreenStateTest, FocusEntryIsAppliedOnce) {
    state = std::make_unique<TournamentsScreenState>();
    state->setInitialTournamentId(7);
    state->setFocusEntryId(5);
    state->start();
    api->details.answer(makeDetails(7));
    const QList<TournamentMatch> open = state->_openPairs(*state->details());
    ASSERT_EQ(open[state->pairIndex()].id, 13);
    EXPECT_TRUE(state->focusApplied());
    state->reloadSelected();
    api->details.answer(makeDetails(7));
    EXPECT_EQ(state->pairIndex(), 0);
}

TEST_F(TournamentsScreenStateTest, VoteTable) {
    // A guest is asked to sign in.
    openOn(7, makeDetails(7));
    (void)state->_vote(openPair(), 1);
    EXPECT_EQ(state->lastMessage(), QStringLiteral("Войдите в аккаунт, чтобы голосовать в турнирах."));
    EXPECT_EQ(api->votes.calls, 0);

    signIn(1);
    api->details.answer(makeDetails(7));  // the reload after signing in
    const TournamentMatch p = openPair();
    (void)state->_vote(p, p.entryBId);
    EXPECT_EQ(state->pendingVoteMatchId(), p.id);
    (void)state->_vote(p, p.entryBId);  // twice quickly: one request
    (void)state->_skipPair(openPair(1));
    EXPECT_EQ(api->votes.calls, 1);
    EXPECT_EQ(api->skips.calls, 0);
    // The reply's pair is another one: the shown pair takes the vote, one on 0 + 0.
    api->votes.answer(voteReply(screenPair(99, 1, 2)));
    EXPECT_FALSE(state->pendingVoteMatchId().has_value());
    const auto shown = std::find_if(state->details()->matches.begin(), state->details()->matches.end(),
                                    [&](const TournamentMatch& m) { return m.id == p.id; });
    EXPECT_EQ(shown->userVoteEntryId, p.entryBId);
    EXPECT_EQ(shown->votesB, 1);
    EXPECT_EQ(state->details()->matches.size(), 3);
    EXPECT_EQ(state->_openPairs(*state->details()).size(), 2);

    // A server refusal: its text, and the pair can be voted on again.
    const TournamentMatch q = openPair();
    (void)state->_vote(q, q.entryAId);
    api->votes.fail(QStringLiteral("Пара уже закрыта"));
    EXPECT_EQ(state->lastMessage(), QStringLiteral("Пара уже закрыта"));
    (void)state->_vote(q, q.entryAId);
    EXPECT_EQ(api->votes.calls, 3);
    // Lost in transit: not sent again before the reload shows the pair.
    api->votes.failWith(std::make_exception_ptr(TimeoutException(QStringLiteral("apiController request timed out"))));
    EXPECT_EQ(api->details.calls, 3);
    (void)state->_vote(q, q.entryAId);
    EXPECT_EQ(api->votes.calls, 3);
    api->details.answer(makeDetails(7));
    (void)state->_vote(q, q.entryAId);
    EXPECT_EQ(api->votes.calls, 4);
}

TEST_F(TournamentsScreenStateTest, VotesAndSkipsWaitForALoad) {
    signIn(1);
    openOn(7, makeDetails(7));
    state->reloadSelected();
    ASSERT_TRUE(state->isLoading());
    (void)state->_vote(openPair(), 1);
    (void)state->_skipPair(openPair());
    EXPECT_EQ(api->votes.calls, 0);
    EXPECT_EQ(api->skips.calls, 0);
    // A user change during the load: the stale load still ends the spinner.
    signIn(2);
    api->details.answer(makeDetails(7));
    EXPECT_TRUE(state->isLoading());
    api->details.answer(makeDetails(7));
    EXPECT_FALSE(state->isLoading());
}

TEST_F(TournamentsScreenStateTest, SkipTable) {
    openOn(7, makeDetails(7));
    // A guest's skip stays local.
    const TournamentMatch first = openPair();
    (void)state->_skipPair(first);
    EXPECT_EQ(api->skips.calls, 0);
    EXPECT_TRUE(state->voteBook().hiddenPairs.contains(first.id));
    EXPECT_EQ(state->_openPairs(*state->details()).size(), 2);

    signIn(1);
    api->details.answer(makeDetails(7));
    EXPECT_EQ(state->_openPairs(*state->details()).size(), 3);  // the server knows no skip of the pair
    // A transient failure keeps the pair hidden.
    TournamentMatch p = openPair();
    (void)state->_skipPair(p);
    EXPECT_EQ(state->pendingSkipMatchId(), p.id);
    api->skips.failWith(std::make_exception_ptr(TimeoutException(QStringLiteral("request timed out"))));
    EXPECT_TRUE(state->voteBook().hiddenPairs.contains(p.id));
    EXPECT_FALSE(state->pendingSkipMatchId().has_value());
    EXPECT_EQ(state->lastMessage(), QStringLiteral("Связь с сервером нестабильна. Пара останется скрытой и будет проверена при следующем обновлении."));
    // The next load checks it: the server knows no skip, the pair is back.
    state->reloadSelected();
    api->details.answer(makeDetails(7));
    EXPECT_FALSE(state->voteBook().hiddenPairs.contains(p.id));

    // A server refusal puts the pair back where it was.
    state->previousPair();
    state->previousPair();
    const int at = state->pairIndex();
    p = state->_openPairs(*state->details())[at];
    (void)state->_skipPair(p);
    api->skips.fail(QStringLiteral("Нельзя пропустить"));
    EXPECT_FALSE(state->voteBook().hiddenPairs.contains(p.id));
    EXPECT_EQ(state->pairIndex(), at);
    EXPECT_EQ(state->lastMessage(), QStringLiteral("Нельзя пропустить"));

    // A reply that shows a vote of the user settles the pair as voted.
    p = openPair();
    (void)state->_skipPair(p);
    TournamentMatch server = p;
    server.userVoteEntryId = p.entryAId;
    api->skips.answer(voteReply(server));
    EXPECT_EQ(state->voteBook().localVotes.value(p.id), p.entryAId);
    EXPECT_FALSE(state->voteBook().hiddenPairs.contains(p.id));

    // Another user signs in mid-skip: the result is dropped, nothing shown.
    p = openPair();
    (void)state->_skipPair(p);
    state->_showMessage(QStringLiteral("-"));
    signIn(2);
    api->skips.fail(QStringLiteral("Нельзя пропустить"));
    EXPECT_EQ(state->lastMessage(), QStringLiteral("-"));
    EXPECT_FALSE(state->voteBook().hiddenPairs.contains(p.id));
}

TournamentComment commentOf(qint64 id, qint64 createdAt, qint64 parent = 0) {
    TournamentComment c;
    c.id = id;
    c.createdAt = createdAt;
    c.parentId = parent;
    c.text = QStringLiteral("c%1").arg(id);
    return c;
}

TEST_F(TournamentsScreenStateTest, CommentsSendChecksAndMerge) {
    TournamentDetails draft = makeDetails(7, 1000, 100000, "draft");
    openOn(7, draft);
    (void)state->_sendComment();
    EXPECT_EQ(state->lastMessage(), QStringLiteral("Войдите в аккаунт, чтобы оставить комментарий."));
    signIn(1);
    api->details.answer(draft);
    struct Case {
        QString text;
        QString message;
    };
    const Case cases[] = {
        {QStringLiteral(" \n "), QStringLiteral("Введите комментарий.")},
        {QString(2001, QLatin1Char('x')), QStringLiteral("Комментарий не может быть длиннее 2000 символов.")},
        {QStringLiteral("ok"), QStringLiteral("Комментарии для этого турнира сейчас закрыты.")},
    };
    for (const Case& c : cases) {
        state->setComposerText(c.text);
        (void)state->_sendComment();
        EXPECT_EQ(state->lastMessage(), c.message);
    }
    EXPECT_EQ(api->posts.calls, 0);

    // A reply into a thread never loaded: sent with its id, merged, the thread loaded.
    TournamentDetails d = makeDetails(7);
    d.comments = {commentOf(50, 10), commentOf(51, 20)};
    state->reloadSelected();
    api->details.answer(d);
    api->lists.answer(listOf({}));
    TournamentComment target = commentOf(60, 30, 50);  // a reply in thread 50
    state->_startReply(target);
    state->setComposerText(QStringLiteral("  ответ  "));
    (void)state->_sendComment();
    ASSERT_EQ(api->posts.calls, 1);
    EXPECT_EQ(api->posts.args[0], (QVariantList{2, false, 60, 2, QStringLiteral("ответ"), 7, 1}));
    TournamentDetails returned = d;
    TournamentCommentWriteState w;
    w.id = 61;
    w.text = QStringLiteral("ответ");
    w.comment = commentOf(61, 40, 60);
    returned.commentWrite = w;
    const int lists = api->lists.calls;
    api->posts.answer(returned);
    EXPECT_FALSE(state->isBusy());
    EXPECT_TRUE(state->composerText().isEmpty());
    EXPECT_FALSE(state->commentThreads().replyTarget.has_value());
    EXPECT_EQ(state->commentThreads().replies.value(50).size(), 1);
    ASSERT_EQ(api->replyPages.calls, 1);
    EXPECT_EQ(api->replyPages.args[0][1].toLongLong(), 50);
    EXPECT_EQ(api->lists.calls, lists + 1);
    // A page for another root is dropped and the thread stops loading.
    TournamentCommentsPage other;
    other.rootCommentId = 51;
    other.comments = {commentOf(70, 50, 51)};
    api->replyPages.answer(other);
    EXPECT_FALSE(state->commentThreads().loading.contains(50));
    EXPECT_EQ(state->commentThreads().replies.value(50).size(), 1);
}

// A send that timed out or met a server error may or may not have arrived:
// the field keeps the text until a load shows the comment, and a press
// while that is unknown asks for the load instead of doing nothing.
TEST_F(TournamentsScreenStateTest, ACommentLostInTransitStaysInTheFieldUntilALoadShowsIt) {
    signIn(1);
    openOn(7, makeDetails(7));
    state->setComposerText(QStringLiteral(" привет "));
    (void)state->_sendComment();
    api->posts.failWith(std::make_exception_ptr(TimeoutException(QStringLiteral("apiController request timed out"))));
    ASSERT_TRUE(api->details.waiting()) << "a load settles whether it arrived";
    api->details.answer(makeDetails(7));
    api->lists.answer(listOf({listed(7, "active")}));
    EXPECT_EQ(state->composerText(), QStringLiteral(" привет ")) << "the load does not show it: not sent";
    (void)state->_sendComment();
    ASSERT_EQ(api->posts.calls, 2) << "settled: it may go again";

    // The second try fails too, and so does the load after it.
    api->posts.fail(QStringLiteral("Ошибка сервера (HTTP 500)"));
    api->details.fail(QStringLiteral("timed out"));
    EXPECT_FALSE(state->isLoading());
    EXPECT_EQ(state->composerText(), QStringLiteral(" привет "));
    const int loads = api->details.calls;
    (void)state->_sendComment();
    EXPECT_EQ(api->posts.calls, 2) << "not sent again while unsettled";
    ASSERT_EQ(api->details.calls, loads + 1) << "the press asks for the load";
    // That load shows the comment arrived after all: the field empties.
    TournamentDetails arrived = makeDetails(7);
    TournamentComment mine = commentOf(90, 2000);
    mine.userId = 1;
    mine.text = QStringLiteral("привет");
    arrived.comments = {mine};
    api->details.answer(arrived);
    api->lists.answer(listOf({listed(7, "active")}));
    EXPECT_TRUE(state->composerText().isEmpty());
}

TEST_F(TournamentsScreenStateTest, CommentPagesAndScopes) {
    TournamentDetails d = makeDetails(7);
    d.commentRoundNo = 0;  // the comment round is the current round then
    d.comments = {commentOf(50, 10)};
    d.commentsHasMore = true;
    d.commentsBeforeId = 50;
    d.commentsBeforeCreatedAt = 10;
    openOn(7, d);
    (void)state->_loadMoreComments();
    ASSERT_EQ(api->rootPages.calls, 1);
    EXPECT_EQ(api->rootPages.args[0], (QVariantList{7, false, 2, 10, 50, 10, 0}));
    TournamentRootCommentsPage page;
    page.comments = {commentOf(40, 5), commentOf(50, 10)};
    page.beforeId = 40;
    api->rootPages.answer(page);
    EXPECT_EQ(state->details()->comments.size(), 2);  // pages in spite of comment_round_no 0
    EXPECT_FALSE(state->details()->commentsHasMore);
    EXPECT_FALSE(state->loadingMoreComments());

    // A details load started meanwhile drops the page.
    TournamentDetails more = d;
    state->reloadSelected();
    api->details.answer(more);
    (void)state->_loadMoreComments();
    state->reloadSelected();
    api->rootPages.answer(page);
    EXPECT_FALSE(state->loadingMoreComments());
    api->details.answer(more);
    EXPECT_EQ(state->details()->comments.size(), 1);

    // Scope keys: "all", a round, and keys that do nothing.
    const int loads = api->details.calls;
    (void)state->_changeCommentScope(QStringLiteral("round:0"));
    (void)state->_changeCommentScope(QStringLiteral("round:x"));
    EXPECT_EQ(api->details.calls, loads);
    (void)state->_changeCommentScope(QStringLiteral("round:1"));
    EXPECT_EQ(api->details.args.last(), (QVariantList{7, 0, 2, false, 1}));
    api->details.answer(more);
    (void)state->_changeCommentScope(QStringLiteral("all"));
    EXPECT_EQ(api->details.args.last(), (QVariantList{7, 0, 2, true, 0}));
}

TEST_F(TournamentsScreenStateTest, Subscription) {
    Tournament active = listed(7, "active");
    Tournament paused = listed(8, "paused");
    state = std::make_unique<TournamentsScreenState>();
    state->start();
    (void)state->_toggleRoundNotifications(active);
    EXPECT_EQ(state->lastMessage(), QStringLiteral("Войдите в аккаунт, чтобы получать уведомления о раундах."));
    signIn(1);
    (void)state->_toggleRoundNotifications(listed(9, "finished"));
    EXPECT_EQ(state->lastMessage(), QStringLiteral("Турнир завершён — подписка на новые раунды недоступна."));
    // A failed load reads as not subscribed and is not asked again.
    (void)state->_loadSubscription(active);
    api->subscriptionLoads.fail(QStringLiteral("x"));
    (void)state->_loadSubscription(active);
    EXPECT_EQ(api->subscriptionLoads.calls, 1);
    EXPECT_TRUE(state->subscriptionsLoaded().contains(7));
    // Two quick taps: one request, enabling.
    (void)state->_toggleRoundNotifications(active);
    (void)state->_toggleRoundNotifications(active);
    ASSERT_EQ(api->subscriptionSets.calls, 1);
    EXPECT_EQ(api->subscriptionSets.args[0], (QVariantList{1, 7, true}));
    api->subscriptionSets.answer(TournamentSubscription{true});
    EXPECT_EQ(state->lastMessage(), QStringLiteral("Уведомления о новых раундах включены."));
    EXPECT_FALSE(state->subscriptionsInFlight().contains(7));
    // A paused one switches; another user signing in drops the reply.
    (void)state->_toggleRoundNotifications(paused);
    signIn(2);
    api->subscriptionSets.answer(TournamentSubscription{true});
    EXPECT_TRUE(state->subscriptions().isEmpty());
    EXPECT_EQ(state->lastMessage(), QStringLiteral("Уведомления о новых раундах включены."));
}

TEST_F(TournamentsScreenStateTest, AdvanceRound) {
    signIn(1, 1);
    openOn(7, makeDetails(7));
    EXPECT_TRUE(state->isTournamentAdmin());
    // Timed out, yet the round was closed: a success.
    (void)state->_advanceRound();
    EXPECT_TRUE(state->isBusy());
    const qint64 generation = state->commentsGeneration();
    api->advances.failWith(std::make_exception_ptr(TimeoutException(QStringLiteral("apiController request timed out"))));
    ASSERT_EQ(api->details.args.last(), (QVariantList{7, 1, 0, false, 0}));
    api->details.answer(makeDetails(7, 2000, 9000, "active", 3));
    EXPECT_FALSE(state->isBusy());
    EXPECT_EQ(state->details()->tournament.currentRound, 3);
    EXPECT_EQ(state->selectedRound(), 2);  // the round asked for stays
    EXPECT_EQ(state->commentsGeneration(), generation);
    EXPECT_EQ(state->lastMessage(), QStringLiteral("Раунд закрыт, таблица пересчитана."));
    // Timed out without effect: the time-out's text.
    (void)state->_advanceRound();
    api->advances.failWith(std::make_exception_ptr(TimeoutException(QStringLiteral("apiController request timed out"))));
    api->details.answer(makeDetails(7, 2000, 9000, "active", 3));
    EXPECT_EQ(state->lastMessage(), QStringLiteral("TimeoutException: apiController request timed out"));
    // The re-read fails: no second advance before a load tells.
    (void)state->_advanceRound();
    api->advances.failWith(std::make_exception_ptr(TimeoutException(QStringLiteral("timed out"))));
    api->details.fail(QStringLiteral("timed out"));
    (void)state->_advanceRound();
    EXPECT_EQ(api->advances.calls, 3);
    state->reloadSelected();
    api->details.answer(makeDetails(7, 2000, 9000, "active", 3));
    (void)state->_advanceRound();
    EXPECT_EQ(api->advances.calls, 4);
}

TEST_F(TournamentsScreenStateTest, RightRailFlagIsStoredAndReadBack) {
    state = std::make_unique<TournamentsScreenState>();
    state->start();
    spin();
    EXPECT_TRUE(state->rightRailExpanded());
    // Other loads rebuild too: count the rebuilds that showed a new flag.
    int flips = 0;
    bool seen = true;
    QObject::connect(state.get(), &TournamentsScreenState::changed, [&] {
        if (state->rightRailExpanded() != seen) ++flips;
        seen = state->rightRailExpanded();
    });
    test::runTask(state->_setRightRailExpanded(false));
    test::runTask(state->_setRightRailExpanded(false));
    EXPECT_EQ(flips, 1);
    const auto store = test::runTask(PreferencesStore::instance());
    EXPECT_EQ(store->getBool(TournamentsScreenState::kRightRailKey), false);
    TournamentsScreenState next;
    next.start();
    EXPECT_TRUE(test::spinUntil([&] { return !next.rightRailExpanded(); }));
}

TEST(TournamentWrites, AreNeverResentNorAnsweredFromTheCache) {
    for (const char* method : {"voteAnimeTournamentMatch", "skipAnimeTournamentMatch", "addAnimeTournamentComment",
                               "advanceAnimeTournamentRound", "setAnimeTournamentNotificationSubscription"}) {
        EXPECT_FALSE(isSafeToRepeatApiMethod(QString::fromUtf8(method))) << method;
        EXPECT_FALSE(isOfflineCacheableMethod(QString::fromUtf8(method))) << method;
    }
    EXPECT_TRUE(isSafeToRepeatApiMethod(QStringLiteral("getAnimeTournament")));
}


TournamentDetails roundDetails(qint64 id, qint64 round, int pairs) {
    TournamentDetails d = makeDetails(id);
    d.selectedRoundNo = round;
    d.matches.clear();
    for (int i = 0; i < pairs; ++i) d.matches.append(screenPair(100 + i, 2 * i + 1, 2 * i + 2));
    return d;
}

TEST_F(TournamentsScreenStateTest, RoundMatchesKeepTheirShownCountByRoundNumber) {
    openOn(9001, roundDetails(9001, 1, 12));
    EXPECT_EQ(state->roundMatchesForQml()["rows"].toList().size(), 5);
    state->showMoreRoundMatches();
    EXPECT_EQ(state->roundMatchesForQml()["rows"].toList().size(), 10);
    EXPECT_EQ(state->roundMatchesForQml()["moreCount"].toInt(), 2);

    // Round 2 starts at 5; coming back to round 1 shows 10 again, and so
    // does another tournament's round 1.
    state->stepRound(1);
    ASSERT_TRUE(api->details.waiting());
    api->details.answer(roundDetails(9001, 2, 12));
    spin();
    EXPECT_EQ(state->roundMatchesForQml()["rows"].toList().size(), 5);
    state->stepRound(-1);
    ASSERT_TRUE(api->details.waiting());
    EXPECT_EQ(api->details.args.last()[2].toLongLong(), 1);
    api->details.answer(roundDetails(9001, 1, 12));
    spin();
    EXPECT_EQ(state->roundMatchesForQml()["rows"].toList().size(), 10);
    state->openTournament(9002);
    ASSERT_TRUE(api->details.waiting());
    api->details.answer(roundDetails(9002, 1, 12));
    spin();
    EXPECT_EQ(state->roundMatchesForQml()["rows"].toList().size(), 10);
    state->showMoreRoundMatches();
    state->showMoreRoundMatches();
    EXPECT_EQ(state->roundMatchesForQml()["rows"].toList().size(), 12);
    EXPECT_EQ(state->roundMatchesShown().value(1), 12);
}

TEST_F(TournamentsScreenStateTest, RoundPickerListsRoundsInOrderAndAPickReloadsEvenTheShownRound) {
    TournamentDetails d = roundDetails(9001, 2, 3);
    TournamentRound r3;
    r3.roundNo = 3;
    r3.status = QStringLiteral("paused");
    d.rounds.prepend(r3);
    openOn(9001, d);
    QVariantList asked;
    qint64 shown = 0;
    QObject::connect(state.get(), &TournamentsScreenState::roundPickerRequested, state.get(),
            [&](const QVariantList& rounds, qint64 displayed) {
                asked = rounds;
                shown = displayed;
            });
    state->_openRoundPicker();
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0].toMap()["roundNo"].toLongLong(), 1);
    EXPECT_EQ(asked[2].toMap()["icon"].toString(), "pause");
    EXPECT_TRUE(asked[1].toMap()["current"].toBool());
    EXPECT_EQ(shown, 2);
    const int calls = api->details.calls;
    state->roundPicked(2);
    ASSERT_TRUE(api->details.waiting());
    EXPECT_EQ(api->details.calls, calls + 1);
    EXPECT_EQ(api->details.args.last()[2].toLongLong(), 2);
    // While loading, neither the picker nor the arrows do anything.
    asked.clear();
    state->_openRoundPicker();
    state->stepRound(1);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(api->details.calls, calls + 1);
}

TEST_F(TournamentsScreenStateTest, FinalPlacesShowFiveMoreAtATimePerTournament) {
    TournamentDetails d = makeDetails(9002, 1000, 100000, "finished");
    for (int i = 1; i <= 10; ++i) {
        TournamentEntry e = screenEntry(i);
        e.rankPos = i;
        d.standings.append(e);
    }
    openOn(9002, d);
    const struct {
        int rest;
        int next;
        int hidden;
    } steps[] = {{0, 5, 7}, {5, 2, 2}, {7, 0, 0}};
    for (const auto& step : steps) {
        const QVariantMap places = state->finalPlacesForQml();
        EXPECT_EQ(places["rest"].toList().size(), step.rest);
        EXPECT_EQ(places["nextStep"].toInt(), step.next);
        EXPECT_EQ(places["hidden"].toInt(), step.hidden);
        state->_showMoreFinalPlaces();
    }
    EXPECT_EQ(state->finalPlacesShown().value(9002), 10);
    // A reload with fewer entries clamps the stored count again.
    d.standings.resize(6);
    state->reloadSelected();
    ASSERT_TRUE(api->details.waiting());
    api->details.answer(d);
    spin();
    EXPECT_EQ(state->finalPlacesForQml()["rest"].toList().size(), 3);
    EXPECT_EQ(state->finalPlacesForQml()["hidden"].toInt(), 0);
}

}  // namespace
}  // namespace quorvinel
