#include "shell/home/title_list_services.h"

#include "core/catalog/anime_lookup.h"
#include "core/catalog/catalog_requests.h"
#include "shell/home/catalog_screen_hooks.h"

#include <QSet>

namespace quorvinel::home {
namespace {

std::optional<TitleListServices>& titleListOverride() {
    static std::optional<TitleListServices> services;
    return services;
}

}  // namespace

TitleListServices TitleListServices::defaults() {
    TitleListServices services;
    services.searchCategory = [](QString categoryId, int limit, int page) {
        return searchAnimeCatalog(std::move(categoryId), limit, page);
    };
    services.loadCatalogPage = [](AnimeCatalogQuery query) { return AnimeCatalogLoader().loadPage(std::move(query)); };
    services.fetchTopList = [](AnimeTopListRequest request) { return fetchAnimeTopList(std::move(request)); };
    services.fetchAnime = [](qint64 id) { return fetchAnimeById(id); };
    services.openTitle = [](QQuickItem* context, TitleRouteArgs route) -> Task<void> {
        const auto open = CatalogScreenHooks::instance().openTitle;
        if (open) co_await open(context, std::move(route));
    };
    return services;
}

TitleListServices TitleListServices::current() {
    if (!titleListOverride()) return defaults();
    TitleListServices services = *titleListOverride();
    const TitleListServices real = defaults();
    if (!services.searchCategory) services.searchCategory = real.searchCategory;
    if (!services.loadCatalogPage) services.loadCatalogPage = real.loadCatalogPage;
    if (!services.fetchTopList) services.fetchTopList = real.fetchTopList;
    if (!services.fetchAnime) services.fetchAnime = real.fetchAnime;
    if (!services.openTitle) services.openTitle = real.openTitle;
    return services;
}

void TitleListServices::setForTesting(std::optional<TitleListServices> services) {
    titleListOverride() = std::move(services);
}

int appendNewTitles(QList<AnimeDetails>& held, const QList<AnimeDetails>& page, int cap) {
    QSet<qint64> ids;
    for (const AnimeDetails& title : std::as_const(held)) ids.insert(title.id());
    int added = 0;
    for (const AnimeDetails& title : page) {
        if (cap >= 0 && held.size() >= cap) break;
        if (ids.contains(title.id())) continue;
        ids.insert(title.id());
        held << title;
        ++added;
    }
    return added;
}

}  // namespace quorvinel::home
