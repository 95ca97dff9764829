#pragma once

// What a tournament card derives from its record and the width it is
// given: the status colour, the arrangement with its sizes, the texts of
// its body, the leader picture's source and the action tiles.

#include "games/tournaments/tournament_records.h"

#include <QColor>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace quorvinel {

// Exact lower-case statuses; any other text gives `primary`.
QColor tournamentCardStatusColor(const QString& status, bool dark, const QColor& primary);
// The leader panel's accent, the same in both themes; else `statusColor`.
QColor tournamentCardLeaderAccent(const QString& status, const QColor& statusColor);

struct TournamentCardLayout {
    enum class Kind { Wide, Medium, Compact };
    Kind kind = Kind::Compact;
    double height = 0;       // wide: 194; else from the content
    double posterWidth = 0;  // wide
    double fadeWidth = 0;    // wide
    double rowHeight = 0;    // medium
    double leaderWidth = 0;  // medium
    static constexpr double kWideHeight = 194;
    static constexpr double kActionSurfaceWidth = 168;
    static constexpr double kCompactLeaderHeight = 104;
};
// W the card's width, T the app's text scale (1.0 = none).
TournamentCardLayout tournamentCardLayout(double width, double textScale);

// "кандидат", "кандидата" or "кандидатов" for |count|.
QString candidateCountWord(qint64 count);
// "", "Раунд {round}" or "Раунд {current}/{total}", filled and translated.
QString tournamentCardRoundText(const Tournament& t);
QString tournamentCardTitle(const Tournament& t);
QString tournamentCardStatusLabel(const QString& status);
QString tournamentCardKindLabel(const QString& entityType);

// Where the leader picture comes from: an app asset ("qrc:/assets/…", or
// "" when the path could leave the asset folder), a server address as
// sent, or nothing.
struct TournamentLeaderPicture {
    enum class Kind { None, Asset, Network };
    Kind kind = Kind::None;
    QString source;
};
TournamentLeaderPicture tournamentLeaderPicture(const QString& image);
// The poster fade's stop s: fade ÷ panel width within 0.18..0.42.
double tournamentPosterFadeStop(double fadeWidth, double panelWidth);

namespace tournaments {
// The landing's short counts: 1.0K, 9,999 → 10.0K, 12,345 → 12K, 2.5M;
// one decimal only while the quotient is below 10; plain digits below 1,000.
QString formatCompactCount(qint64 n);
}  // namespace tournaments
// Digits grouped by three with spaces, the sign kept (not formatVoteCount).
QString formatGroupedCount(qint64 n);

// The card body for QML: texts, chips, footer, leader and action tiles.
QVariantMap tournamentCardModel(const Tournament& t, const QString& languageCode);

}  // namespace quorvinel
