#include "tournament_rounds.h"

#include "tournament_duel.h"

#include "core/texts/translate.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {

namespace {

double leadShare(const TournamentMatch& m) {
    const qint64 total = m.votesA + m.votesB;
    if (total <= 0) return 0;
    return double(std::max(m.votesA, m.votesB)) / double(total) * 100.0;
}


QVariantMap sideVariant(const TournamentRoundDuelSide& side) {
    return {{QStringLiteral("entry"), tournamentEntryVariant(side.entry)},
            {QStringLiteral("label"), side.label},
            {QStringLiteral("votes"), side.votes},
            {QStringLiteral("votesText"),
             translateTextWith(QStringLiteral("{count} голосов"), {{QStringLiteral("count"), formatVoteCount(side.votes)}})},
            {QStringLiteral("share"), side.share},
            {QStringLiteral("shareText"), formatVotePercent(false, side.share)},
            {QStringLiteral("isWinner"), side.isWinner},
            {QStringLiteral("isLoser"), side.isLoser},
            {QStringLiteral("earlierWins"), tournamentOpponentResultList(side.earlierWins)}};
}

QVariantMap byeLineVariant(const std::optional<TournamentEntry>& entry, qint64 votes, double share, bool highlighted,
                           bool byeSlot) {
    QVariantMap m{{QStringLiteral("hasEntry"), entry.has_value()},
                  {QStringLiteral("votes"), votes},
                  {QStringLiteral("share"), share},
                  {QStringLiteral("highlighted"), highlighted},
                  {QStringLiteral("byeSlot"), byeSlot},
                  {QStringLiteral("text"), tournamentShareWithVotes(share, votes)}};
    if (entry) m[QStringLiteral("entry")] = tournamentEntryVariant(*entry);
    return m;
}

}  // namespace

QList<TournamentMatch> tournamentRoundPairs(const TournamentDetails& details) {
    QList<TournamentMatch> pairs;
    for (const TournamentMatch& m : details.matches) {
        if (m.entryA) pairs.append(m);
    }
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const TournamentMatch& a, const TournamentMatch& b) { return a.id < b.id; });
    return pairs;
}

bool tournamentRoundPairBefore(const TournamentMatch& a, const TournamentMatch& b) {
    const double sa = leadShare(a);
    const double sb = leadShare(b);
    if (sa != sb) return sa > sb;
    const qint64 la = std::max(a.votesA, a.votesB);
    const qint64 lb = std::max(b.votesA, b.votesB);
    if (la != lb) return la > lb;
    const qint64 ta = a.votesA + a.votesB;
    const qint64 tb = b.votesA + b.votesB;
    if (ta != tb) return ta > tb;
    return a.id < b.id;
}

TournamentRoundMatches tournamentRoundMatches(const TournamentDetails& details, qint64 displayedRound,
                                              std::optional<int> stored) {
    TournamentRoundMatches out;
    out.round = displayedRound;
    QList<TournamentMatch> pairs = tournamentRoundPairs(details);
    out.pairs = int(pairs.size());
    for (const TournamentMatch& m : pairs) {
        if (m.status == u"finished") ++out.closed;
        out.votes += m.votesA + m.votesB;
        if (m.votesA + m.votesB > 0) ++out.withVotes;
    }
    std::stable_sort(pairs.begin(), pairs.end(), tournamentRoundPairBefore);
    const int n = std::clamp(stored.value_or(5), 5, std::max(out.pairs, 5));
    out.shown = std::min(out.pairs, n);
    out.shownPairs = pairs.mid(0, out.shown);
    out.moreCount = std::min(out.pairs - out.shown, 5);

    auto stat = [](const char* icon, qint64 value, const char* label, const char* caption) {
        return TournamentRoundStat{QString::fromLatin1(icon), QString::number(value),
                                   translateText(QString::fromUtf8(label)),
                                   translateTextWith(QString::fromUtf8(caption), {{QStringLiteral("count"), value}})};
    };
    out.stats = {stat("sports_score", out.pairs, "пар", "{count} пар"),
                 stat("visibility", out.shown, "показано", "показано {count}"),
                 stat("check_circle", out.closed, "закрыто", "{count} закрыто"),
                 stat("ballot", out.votes, "голосов", "{count} голосов"),
                 stat("percent", out.withVotes, "с голосами", "{count} с голосами")};
    return out;
}

