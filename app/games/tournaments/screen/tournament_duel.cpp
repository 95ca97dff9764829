#include "tournament_duel.h"

#include "core/texts/translate.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {

QString formatVoteCount(qint64 n) {
    const QString digits = QString::number(std::max<qint64>(n, 0));
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += u' ';
        out += digits[i];
    }
    return out;
}

QString formatVotePercent(bool whole, double x) {
    if (!std::isfinite(x)) x = 0;
    if (whole) return QString::number(qint64(std::round(x))) + u'%';
    // One decimal with halves away from zero, as the whole form rounds.
    const double tenths = std::round(x * 10) / 10;
    return QString::number(tenths == 0 ? 0.0 : tenths, 'f', 1) + u'%';
}

double tournamentVotePercent(const TournamentMatch& pair, qint64 entryId) {
    const qint64 sum = pair.votesA + pair.votesB;
    if (sum < 1) return 0;
    const qint64 side = entryId == pair.entryAId ? pair.votesA : entryId == pair.entryBId ? pair.votesB : 0;
    return double(side) / double(sum) * 100;
}

qint64 tournamentAllRoundsVotes(const TournamentEntry& entry, const TournamentMatch& pair, qint64 pairVotes) {
    if (entry.totalVotesFor) return std::max<qint64>(*entry.totalVotesFor, 0);
    const qint64 f = std::max<qint64>(entry.votesFor, 0);
    const qint64 p = std::max<qint64>(pairVotes, 0);
    return pair.status == u"active" ? f + p : std::max(f, p);
}

QList<TournamentOpponentResult> tournamentEarlierWins(const TournamentEntry& entry, qint64 roundNo) {
    QList<TournamentOpponentResult> wins;
    for (const TournamentOpponentResult& o : entry.opponents) {
        if (o.result == u"win" && !o.isBye && o.roundNo > 0 && o.roundNo < roundNo) wins.append(o);
    }
    std::stable_sort(wins.begin(), wins.end(),
                     [](const TournamentOpponentResult& a, const TournamentOpponentResult& b) { return a.roundNo > b.roundNo; });
    if (wins.size() > 8) wins.resize(8);
    return wins;
}

TournamentVoteShare tournamentVoteShare(qint64 leftVotes, qint64 rightVotes) {
    const qint64 total = leftVotes + rightVotes;
    if (total <= 0) return {};
    const double left = double(leftVotes) / double(total) * 100;
    return {left, 100 - left};
}

QVariantMap tournamentEntryVariant(const TournamentEntry& e) {
    return {{QStringLiteral("id"), e.id},
            {QStringLiteral("sourcePostId"), e.sourcePostId},
            {QStringLiteral("title"), e.title},
            {QStringLiteral("image"), e.image},
            {QStringLiteral("subtitle"), e.subtitle}};
}

QVariantMap tournamentOpponentVariant(const TournamentOpponentResult& o) {
    return {{QStringLiteral("roundNo"), o.roundNo},
            {QStringLiteral("matchId"), o.matchId},
            {QStringLiteral("opponentEntryId"), o.opponentEntryId},
            {QStringLiteral("opponentSourcePostId"), o.opponentSourcePostId},
            {QStringLiteral("opponentTitle"), o.opponentTitle},
            {QStringLiteral("opponentImage"), o.opponentImage},
            {QStringLiteral("result"), o.result},
            {QStringLiteral("isBye"), o.isBye}};
}

namespace {

QVariantMap sideModel(const TournamentMatch& pair, const TournamentEntry& entry, bool sideA, bool inFlight,
                      qint64 votingEntryId) {
    const qint64 pairVotes = sideA ? pair.votesA : pair.votesB;
    QVariantList wins;
    for (const TournamentOpponentResult& o : tournamentEarlierWins(entry, pair.roundNo))
        wins.append(tournamentOpponentVariant(o));
    return {{QStringLiteral("entry"), tournamentEntryVariant(entry)},
            {QStringLiteral("entryId"), entry.id},
            {QStringLiteral("sideLabel"), translateText(sideA ? QStringLiteral("Левая сторона")
                                                              : QStringLiteral("Правая сторона"))},
            {QStringLiteral("pairVotes"), pairVotes},
            {QStringLiteral("percent"), tournamentVotePercent(pair, entry.id)},
            {QStringLiteral("isUserChoice"), entry.id == pair.userVoteEntryId},
            {QStringLiteral("isWinner"), entry.id == pair.winnerEntryId},
            {QStringLiteral("pending"), inFlight && votingEntryId == entry.id},
            {QStringLiteral("earlierWins"), wins},
            {QStringLiteral("allRoundsVotes"), tournamentAllRoundsVotes(entry, pair, pairVotes)}};
}

}  // namespace

