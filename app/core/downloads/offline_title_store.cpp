#include "core/downloads/offline_title_store.h"

#include "core/downloads/offline_download_store.h"
#include "core/downloads/registry_write_chain.h"
#include "core/downloads/store_writes.h"
#include "core/prefs/preferences_store.h"
#include "core/titles/anime_details.h"

namespace quorvinel {

Task<QMap<QString, Json>> OfflineTitleStore::load() {
    QMap<QString, Json> titles;
    try {
        const auto store = co_await PreferencesStore::instance();
        const QString text = store->getString(kKey).value_or(QString());
        if (text.trimmed().isEmpty()) co_return titles;
        const Json decoded = parseJson(text);
        if (!decoded.is_object()) co_return titles;
        for (auto it = decoded.begin(); it != decoded.end(); ++it) {
            const QString key = QString::fromStdString(it.key());
            if (key.trimmed().isEmpty() || !it.value().is_object()) continue;
            titles.insert(key, it.value());
        }
    } catch (...) {
        titles.clear();
    }
    co_return titles;
}

Task<void> OfflineTitleStore::save(QMap<QString, Json> titles) {
    if (titles.isEmpty()) {
        co_await removeStoredKey(kKey);
        co_return;
    }
    Json map = Json::object();
    for (auto it = titles.cbegin(); it != titles.cend(); ++it) map[it.key().toStdString()] = it.value();
    co_await storeText(kKey, dumpJsonText(map));
}

Task<void> OfflineTitleStore::put(const AnimeDetails& title) {
    const qint64 id = title.id();
    Json record = title.toMap();
    return serializeRegistryWrite<void>([id, record = std::move(record)]() { return putInChain(id, record); });
}

Task<void> OfflineTitleStore::putIfDownloaded(AnimeDetails title) {
    if (title.id() < 1) co_return;
    if (!co_await OfflineDownloadStore::hasDownloadedEpisodes(title.id())) co_return;
    co_await put(title);
}

Task<void> OfflineTitleStore::putInChain(qint64 id, Json record) {
    if (id < 1) co_return;
    QMap<QString, Json> titles = co_await load();
    titles.insert(QString::number(id), std::move(record));
    co_await save(std::move(titles));
}

}  // namespace quorvinel
