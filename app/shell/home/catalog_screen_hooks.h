#pragma once

// What the home screen takes from areas built after it, filled at start-up
// by those areas (empty until then), and the services it calls, which tests
// replace.

#include "core/async/task.h"
#include "core/catalog/site_categories.h"
#include "core/catalog/catalog_requests.h"
#include "core/downloads/offline_records.h"
#include "core/titles/anime_details.h"
#include "core/titles/title_route_args.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QQuickItem;

namespace quorvinel::home {

// The title page's route as the home screen asks for it.
using CatalogTitleRoute = TitleRouteArgs;

// What the offline library shows, read one after another.
struct OfflineLibrarySnapshot {
    QList<DownloadedAnimeGroup> groups;
    QList<OfflineEpisodeProgress> progress;
    QList<OfflinePlaylist> playlists;
    std::optional<DeviceStorageInfo> storage;
};

struct CatalogScreenHooks {
    // The views embedded on the Лента and Новости tabs and the friends'
    // news strip; an empty address shows nothing.
    QUrl userPostsFeedSource;
    QUrl siteNewsListSource;
    QUrl friendsNewsStripSource;
    // The top bar's daily-wheel banner; empty: no banner.
    QUrl dailyWheelBannerSource;
    // Opens a title's page over `context` and completes when the page is
    // closed; none: nothing opens.
    std::function<Task<void>(QQuickItem* context, CatalogTitleRoute route)> openTitle;
    // Clears everything stored about watching a title (positions, episodes,
    // watched marks, its continue-watching record); none: only the recently
    // viewed record goes.
    std::function<Task<void>(qint64 animeId, qint64 episodeCount)> clearWatchProgressForAnime;

    static CatalogScreenHooks& instance();
    static void resetForTesting();
};

struct CatalogScreenServices {
    std::function<Task<QList<AnimeDetails>>(std::optional<QString> category, int limit, int page,
                                            CatalogSearchOptions options)>
        searchCatalog;
    std::function<Task<QList<CatalogSearchSection>>(GroupedSearchOptions options)> searchGrouped;
    std::function<Task<bool>(bool force)> checkConnectivity;
    std::function<Task<QHash<qint64, QString>>()> loadCategoryNames;
    std::function<Task<QList<SiteCategory>>()> loadSiteCategories;
    std::function<Task<OfflineLibrarySnapshot>()> loadOfflineLibrary;
    // A forced check of the service that gives up after `limit`.
    std::function<Task<bool>(std::chrono::milliseconds limit)> probeNetwork;

    // The real services.
    static CatalogScreenServices defaults();
    // What new screens use: the defaults unless a test set others.
    static CatalogScreenServices current();
    static void setForTesting(std::optional<CatalogScreenServices> services);
};

}  // namespace quorvinel::home
