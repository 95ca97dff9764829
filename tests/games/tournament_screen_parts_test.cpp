// The pure parts of the tournaments screen: the vote queue, comment threads
// and merges, the round-advance check, the request maps, the reply check and
// the view helpers.

#include "games/tournaments/screen/tournament_api.h"
#include "games/tournaments/screen/tournament_comment_threads.h"
#include "games/tournaments/screen/tournament_pair_queue.h"
#include "games/tournaments/screen/tournament_screen_rules.h"
#include "games/tournaments/screen/tournament_views.h"

#include "core/errors.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

namespace quorvinel {
namespace {

TournamentEntry entry(qint64 id, qint64 post = 0) {
    TournamentEntry e;
    e.id = id;
    e.sourcePostId = post;
    e.title = QStringLiteral("E%1").arg(id);
    return e;
}

TournamentMatch pair(qint64 id, qint64 a, qint64 b, const char* status = "active") {
    TournamentMatch m;
    m.id = id;
    m.entryAId = a;
    m.entryBId = b;
    m.entryA = entry(a, a + 1000);
    if (b > 0) m.entryB = entry(b, b + 1000);
    m.status = QString::fromUtf8(status);
    return m;
}

TournamentDetails detailsWith(QList<TournamentMatch> matches, qint64 id = 15, qint64 round = 2) {
    TournamentDetails d;
    d.tournament.id = id;
    d.tournament.status = QStringLiteral("active");
    d.tournament.currentRound = round;
    d.matches = std::move(matches);
    return d;
}

QList<qint64> ids(const QList<TournamentMatch>& pairs) {
    QList<qint64> out;
    for (const auto& p : pairs) out.append(p.id);
    return out;
}

TEST(TournamentPairQueue, HashMasksEveryStep) {
    EXPECT_EQ(tournamentPairHash(QStringLiteral("abc")), 0x1A47E90B);
    EXPECT_EQ(tournamentPairHash(QStringLiteral("a")), ((0x811C9DC5u ^ 'a') * 16777619u) & 0x7FFFFFFFu);
    // Non-Latin text hashes its UTF-16 units and stays in 31 bits.
    const qint64 h = tournamentPairHash(QStringLiteral("Лучшее 🏆"));
    EXPECT_GE(h, 0);
    EXPECT_LE(h, 0x7FFFFFFF);
}

TEST(TournamentPairQueue, OrderIsStablePerUserAndRound) {
    QList<TournamentMatch> matches;
    for (qint64 i = 1; i <= 12; ++i) matches.append(pair(100 + i, 2 * i, 2 * i + 1));
    const TournamentDetails d = detailsWith(matches);
    TournamentVoteBook book;
    const QList<qint64> guest = ids(orderedTournamentPairs(d, 2, 0, book));
    EXPECT_EQ(guest, ids(orderedTournamentPairs(d, 2, 0, book)));
    EXPECT_NE(guest, ids(orderedTournamentPairs(d, 2, 7, book)));
    EXPECT_NE(guest, ids(orderedTournamentPairs(d, 3, 0, book)));
    // The key of a pair is the hash of "seed:id", seed the hash of "15:2:0".
    const QString seed = QString::number(tournamentPairHash(QStringLiteral("15:2:0")));
    for (int i = 1; i < guest.size(); ++i) {
        EXPECT_LE(tournamentPairHash(seed + ':' + QString::number(guest[i - 1])),
                  tournamentPairHash(seed + ':' + QString::number(guest[i])));
    }
}

TEST(TournamentPairQueue, OpenPairsAndVoteState) {
    TournamentMatch voted = pair(2, 3, 4);
    voted.userVoteEntryId = 3;
    TournamentMatch skipped = pair(3, 5, 6);
    skipped.userSkipped = true;
    TournamentMatch skippedThenVoted = pair(4, 7, 8);
    skippedThenVoted.userSkipped = true;
    const TournamentDetails d =
        detailsWith({pair(1, 1, 2), voted, skipped, skippedThenVoted, pair(5, 9, 0), pair(6, 10, 11, "finished"),
                     pair(7, 12, 13), pair(8, 14, 15)});
    TournamentVoteBook book;
    book.localVotes.insert(4, 8);  // voted here: never hidden
    book.hiddenPairs.insert(7);
    const QList<TournamentMatch> open = openTournamentPairs(orderedTournamentPairs(d, 2, 0, book), book);
    QList<qint64> openIds = ids(open);
    std::sort(openIds.begin(), openIds.end());
    EXPECT_EQ(openIds, (QList<qint64>{1, 8}));
    EXPECT_EQ(tournamentUserVoteFor(voted, book), 3);
    EXPECT_EQ(tournamentUserVoteFor(skippedThenVoted, book), 8);
    EXPECT_FALSE(isHiddenTournamentPair(skippedThenVoted, book));
    EXPECT_TRUE(isHiddenTournamentPair(skipped, book));
    // The local vote shows on the ordered copy, not on a pair the server voted.
    book.localVotes.insert(2, 4);
    for (const TournamentMatch& p : orderedTournamentPairs(d, 2, 0, book)) {
        if (p.id == 2) EXPECT_EQ(p.userVoteEntryId, 3);
        if (p.id == 4) EXPECT_EQ(p.userVoteEntryId, 8);
    }
}

TEST(TournamentPairQueue, CopiesOfAPair) {
    struct Case {
        qint64 ownVote, votesA, votesB, chosen;
        bool bump;
        qint64 wantA, wantB;
    };
    const Case cases[] = {
        {0, 0, 0, 10, true, 1, 0},   // first vote of a pair without votes
        {0, 0, 0, 11, true, 0, 1},
        {0, 10, 7, 10, true, 10, 7},  // counts from the server stay
        {0, 0, 0, 10, false, 0, 0},
        {11, 0, 0, 10, true, 0, 0},   // the user had voted already
    };
    for (const Case& c : cases) {
        TournamentMatch p = pair(1, 10, 11);
        p.userVoteEntryId = c.ownVote;
        p.userSkipped = true;
        p.votesA = c.votesA;
        p.votesB = c.votesB;
        const TournamentMatch v = tournamentPairWithUserVote(p, c.chosen, c.bump);
        EXPECT_EQ(v.userVoteEntryId, c.chosen);
        EXPECT_FALSE(v.userSkipped);
        EXPECT_EQ(v.votesA, c.wantA) << c.votesA << c.chosen;
        EXPECT_EQ(v.votesB, c.wantB);
    }
    TournamentMatch server = pair(1, 10, 11);
    server.userVoteEntryId = 11;
    server.userSkipped = true;
    EXPECT_FALSE(tournamentPairWithServerVoteState(pair(1, 10, 11), server).userSkipped);
    server.userVoteEntryId = 0;
    EXPECT_TRUE(tournamentPairWithServerVoteState(pair(1, 10, 11), server).userSkipped);
    EXPECT_EQ(clampedTournamentPairIndex(5, 3), 2);
    EXPECT_EQ(clampedTournamentPairIndex(5, 0), 0);
}

TEST(TournamentPairQueue, FocusPosition) {
    const TournamentDetails d = detailsWith({pair(1, 1, 2), pair(2, 3, 4), pair(3, 5, 6)});
    TournamentVoteBook book;
    const QList<TournamentMatch> open = openTournamentPairs(orderedTournamentPairs(d, 2, 0, book), book);
    const int at = int(ids(open).indexOf(2));
    EXPECT_EQ(tournamentFocusPairIndex(open, d, 2, {15, 4, 0}), at);
    EXPECT_EQ(tournamentFocusPairIndex(open, d, 2, {15, 0, 1003}), at);  // entry 3's post
    EXPECT_EQ(tournamentFocusPairIndex(open, d, 1, {15, 4, 0}), 0);      // another round shown
    EXPECT_EQ(tournamentFocusPairIndex(open, d, 2, {16, 4, 0}), 0);      // another tournament
    EXPECT_EQ(tournamentFocusPairIndex(open, d, 2, {15, 99, 0}), 0);
}

TournamentComment comment(qint64 id, qint64 createdAt, qint64 parent = 0, qint64 root = 0) {
    TournamentComment c;
    c.id = id;
    c.createdAt = createdAt;
    c.parentId = parent;
    c.rootId = root;
    c.text = QStringLiteral("c%1").arg(id);
    return c;
}

TEST(TournamentCommentThreads, ReplyPagesApplyOnlyTheirThread) {
    TournamentCommentThreads threads;
    const qint64 token = threads.startReplyLoad(7);
    EXPECT_TRUE(threads.expanded.contains(7));
    EXPECT_TRUE(threads.isCurrentToken(7, token));
    TournamentCommentsPage page;
    page.comments = {comment(71, 100, 7), comment(72, 300, 7), comment(73, 300, 9, 9), comment(8, 400)};
    page.hasMore = true;
    page.beforeId = 71;
    page.beforeCreatedAt = 100;
    threads.applyReplyPage(7, page);
    EXPECT_EQ(threads.replies.value(7).size(), 2);
    EXPECT_EQ(threads.replies.value(7).first().id, 72);  // newest first
    EXPECT_TRUE(threads.loaded.contains(7));
    EXPECT_FALSE(threads.loading.contains(7));
    EXPECT_FALSE(threads.replyTokens.contains(7));
    EXPECT_EQ(threads.replyCursorId.value(7), 71);
    // A repeated reply keeps its loaded copy.
    TournamentCommentsPage again;
    TournamentComment changed = comment(72, 300, 7);
    changed.text = QStringLiteral("changed");
    again.comments = {changed, comment(70, 50, 7)};
    threads.applyReplyPage(7, again);
    EXPECT_EQ(threads.replies.value(7).size(), 3);
    EXPECT_EQ(threads.replies.value(7).first().text, QStringLiteral("c72"));
    TournamentComment root = comment(7, 10);
    root.repliesCount = 2;
    EXPECT_EQ(threads.shownReplyCount(root), 3);
    // A reset makes tokens in flight stale and empties everything.
    const qint64 stale = threads.startReplyLoad(9);
    threads.replyTarget = comment(9, 1);
    threads.reset();
    EXPECT_FALSE(threads.isCurrentToken(9, stale));
    EXPECT_TRUE(threads.replies.isEmpty());
    EXPECT_FALSE(threads.replyTarget.has_value());
}

TEST(TournamentCommentThreads, OrderThreadIdsAndViews) {
    QList<TournamentComment> list{comment(1, 5), comment(3, 5), comment(2, 9)};
    sortTournamentCommentsNewestFirst(list);
    EXPECT_EQ(list[0].id, 2);
    EXPECT_EQ(list[1].id, 3);  // equal times: the larger id first
    TournamentComment reply = comment(5, 1, 4);
    EXPECT_EQ(tournamentCommentThreadId(reply), 4);
    reply.rootId = 2;
    EXPECT_EQ(tournamentReplyTargetThreadId(reply), 2);
    TournamentComment deep = comment(6, 1);
    deep.depth = 1;
    EXPECT_EQ(tournamentReplyTargetThreadId(deep), 6);
    EXPECT_EQ(tournamentReplyTargetThreadId(comment(3, 1)), 3);

    TournamentDetails d = detailsWith({});
    d.commentRoundNo = 0;  // the derived round is the current round
    EXPECT_EQ(tournamentCommentScopeKey(d), QStringLiteral("round:2"));
    EXPECT_TRUE(isSameTournamentCommentView(d, false, 2, 15));
    EXPECT_FALSE(isSameTournamentCommentView(d, false, 3, 15));
    EXPECT_FALSE(isSameTournamentCommentView(d, true, 2, 15));
    EXPECT_FALSE(isSameTournamentCommentView(std::nullopt, false, 2, 15));
    d.commentsScope = QStringLiteral("final");
    EXPECT_TRUE(isSameTournamentCommentView(d, true, 9, 15));
    EXPECT_FALSE(isSameTournamentCommentView(d, true, 9, 16));
}

TEST(TournamentCommentThreads, TextsJoinAndNormalise) {
    EXPECT_EQ(normalizeLineBreaks(QStringLiteral("a\r\nb\rc\n")), QStringLiteral("a\nb\nc\n"));
    struct Case {
        const char* earlier;
        const char* added;
        const char* want;
    };
    const Case cases[] = {{"A", "  B  ", "A\nB"}, {"A \r\n", "B", "A\nB"}, {"", " B ", "B"}, {"A", "  ", "A"}};
    for (const Case& c : cases) {
        EXPECT_EQ(joinCommentTexts(QString::fromUtf8(c.earlier), QString::fromUtf8(c.added)), QString::fromUtf8(c.want));
    }
}

TournamentCommentWriteState slot(qint64 id, bool merged, const char* text = "", std::optional<TournamentComment> c = {}) {
    TournamentCommentWriteState w;
    w.id = id;
    w.merged = merged;
    w.text = QString::fromUtf8(text);
    w.comment = std::move(c);
    return w;
}

TEST(TournamentCommentThreads, MergesAfterSending) {
    TournamentDetails shown = detailsWith({});
    shown.commentThreadsSupported = true;
    shown.commentsHasMore = true;
    shown.commentsBeforeId = 40;
    TournamentComment own = comment(30, 100);
    own.text = QStringLiteral("A");
    shown.comments = {own, comment(31, 200)};

    // No slot: the returned details as they are.
    TournamentDetails returned = detailsWith({});
    returned.comments = {comment(99, 1)};
    EXPECT_EQ(mergeSentTournamentComment(shown, returned, QStringLiteral("B")), returned);

    // A merged slot without text or comment: the earlier text, then the new one.
    returned.commentWrite = slot(30, true);
    returned.comments = {};
    returned.serverTime = 500;
    TournamentDetails merged = mergeSentTournamentComment(shown, returned, QStringLiteral("  B  "));
    ASSERT_EQ(merged.comments.size(), 2);
    EXPECT_EQ(merged.comments[1].id, 30);
    EXPECT_EQ(merged.comments[1].text, QStringLiteral("A\nB"));
    EXPECT_TRUE(merged.commentsHasMore);  // the paging on screen stays
    EXPECT_EQ(merged.commentsBeforeId, 40);
    EXPECT_EQ(merged.serverTime, 500);

    // A new top-level comment from the slot; replies are not collected.
    TournamentComment written = comment(32, 300);
    written.text = QStringLiteral("new\r\ntext");
    returned.commentWrite = slot(32, false, "", written);
    returned.comments = {comment(33, 250, 31)};
    merged = mergeSentTournamentComment(shown, returned, QStringLiteral("x"));
    ASSERT_EQ(merged.comments.size(), 3);
    EXPECT_EQ(merged.comments[0].id, 32);
    EXPECT_EQ(merged.comments[0].text, QStringLiteral("new\ntext"));

    // A reply: it joins the thread, the root counts it once.
    TournamentCommentThreads threads;
    TournamentComment target = comment(31, 200);
    target.repliesCount = 1;
    shown.comments[1] = target;
    threads.replies.insert(31, {comment(41, 210, 31)});
    TournamentComment reply = comment(42, 400, 31);
    returned.commentWrite = slot(42, false, "ответ", reply);
    returned.comments = {};
    merged = mergeSentTournamentReply(shown, target, returned, QStringLiteral("ответ"), threads);
    EXPECT_EQ(threads.replies.value(31).size(), 2);
    EXPECT_EQ(threads.replies.value(31).first().id, 42);
    EXPECT_TRUE(threads.expanded.contains(31));
    const auto root = std::find_if(merged.comments.begin(), merged.comments.end(), [](auto& c) { return c.id == 31; });
    ASSERT_NE(root, merged.comments.end());
    EXPECT_EQ(root->repliesCount, 2);
    // The same reply again (an edit): the count does not grow.
    shown.comments = merged.comments;
    merged = mergeSentTournamentReply(shown, target, returned, QStringLiteral("ответ"), threads);
    const auto again = std::find_if(merged.comments.begin(), merged.comments.end(), [](auto& c) { return c.id == 31; });
    EXPECT_EQ(again->repliesCount, 2);
    // No slot: the returned details unchanged.
    returned.commentWrite.reset();
    EXPECT_EQ(mergeSentTournamentReply(shown, target, returned, QStringLiteral("x"), threads), returned);
}

TEST(RoundWasAdvanced, Cases) {
    auto reloaded = [](qint64 id, qint64 round, const char* status) {
        TournamentDetails d;
        d.tournament.id = id;
        d.tournament.currentRound = round;
        d.tournament.status = QString::fromUtf8(status);
        return d;
    };
    struct Case {
        qint64 before;
        const char* statusBefore;
        TournamentDetails after;
        bool want;
    };
    const Case cases[] = {
        {2, "active", reloaded(9, 3, "active"), true},
        {2, "active", reloaded(9, 2, "active"), false},
        {2, "active", reloaded(9, 2, "finished"), true},
        {2, "finished", reloaded(9, 2, "finished"), false},
        {0, "active", reloaded(9, 3, "active"), false},
        {2, "active", reloaded(8, 3, "active"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roundWasAdvanced(c.before, QString::fromUtf8(c.statusBefore), c.after, 9), c.want)
            << c.before << c.statusBefore << c.after.tournament.currentRound;
    }
    EXPECT_TRUE(isTournamentAdmin(1, true));
    EXPECT_TRUE(isTournamentAdmin(2, true));
    EXPECT_FALSE(isTournamentAdmin(3, true));
    EXPECT_FALSE(isTournamentAdmin(1, false));
    EXPECT_FALSE(isTournamentAdmin(std::nullopt, true));
}

TEST(TournamentScreenRules, TransientErrorsAndNewestTournament) {
    for (const char* text : {"TimeoutException: apiController request timed out", "Ошибка сервера", "HTTP 502",
                             "SocketException: x", "Connection refused", "Сервер вернул не JSON", "Empty response"}) {
        EXPECT_TRUE(isTransientTournamentError(QString::fromUtf8(text))) << text;
    }
    for (const char* text : {"", "  ", "Пара уже закрыта", "HTTP 404"}) {
        EXPECT_FALSE(isTransientTournamentError(QString::fromUtf8(text))) << text;
    }
    // What the mirrors hand on: the person's sentence, with the cause beside it.
    const QString sentence = QStringLiteral("На сервере временная ошибка. Попробуйте ещё раз немного позже.");
    const struct {
        std::exception_ptr failure;
        bool transient;
    } failures[] = {
        {std::make_exception_ptr(TransportFailureException(sentence, QStringLiteral("Connection closed"))), true},
        {std::make_exception_ptr(HttpStatusException(sentence, 500)), true},
        {std::make_exception_ptr(HttpStatusException(sentence, 404)), false},
        {std::make_exception_ptr(MessageException(sentence)), false},
        {std::exception_ptr(), false},
    };
    for (const auto& f : failures) EXPECT_EQ(isTransientTournamentError(f.failure), f.transient) << errorTextForm(f.failure).toStdString();
    EXPECT_EQ(tournamentErrorMessage(std::make_exception_ptr(MessageException(QStringLiteral("Exception: x")))),
              QStringLiteral("Exception: x"));
    EXPECT_EQ(tournamentErrorMessage(std::make_exception_ptr(TimeoutException(QStringLiteral("timed out")))),
              QStringLiteral("TimeoutException: timed out"));

    auto t = [](qint64 id, const char* status, qint64 finished, qint64 updated, qint64 started, qint64 created) {
        Tournament x;
        x.id = id;
        x.status = QString::fromUtf8(status);
        x.finishedAt = finished;
        x.updatedAt = updated;
        x.startedAt = started;
        x.createdAt = created;
        return x;
    };
    EXPECT_FALSE(newestTournament({}).has_value());
    // A finished one without a finish time goes by its update time.
    EXPECT_EQ(newestTournament({t(1, "finished", 0, 500, 0, 0), t(2, "finished", 400, 900, 0, 0)})->id, 1);
    EXPECT_EQ(newestTournament({t(3, "active", 0, 0, 0, 50), t(4, "active", 0, 0, 50, 10)})->id, 4);  // tie → larger id
    EXPECT_EQ(newestTournament({t(6, "active", 0, 0, 0, 70), t(5, "active", 0, 70, 0, 0)})->id, 6);
}

QStringList keysOf(const Json& map) {
    QStringList out;
    for (auto it = map.begin(); it != map.end(); ++it) out.append(QString::fromStdString(it.key()));
    return out;
}

TEST(TournamentRequests, GoldenMaps) {
    const TournamentRequestUser user{1, QStringLiteral("h")};
    using namespace tournament_requests;
    struct Case {
        Json got;
        Json want;
    };
    const Json u = {{"user_id", "1"}, {"user_hash", "h"}};
    auto with = [](Json head, const Json& tail) {
        for (auto it = tail.begin(); it != tail.end(); ++it) head[it.key()] = it.value();
        return head;
    };
    const Case cases[] = {
        {fetchTournaments(QStringLiteral(" anime "), QStringLiteral("active"), 0),
         {{"method", "getAnimeTournaments"}, {"status", "active"}, {"entity_type", "anime"}, {"page", "1"}, {"limit", "30"}}},
        {fetchTournaments(QString(), QStringLiteral("all"), 2026),
         {{"method", "getAnimeTournaments"}, {"status", "all"}, {"year", "2026"}, {"page", "1"}, {"limit", "30"}}},
        {fetchTournamentDetails(9, std::nullopt, 2, true, 3),
         {{"method", "getAnimeTournament"}, {"tournament_id", "9"}, {"comments_threaded", "1"}, {"round_no", "2"},
          {"comments_scope", "all"}, {"comments_all", "1"}}},
        {fetchTournamentDetails(9, user, 0, false, 0),
         with({{"method", "getAnimeTournament"}, {"tournament_id", "9"}, {"comments_threaded", "1"}}, u)},
        {voteTournamentMatch(user, 5, 6), with(with({{"method", "voteAnimeTournamentMatch"}}, u), {{"match_id", "5"}, {"entry_id", "6"}})},
        {skipTournamentMatch(user, 5), with(with({{"method", "skipAnimeTournamentMatch"}}, u), {{"match_id", "5"}})},
        {fetchTournamentCommentReplies(9, 7, 100, 0, 0, std::nullopt),
         {{"method", "getAnimeTournamentCommentsPage"}, {"tournament_id", "9"}, {"comments_threaded", "1"},
          {"thread_root_id", "7"}, {"root_comment_id", "7"}, {"limit", "1"}}},
        {fetchTournamentCommentReplies(9, 7, -5, 12, 25, user),
         with({{"method", "getAnimeTournamentCommentsPage"}, {"tournament_id", "9"}, {"comments_threaded", "1"},
               {"thread_root_id", "7"}, {"root_comment_id", "7"}, {"before_created_at", "0"}, {"before_id", "12"},
               {"limit", "10"}}, u)},
        {fetchTournamentComments(9, false, 2, 50, 3, 10, std::nullopt),
         {{"method", "getAnimeTournamentCommentsPage"}, {"tournament_id", "9"}, {"comments_threaded", "1"},
          {"thread_root_id", "0"}, {"comments_scope", "round"}, {"comment_round_no", "2"}, {"before_created_at", "50"},
          {"before_id", "3"}, {"limit", "10"}}},
        {fetchTournamentComments(9, true, 2, 0, 0, 10, std::nullopt),
         {{"method", "getAnimeTournamentCommentsPage"}, {"tournament_id", "9"}, {"comments_threaded", "1"},
          {"thread_root_id", "0"}, {"comments_scope", "all"}, {"comments_all", "1"}, {"limit", "10"}}},
        {postTournamentComment(user, 9, QStringLiteral("  hi "), 0, 2, false, 2),
         with(with({{"method", "addAnimeTournamentComment"}}, u),
              {{"tournament_id", "9"}, {"comments_threaded", "1"}, {"text", "hi"}, {"round_no", "2"}, {"comment_round_no", "2"}})},
        {postTournamentComment(user, 9, QStringLiteral("hi"), 7, 0, true, 0),
         with(with({{"method", "addAnimeTournamentComment"}}, u),
              {{"tournament_id", "9"}, {"comments_threaded", "1"}, {"text", "hi"}, {"parent_id", "7"},
               {"reply_to_id", "7"}, {"comments_scope", "all"}, {"comments_all", "1"}})},
        {advanceTournamentRound(user, 9), with(with({{"method", "advanceAnimeTournamentRound"}}, u), {{"tournament_id", "9"}})},
        {fetchTournamentRoundNotifications(user, 9),
         with(with({{"method", "getAnimeTournamentNotificationSubscription"}}, u), {{"tournament_id", "9"}})},
        {setTournamentRoundNotifications(user, 9, false),
         with(with({{"method", "setAnimeTournamentNotificationSubscription"}}, u), {{"tournament_id", "9"}, {"enabled", "0"}})},
        {fetchDirectorResults(QStringLiteral(" k "), QStringLiteral("Worst"), 0, -3, 40),
         {{"method", "getAnimeTournamentDirector"}, {"director_key", "k"}, {"mode", "worst"}, {"offset", "0"}, {"limit", "10"}}},
        {fetchDirectorResults(QStringLiteral("k"), QStringLiteral("custom"), 2024, 5, 0),
         {{"method", "getAnimeTournamentDirector"}, {"director_key", "k"}, {"mode", "best"}, {"year", "2024"},
          {"offset", "5"}, {"limit", "1"}}},
        {fetchDirectorRatings(std::nullopt, -1, 99),
         {{"method", "getAnimeTournamentDirectors"}, {"offset", "0"}, {"limit", "30"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.dump(), c.want.dump());
        EXPECT_EQ(keysOf(c.got), keysOf(c.want));
    }
}

TEST(TournamentRequests, ArgumentChecks) {
    using namespace tournament_requests;
    const TournamentRequestUser user{1, QStringLiteral("h")};
    auto failure = [](auto&& call) -> QString {
        try {
            call();
        } catch (const PreconditionError& e) {
            return e.message();
        }
        return {};
    };
    EXPECT_EQ(failure([&] { postTournamentComment(user, 9, QStringLiteral(" \n "), 0, 0, false, 0); }),
              QStringLiteral("text: Comment must not be empty"));
    QString emoji;
    for (int i = 0; i < 2000; ++i) emoji += QStringLiteral("🏆");
    EXPECT_EQ(tournamentCodePointCount(emoji), 2000);
    EXPECT_TRUE(failure([&] { postTournamentComment(user, 9, emoji, 0, 0, false, 0); }).isEmpty());
    EXPECT_EQ(failure([&] { postTournamentComment(user, 9, emoji + 'x', 0, 0, false, 0); }),
              QStringLiteral("text: Comment exceeds 2000 characters"));
    EXPECT_TRUE(failure([&] { fetchTournamentCommentReplies(0, 7, 0, 0, 10, std::nullopt); }).startsWith("tournamentId"));
    EXPECT_TRUE(failure([&] { fetchTournamentCommentReplies(9, 0, 0, 0, 10, std::nullopt); }).startsWith("rootCommentId"));
    EXPECT_TRUE(failure([&] { fetchDirectorResults(QStringLiteral("  "), {}, 0, 0, 5); }).contains("Ключ режиссёра не указан"));
}

TEST(UnwrapTournamentReply, StatusAndPayload) {
    auto message = [](const Json& reply, bool director) -> QString {
        try {
            checkTournamentReply(reply, QStringLiteral("fallback"), director);
        } catch (const MessageException& e) {
            return e.message();
        }
        return QStringLiteral("ok");
    };
    struct Case {
        Json reply;
        bool director;
        const char* want;
    };
    const Case cases[] = {
        {{{"status", "success"}}, false, "ok"},
        {{{"status", "ok"}}, false, "fallback"},
        {{{"status", "ok"}}, true, "ok"},
        {{{"status", " SUCCESS "}}, false, "fallback"},
        {{{"status", " SUCCESS "}}, true, "ok"},
        {{{"status", "error"}, {"message", "Нет доступа"}}, false, "Нет доступа"},
        {{{"status", "error"}, {"message", 404}}, false, "404"},
        {{{"status", "error"}}, true, "fallback"},
        {Json::object(), false, "fallback"},
    };
    for (const Case& c : cases) EXPECT_EQ(message(c.reply, c.director), QString::fromUtf8(c.want)) << c.reply.dump();
    const Json reply = {{"status", "success"}, {"result", Json::array()}, {"data", {{"tournaments", Json::array()}}}};
    EXPECT_TRUE(checkTournamentReply(reply, {}).contains("tournaments"));
}

TEST(TournamentViews, PostersLayoutAndPalette) {
    EXPECT_EQ(tournamentPosterDecodeSize(62, 86), QSize(124, 172));
    EXPECT_EQ(tournamentPosterDecodeSize(30.3, 40.7), QSize(61, 81));
    EXPECT_EQ(tournamentPosterDecodeSize(qQNaN(), -4), QSize(0, 0));
    EXPECT_EQ(tournamentPosterInitials(QStringLiteral("ветер")), QStringLiteral("ВЕ"));
    EXPECT_EQ(tournamentPosterInitials(QStringLiteral("я")), QStringLiteral("Я"));
    EXPECT_EQ(tournamentPosterInitials(QString()), QStringLiteral("?"));
    // Two graphemes: a flag and a combining accent stay whole.
    EXPECT_EQ(tournamentPosterInitials(QStringLiteral("🇯🇵x")), QStringLiteral("🇯🇵X"));
    EXPECT_EQ(tournamentPosterInitials(QStringLiteral("e\u0301tude")), QStringLiteral("E\u0301T"));

    struct Width {
        double w;
        bool wide;
        double rail;
    };
    for (const Width& c : {Width{1179, false, 376}, Width{1180, true, 376}, Width{1439, true, 376}, Width{1440, true, 408}}) {
        EXPECT_EQ(tournament_layout::isWide(c.w), c.wide) << c.w;
        EXPECT_EQ(tournament_layout::railWidth(c.w), c.rail) << c.w;
    }
    EXPECT_EQ(TournamentPalette::of(false).winnerAccent, QColor("#137A55"));
    EXPECT_EQ(TournamentPalette::of(true).winnerAccent, QColor("#5EEAD4"));
    EXPECT_EQ(TournamentPalette::of(false).roseAccent, QColor("#B4536B"));
    EXPECT_EQ(TournamentPalette::of(true).leftAccent, QColor("#38BDF8"));
    EXPECT_EQ(TournamentPalette::of(false).rightAccent, QColor("#6D28D9"));
    EXPECT_EQ(TournamentPalette::of(true).inFlightAccent, QColor("#A78BFA"));
    EXPECT_EQ(TournamentPalette::of(true).panelGradient.size(), 3);
    EXPECT_EQ(TournamentPalette::of(true).cardGradient.size(), 2);
}

TEST(TournamentViews, DetailBottomInset) {
    // No keyboard: 32, or above a floating bar its inset + 18; the height is kept.
    TournamentDetailInset i = tournamentDetailBottomInset(-1, 0, 0, 700, 0);
    EXPECT_EQ(i.bottom, 32);
    EXPECT_EQ(i.viewportHeightWithoutKeyboard, 700);
    EXPECT_EQ(tournamentDetailBottomInset(40, 0, 0, 700, 0).bottom, 58);
    // A keyboard over a panel that did not shrink: its height + 16.
    i = tournamentDetailBottomInset(40, 300, 0, 700, 700);
    EXPECT_EQ(i.bottom, 316);
    EXPECT_EQ(i.viewportHeightWithoutKeyboard, 700);
    // A panel that shrank for it: 32.
    EXPECT_EQ(tournamentDetailBottomInset(40, 300, 0, 400, 700).bottom, 32);
    EXPECT_EQ(tournamentDetailBottomInset(-1, qInf(), qQNaN(), qQNaN(), 0).bottom, 32);
}

}  // namespace
}  // namespace quorvinel

#include "core/motion_policy.h"

#include <QDBusVariant>

namespace quorvinel {
namespace {

TEST(MotionPolicy, PortalFlagAndEnvironment) {
    EXPECT_EQ(MotionPolicy::readPortalFlag(QVariant(false)), false);
    EXPECT_EQ(MotionPolicy::readPortalFlag(QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(true))))),
              true);
    EXPECT_EQ(MotionPolicy::readPortalFlag(QVariant(QStringLiteral("no"))), std::nullopt);
    qputenv("QUORVINEL_ANIMATIONS", "0");
    EXPECT_FALSE(MotionPolicy::instance().animationsEnabled());
    qputenv("QUORVINEL_ANIMATIONS", "1");
    MotionPolicy::instance().setDesktopAnimationsForTesting(false);
    EXPECT_TRUE(MotionPolicy::instance().animationsEnabled());
    qunsetenv("QUORVINEL_ANIMATIONS");
    EXPECT_FALSE(MotionPolicy::instance().animationsEnabled());
    MotionPolicy::instance().setDesktopAnimationsForTesting(std::nullopt);
    EXPECT_TRUE(MotionPolicy::instance().animationsEnabled());
}

}  // namespace
}  // namespace quorvinel
