#pragma once

// The content area's choices from the screen's state: which body shows, the
// texts of its empty and error panels, the grouped search counts, the
// offline library's row count and the rule that drops repeated titles.

#include "core/catalog/catalog_requests.h"
#include "core/catalog/catalog_screen_values.h"
#include "core/titles/anime_details.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace quorvinel::home {

// The titles in order, each anime id kept at its first occurrence only.
QList<AnimeDetails> dedupeAnimeById(const QList<AnimeDetails>& items);

// The grouped search sections that hold titles, in order.
QList<CatalogSearchSection> nonEmptySearchSections(const QList<CatalogSearchSection>& sections);
// Distinct anime ids over every section's titles.
int uniqueTitleCount(const QList<CatalogSearchSection>& sections);
// The section's pill: its number of titles, "+" after it with hasMore.
QString sectionCountPill(const CatalogSearchSection& section);

// Rows of the offline library: (groups − 1) ÷ 4, 0 without groups.
int offlineGroupRowCount(qsizetype groups);

enum class ContentBody { OfflineLibrary, Progress, GroupedResults, Grid, List, Descriptions, EmptyPanel, SearchEmptyPanel };

struct ContentBodyInputs {
    bool offline = false;
    bool loading = false;
    bool hasSearchText = false;
    bool hasSectionsWithTitles = false;
    bool hasShownItems = false;
    QString layoutMode;  // the layout in effect
};
ContentBody selectContentBody(const ContentBodyInputs& in);

// Whether the empty panel is the section's load error: online, not on Лента
// or Новости, no search text, no active filter, and an error or no titles.
bool showsSectionLoadError(bool offline, const AnimeHomeSectionTab& tab, bool hasSearchText, bool filtersActive,
                           bool hasError, bool hasShownItems);

// The empty panel's title in Russian (the panel translates it) and its hint
// (already translated). `query` is the trimmed search text.
QString emptyStateTitle(const QString& query, bool filtersActive, const AnimeHomeSectionTab& tab,
                        const QHash<qint64, QString>& categoryNames);
QString emptyStateHint(const QString& query, bool filtersActive);

// What the empty or error panel of rules d and e shows.
struct ContentPanel {
    QString title;                  // translated
    std::optional<QString> details;
    QString icon;                   // a Material icon name
    bool showTips = false;
};
struct ContentPanelInputs {
    ContentBody body = ContentBody::EmptyPanel;
    bool sectionLoadError = false;  // showsSectionLoadError
    bool hasError = false;
    std::optional<QString> errorText;
    QString sectionLoadErrorTitle;  // translated
    QString emptyTitle;             // Russian
    QString emptyHint;
    bool filtersActive = false;
};
ContentPanel contentPanel(const ContentPanelInputs& in);

}  // namespace quorvinel::home
