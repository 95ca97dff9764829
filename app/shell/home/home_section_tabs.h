#pragma once

// The home screen's section tabs: the built-in six with their switches, the
// user's extra category tabs, their labels and the load-error headings.

#include "core/catalog/catalog_screen_values.h"

#include <QHash>
#include <QList>
#include <QString>

namespace quorvinel::home {

// The switches of the six built-in tabs and the extra category ids, as
// AppSettings holds them.
struct SectionTabSwitches {
    bool home = true;
    bool china = true;
    bool userFeed = true;
    bool news = true;
    bool announcements = true;
    bool preview = true;
    QList<int> extraCategoryIds;

    static SectionTabSwitches fromAppSettings();
};

inline constexpr int kMaxExtraCategoryTabs = 5;

// The built-in tab's Russian label; a category tab has none of its own.
QString builtInTabLabel(AnimeHomeSectionKind kind);
// The icon's name in the app's icon font.
QString sectionTabIcon(const AnimeHomeSectionTab& tab);

// The built-in tabs that are on, in their fixed order, then one tab per
// extra id (ids below 1 and those the built-in tabs cover are skipped, at
// most 5); never empty: Главная when nothing else is left.
QList<AnimeHomeSectionTab> visibleSectionTabs(const SectionTabSwitches& switches);

// The visible tab with the key of `selected`, else the first visible one.
AnimeHomeSectionTab currentSectionTab(const QList<AnimeHomeSectionTab>& visible, const AnimeHomeSectionTab& selected);

// The site's name (trimmed), else the built-in name of a few well-known
// ids, else "Категория <id>".
QString categoryLabel(qint64 id, const QHash<qint64, QString>& categoryNames);
// The tab's label as shown (translated).
QString sectionTabLabel(const AnimeHomeSectionTab& tab, const QHash<qint64, QString>& categoryNames);
// The heading of the load-error panel on `tab`.
QString sectionLoadErrorTitle(const AnimeHomeSectionTab& tab, const QHash<qint64, QString>& categoryNames);

}  // namespace quorvinel::home
