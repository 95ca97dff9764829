#pragma once

// The catalog cards' texts and sizes: kind badges and corner labels, the
// compact counters, the episode badge's width, the card's size classes and
// text metrics, the description excerpt, the tile's picture and meta line,
// the category card's genres summary and rating, the filter sheet's height
// and the speech locale. Pure functions, so every rule is tested by tables.

#include "core/catalog/site_categories.h"
#include "core/titles/anime_details.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvinel::home {

struct TitleKindBadgeStyle {
    QString label;
    QColor gradientStart;
    QColor gradientEnd;
    QColor border;
    QColor shadow;
};

// movie, ova, full and anons carry a style; pre-screenings, "100" and
// airing titles none.
std::optional<TitleKindBadgeStyle> titleKindBadgeStyleFor(const std::optional<QString>& badgeCode);
// A trimmed, lower-cased code to the tile's label ("OVA", "Анонс", …).
QString kindLabelForBadgeCode(const QString& code);
// The corner label of the catalog tile.
QString catalogTileKindLabel(const AnimeDetails& anime);

// 1.0K, 1.5M, 999: the decimal is never dropped. Negative counts read as 0.
QString formatCompactCount(qint64 count);
// Ratings with exactly one decimal.
QString formatOneDecimal(double value);

struct EpisodeLabelBadgeMetrics {
    double sidePadding, verticalPadding, glyph, gap, extra, fontSize;
};
EpisodeLabelBadgeMetrics episodeLabelBadgeMetrics(bool small);
// The four samples the badge is as wide as, so badges of a grid line up.
QStringList episodeLabelBadgeSamples();
// Outer width from the widest of the samples and the label, measured in
// `font`; 0 for a blank label.
double episodeLabelBadgeWidth(const QString& label, bool small, double maxWidth, const QFont& font);

// The card's size class: narrow windows and dense phone screens.
bool animeCardCompact(double screenWidth, double pixelRatio);

// The grid card's text lines; the home grid's cell heights use the same
// numbers.
struct AnimeCardMetrics {
    bool dense = false;
    bool narrow = false;
    bool veryNarrow = false;
    bool largeCards = false;  // two columns or fewer
    double titleGap = 3;
    double titleSize = 14;
    int titleLines = 2;
    double titleLineHeight = 1.12;
    double genreSize = 10.6;
    double genreLineHeight = 1.08;
    double genreGap = 0;
    bool showType = true;
    double typeSize = 10.5;
    // Both sizes 0 mean "the theme's size".
    static AnimeCardMetrics of(int columns, double cellWidth, bool compact, double themeTitleSize = 14,
                               double themeGenreSize = 10.6);
    double textHeight(bool hasGenre, bool hasType) const;
};

// Poster box of a list row.
struct ListPosterSize {
    double width, height;
};
ListPosterSize listPosterSize(bool compact, bool landscape);

// Label badges in the grid: small and the maximum width.
bool gridBadgeSmall(double cellWidth, double mediaWidth, int columns, bool compact);
double gridBadgeMaxWidth(double cellWidth, double mediaWidth, int columns, bool compact);

// Up to 680 code points, cut at a blank after 560, then "…"; whitespace
// runs become one blank. The text is already formatted.
QString descriptionExcerptOf(const QString& formattedDescription);
QString descriptionExcerpt(const AnimeDetails& anime);

// The catalog tile's picture: the poster, else the first non-blank
// screenshot, else nothing.
std::optional<QString> catalogTileFirstScreenshot(const AnimeDetails& anime);
std::optional<QString> catalogTileImageUrl(const AnimeDetails& anime);
QString catalogTileMetaLine(const AnimeDetails& anime);

// The category card's genres: the genre text, else up to three distinct
// category names that are not years.
QString categoryGenresSummary(const AnimeDetails& anime);
// "—" unless the rating is finite and above 0.
QString categoryRatingText(const std::optional<double>& rating);

// The filter sheet's maximum height on a `width` × `height` screen.
double filterSheetMaxHeight(double width, double height, double topInset);

// One category the home settings offer as an extra tab.
struct ExtraCategoryOption {
    qint64 id = 0;
    QString name;
    qint64 position = 0;
    bool operator==(const ExtraCategoryOption&) const = default;
};
// The children of category 4 (not 4, 84, 277, 338, nor nameless), by
// position then name; the built-in list when that gives nothing.
QList<ExtraCategoryOption> extraCategoryOptionsFrom(const QList<SiteCategory>& categories);
QList<ExtraCategoryOption> builtInExtraCategoryOptions();

// ru_RU, uk_UA, en_US in this order of preference, else the first offered.
std::optional<QString> pickSpeechLocale(const QStringList& offered);

}  // namespace quorvinel::home