double tournamentPairShare(qint64 votes, qint64 total) {
    if (total <= 0) return 50;
    return double(votes) / double(total) * 100.0;
}

QList<TournamentOpponentResult> earlierDefeatedOpponents(const TournamentEntry& entry, qint64 roundNo) {
    QList<TournamentOpponentResult> out;
    for (const TournamentOpponentResult& o : entry.opponents) {
        if (o.result != u"win" || o.isBye || o.opponentEntryId <= 0 || o.opponentTitle.trimmed().isEmpty()) continue;
        if (roundNo >= 1 && o.roundNo >= roundNo) continue;
        out.append(o);
    }
    std::stable_sort(out.begin(), out.end(), [](const TournamentOpponentResult& a, const TournamentOpponentResult& b) {
        if (a.roundNo != b.roundNo) return a.roundNo < b.roundNo;
        return a.opponentTitle < b.opponentTitle;
    });
    if (out.size() > 30) out.resize(30);
    return out;
}

TournamentRoundDuel tournamentRoundDuel(const TournamentMatch& pair) {
    TournamentRoundDuel duel;
    const qint64 a = pair.votesA;
    const qint64 b = pair.votesB;
    const qint64 total = a + b;
    TournamentRoundDuelSide sideA;
    sideA.entry = pair.entryA.value_or(TournamentEntry{});
    sideA.votes = a;
    sideA.share = tournamentPairShare(a, total);
    TournamentRoundDuelSide sideB;
    sideB.entry = pair.entryB.value_or(TournamentEntry{});
    sideB.votes = b;
    sideB.share = tournamentPairShare(b, total);
    duel.decided = pair.status == u"finished" && pair.winnerEntryId > 0;
    if (duel.decided && (pair.winnerEntryId == sideA.entry.id || pair.winnerEntryId == sideB.entry.id)) {
        const bool bWon = pair.winnerEntryId == sideB.entry.id && pair.winnerEntryId != sideA.entry.id;
        duel.left = bWon ? sideB : sideA;
        duel.right = bWon ? sideA : sideB;
        duel.left.label = translateText(QStringLiteral("Победитель"));
        duel.right.label = translateText(QStringLiteral("Побеждённый"));
        duel.left.isWinner = true;
        duel.right.isLoser = true;
    } else if (duel.decided) {
        duel.left = sideA;
        duel.right = sideB;
        duel.left.label = translateText(QStringLiteral("Левая карточка"));
        duel.right.label = translateText(QStringLiteral("Правая карточка"));
    } else {
        duel.left = sideA;
        duel.right = sideB;
        if (total > 0) {
            const bool aLeads = a >= b;
            duel.left.label = translateText(aLeads ? QStringLiteral("Лидирует") : QStringLiteral("Соперник"));
            duel.right.label = translateText(aLeads ? QStringLiteral("Соперник") : QStringLiteral("Лидирует"));
        } else {
            duel.left.label = duel.right.label = translateText(QStringLiteral("Ожидает голоса"));
        }
    }
    if (pair.roundNo > 1) {
        duel.left.earlierWins = earlierDefeatedOpponents(duel.left.entry, pair.roundNo);
        duel.right.earlierWins = earlierDefeatedOpponents(duel.right.entry, pair.roundNo);
    }
    return duel;
}

QString tournamentShareWithVotes(double share, qint64 votes) {
    return QString::number(std::isfinite(share) ? share : 0, 'f', 1) + QStringLiteral("% (") + QString::number(votes) +
           QStringLiteral(")");
}

QVariantList tournamentOpponentResultList(const QList<TournamentOpponentResult>& results) {
    QVariantList out;
    for (const TournamentOpponentResult& o : results) {
        QVariantMap m = tournamentOpponentVariant(o);
        m[QStringLiteral("votesFor")] = o.votesFor;
        m[QStringLiteral("votesAgainst")] = o.votesAgainst;
        m[QStringLiteral("percent")] = o.percent;
        m[QStringLiteral("resultText")] = tournamentOpponentResultText(o);
        out.append(m);
    }
    return out;
}