QVariantMap tournamentDuelModel(const TournamentMatch& pair, bool disabled, qint64 votingPairId,
                                qint64 votingEntryId) {
    const bool inFlight = votingPairId != 0 && votingPairId == pair.id;
    QVariantMap out{{QStringLiteral("id"), pair.id},
                    {QStringLiteral("hasA"), pair.entryA.has_value()},
                    {QStringLiteral("hasB"), pair.entryB.has_value()},
                    {QStringLiteral("active"), pair.status == u"active"},
                    {QStringLiteral("locked"), pair.userVoteEntryId > 0 || disabled || pair.status != u"active"},
                    {QStringLiteral("inFlight"), inFlight}};
    if (pair.entryA) {
        out[QStringLiteral("entryA")] = tournamentEntryVariant(*pair.entryA);
        out[QStringLiteral("sideA")] = sideModel(pair, *pair.entryA, true, inFlight, votingEntryId);
    }
    if (pair.entryB) out[QStringLiteral("sideB")] = sideModel(pair, *pair.entryB, false, inFlight, votingEntryId);
    const bool anyWins = (pair.entryA && !tournamentEarlierWins(*pair.entryA, pair.roundNo).isEmpty()) ||
                         (pair.entryB && !tournamentEarlierWins(*pair.entryB, pair.roundNo).isEmpty());
    out[QStringLiteral("anyEarlierWins")] = anyWins;
    return out;
}

QString tournamentVoteQuestion(const QString& mode) {
    if (mode == u"worst") return QStringLiteral("Кто хуже?");
    if (mode == u"custom") return QStringLiteral("Кого выбираете?");
    return QStringLiteral("Кто лучше?");
}

QString tournamentPairCardKey(const TournamentMatch& p, qint64 pendingVoteMatchId, qint64 pendingSkipMatchId) {
    return QStringLiteral("match_%1_%2_%3_%4_%5_%6_%7")
        .arg(p.id)
        .arg(p.userVoteEntryId)
        .arg(p.userSkipped ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(p.votesA)
        .arg(p.votesB)
        .arg(pendingVoteMatchId)
        .arg(pendingSkipMatchId);
}

TournamentVotePage tournamentVotePage(const TournamentVotePageInputs& in) {
    TournamentVotePage page;
    page.question = tournamentVoteQuestion(in.mode);
    for (const TournamentMatch& m : in.ordered) {
        if (m.entryA && m.entryB) ++page.total;
    }
    page.open = int(in.open.size());
    page.done = page.total - page.open;
    page.busy = in.pendingVoteMatchId != 0 || in.pendingSkipMatchId != 0;
    page.progress = page.total > 0 ? std::clamp(double(page.done) / double(page.total), 0.0, 1.0) : 0;
    if (page.total == 0) return page;
    if (page.open == 0) {
        page.kind = TournamentVotePage::Kind::AllDone;
        return page;
    }
    page.kind = TournamentVotePage::Kind::Open;
    page.index = std::clamp(in.pairIndex, 0, page.open - 1);
    page.pair = in.open[page.index];
    page.locked = page.busy || in.screenBusy || in.tournamentStatus != u"active";
    page.canBack = !page.busy && page.open >= 2;
    page.canSkip = !page.busy && !in.screenBusy;
    page.cardKey = tournamentPairCardKey(*page.pair, in.pendingVoteMatchId, in.pendingSkipMatchId);
    return page;
}

QVariantMap tournamentVotePageVariant(const TournamentVotePage& page, const TournamentVotePageInputs& in) {
    static const char* const kinds[] = {"none", "done", "open"};
    QVariantMap out{{QStringLiteral("kind"), QString::fromLatin1(kinds[int(page.kind)])},
                    {QStringLiteral("total"), page.total},
                    {QStringLiteral("open"), page.open},
                    {QStringLiteral("done"), page.done},
                    {QStringLiteral("index"), page.index},
                    {QStringLiteral("progress"), page.progress},
                    {QStringLiteral("busy"), page.busy},
                    {QStringLiteral("locked"), page.locked},
                    {QStringLiteral("canBack"), page.canBack},
                    {QStringLiteral("canSkip"), page.canSkip},
                    {QStringLiteral("question"), translateText(page.question)},
                    {QStringLiteral("round"), in.currentRound},
                    {QStringLiteral("cardKey"), page.cardKey}};
    if (page.pair) {
        out[QStringLiteral("pair")] =
            tournamentDuelModel(*page.pair, page.locked, in.pendingVoteMatchId, in.pendingVoteEntryId);
    }
    return out;
}

}  // namespace quorvinel
