#pragma once

// The server's rating of a title on several scales ("areas"), the user's own
// scores and the tops the title stands in, read tolerantly from the reply of
// "getAnimeMultiRatingState" or "rateAnimeMultiArea".

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace quorvinel {

struct TitleRatingArea {
    QString key;
    QString label;
    double rate = 0;
    qint64 votes = 0;
    bool operator==(const TitleRatingArea&) const = default;
};

struct AnimeTopPosition {
    QString title;
    qint64 position = 0;
    std::optional<qint64> listType;
    std::optional<QString> listData;
    std::optional<QString> year;

    static AnimeTopPosition fromJson(const Json& map);
    // Both a list type and list data: the top can be opened.
    bool opensTop() const { return listType.has_value() && listData.has_value() && !listData->isEmpty(); }
    QVariantMap toVariant() const;
    static AnimeTopPosition fromVariant(const QVariantMap& map);
    bool operator==(const AnimeTopPosition&) const = default;
};

struct TitleRatingState {
    double totalRate = 0;
    qint64 totalVotes = 0;
    bool canRate = false;
    QList<TitleRatingArea> areas;  // video, gameplay, sound first, then the reply's order
    QStringList votedAreas;        // without repeats
    QHash<QString, int> userScores;  // only scores above 0
    QList<AnimeTopPosition> topPositions;
    double userRateAverage = 0;
    qint64 userRateCount = 0;

    static TitleRatingState fromJson(const Json& result);
    // What a failed first load leaves: nothing rated, nothing allowed.
    static TitleRatingState empty() { return {}; }
    bool operator==(const TitleRatingState&) const = default;
};

// The rows of the scales panel: per area its badge text, filled cells, the
// user's shown score and line, and whether its cells can be pressed.
struct RatingScaleRowModel {
    QString key;
    QString label;
    QString badgeText;            // the rate to one decimal, "—" without votes
    int filledCells = 0;          // the rate rounded, 0 … 10
    bool voted = false;
    std::optional<int> shownScore;  // the page's score, else the server's
    bool canPick = false;
    QString ownScoreLine;          // empty unless voted; translated
};
QList<RatingScaleRowModel> ratingScaleRows(const TitleRatingState& state, const QHash<QString, int>& pickedScores,
                                           bool signedIn, bool busy);

// The total with one decimal ("." as the point), "—" below one vote.
QString ratingTotalText(const TitleRatingState& state);

// A server flag of these replies: on only when its text form is the integer 1.
bool serverFlagOn(const Json& value);

}  // namespace quorvinel
