#pragma once

// The statistics header of an open tournament: its headline numbers, its
// four facts and whether the close-round action is offered, derived from
// the loaded details; and the arrangement its view picks by width.

#include "games/tournaments/tournament_records.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace quorvinel {

struct TournamentHeaderMetric {
    QString icon;
    QString label;
    QString value;
    bool operator==(const TournamentHeaderMetric&) const = default;
};

// `accentRole` names a TournamentPalette colour: the view picks it for the
// theme shown.
struct TournamentHeaderInfoItem {
    QString icon;
    QString label;
    QString value;
    QString accentRole;
    bool operator==(const TournamentHeaderInfoItem&) const = default;
};

struct TournamentStatsHeader {
    QString title;
    QString description;  // empty when blank
    QList<TournamentHeaderMetric> metrics;
    std::optional<TournamentHeaderMetric> secondary;  // "До конца" while the round runs
    QList<TournamentHeaderInfoItem> facts;
    bool showsAdvance = false;  // administrators of an active tournament
};

// "Активен", "Завершён", "Пауза", "Черновик", else the status as it came;
// all through the translator.
QString tournamentStatusLabel(const QString& status);
// "Персонажи", "Режиссёры", else "Аниме"; through the translator.
QString tournamentEntityTypeLabel(const QString& entityType);

// `serverNow` is the screen's server clock; `languageCode` picks the mode
// label's language.
TournamentStatsHeader tournamentStatsHeader(const TournamentDetails& details, qint64 serverNow, bool admin,
                                            const QString& languageCode);
QVariantMap tournamentStatsHeaderVariant(const TournamentStatsHeader& header);

enum class TournamentHeaderArrangement {
    Row,      // main column, vertical divider, 224 px fact column
    Columns,  // main column over two fact columns
    Stacked,  // main column, horizontal divider, one fact column
};
TournamentHeaderArrangement tournamentHeaderArrangement(double width, double windowWidth, double windowHeight);
QString tournamentHeaderArrangementName(TournamentHeaderArrangement arrangement);

}  // namespace quorvinel
