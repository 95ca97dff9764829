#include "core/apiclient/offline_stores.h"

#include "core/async/clock.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/values/json_value_readers.h"

#include <optional>

namespace quorvinel {
namespace {

struct RememberedParse {
    QString text;
    QList<Json> entries;
    std::chrono::steady_clock::time_point at;
};

std::optional<RememberedParse>& remembered() {
    static std::optional<RememberedParse> parse;
    return parse;
}

const ServiceReset reset(&OfflineDownloadStore::resetForTesting);

}  // namespace

void OfflineDownloadStore::_rememberEntries(const QString& text, const QList<Json>& entries) {
    remembered() = RememberedParse{text, entries, clock::steadyNow()};
}

void OfflineDownloadStore::resetForTesting() { remembered().reset(); }

Task<QList<Json>> OfflineDownloadStore::loadDownloadedEpisodes() {
    QString text;
    try {
        const auto store = co_await PreferencesStore::instance();
        text = store->getString(kEntriesKey).value_or(QString());
    } catch (...) {
        text.clear();
    }
    if (text.trimmed().isEmpty()) {
        remembered().reset();
        co_return QList<Json>{};
    }
    const auto& last = remembered();
    if (last && last->text == text && clock::steadyNow() - last->at <= kParseReuse) co_return last->entries;
    try {
        const Json decoded = parseJson(text);
        if (decoded.is_array()) {
            QList<Json> entries;
            for (const Json& item : decoded) {
                if (item.is_object()) entries.append(item);
            }
            _rememberEntries(text, entries);
            co_return entries;
        }
    } catch (...) {
    }
    remembered().reset();
    co_return QList<Json>{};
}

Task<bool> OfflineDownloadStore::hasDownloadedEpisodes(qint64 animeId) {
    if (animeId < 1) co_return false;
    const QList<Json> entries = co_await loadDownloadedEpisodes();
    for (const Json& entry : entries) {
        if (parseIntOr(jsonValueAt(entry, "anime_id"), 0) == animeId) co_return true;
    }
    co_return false;
}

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
    const auto store = co_await PreferencesStore::instance();
    if (titles.isEmpty()) {
        co_await store->remove(kKey);
        co_return;
    }
    Json map = Json::object();
    for (auto it = titles.cbegin(); it != titles.cend(); ++it) map[it.key().toStdString()] = it.value();
    co_await store->setString(kKey, dumpJsonText(map));
}

}  // namespace quorvinel
