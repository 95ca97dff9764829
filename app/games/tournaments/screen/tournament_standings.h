#pragma once

// The final standings of a finished tournament: their order, the counts of
// the section, the podium's pages, signature, layout and swipes, the place
// colours and the labels a podium card reads from an entry's meta. All
// pure; QML reaches them through the screen state and TournamentViews.

#include "games/tournaments/tournament_records.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace quorvinel {

// Negative when a comes first. A place below 1 counts as none (after every
// placed entry); then score and Buchholz descending, seed ascending, and
// id ascending so that the order is total.
int compareFinalStandings(const TournamentEntry& a, const TournamentEntry& b);
QList<TournamentEntry> sortedFinalStandings(QList<TournamentEntry> entries);

struct TournamentFinalPlaces {
    int n = 0;
    int top = 0;
    int shown = 3;
    int restTotal = 0;
    int restShown = 0;
    int hidden = 0;
    int nextStep = 0;
    QList<TournamentEntry> podium;  // standings order
    QList<TournamentEntry> rest;    // the listed places below the podium
};
// `stored`: the count kept for the tournament, if any.
TournamentFinalPlaces tournamentFinalPlaces(const QList<TournamentEntry>& entries, std::optional<int> stored);
// What "Показать ещё" stores.
inline int tournamentFinalPlacesAfterMore(const TournamentFinalPlaces& p) {
    return std::min(p.n, p.top + p.restShown + 5);
}

// The place a view shows: rank_pos from 1, else the place it was given.
inline qint64 tournamentPlaceNumber(const TournamentEntry& entry, qint64 given) {
    return entry.rankPos >= 1 ? entry.rankPos : given;
}
// Gold, silver, bronze for 1..3 by brightness; else the theme's primary.
QColor tournamentPlaceColor(qint64 place, bool dark, const QColor& primary);

struct TournamentPodiumPage {
    TournamentEntry entry;
    int place = 1;  // the podium place
};
// Three places: third, first, second; fewer: in standings order.
QList<TournamentPodiumPage> tournamentPodiumPagesInOrder(const QList<TournamentEntry>& places);
inline int tournamentPodiumInitialPage(int places) { return places < 3 ? 0 : 1; }
// "id:rank_pos:source_post_id" joined with "|".
QString tournamentStandingsSignature(const QList<TournamentEntry>& places);

namespace tournament_podium {
inline constexpr double kSwipeMin = 48;
inline constexpr int kStepMs = 260;
inline constexpr double kUnmeasuredHeight = 430;
// w: the available width (the window's when unbounded or not a number).
bool compact(double windowWidth, double width);
// The viewport of the wide layout; compact follows the measured page.
double wideViewportHeight(double width);
// A finished swipe: +1 (to the left), −1 (to the right) or 0.
int swipeStep(QPointF start, QPointF end);
int stepTarget(int index, int delta, int pages);
// "<rounded width>:<text factor with two decimals>".
QString measureKey(double width, double textScale);
// Whether measured heights change the stored ones by more than 0.5.
bool heightsChanged(const QVariantMap& stored, const QVariantMap& measured);
}  // namespace tournament_podium

// Lower case, "ё" as "е", tags as spaces, runs of white space as one, trimmed.
QString normalizeLabelForCompare(const QString& text);
// Labels of the meta values under `keys`, split at separators, tags removed,
// repeats (by lower case) dropped; at most 8.
QStringList collectEntryMetaLabels(const Json& meta, const QStringList& keys);
QStringList tournamentEntryGenreLabels(const TournamentEntry& entry);
QStringList tournamentEntryThemeLabels(const TournamentEntry& entry);
QStringList tournamentEntrySourceTitles(const TournamentEntry& entry);
// The labels a podium card shows: not the title, the subtitle, a source
// title or a year 1900–2099; at most 5.
QStringList tournamentPodiumLabels(const TournamentEntry& entry, const QStringList& labels);

// The entry as the podium and the rows read it.
QVariantMap tournamentStandingEntryVariant(const TournamentEntry& entry, qint64 place);
QVariantMap tournamentFinalPlacesVariant(qint64 tournamentId, const TournamentFinalPlaces& places);

}  // namespace quorvinel
