#pragma once

// The loads and pages the TV home reaches; tests replace them.

#include "core/async/task.h"
#include "core/catalog/anime_catalog_loader.h"
#include "core/recent/recently_viewed_entry.h"
#include "core/titles/anime_details.h"
#include "core/titles/title_route_args.h"
#include "tv/home/tv_catalog_query.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QQuickItem;

namespace quorvinel::tv {

struct TvHomeServices {
    std::function<Task<QList<AnimeDetails>>(AnimeCatalogQuery query)> loadCatalogPage;
    std::function<Task<std::vector<RecentlyViewedEntry>>(int limit)> loadRecentlyViewed;
    // The process-wide map of category ids to names.
    std::function<Task<QHash<qint64, QString>>()> loadCategoryNames;
    std::function<Task<std::optional<AnimeDetails>>(qint64 id)> fetchAnime;
    // The stored progress of the title's episode, else the entry's own (none
    // below 1 second).
    std::function<Task<std::optional<qint64>>(AnimeDetails title, RecentlyViewedEntry entry)> resumePosition;
    // Pages over `context`; each completes when its page has closed.
    std::function<Task<void>(QPointer<QQuickItem> context, TitleRouteArgs route)> openTitle;
    std::function<Task<void>(QPointer<QQuickItem> context, QString title, int type, QString data)> openTopHundred;
    std::function<Task<void>(QPointer<QQuickItem> context, QString title, QString subtitle, QString categoryId,
                             QString sort, QString order)>
        openCategory;
    // The catalog filter dialog: none when closed without a result (and
    // always while no dialog is registered).
    std::function<Task<std::optional<TvCatalogFilter>>(QPointer<QQuickItem> context, TvCatalogFilter current,
                                                       QHash<qint64, QString> names)>
        openFilter;
    // The search dialog over the home: the text it was closed with, none when
    // closed with Escape, Back or "Назад".
    std::function<Task<std::optional<QString>>(QPointer<QQuickItem> context, QString query)> openSearchDialog;
    // "Доступ к микрофону": true only on "Продолжить".
    std::function<Task<bool>(QPointer<QQuickItem> context)> askMicrophoneAccess;

    static TvHomeServices defaults();
    // The defaults for what a test left unset.
    static TvHomeServices current();
    static void setForTesting(std::optional<TvHomeServices> services);
};

// The filter dialog's registration (the catalog's filter dialog fills it).
using TvFilterDialogHook = decltype(TvHomeServices::openFilter);
void setTvFilterDialogHook(TvFilterDialogHook hook);

}  // namespace quorvinel::tv
