#include "core/recent/clear_watch_progress.h"

#include "core/downloads/offline_download_store.h"
#include "core/errors.h"
#include "core/prefs/preferences_store.h"
#include "core/progress/voice_player_reset.h"
#include "core/recent/recently_viewed_store.h"
#include "core/session/legacy_episode_keys.h"
#include "core/session/progress_scope.h"

#include <QDebug>

#include <algorithm>

namespace quorvinel {
namespace {

std::optional<ClearWatchProgressSources>& sourcesOverride() {
    static std::optional<ClearWatchProgressSources> sources;
    return sources;
}

// "<prefix><id>" exactly or followed by "_continue".
bool isLastEpisodeKey(const QString& key, const QString& prefix, const QString& id) {
    return key == prefix + id || key == prefix + id + QStringLiteral("_continue");
}

Task<void> removeKey(PreferencesStore& store, const QString& key) {
    if (!co_await store.remove(key)) {
        throw StateException(QStringLiteral("the preferences refused to remove %1").arg(key));
    }
}

Task<void> setKey(PreferencesStore& store, const QString& key, bool completedFlag) {
    const bool stored = completedFlag ? co_await store.setBool(key, false) : co_await store.setInt(key, 0);
    if (!stored) throw StateException(QStringLiteral("the preferences refused to store %1").arg(key));
}

}  // namespace

bool clearWatchProgressKeyFilter(const QString& key, qint64 animeId, const QString& scope) {
    const QString id = QString::number(animeId);
    const QString inner = innerScopePart(scope);
    if (isLastEpisodeKey(key, QStringLiteral("last_episode_") + inner, id)) return true;
    if (key.startsWith(QStringLiteral("last_position_") + inner + id + u'_')) return true;
    if (key.startsWith(QStringLiteral("episode_completed_") + inner + id + u'_')) return true;
    if (isLastEpisodeKey(key, QStringLiteral("offline_last_episode_"), id)) return true;
    return key.startsWith(QStringLiteral("offline_last_position_") + id + u'_') ||
           key.startsWith(QStringLiteral("offline_episode_completed_") + id + u'_');
}

Task<void> maskLegacyEpisodeKeys(PreferencesStore& store, qint64 animeId, qint64 userId) {
    const QString id = QString::number(animeId);
    const QString scope = QStringLiteral("u") + QString::number(userId);
    QStringList keys = store.getKeys().values();
    keys.sort();
    for (const QString& key : std::as_const(keys)) {
        const QRegularExpressionMatch last = legacyLastEpisodePattern().match(key);
        const QRegularExpressionMatch position = legacyLastPositionPattern().match(key);
        const QRegularExpressionMatch completed = legacyEpisodeCompletedPattern().match(key);
        const QString owner = last.hasMatch()       ? last.captured(1)
                              : position.hasMatch() ? position.captured(1)
                              : completed.hasMatch() ? completed.captured(1)
                                                     : QString();
        if (owner != id) continue;
        const std::optional<QString> twin = scopedLegacyProgressKey(key, scope);
        if (!twin) continue;
        co_await setKey(store, *twin, completed.hasMatch());
    }
}

ClearWatchProgressSources ClearWatchProgressSources::defaults() {
    ClearWatchProgressSources s;
    s.clearRecentTitle = [](qint64 animeId) { return RecentlyViewedStore::instance().clearTitleProgress(animeId); };
    s.downloadedEpisodeIndexes = [](qint64 animeId) { return OfflineDownloadStore::downloadedEpisodeIndexes(animeId); };
    s.offlineProgressIndexes = [](qint64 animeId) -> Task<QList<qint64>> {
        QList<qint64> indexes;
        for (const OfflineEpisodeProgress& item : co_await OfflineDownloadStore::loadOfflineProgress()) {
            if (item.animeId == animeId) indexes.append(item.episodeIndex);
        }
        co_return indexes;
    };
    s.removeOfflineEpisodeProgress = [](qint64 animeId, qint64 index) {
        return OfflineDownloadStore::removeOfflineEpisodeProgress(animeId, index);
    };
    return s;
}

void ClearWatchProgressSources::setForTesting(std::optional<ClearWatchProgressSources> sources) {
    sourcesOverride() = std::move(sources);
}

Task<void> clearWatchProgressForAnime(qint64 animeId, qint64 episodeCount) {
    if (animeId < 1) co_return;
    const ClearWatchProgressSources sources = sourcesOverride() ? *sourcesOverride() : ClearWatchProgressSources::defaults();
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    const QString scope = currentProgressScope();
    const qint64 userId = progressScopeUserId(scope);
    QStringList scopes{scope};
    if (userId >= 1 && readGuestProjectionOwner(*store) == userId) scopes << QString::fromLatin1(kGuestProgressScope);

    QStringList keys = store->getKeys().values();
    keys.sort();
    for (const QString& key : std::as_const(keys)) {
        const bool matches = std::any_of(scopes.begin(), scopes.end(), [&](const QString& s) {
            return clearWatchProgressKeyFilter(key, animeId, s);
        });
        if (matches) co_await removeKey(*store, key);
    }
    if (userId >= 1 && ownsLegacyProgress(*store, scope)) co_await maskLegacyEpisodeKeys(*store, animeId, userId);

    const auto clearRecent = sources.clearRecentTitle;
    co_await clearRecent(animeId);

    QList<qint64> indexes;
    for (qint64 i = 0; i < episodeCount; ++i) indexes.append(i);
    try {
        const auto downloaded = sources.downloadedEpisodeIndexes;
        QList<qint64> found = (co_await downloaded(animeId)).values();
        std::sort(found.begin(), found.end());
        indexes += found;
    } catch (const std::exception& failure) {
        qInfo("Collecting the downloaded episodes of %lld failed: %s", animeId, failure.what());
    }
    try {
        const auto offline = sources.offlineProgressIndexes;
        indexes += co_await offline(animeId);
    } catch (const std::exception& failure) {
        qInfo("Collecting the offline progress of %lld failed: %s", animeId, failure.what());
    }
    QSet<qint64> seen;
    for (const qint64 index : std::as_const(indexes)) {
        if (index < 0 || seen.contains(index)) continue;
        seen.insert(index);
        try {
            const auto remove = sources.removeOfflineEpisodeProgress;
            co_await remove(animeId, index);
        } catch (const std::exception& failure) {
            qInfo("Removing the offline progress of %lld/%lld failed: %s", animeId, index, failure.what());
        }
    }
    if (!co_await store->setBool(voicePlayerResetKey(animeId), true)) {
        throw StateException(QStringLiteral("the preferences refused to store %1").arg(voicePlayerResetKey(animeId)));
    }
}

}  // namespace quorvinel
