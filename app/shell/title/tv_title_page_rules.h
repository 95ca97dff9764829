#pragma once

// The TV title page's pure rules: the tops it reads from the rating reply,
// the joined alternative titles, the poster column and statistics sizes, the
// tops grid, the record tests, the remote's keys and the list card's texts.

#include "core/json.h"
#include "core/titles/anime_details.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace quorvinel {

struct TvTopPosition {
    QString title;
    int position = 0;
    int listType = 0;
    QString listData;
    std::optional<QString> year;

    static TvTopPosition fromJson(const Json& map);
    QVariantMap toVariant() const;
    static TvTopPosition fromVariant(const QVariantMap& map);
    bool operator==(const TvTopPosition&) const = default;
};

struct TvTitleTops {
    double totalRate = 0;
    QList<TvTopPosition> positions;
};

// "top_positions" entries with a title, a position above 0 and list data;
// "total_rate" read from its text form (0 when unreadable).
TvTitleTops parseTvTitleTops(const Json& reply);

// At most 5, none equal (any letter case) to the main title or to another.
QStringList cleanAlternativeTitles(const QString& title, const QStringList& alternativeTitles);

// The poster column's width on a W × H screen.
double posterColumnWidth(double screenWidth, double screenHeight);

struct TvStatsRowFlags {
    bool compact = false;   // below 820
    bool tighter = false;   // below 660
    bool tightest = false;  // below 520
    double gap = 12;
};
// From the header card's width; infinite or not a number counts as 720.
TvStatsRowFlags statsRowFlags(double width);

// The tops grid: floor((W + 12) / 292) columns, 1 … 4 and no more than the positions.
int tvTopsPanelColumns(double width, int positionCount);

// "Рейтинг": the tops' total above 0, else the title's rating, one decimal; "—" without either.
QString tvRatingValueText(double totalRate, const std::optional<double>& titleRating);
// A count in decimal, "—" when unknown.
QString tvCountText(const std::optional<qint64>& count);

bool tvHasPlayableLink(const AnimeDetails& title);
bool tvHasVoicePlayerLink(const AnimeDetails& title);
// Everything the page shows is there; else the record is read again.
bool tvNeedsDetailsRefresh(const AnimeDetails& title);

// The list card's icon name by status code.
QString tvListStatusIcon(int code);

struct TvListStatusRow {
    int code = 0;
    QString label;  // translated
    QString icon;
    QString node;   // the focus node's id
    bool current = false;
    bool remove = false;
};
// 6, 4, 1, 3, 2, 5, then the removal row when in a list.
QList<TvListStatusRow> tvListStatusRows(int listStatus);
// The row focused first: the current status's, else the first.
int tvListStatusInitialRow(int listStatus);

}  // namespace quorvinel
