#include "core/lists/anime_list_status.h"

#include "core/apiclient/api_client.h"
#include "core/apiclient/screen_cache.h"
#include "core/apiclient/transient_request.h"
#include "core/downloads/offline_download_store.h"
#include "core/json.h"
#include "core/log/app_log_service.h"
#include "core/prefs/preferences_store.h"
#include "core/recent/recently_viewed_store.h"
#include "core/session/progress_scope.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"

#include <algorithm>
#include <vector>

namespace quorvinel {

MyListRevision& MyListRevision::instance() {
    static MyListRevision* revision = new MyListRevision;
    return *revision;
}

void MyListRevision::raise() {
    ++value_;
    emit valueChanged();
}

void MyListRevision::raiseFor(qint64 animeId, int listType) {
    emit titleStatusSet(animeId, listType);
    raise();
}

Task<void> setAnimeListStatus(int listType, qint64 animeId, qint64 userId) {
    co_await retryTransientRequest([listType, animeId, userId]() -> Task<Json> {
        // A renewed session between attempts must sign the second one.
        const QString hash = co_await UserSession::instance().requireUserHash(userId);
        Json map = Json::object();
        map["method"] = "setListElement";
        map["post_id"] = animeId;
        map["user_id"] = userId;
        map["user_hash"] = hash.toStdString();
        map["list_type"] = listType;
        co_return co_await ApiClient::requestRest(std::move(map));
    });
    // The server took the change: a local copy that fails to follow is
    // logged, never reported as a failed change.
    co_await rewriteCachedListStatus(listType, animeId, userId);
    try {
        co_await setTitleWatched(animeId, listType == anime_list::kWatched);
    } catch (...) {
        reportError(std::current_exception(), QString(), QStringLiteral("setAnimeListStatus.setTitleWatched"));
    }
    MyListRevision::instance().raiseFor(animeId, listType);
}

Task<void> rewriteCachedListStatus(int listType, qint64 animeId, qint64 userId) {
    try {
        if (!AppSettings::instance().offlineContentCacheEnabled()) co_return;
        if (!co_await OfflineDownloadStore::hasDownloadedEpisodes(animeId)) co_return;
        Json read = Json::object();
        read["method"] = "checkListElement";
        read["post_id"] = animeId;
        read["user_id"] = userId;
        Json reply = Json::object();
        reply["status"] = "success";
        reply["result"] = Json{{"list_type", listType}};
        const QString nameSpace = QStringLiteral("rest");
        co_await ScreenCache::writeReply(nameSpace, ApiClient::_offlineCacheKey(ApiClient::_prepareParams(read, true)),
                                         dumpJsonText(reply), ScreenCache::freshLifetimeFor(nameSpace));
    } catch (const std::exception&) {
        // The copy only serves offline reads; the change itself went through.
    }
}

namespace {

// One scope's part of setTitleWatched; whether anything changed.
Task<bool> applyWatchedToScope(PreferencesStore& store, QString scope, qint64 animeId, bool watched) {
    const QString key = RecentlyViewedStore::completedAnimeIdsKey(scope);
    QSet<qint64> ids = RecentlyViewedStore::readCompletedIds(store, key);
    bool changed = false;
    if (watched) {
        if (!ids.contains(animeId)) {
            ids.insert(animeId);
            changed = true;
        }
        const bool removed = co_await RecentlyViewedStore::removeTitle(
            store, animeId, RecentlyViewedStore::animeListKey(scope), RecentlyViewedStore::episodeProgressKey(scope));
        changed = changed || removed;
    } else {
        changed = ids.remove(animeId);
    }
    if (ids.isEmpty()) {
        if (ownsLegacyProgress(store, scope)) co_await store.setStringList(key, {});
        else co_await store.remove(key);
    } else {
        std::vector<qint64> sorted(ids.begin(), ids.end());
        std::sort(sorted.begin(), sorted.end());
        QStringList texts;
        for (qint64 id : sorted) texts << QString::number(id);
        co_await store.setStringList(key, texts);
    }
    co_return changed;
}

}  // namespace

Task<void> setTitleWatched(qint64 animeId, bool watched) {
    if (animeId < 1) co_return;
    RecentlyViewedStore& recent = RecentlyViewedStore::instance();
    co_await recent.runExclusive([&recent, scope = currentProgressScope(), animeId,
                                  watched](PreferencesStore& store) -> Task<void> {
        return [](RecentlyViewedStore& recent, PreferencesStore& store, QString scope, qint64 animeId,
                  bool watched) -> Task<void> {
            bool changed = co_await applyWatchedToScope(store, scope, animeId, watched);
            if (changed) co_await noteGuestProgressWrite(store, RecentlyViewedStore::guestAdoptedKey(), scope);
            const qint64 user = progressScopeUserId(scope);
            if (user > 0 && user == readGuestProjectionOwner(store)) {
                const bool guestChanged =
                    co_await applyWatchedToScope(store, QString::fromLatin1(kGuestProgressScope), animeId, watched);
                changed = changed || guestChanged;
            }
            if (changed) recent.notifyChanged();
        }(recent, store, scope, animeId, watched);
    });
}

}  // namespace quorvinel

#include "moc_anime_list_status.cpp"
