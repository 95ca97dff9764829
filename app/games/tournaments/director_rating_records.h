#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <memory>
#include <utility>

namespace quorvinel {

// The payload of a director reply: its "result" when that is a non-empty
// object, else its "data" when that is, else the reply itself.
const Json& unwrapDirectorPayload(const Json& reply);
// Years above 0 from a list (objects by "year"), a text split at commas,
// semicolons, bars and spaces, or one value; each once, newest first.
QList<qint64> parseDirectorYears(const Json& value);

// Counters by name, fixed once read.
class DirectorDiagnostics {
public:
    using Entry = std::pair<QString, qint64>;
    DirectorDiagnostics() = default;
    explicit DirectorDiagnostics(QList<Entry> entries);
    const QList<Entry>& entries() const;
    bool isEmpty() const { return entries().isEmpty(); }
    // 0 when absent.
    qint64 value(const QString& key) const;
    bool operator==(const DirectorDiagnostics& other) const { return entries() == other.entries(); }

private:
    std::shared_ptr<const QList<Entry>> entries_;
};
DirectorDiagnostics parseDirectorDiagnostics(const Json& value);

// One director of the ranking.
struct DirectorRatingRow {
    QString directorKey;
    QString name;
    qint64 rankPosition = 0;  // below 1: the page counts the row's place
    qint64 animeCount = 0;
    qint64 bestCount = 0;
    qint64 worstCount = 0;
    qint64 bestRank = 0;
    qint64 totalVotes = 0;
    QString cover;

    static DirectorRatingRow fromJson(const Json& map);
    bool operator==(const DirectorRatingRow&) const = default;
};

// The analytics state both replies carry.
struct DirectorAnalytics {
    qint64 indexingPending = 0;
    bool analyticsAvailable = true;
    QString analyticsStatus = QStringLiteral("ready");
    DirectorDiagnostics analyticsDiagnostics;
    bool operator==(const DirectorAnalytics&) const = default;
};

struct DirectorRatingPage {
    QList<DirectorRatingRow> rows;
    QList<qint64> availableYears;
    qint64 nextOffset = 0;
    bool hasMore = false;
    DirectorAnalytics analytics;

    static DirectorRatingPage fromJson(const Json& reply);
    bool operator==(const DirectorRatingPage&) const = default;
};

// One tournament placement of one of the director's anime.
struct DirectorTournamentResult {
    qint64 sourcePostId = 0;
    QString title;
    QString image;
    qint64 tournamentId = 0;
    QString tournamentTitle;
    QString mode = QStringLiteral("best");  // "best" or "worst"
    qint64 year = 0;
    qint64 yearFrom = 0;
    qint64 yearTo = 0;
    qint64 place = 0;  // below 1: no place
    qint64 score = 0;
    qint64 wins = 0;
    qint64 losses = 0;
    qint64 draws = 0;
    qint64 votesFor = 0;
    qint64 votesAgainst = 0;

    static DirectorTournamentResult fromJson(const Json& map);
    QString yearsLabel() const;
    bool operator==(const DirectorTournamentResult&) const = default;
};

struct DirectorRatingDetails {
    QString name;
    QList<DirectorTournamentResult> items;
    qint64 bestCount = 0;   // the "best" tab
    qint64 worstCount = 0;  // the "worst" tab
    QList<qint64> availableYears;
    qint64 nextOffset = 0;
    bool hasMore = false;
    DirectorAnalytics analytics;

    static DirectorRatingDetails fromJson(const Json& reply);
    bool operator==(const DirectorRatingDetails&) const = default;
};

}  // namespace quorvinel