QString tournamentOpponentResultText(const TournamentOpponentResult& result) {
    if (result.votesFor + result.votesAgainst < 1) return translateText(QStringLiteral("без голосов"));
    return tournamentShareWithVotes(result.percent, result.votesFor);
}

QVariantMap tournamentRoundMatchRowVariant(const TournamentMatch& pair, int position) {
    const bool finished = pair.status == u"finished";
    QVariantMap row{{QStringLiteral("id"), pair.id},
                    {QStringLiteral("position"), position},
                    {QStringLiteral("finished"), finished},
                    {QStringLiteral("hasA"), pair.entryA.has_value()},
                    {QStringLiteral("hasB"), pair.entryB.has_value()},
                    {QStringLiteral("title"), translateTextWith(QStringLiteral("Матч #{id}"), {{QStringLiteral("id"), pair.id}})},
                    {QStringLiteral("statusText"),
                     translateText(finished ? QStringLiteral("завершён") : QStringLiteral("идёт"))}};
    if (!pair.entryA) return row;
    const qint64 a = pair.votesA;
    const qint64 b = pair.votesB;
    const qint64 total = a + b;
    if (!pair.entryB) {
        const bool highlighted = finished ? pair.winnerEntryId == pair.entryA->id : (a >= b && total > 0);
        row[QStringLiteral("byeLines")] =
            QVariantList{byeLineVariant(pair.entryA, a, tournamentPairShare(a, total), highlighted, false),
                         byeLineVariant(std::nullopt, 0, tournamentPairShare(b, total), false, true)};
        return row;
    }
    const TournamentRoundDuel duel = tournamentRoundDuel(pair);
    row[QStringLiteral("duel")] = QVariantMap{{QStringLiteral("decided"), duel.decided},
                                              {QStringLiteral("left"), sideVariant(duel.left)},
                                              {QStringLiteral("right"), sideVariant(duel.right)}};
    return row;
}

QVariantMap tournamentRoundMatchesVariant(const TournamentRoundMatches& section) {
    QVariantList stats;
    for (const TournamentRoundStat& s : section.stats) {
        stats.append(QVariantMap{{QStringLiteral("icon"), s.icon},
                                 {QStringLiteral("value"), s.value},
                                 {QStringLiteral("label"), s.label},
                                 {QStringLiteral("caption"), s.caption}});
    }
    QVariantList rows;
    for (int i = 0; i < section.shownPairs.size(); ++i)
        rows.append(tournamentRoundMatchRowVariant(section.shownPairs[i], i + 1));
    return {{QStringLiteral("round"), section.round},
            {QStringLiteral("title"), translateTextWith(QStringLiteral("Раунд {round}"), {{QStringLiteral("round"), section.round}})},
            {QStringLiteral("pairs"), section.pairs},
            {QStringLiteral("shown"), section.shown},
            {QStringLiteral("moreCount"), section.moreCount},
            {QStringLiteral("moreText"),
             translateTextWith(QStringLiteral("Показать ещё {count}"), {{QStringLiteral("count"), section.moreCount}})},
            {QStringLiteral("stats"), stats},
            {QStringLiteral("rows"), rows}};
}

QList<TournamentRound> tournamentRoundsAscending(const QList<TournamentRound>& rounds) {
    QList<TournamentRound> out = rounds;
    std::stable_sort(out.begin(), out.end(),
                     [](const TournamentRound& a, const TournamentRound& b) { return a.roundNo < b.roundNo; });
    return out;
}

int tournamentRoundPosition(const QList<TournamentRound>& ascending, qint64 round) {
    for (int i = 0; i < ascending.size(); ++i) {
        if (ascending[i].roundNo == round) return i;
    }
    return 0;
}

QString tournamentRoundStatusIcon(const QString& status) {
    if (status == u"active") return QStringLiteral("play_arrow");
    if (status == u"paused") return QStringLiteral("pause");
    if (status == u"finished") return QStringLiteral("check");
    return QStringLiteral("radio_button_unchecked");
}

