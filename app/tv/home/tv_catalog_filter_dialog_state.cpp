#include "tv/home/tv_catalog_filter_dialog_state.h"

#include "core/catalog/catalog_filter.h"
#include "core/texts/translate.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace quorvinel::tv {
namespace {

constexpr int kFirstYear = TvCatalogFilter::kFirstYear;
constexpr int kLastYear = TvCatalogFilter::kLastYear;

QList<qint64> withoutChina(const QList<qint64>& ids) {
    QList<qint64> out;
    for (qint64 id : ids) {
        if (id != kChinaCategoryId) out << id;
    }
    return out;
}

QVariantMap chip(const QString& label, bool selected) {
    return {{QStringLiteral("label"), label}, {QStringLiteral("selected"), selected}};
}

QVariantList optionChips(const QList<CatalogFilterOption>& options, const QList<qint64>& selected) {
    QVariantList out;
    for (const CatalogFilterOption& option : options) {
        const std::optional<qint64> id = option.numericId();
        out << chip(translateText(option.name), id && selected.contains(*id));
    }
    return out;
}

}  // namespace

TvCatalogFilterDialogState::TvCatalogFilterDialogState(const TvCatalogFilter& current,
                                                       QHash<qint64, QString> categoryNames, QObject* parent)
    : QObject(parent), working_(current), categoryNames_(std::move(categoryNames)) {
    // China is the home's own switch: never part of the dialog's sets.
    working_.excludedCategoryIds = withoutChina(current.excludedCategoryIds);
    working_.themeCategoryIds = withoutChina(current.themeCategoryIds);
}

std::optional<int> TvCatalogFilterDialogState::selectedYear() const {
    const double from = std::round(working_.yearFrom), to = std::round(working_.yearTo);
    if (from == kFirstYear && to == kLastYear) return std::nullopt;
    if (from != to) return std::nullopt;
    return int(from);
}

std::optional<int> TvCatalogFilterDialogState::minimumRating() const {
    const double from = std::round(working_.ratingFrom), to = std::round(working_.ratingTo);
    if (to < 10 || from <= 0) return std::nullopt;
    return std::clamp(int(from), 1, 10);
}

QString TvCatalogFilterDialogState::sectionTitle(int section) const {
    switch (section) {
    case Excluded: return translateText(QStringLiteral("Исключить категории"));
    case Themes: return translateText(QStringLiteral("Темы"));
    case Genres: return translateText(QStringLiteral("Жанры"));
    case Year: return translateText(QStringLiteral("Год"));
    case Rating: return translateText(QStringLiteral("Минимальный рейтинг"));
    case Sort: return translateText(QStringLiteral("Сортировка"));
    default: return {};
    }
}

QVariantList TvCatalogFilterDialogState::chips(int section) const {
    QVariantList out;
    switch (section) {
    case Excluded: return optionChips(catalogCategoryOptions(), working_.excludedCategoryIds);
    case Themes: return optionChips(catalogThemeOptions(), working_.themeCategoryIds);
    case Genres: return optionChips(catalogGenreOptions(categoryNames_), working_.genreCategoryIds);
    case Year: {
        const std::optional<int> year = selectedYear();
        out << chip(translateText(QStringLiteral("Все")), !year);
        for (int y = kLastYear; y >= kFirstYear; --y) out << chip(QString::number(y), year == y);
        return out;
    }
    case Rating: {
        const std::optional<int> minimum = minimumRating();
        out << chip(translateText(QStringLiteral("Все")), !minimum);
        for (int r = 1; r <= 10; ++r) out << chip(QString::number(r), minimum == r);
        return out;
    }
    case Sort: {
        for (const CatalogFilterOption& option : catalogSortOptions()) {
            out << chip(translateText(option.name), working_.sortField == option.id);
        }
        const bool newest = working_.sortOrder == QLatin1String("DESC");
        out << chip(translateText(newest ? QStringLiteral("Сначала новые") : QStringLiteral("Сначала старые")), true);
        return out;
    }
    default: return out;
    }
}

void TvCatalogFilterDialogState::toggle(QList<qint64>& ids, const QString& id) {
    bool ok = false;
    const qint64 value = id.toLongLong(&ok);
    if (!ok) return;
    if (ids.contains(value)) ids.removeAll(value);
    else ids << value;  // no cap on the TV
}

void TvCatalogFilterDialogState::choose(int section, int index) {
    if (index < 0) return;
    switch (section) {
    case Excluded:
        if (index < catalogCategoryOptions().size()) toggle(working_.excludedCategoryIds, catalogCategoryOptions()[index].id);
        break;
    case Themes:
        if (index < catalogThemeOptions().size()) toggle(working_.themeCategoryIds, catalogThemeOptions()[index].id);
        break;
    case Genres: {
        const QList<CatalogFilterOption> genres = catalogGenreOptions(categoryNames_);
        if (index < genres.size()) toggle(working_.genreCategoryIds, genres[index].id);
        break;
    }
    case Year:
        if (index == 0) {
            working_.yearFrom = kFirstYear;
            working_.yearTo = kLastYear;
        } else if (index <= kLastYear - kFirstYear + 1) {
            const int year = std::clamp(kLastYear - (index - 1), kFirstYear, kLastYear);
            working_.yearFrom = working_.yearTo = year;
        }
        break;
    case Rating:
        if (index == 0) {
            working_.ratingFrom = 0;
            working_.ratingTo = 10;
        } else if (index <= 10) {
            working_.ratingFrom = std::clamp(index, 1, 10);
            working_.ratingTo = 10;
        }
        break;
    case Sort: {
        const QList<CatalogFilterOption>& sorts = catalogSortOptions();
        if (index < sorts.size()) {
            working_.sortField = sorts[index].id;
        } else if (index == sorts.size()) {
            working_.sortOrder = working_.sortOrder == QLatin1String("DESC") ? QStringLiteral("ASC") : QStringLiteral("DESC");
        }
        break;
    }
    default: return;
    }
    repaint();
}

void TvCatalogFilterDialogState::reset() {
    working_ = TvCatalogFilter{};
    repaint();
}

void TvCatalogFilterDialogState::repaint() {
    ++revision_;
    emit changed();
}

}  // namespace quorvinel::tv

#include "moc_tv_catalog_filter_dialog_state.cpp"
