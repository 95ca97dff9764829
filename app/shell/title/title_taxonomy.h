#pragma once

// A title's year, type, themes and genres as the information blocks show
// them: chips with the category each one opens, and the type text read into
// a label, an episode count and a duration. Pure functions over the record
// and the site's category names; the views call them once per record or
// names change.

#include "core/titles/anime_details.h"
#include "core/values/russian_plural.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace quorvinel {

enum class TitleMetaChipIcon { Calendar, Tv, Info, Episodes, Clock };

// The icon's name in the app's icon font.
QString titleMetaChipIconName(TitleMetaChipIcon icon);

// A tap opens the list of `categoryId` under `categoryName`; a chip without a
// category is not tappable.
struct TitleMetaChip {
    QString key;  // "year" or "type-<index>"
    TitleMetaChipIcon icon = TitleMetaChipIcon::Info;
    QString label;
    std::optional<qint64> categoryId;
    QString categoryName;
    bool operator==(const TitleMetaChip&) const = default;
};

struct TaxonomyChip {
    QString label;
    std::optional<qint64> categoryId;
    bool operator==(const TaxonomyChip&) const = default;
};

struct TitleTaxonomy {
    QList<TitleMetaChip> metaChips;
    QList<TaxonomyChip> themes;
    QList<TaxonomyChip> genres;

    // {metaChips: [{key, icon, label, categoryId|null, categoryName}], themes, genres: [{label, categoryId|null}]}
    QVariantMap toVariant() const;
};

struct TitleTypeCategory {
    qint64 id = 0;
    QString name;
    bool operator==(const TitleTypeCategory&) const = default;
};

struct TitleTypeMetadata {
    QString year;
    QString typeLabel;
    QString episodesText;
    QString durationText;
    bool film = false;
    bool operator==(const TitleTypeMetadata&) const = default;
};

using CategoryNames = QHash<qint64, QString>;

// Lower case, "ё" as "е", single blanks, trimmed.
QString normalizeTaxonomyText(const QString& text);
// Its own name, else the map's, else "Категория {id}" translated.
QString categoryDisplayName(const AnimeCategory& category, const CategoryNames& names);

TitleTaxonomy buildTaxonomy(const AnimeDetails& title, const CategoryNames& names);
QList<TitleMetaChip> buildTypeChips(const QString& typeText, const std::optional<TitleTypeCategory>& typeCategory);
// The first of the ids 10, 9, 17 among the title's categories.
std::optional<TitleTypeCategory> findTitleTypeCategory(const QList<std::pair<AnimeCategory, QString>>& named,
                                                       const CategoryNames& names);
TitleTypeMetadata parseTitleTypeMetadata(const AnimeDetails& title);

bool isFilmTypeLabel(const QString& label);
bool isHourUnit(const QString& unit);
// "12 серия" → "12"; a label that would be left empty stays as it is.
QString stripEpisodeWord(const QString& label);

QString episodeCountTemplate(qint64 n);

}  // namespace quorvinel
