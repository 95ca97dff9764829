#include "games/tournaments/screen/tournament_api.h"
#include "games/tournaments/screen/tournament_create_form.h"
#include "games/tournaments/screen/tournament_screen_rules.h"
#include "games/tournaments/screen/tournaments_screen_state.h"

#include "core/errors.h"
#include "core/ui/quick_test_window.h"
#include "support/view_shot.h"
#include "stand_in_client_test.h"

#include <QDate>

namespace quorvinel {
namespace {

using test::runTask;

// The tournament calls of the real client against the stand-in's tournaments.
class TournamentStandInTest : public test::StandInClientTest {
protected:
    void signIn() {
        UserAccount account;
        account.id = 1;
        account.name = QStringLiteral("demo");
        account.userHash = QStringLiteral("stand-in-session-1");
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    static QString failure(auto task) {
        try {
            runTask(task);
        } catch (const MessageException& e) {
            return e.message();
        }
        return QStringLiteral("(no failure)");
    }
    ServerTournamentApi api;
};

TEST_F(TournamentStandInTest, ListDetailsVoteAndComment) {
    signIn();
    const TournamentListPage list = runTask(api.fetchTournaments(QString(), QStringLiteral("active"), std::nullopt));
    ASSERT_GE(list.tournaments.size(), 1);
    EXPECT_EQ(list.tournaments.first().id, 9001);

    const TournamentDetails details = runTask(api.fetchTournamentDetails(9001, 1, 0, false, 2));
    EXPECT_EQ(details.tournament.currentRound, 2);
    EXPECT_EQ(details.matches.size(), 9);
    EXPECT_TRUE(details.commentThreadsSupported);

    const TournamentVoteResult vote = runTask(api.voteTournamentMatch(3000, 4100, 1));
    EXPECT_EQ(vote.match.id, 4100);
    EXPECT_EQ(vote.match.userVoteEntryId, 3000);
    EXPECT_EQ(failure(api.voteTournamentMatch(3002, 4101, 1)), QStringLiteral("Пара не найдена или уже закрыта"));

    const TournamentCommentsPage replies = runTask(api.fetchTournamentCommentReplies(9001, 7001, 0, 0, 10, 1));
    EXPECT_EQ(replies.rootCommentId, 7001);
    EXPECT_EQ(replies.comments.size(), 2);

    const TournamentDetails posted = runTask(api.postTournamentComment(2, false, 0, 2, QStringLiteral(" Привет "), 9001, 1));
    ASSERT_TRUE(posted.commentWrite.has_value());
    EXPECT_EQ(posted.commentWrite->id, 7100);
    ASSERT_TRUE(posted.commentWrite->comment.has_value());
    EXPECT_EQ(posted.commentWrite->comment->text, "Привет");
    // The run keeps it: the next load lists it first; a reply joins thread
    // 7001 and counts on its top-level comment.
    const TournamentDetails again = runTask(api.fetchTournamentDetails(9001, 1, 0, false, 2));
    ASSERT_FALSE(again.comments.isEmpty());
    EXPECT_EQ(again.comments.first().id, 7100);
    const TournamentDetails replied = runTask(api.postTournamentComment(2, false, 7011, 2, QStringLiteral("Да"), 9001, 1));
    ASSERT_TRUE(replied.commentWrite && replied.commentWrite->comment);
    EXPECT_EQ(replied.commentWrite->comment->rootId, 7001);
    EXPECT_EQ(replied.commentWrite->comment->replyToAuthor, "newnick");
    const TournamentCommentsPage thread = runTask(api.fetchTournamentCommentReplies(9001, 7001, 0, 0, 10, 1));
    EXPECT_EQ(thread.comments.size(), 3);
    for (const TournamentComment& c : again.comments) {
        if (c.id == 7001) EXPECT_EQ(c.repliesCount, 2);
    }
    for (const TournamentComment& c : replied.comments) {
        if (c.id == 7001) EXPECT_EQ(c.repliesCount, 3);
    }
    // Older top-level comments page in ten at a time.
    const TournamentRootCommentsPage older = runTask(api.fetchTournamentComments(9001, false, 2, 1770678000, 7001, 10, 1));
    EXPECT_EQ(older.comments.size(), 10);
    EXPECT_TRUE(older.hasMore);
    const TournamentRootCommentsPage oldest =
        runTask(api.fetchTournamentComments(9001, false, 2, older.beforeCreatedAt, older.beforeId, 10, 1));
    EXPECT_EQ(oldest.comments.size(), 2);
    EXPECT_FALSE(oldest.hasMore);
    const TournamentSubscription on = runTask(api.setTournamentRoundNotifications(1, 9001, true));
    EXPECT_TRUE(on.subscribed);

    // What went over the wire, in order, as text.
    const Json user = {{"user_id", "1"}, {"user_hash", "stand-in-session-1"}};
    auto head = [](const Json& body, size_t count) {
        Json out = Json::object();
        for (auto it = body.begin(); it != body.end() && out.size() < count; ++it) out[it.key()] = it.value();
        return out;
    };
    const QList<Json> votes = service.bodiesOf("voteAnimeTournamentMatch");
    ASSERT_EQ(votes.size(), 2);
    Json expected = {{"method", "voteAnimeTournamentMatch"}};
    expected.update(user);
    expected["match_id"] = "4100";
    expected["entry_id"] = "3000";
    EXPECT_EQ(head(votes[0], 5).dump(), expected.dump());
    const QList<Json> posts = service.bodiesOf("addAnimeTournamentComment");
    ASSERT_EQ(posts.size(), 2);
    Json post = {{"method", "addAnimeTournamentComment"}};
    post.update(user);
    post.update(Json{{"tournament_id", "9001"}, {"comments_threaded", "1"}, {"text", "Привет"}, {"round_no", "2"},
                     {"comment_round_no", "2"}});
    EXPECT_EQ(head(posts[0], 8).dump(), post.dump());
    const QList<Json> loads = service.bodiesOf("getAnimeTournament");
    ASSERT_EQ(loads.size(), 2);
    EXPECT_EQ(loads[0]["comment_round_no"], "2");
    EXPECT_EQ(loads[0]["user_id"], "1");
}

// The server failing on its side answers 500, and a connection lost before
// the answer tells nothing of the write: the person is told each, the write
// is not sent again, and the screen takes the lost connection as one that
// may have stored the comment.
TEST_F(TournamentStandInTest, ACommentWhoseAnswerFailed) {
    signIn();
    const struct {
        const char* fault;
        const char* told;
        bool mayHaveArrived;
    } cases[] = {{"http-500", "На сервере временная ошибка. Попробуйте ещё раз немного позже.", false},
                 {"reset", "Похоже, сейчас нет соединения с сервером. Проверьте интернет или попробуйте позже.", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        service.setMethodSwitch(QStringLiteral("addAnimeTournamentComment"), QString::fromLatin1(c.fault));
        std::exception_ptr failure;
        try {
            runTask(api.postTournamentComment(2, false, 0, 2, QStringLiteral("Привет"), 9001, 1));
        } catch (...) {
            failure = std::current_exception();
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(tournamentErrorMessage(failure), QString::fromUtf8(c.told));
        if (c.mayHaveArrived) EXPECT_TRUE(isTransientTournamentError(failure));
        service.setMethodSwitch(QStringLiteral("addAnimeTournamentComment"), QString::fromLatin1(c.fault), false);
    }
    EXPECT_EQ(service.bodiesOf("addAnimeTournamentComment").size(), 1) << "the 500 once; a reset reaches no service";
}

TEST_F(TournamentStandInTest, TheListHonoursStatusKindAndYear) {
    signIn();
    const auto listed = [this](const char* entity, const char* status, std::optional<qint64> year) {
        QList<qint64> ids;
        for (const Tournament& t :
             runTask(api.fetchTournaments(QString::fromUtf8(entity), QString::fromUtf8(status), year)).tournaments)
            ids << t.id;
        return ids;
    };
    EXPECT_EQ(listed("", "active", std::nullopt), (QList<qint64>{9001, 9003, 9004, 9005, 9006}));
    EXPECT_EQ(listed("", "finished", std::nullopt), (QList<qint64>{9002, 9007}));
    EXPECT_EQ(listed("person", "all", std::nullopt), (QList<qint64>{9003, 9005, 9008}));
    EXPECT_EQ(listed("anime", "all", 2024), (QList<qint64>{9007}));
    EXPECT_EQ(listed("", "active", 2025), (QList<qint64>{9003}));
    // The further ones open: their record and current round, no pairs yet.
    const TournamentDetails opened = runTask(api.fetchTournamentDetails(9004, 1, 0, false, 0));
    EXPECT_EQ(opened.tournament.id, 9004);
    EXPECT_EQ(opened.tournament.title, "Опенинг года");
    EXPECT_TRUE(opened.matches.isEmpty());
}

TEST_F(TournamentStandInTest, DirectorResultsHonourTheVoteModeAndYear) {
    signIn();
    const auto listed = [this](const char* mode, std::optional<qint64> year) {
        QList<qint64> posts;
        for (const DirectorTournamentResult& r :
             runTask(api.fetchDirectorResults(QStringLiteral("d-11"), QString::fromUtf8(mode), year, 0, 5)).items)
            posts << r.sourcePostId;
        return posts;
    };
    EXPECT_EQ(listed("best", std::nullopt), (QList<qint64>{1002}));
    EXPECT_EQ(listed("worst", std::nullopt), (QList<qint64>{1001}));
    EXPECT_EQ(listed("best", 2025), (QList<qint64>{}));
    EXPECT_EQ(listed("worst", 2025), (QList<qint64>{1001}));
}

// The screen lists the active tournaments and opens one only when asked.
TEST_F(TournamentStandInTest, TheScreenListsTheActiveTournamentsAndOpensOne) {
    signIn();
    TournamentsScreenState state;
    state.start();
    ASSERT_TRUE(test::spinUntil([&] { return state.listCount() > 0 && !state.isLoading(); }));
    EXPECT_EQ(state.listCount(), 5) << "the active and paused ones";
    EXPECT_FALSE(state.details().has_value()) << "the landing page first";
    state.openTournament(9001);
    ASSERT_TRUE(test::spinUntil([&] { return state.details().has_value() && !state.isLoading(); }));
    EXPECT_EQ(state.details()->tournament.id, 9001);
    EXPECT_TRUE(state.countdownRunning() || state.details()->serverTime > 0);
    // A vote from the screen reaches the stand-in once.
    TournamentMatch pair;
    for (const TournamentMatch& m : state._openPairs(*state.details())) {
        if (m.id == 4100) pair = m;
    }
    ASSERT_EQ(pair.id, 4100);
    (void)state._vote(pair, 3000);
    ASSERT_TRUE(test::spinUntil([&] { return !state.pendingVoteMatchId().has_value(); }));
    EXPECT_EQ(service.bodiesOf("voteAnimeTournamentMatch").size(), 1);
    EXPECT_EQ(state._userVoteFor(pair), 3000);
}

// The screen over the stand-in's tournament, as the root tab shows it.
TEST_F(TournamentStandInTest, ScreenShowsTheStandInTournament) {
    signIn();
    test::useSoftwareRendering();
    test::UiTestWindow ui(QSize(1280, 820), R"(
import QtQuick
import Quorvinel.Games.Tournaments
TournamentsScreen { anchors.fill: parent; embeddedInRoot: true })");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* state = ui.root->property("state").value<TournamentsScreenState*>();
    ASSERT_TRUE(state);
    ASSERT_TRUE(test::spinUntil([&] { return !state->isLoading() && state->listCount() > 0; }));
    state->openTournament(9001);
    ASSERT_TRUE(test::spinUntil([&] { return state->hasDetails() && !state->isLoading(); }));
    QQuickItem* header = nullptr;
    ASSERT_TRUE(test::spinUntil([&] {
        header = test::findItem(ui.window.contentItem(), QStringLiteral("tournament-detail-header"));
        return header && header->isVisible();
    }));
    ASSERT_TRUE(test::spinUntil([&] { return test::findItem(ui.window.contentItem(), QStringLiteral("tournament-card-9003")); }));
    test::saveViewShot(ui.window, QStringLiteral("tournaments-screen"));
    // The rail beside the open tournament: 376 wide, "Активные" chosen, the cards.
    QQuickItem* rail = test::findItem(ui.window.contentItem(), QStringLiteral("tournament-right-rail"));
    ASSERT_TRUE(rail);
    EXPECT_EQ(rail->width(), 376);
    QQuickItem* active = test::findItem(rail, QStringLiteral("tournament-filter-status-active"));
    EXPECT_TRUE(test::findItem(active, QStringLiteral("selected"))->isVisible());
    EXPECT_TRUE(test::findItem(rail, QStringLiteral("tournament-card-9001")));
    test::saveViewShot(ui.window, QStringLiteral("tournament-rail"));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The vote page over the stand-in's round 2, signed in: the page, the wide
// duel, and a vote held 2 s in flight.
TEST_F(TournamentStandInTest, VotePageVotesThroughTheStandIn) {
    signIn();
    test::useSoftwareRendering();
    qputenv("QUORVINEL_ANIMATIONS", "0");
    test::UiTestWindow ui(QSize(1280, 820), R"(
import QtQuick
import Quorvinel.Games.Tournaments
TournamentsScreen { anchors.fill: parent; embeddedInRoot: true })");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* state = ui.root->property("state").value<TournamentsScreenState*>();
    ASSERT_TRUE(state);
    ASSERT_TRUE(test::spinUntil([&] { return !state->isLoading() && state->listCount() > 0; }));
    state->openTournament(9001);
    ASSERT_TRUE(test::spinUntil([&] { return state->hasDetails() && !state->isLoading(); }));
    QQuickItem* content = ui.window.contentItem();
    auto textOf = [&](const char* name) {
        QQuickItem* item = test::findItem(content, QString::fromUtf8(name));
        return item ? item->property("text").toString() : QStringLiteral("(missing)");
    };
    auto visible = [&](const char* name) {
        QQuickItem* item = test::findItem(content, QString::fromUtf8(name));
        return item && item->isVisible();
    };
    ASSERT_TRUE(test::spinUntil([&] { return visible("tournament-vote-panel"); }));
    EXPECT_EQ(textOf("tournament-vote-title"), "Голосование раунда 2");
    EXPECT_EQ(textOf("tournament-vote-position"), "1/8");
    EXPECT_EQ(textOf("tournament-vote-share-caption-text"), "ГОЛОСА ЗА ВСЕ РАУНДЫ");
    // User 1's own order starts with pair 4103.
    const QVariantMap pair = state->votePage()["pair"].toMap();
    ASSERT_EQ(pair["id"].toInt(), 4103);
    EXPECT_TRUE(visible("tournament-match-4103"));
    EXPECT_TRUE(visible("tournament-candidate-3006"));
    // The linked title is underlined line by line.
    QQuickItem* title = test::findItem(test::findItem(content, QStringLiteral("tournament-candidate-3006")),
                                       QStringLiteral("tournament-candidate-title"));
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->property("linked").toBool());
    EXPECT_TRUE(test::spinUntil([&] { return title->property("underlines").toList().size() == 1; }))
        << title->property("underlines").toList().size();
    test::saveViewShot(ui.window, QStringLiteral("tournament-vote-page"));

    ui.window.resize(1920, 1080);
    ASSERT_TRUE(test::spinUntil([&] { return visible("tournament-duel-wide"); }));
    EXPECT_TRUE(visible("tournament-duel-emblem"));
    QQuickItem* emblem = test::findItem(content, QStringLiteral("tournament-duel-emblem"));
    EXPECT_EQ(emblem->property("label").toString(), "DUEL");
    EXPECT_TRUE(test::findItem(emblem, QStringLiteral("tournament-versus-label"))->isVisible());
    test::saveViewShot(ui.window, QStringLiteral("tournament-duel-wide"));

    service.setMethodSwitch(QStringLiteral("voteAnimeTournamentMatch"), QStringLiteral("slow-2s"));
    ui.window.resize(1280, 820);
    ASSERT_TRUE(test::spinUntil([&] { return ui.root->width() == 1280 && !visible("tournament-duel-wide"); }));
    state->voteFor(4103, 3006);
    ASSERT_EQ(state->pendingVoteMatchId().value_or(0), 4103);
    ASSERT_TRUE(state->votePage()["pair"].toMap()["inFlight"].toBool());
    // The card shown now: the switcher's newest child.
    auto currentEmblemLabel = [&] {
        QQuickItem* switcher = test::findItem(content, QStringLiteral("tournament-vote-switcher"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!switcher || switcher->childItems().isEmpty()) return QStringLiteral("(no card)");
        QQuickItem* emblem = test::findItem(switcher->childItems().last(), QStringLiteral("tournament-duel-emblem-compact"));
        return emblem ? emblem->property("label").toString() : QStringLiteral("(no emblem)");
    };
    ASSERT_TRUE(test::spinUntil([&] { return currentEmblemLabel() == u"SYNC"; })) << currentEmblemLabel().toStdString();
    QQuickItem* switcher = test::findItem(content, QStringLiteral("tournament-vote-switcher"));
    // The old card went (its deletion waits for the event loop).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(switcher->childItems().size(), 1);
    QQuickItem* frame = test::findItem(content, QStringLiteral("tournament-vote-frame-mobile"));
    if (!frame || !frame->isVisible()) frame = switcher->childItems().last();
    EXPECT_EQ(test::findItem(frame, QStringLiteral("tournament-vote-skip-text"))->property("text").toString(), "Ждём сервер");
    EXPECT_TRUE(test::findItem(frame, QStringLiteral("tournament-vote-waiting"))->isVisible());
    test::saveViewShot(ui.window, QStringLiteral("tournament-vote-sync"));
    ASSERT_TRUE(test::spinUntil([&] { return !state->pendingVoteMatchId().has_value(); }, std::chrono::seconds(8)));
    EXPECT_EQ(textOf("tournament-vote-position"), "1/7");
    EXPECT_EQ(state->_userVoteFor(TournamentMatch{.id = 4103}), 3006);
    EXPECT_EQ(service.bodiesOf("voteAnimeTournamentMatch").size(), 1);
    qunsetenv("QUORVINEL_ANIMATIONS");
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST_F(TournamentStandInTest, CandidatesPageAndACreatedTournamentStaysForTheRun) {
    UserAccount admin;
    admin.id = 4;
    admin.name = QStringLiteral("admin");
    admin.userHash = QStringLiteral("stand-in-session-4");
    admin.groupId = 1;
    ASSERT_TRUE(runTask(UserSession::instance().save(admin)));

    TournamentCandidatesQuery query;
    query.userId = 4;
    const TournamentCandidatesPage first = runTask(api.fetchTournamentCandidates(query));
    EXPECT_EQ(first.candidates.size(), 120);
    EXPECT_GE(first.total, 140);
    EXPECT_TRUE(first.hasMore);
    query.offset = first.nextOffset;
    const TournamentCandidatesPage second = runTask(api.fetchTournamentCandidates(query));
    EXPECT_EQ(second.candidates.size(), first.total - 120);
    EXPECT_FALSE(second.hasMore);

    query = {};
    query.userId = 4;
    query.characterNames = QStringLiteral("Аска Ямада | Рэй | Никто");
    const TournamentCandidatesPage named = runTask(api.fetchTournamentCandidates(query));
    EXPECT_EQ(named.matchedEntityKeys.size(), 1);
    EXPECT_EQ(named.unmatchedNames, QList<QString>{QStringLiteral("Никто")});
    ASSERT_EQ(named.ambiguousNames.size(), 1);
    EXPECT_EQ(named.candidates.size(), 3);

    TournamentCreateRequest request;
    request.entityType = QStringLiteral("person");
    request.title = QStringLiteral("Лучшие персонажи 2026 года");
    request.mode = QStringLiteral("best");
    request.candidateLimit = 128;
    request.seedStrategy = QStringLiteral("rating");
    request.selectedEntityKeys = {named.candidates[0].entityKey, named.candidates[1].entityKey,
                                  named.candidates[2].entityKey};
    request.userId = 4;
    const TournamentDetails created = runTask(api.createTournament(request));
    EXPECT_EQ(created.tournament.id, 9010);
    EXPECT_EQ(created.tournament.status, QStringLiteral("active"));
    EXPECT_EQ(created.tournament.currentRound, 1);
    EXPECT_EQ(created.entries.size(), 3);
    const TournamentListPage list = runTask(api.fetchTournaments(QString(), QStringLiteral("active"), std::nullopt));
    ASSERT_FALSE(list.tournaments.isEmpty());
    EXPECT_EQ(list.tournaments.first().id, 9010);
    EXPECT_EQ(runTask(api.fetchTournamentDetails(9010, 4, 0, false, 0)).tournament.title, request.title);

    // A limit out of range is the server's to refuse; "ok" is no success.
    request.selectedEntityKeys.clear();
    request.candidateLimit = -5;
    EXPECT_EQ(failure(api.createTournament(request)), QStringLiteral("Лимит кандидатов должен быть от 2 до 512"));
    service.setMethodSwitch(QStringLiteral("createAnimeTournament"), QStringLiteral("ok"));
    request.candidateLimit = 16;
    EXPECT_EQ(failure(api.createTournament(request)), QStringLiteral("Турнир не создан: сервер занят, попробуйте позже"));
}

// The creation form's filters narrow what the stand-in offers and creates.
TEST_F(TournamentStandInTest, CandidatesAndCreationFollowTheFormsFilters) {
    UserAccount admin;
    admin.id = 4;
    admin.name = QStringLiteral("admin");
    admin.userHash = QStringLiteral("stand-in-session-4");
    admin.groupId = 1;
    ASSERT_TRUE(runTask(UserSession::instance().save(admin)));

    struct Case {
        const char* name;
        QString years;
        qint64 from = 0;
        qint64 to = 0;
        QString include{};
        QString exclude{};
        QString genre{};
        qint64 total = 0;
    };
    // Three characters a title (one more "Рэй" for 1004 of 2021): two titles
    // of 2014, one of 2024; category 4 on forty titles, 9 on eleven.
    const Case cases[] = {
        {"one year", QStringLiteral("2014"), 0, 0, {}, {}, {}, 6},
        {"two years", QStringLiteral("2014, 2024"), 0, 0, {}, {}, {}, 9},
        {"a range", QString(), 2020, 2021, {}, {}, {}, 13},
        {"included category", QString(), 0, 0, QStringLiteral("9"), {}, {}, 34},
        {"year and category", QStringLiteral("2021"), 0, 0, QStringLiteral("9"), {}, {}, 4},
        {"excluded category", QString(), 0, 0, {}, QStringLiteral("4"), {}, 24},
        {"genre", QStringLiteral("2014"), 0, 0, {}, {}, QStringLiteral("АНИМЕ"), 6},
        {"unknown genre", QString(), 0, 0, {}, {}, QStringLiteral("isekai"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TournamentCandidatesQuery query;
        query.userId = 4;
        query.yearsKey = c.years;
        query.yearFrom = c.from;
        query.yearTo = c.to;
        query.categoryIds = c.include;
        query.excludeCategoryIds = c.exclude;
        query.genreFilter = c.genre;
        const TournamentCandidatesPage page = runTask(api.fetchTournamentCandidates(query));
        EXPECT_EQ(page.total, c.total);
        for (const TournamentCandidate& candidate : page.candidates) {
            if (c.years == u"2014") EXPECT_TRUE(candidate.years.contains(2014)) << candidate.title.toStdString();
        }
    }

    // Names asked over every year skip the years, never the categories.
    TournamentCandidatesQuery named;
    named.userId = 4;
    named.characterNames = QStringLiteral("Аска Ямада");
    named.yearsKey = QStringLiteral("2025");
    EXPECT_TRUE(runTask(api.fetchTournamentCandidates(named)).matchedEntityKeys.isEmpty());
    named.characterNamesAllYears = true;
    EXPECT_EQ(runTask(api.fetchTournamentCandidates(named)).matchedEntityKeys.size(), 1);
    named.excludeCategoryIds = QStringLiteral("4");
    EXPECT_TRUE(runTask(api.fetchTournamentCandidates(named)).matchedEntityKeys.isEmpty());

    // An anime tournament of one year takes that year's titles only.
    TournamentCreateRequest request;
    request.entityType = QStringLiteral("anime");
    request.title = QStringLiteral("Лучшее аниме 2014 года");
    request.mode = QStringLiteral("best");
    request.year = 2014;
    request.yearFrom = 2014;
    request.yearTo = 2014;
    request.candidateLimit = 128;
    request.userId = 4;
    const TournamentDetails created = runTask(api.createTournament(request));
    ASSERT_EQ(created.entries.size(), 2);
    EXPECT_EQ(created.entries[0].sourcePostId, 1003);
    EXPECT_EQ(created.entries[1].sourcePostId, 1029);
    request.year = request.yearFrom = request.yearTo = 0;
    request.genreFilter = QStringLiteral("isekai");
    EXPECT_EQ(failure(api.createTournament(request)),
              QStringLiteral("По выбранным фильтрам нашлось меньше двух участников"));
}

// Creation from an untouched form, for anime and for characters, succeeds
// against the stand-in: its catalogue holds titles of the form's year.
TEST_F(TournamentStandInTest, AnUntouchedCreationFormCreatesItsTournament) {
    UserAccount admin;
    admin.id = 4;
    admin.name = QStringLiteral("admin");
    admin.userHash = QStringLiteral("stand-in-session-4");
    admin.groupId = 1;
    ASSERT_TRUE(runTask(UserSession::instance().save(admin)));
    TournamentsScreenState screen;
    for (const char* type : {"anime", "person"}) {
        SCOPED_TRACE(type);
        TournamentCreateForm* form = screen._openCreateForm();
        ASSERT_NE(form, nullptr);
        form->setParticipantType(QString::fromUtf8(type));
        const QString title = form->title();
        const qint64 shown = screen.details() ? screen.details()->tournament.id : 0;
        (void)form->submit();
        ASSERT_TRUE(test::spinUntil([&] {
            return screen.lastMessage().startsWith(u"По ") || (screen.details() && screen.details()->tournament.id != shown);
        }));
        EXPECT_EQ(screen.lastMessage(), QStringLiteral("Турнир создан. Первый раунд уже открыт."));
        ASSERT_TRUE(screen.details().has_value());
        EXPECT_EQ(screen.details()->tournament.title, title);
        EXPECT_GE(screen.details()->entries.size(), 2);
        for (const TournamentEntry& entry : screen.details()->entries) EXPECT_GE(entry.sourcePostId, 1001);
        form->sheetClosed();
        form->dispose();
    }
    // The new season's characters are offered by that year alone.
    TournamentCandidatesQuery query;
    query.userId = 4;
    query.yearsKey = QString::number(std::max(QDate::currentDate().year(), 2026));
    EXPECT_EQ(runTask(api.fetchTournamentCandidates(query)).total, 18);
}

}  // namespace
}  // namespace quorvinel