TournamentRoundSelector tournamentRoundSelector(const TournamentDetails& details, qint64 displayedRound) {
    TournamentRoundSelector s;
    s.rounds = tournamentRoundsAscending(details.rounds);
    s.round = displayedRound;
    s.position = tournamentRoundPosition(s.rounds, displayedRound);
    s.canPrevious = s.position > 0;
    s.canNext = s.position < int(s.rounds.size()) - 1;
    QString status;
    bool found = false;
    for (const TournamentRound& r : s.rounds) {
        if (r.roundNo == displayedRound) {
            status = r.status;
            found = true;
            break;
        }
    }
    s.statusIcon = found ? tournamentRoundStatusIcon(status) : QStringLiteral("radio_button_unchecked");
    return s;
}

QVariantMap tournamentRoundSelectorVariant(const TournamentRoundSelector& s) {
    QVariantList rounds;
    for (const TournamentRound& r : s.rounds) {
        rounds.append(QVariantMap{
            {QStringLiteral("roundNo"), r.roundNo},
            {QStringLiteral("status"), r.status},
            {QStringLiteral("icon"), tournamentRoundStatusIcon(r.status)},
            {QStringLiteral("title"), translateTextWith(QStringLiteral("Раунд {round}"), {{QStringLiteral("round"), r.roundNo}})},
            {QStringLiteral("current"), r.roundNo == s.round}});
    }
    return {{QStringLiteral("shown"), !s.rounds.isEmpty()},
            {QStringLiteral("round"), s.round},
            {QStringLiteral("position"), s.position},
            {QStringLiteral("canPrevious"), s.canPrevious},
            {QStringLiteral("canNext"), s.canNext},
            {QStringLiteral("statusIcon"), s.statusIcon},
            {QStringLiteral("rounds"), rounds}};
}

TournamentRoundPickerHeights tournamentRoundPickerHeights(double screenHeight, double keyboardInset, double reserve,
                                                          int rounds) {
    auto finite = [](double v) { return std::isfinite(v) ? std::max(0.0, v) : 0.0; };
    const double h = finite(screenHeight);
    const double k = finite(keyboardInset);
    const double r = finite(reserve);
    TournamentRoundPickerHeights out;
    out.maxHeight = std::min(std::max(h - k - r, 240.0), 0.88 * h);
    out.minHeight = std::min(220.0, out.maxHeight);
    out.listHeight = std::min((std::max(rounds, 0) + 1) * kTournamentRoundPickerItemHeight, out.maxHeight);
    out.bottomPadding = r > 0 ? r : 8;
    return out;
}

namespace tournament_rounds {

int earlierWinsAvatars(double x) {
    if (!std::isfinite(x)) return 4;
    if (x < 150) return 1;
    if (x < 190) return 2;
    if (x < 240) return 3;
    return 4;
}

CompactSide compactSide(double windowWidth, double cardWidth) {
    const double a = std::isfinite(cardWidth) && cardWidth > 0 ? cardWidth : windowWidth;
    CompactSide s;
    s.narrow = a < 132;
    s.shareBelow = windowWidth < 600 || a < 240;
    s.posterWidth = std::clamp(0.33 * a, 40.0, 52.0);
    s.posterHeight = 1.42 * s.posterWidth;
    return s;
}

StatsGrid statsGrid(double windowWidth, double width) {
    const double w = std::isfinite(width) ? width : windowWidth;
    StatsGrid g;
    g.pills = windowWidth >= 900 && w >= 700;
    g.columns = w >= 220 ? 2 : 1;
    return g;
}

double statCardWidth(double width, int index, int count) {
    const double w = std::isfinite(width) ? std::max(0.0, width) : 0.0;
    if (w < 220) return w;
    if (count % 2 == 1 && index == count - 1) return w;
    return (w - 8) / 2;
}

double placePathHeight(double givenHeight) {
    return std::isfinite(givenHeight) && givenHeight > 0 ? givenHeight : 124;
}

}  // namespace tournament_rounds

}  // namespace quorvinel
