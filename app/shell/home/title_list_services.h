#pragma once

// The server calls and routes of the paged title lists (a category's list,
// a top list and their TV forms); tests replace them.

#include "core/async/task.h"
#include "core/catalog/anime_catalog_loader.h"
#include "core/catalog/anime_top_list.h"
#include "core/json.h"
#include "core/titles/anime_details.h"
#include "core/titles/title_route_args.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QQuickItem;

namespace quorvinel::home {

struct TitleListServices {
    std::function<Task<QList<AnimeDetails>>(QString categoryId, int limit, int page)> searchCategory;
    std::function<Task<QList<AnimeDetails>>(AnimeCatalogQuery query)> loadCatalogPage;
    std::function<Task<Json>(AnimeTopListRequest request)> fetchTopList;
    std::function<Task<std::optional<AnimeDetails>>(qint64 id)> fetchAnime;
    // Opens the title page over `context`; completes when it has closed.
    std::function<Task<void>(QQuickItem* context, TitleRouteArgs route)> openTitle;

    static TitleListServices defaults();
    // The defaults for what a test left unset.
    static TitleListServices current();
    static void setForTesting(std::optional<TitleListServices> services);
};

// Appends the titles of `page` whose ids `held` lacks (and each id once),
// up to `cap` titles in all; how many were appended. A date-sorted catalog
// shifts while it is paged, so a title can come again on the next page; kept
// once, it is not shown twice under one id's key.
int appendNewTitles(QList<AnimeDetails>& held, const QList<AnimeDetails>& page, int cap = -1);

}  // namespace quorvinel::home
