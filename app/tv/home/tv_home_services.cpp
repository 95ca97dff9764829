#include "tv/home/tv_home_services.h"

#include "core/catalog/anime_lookup.h"
#include "core/catalog/site_categories.h"
#include "core/recent/recent_episode_progress.h"
#include "core/recent/recently_viewed_store.h"
#include "shell/home/catalog_screen_hooks.h"
#include "shell/root/root_pages.h"
#include "shell/rootview/root_view_rules.h"
#include "core/ui/awaited_dialog.h"

#include <QQuickItem>
#include <QUrl>

namespace quorvinel::tv {
namespace {

std::optional<TvHomeServices>& tvHomeOverride() {
    static std::optional<TvHomeServices> services;
    return services;
}

TvFilterDialogHook& tvFilterDialogHook() {
    static TvFilterDialogHook hook;
    return hook;
}

const QUrl kTvTopListScreen(QStringLiteral("qrc:/Quorvinel/Shell/Home/TvTopListScreen.qml"));
const QUrl kTvCategoryScreen(QStringLiteral("qrc:/Quorvinel/Shell/Home/TvCategoryAnimeListScreen.qml"));
const QUrl kTvSearchDialog(QStringLiteral("qrc:/Quorvinel/Tv/TvSearchDialog.qml"));
const QUrl kTvMicrophoneDialog(QStringLiteral("qrc:/Quorvinel/Tv/TvMicrophoneAccessDialog.qml"));

}  // namespace

void setTvFilterDialogHook(TvFilterDialogHook hook) { tvFilterDialogHook() = std::move(hook); }

TvHomeServices TvHomeServices::defaults() {
    TvHomeServices s;
    s.loadCatalogPage = [](AnimeCatalogQuery query) { return AnimeCatalogLoader().loadPage(std::move(query)); };
    s.loadRecentlyViewed = [](int limit) { return RecentlyViewedStore::instance().loadEntries(limit); };
    s.loadCategoryNames = [] { return quorvinel::loadCategoryNames(); };
    s.fetchAnime = [](qint64 id) { return fetchAnimeById(id); };
    s.resumePosition = [](AnimeDetails title, RecentlyViewedEntry entry) {
        return resumePositionFor(std::move(title), std::move(entry));
    };
    s.openTitle = [](QPointer<QQuickItem> context, TitleRouteArgs route) -> Task<void> {
        const auto open = home::CatalogScreenHooks::instance().openTitle;
        if (open) co_await open(context, std::move(route));
    };
    s.openTopHundred = [](QPointer<QQuickItem>, QString title, int type, QString data) -> Task<void> {
        co_await pushQmlPage(RootViewRules::instance().navigator(), kTvTopListScreen,
                             {{QStringLiteral("title"), title},
                              {QStringLiteral("listType"), type},
                              {QStringLiteral("listData"), data}});
    };
    s.openCategory = [](QPointer<QQuickItem>, QString title, QString subtitle, QString categoryId, QString sort,
                        QString order) -> Task<void> {
        co_await pushQmlPage(RootViewRules::instance().navigator(), kTvCategoryScreen,
                             {{QStringLiteral("title"), title},
                              {QStringLiteral("subtitle"), subtitle},
                              {QStringLiteral("categoryId"), categoryId},
                              {QStringLiteral("sortField"), sort},
                              {QStringLiteral("sortOrder"), order}});
    };
    s.openFilter = [](QPointer<QQuickItem> context, TvCatalogFilter current,
                      QHash<qint64, QString> names) -> Task<std::optional<TvCatalogFilter>> {
        const TvFilterDialogHook hook = tvFilterDialogHook();
        if (!hook) co_return std::nullopt;
        co_return co_await hook(context, std::move(current), std::move(names));
    };
    s.openSearchDialog = [](QPointer<QQuickItem> context, QString query) -> Task<std::optional<QString>> {
        const QVariant answer = co_await runAwaitedDialog(context, kTvSearchDialog, {{QStringLiteral("query"), query}});
        if (answer.typeId() != QMetaType::QString) co_return std::nullopt;
        co_return answer.toString();
    };
    s.askMicrophoneAccess = [](QPointer<QQuickItem> context) -> Task<bool> {
        const QVariant answer = co_await runAwaitedDialog(context, kTvMicrophoneDialog, {});
        co_return answer.typeId() == QMetaType::Bool && answer.toBool();
    };
    return s;
}

TvHomeServices TvHomeServices::current() {
    if (!tvHomeOverride()) return defaults();
    TvHomeServices s = *tvHomeOverride();
    const TvHomeServices real = defaults();
    if (!s.loadCatalogPage) s.loadCatalogPage = real.loadCatalogPage;
    if (!s.loadRecentlyViewed) s.loadRecentlyViewed = real.loadRecentlyViewed;
    if (!s.loadCategoryNames) s.loadCategoryNames = real.loadCategoryNames;
    if (!s.fetchAnime) s.fetchAnime = real.fetchAnime;
    if (!s.resumePosition) s.resumePosition = real.resumePosition;
    if (!s.openTitle) s.openTitle = real.openTitle;
    if (!s.openTopHundred) s.openTopHundred = real.openTopHundred;
    if (!s.openCategory) s.openCategory = real.openCategory;
    if (!s.openFilter) s.openFilter = real.openFilter;
    if (!s.openSearchDialog) s.openSearchDialog = real.openSearchDialog;
    if (!s.askMicrophoneAccess) s.askMicrophoneAccess = real.askMicrophoneAccess;
    return s;
}

void TvHomeServices::setForTesting(std::optional<TvHomeServices> services) { tvHomeOverride() = std::move(services); }

}  // namespace quorvinel::tv
