#pragma once

// The decoration catalogue the server publishes under the app assets: sorted
// lists of decorations per kind, kept for the whole process and refreshed at
// most every six hours. Until it has loaded, frames and rank frames fall back
// to built-in lists. Lists are replaced whole, never edited.

#include "core/api/http_exchange.h"
#include "core/async/task.h"
#include "core/decorations/decor_asset_item.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>

namespace quorvinel {

// The fixed primary API base plus "/app_assets"; never a preferred mirror.
QString appAssetsBaseUrl();
QString profileDecorCatalogUrl();
// One GET on a client made for it and deleted afterwards, within `timeout`.
Task<HttpResponse> httpGetWithFreshClient(QUrl url, std::chrono::milliseconds timeout);

class ProfileDecorCatalog {
public:
    static constexpr std::chrono::seconds kFreshFor{21600};
    static constexpr std::chrono::seconds kLoadTimeout{6};

    // Completes when the catalogue is current; never fails. Concurrent
    // callers share one load; a failed load keeps every list and still counts
    // as an attempt, so the next comes after six hours unless forced.
    static Task<void> refresh(bool force = false);
    static bool isFresh();

    static QList<DecorAssetItem> headers();
    // The built-in frames while the list is empty.
    static QList<DecorAssetItem> frames();
    // The built-in rank frames while the list is empty.
    static QList<DecorAssetItem> rankFrames();
    static QList<DecorAssetItem> avatars();
    static QList<DecorAssetItem> backgrounds();
    static QList<DecorAssetItem> prizeHeaders();
    static QList<DecorAssetItem> prizeFrames();
    static QList<DecorAssetItem> prizeAvatars();
    static QList<DecorAssetItem> prizeBackgrounds();

    static QList<DecorAssetItem> builtInFrames();
    static QList<DecorAssetItem> builtInRankFrames();

    static QHash<QString, QString> avatarPaths();
    static QHash<QString, QString> framePaths();
    static QHash<QString, QString> rankFramePaths();
    // The frames map with the rank frames map over it.
    static QHash<QString, QString> frameAndRankFramePaths();

    // Assigns the lists of a decoded catalogue document.
    static void apply(const Json& document);
    static void resetForTesting();
    // Counts the lists as just loaded, so no refresh goes to the network.
    static void markLoadedForTesting();

private:
    static Task<void> load();
};

}  // namespace quorvinel
