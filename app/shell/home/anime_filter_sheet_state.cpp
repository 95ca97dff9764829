#include "shell/home/anime_filter_sheet_state.h"

namespace quorvinel::home {

AnimeFilterSheetState::AnimeFilterSheetState(QObject* parent)
    : CatalogFilterEditor(&working_, SummaryOrder::ByName, parent) {}

void AnimeFilterSheetState::begin(const AnimeCatalogFilter& filter, const QHash<qint64, QString>& categoryNames) {
    working_ = filter;
    working_.excludedCategoryIds = withoutCatalogId(filter.excludedCategoryIds, kChinaCategoryId);
    working_.themeIds = withoutCatalogId(filter.themeIds, kChinaCategoryId);
    setCategoryNames(categoryNames);
}

void AnimeFilterSheetState::reset() {
    working_.resetFilterFields();
    edited();
}

void AnimeFilterSheetState::apply() { emit applied(); }

}  // namespace quorvinel::home

#include "moc_anime_filter_sheet_state.cpp"
