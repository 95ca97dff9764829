#pragma once

// What the home screen takes from areas built after it, filled at start-up
// by those areas (empty until then), and the services it calls, which tests
// replace.

#include "core/async/task.h"
#include "core/catalog/catalog_requests.h"
#include "core/titles/anime_details.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QQuickItem;

namespace quorvinel::home {

struct CatalogScreenHooks {
    // The views embedded on the Лента and Новости tabs and the friends'
    // news strip; an empty address shows nothing.
    QUrl userPostsFeedSource;
    QUrl siteNewsListSource;
    QUrl friendsNewsStripSource;
    // Opens a title's page over `context`; none: nothing opens.
    std::function<void(QQuickItem* context, const AnimeDetails& title)> openTitle;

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

    // The real services.
    static CatalogScreenServices defaults();
    // What new screens use: the defaults unless a test set others.
    static CatalogScreenServices current();
    static void setForTesting(std::optional<CatalogScreenServices> services);
};

}  // namespace quorvinel::home
