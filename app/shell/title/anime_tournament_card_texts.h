#pragma once

// What one tournament card of the title page shows, as pure functions of the
// card's record: the dial's countdown, the chips, the strip of participants
// or defeated opponents, the poster row's fitting and the two actions.

#include "shell/title/title_tournament_cards.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace quorvinel {

// One past duel of the title, read from the reply's map with the
// tournament records' keys.
struct TitleTournamentOpponent {
    qint64 roundNo = 0;
    qint64 matchId = 0;
    qint64 opponentEntryId = 0;
    QString opponentTitle = QStringLiteral("BYE");
    QString opponentImage;
    QString result = QStringLiteral("pending");
    bool isBye = false;
    qint64 votesFor = 0;
    qint64 votesAgainst = 0;

    static TitleTournamentOpponent fromJson(const Json& map);
};

// Another participant named in the reply's previews.
struct TitleTournamentEntryRef {
    qint64 id = 0;
    qint64 sourcePostId = 0;
    QString title;
    QString image;

    static TitleTournamentEntryRef fromJson(const Json& map);
};

// One tile of the strip.
struct AnimeTournamentPosterItem {
    qint64 id = 0;
    QString title;
    QString image;
    bool current = false;
    qint64 round = 0;
    bool operator==(const AnimeTournamentPosterItem&) const = default;
};

// The dial's value of a running round: "1д 2ч", "1ч 02м", "01:05", "00:00";
// "—" without a round end. The reference is nowSeconds, else the record's
// server time, else the local clock.
QString formatRoundCountdown(const TitleTournamentCard& card, qint64 nowSeconds);
// 999 → "999", 1521 → "1.5к", 12000 → "12к", 2500000 → "2.5м".
QString abbreviateCount(qint64 count);
// The larger of voters and votes (never below 0) with its plural word,
// chosen by the full count: 1521 → "1.5к голос".
QString formatVoteCount(const TitleTournamentCard& card);
QString formatWinCount(qint64 count);
// "Раунд 2 из 5", "Раунд из 5", "Раунд 2"; not translated.
QString formatRoundLabel(const TitleTournamentCard& card);
// The vote mode in `language` ("ru", "uk", "en"; others read as Russian).
QString formatModeLabel(const TitleTournamentCard& card, const QString& language);
QString opponentLabel(const TitleTournamentOpponent& opponent);
// The title's own entry first, then the previews, each key once.
QList<AnimeTournamentPosterItem> participantPreviews(const TitleTournamentCard& card);
// Duels won against a real opponent, each once, by round then match.
QList<TitleTournamentOpponent> uniqueWinOpponents(const TitleTournamentCard& card);
QList<AnimeTournamentPosterItem> uniqueWins(const TitleTournamentCard& card);
// The strip's count: the server's count or the items, whichever is larger.
qint64 posterStripCount(const TitleTournamentCard& card);

// How many tiles fit the poster row and whether the "+N" tile follows.
struct PosterRowLayout {
    int shown = 0;
    int hidden = 0;
    bool more = false;
    double width = 0;  // the row's own width, at the start edge
    double tileWidth = 64;  // the tiles share the row's width equally
    bool operator==(const PosterRowLayout&) const = default;
};
inline constexpr double kPosterTileWidth = 64;
inline constexpr double kPosterTileGap = 5;
PosterRowLayout posterRowLayout(int itemCount, qint64 count, double availableWidth, bool finished);

// "match-7", else "round-2-entry-31": the defeated row's key tail.
QString defeatedRowKey(const TitleTournamentOpponent& opponent);
// "Без голосов", else "7 : 3 • 70.0%".
QString defeatedVoteLine(const TitleTournamentOpponent& opponent);

// Everything the card view draws for `card` at `nowSeconds`, texts
// translated: dial, summary, strip items, sheet rows and actions.
QVariantMap tournamentCardViewOf(const TitleTournamentCard& card, qint64 nowSeconds);

}  // namespace quorvinel
