#include "core/apiclient/screen_cache.h"

#include "core/api/json_reply_decoding.h"
#include "core/async/clock.h"
#include "core/values/server_dates.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace quorvinel {
namespace {

bool isControllerNamespace(const QString& nameSpace) {
    return nameSpace.toLower() == QLatin1String("controller");
}

// The file name is a 32-bit hash: the key's digest inside the file tells a
// collision (another request's reply, another account's at worst) from a hit.
QString keyDigest(const QString& key) {
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex());
}

}  // namespace

QString screenCacheKeyHash(const QString& key) {
    quint32 hash = 2166136261u;
    for (const QChar unit : key) {
        hash ^= unit.unicode();
        hash *= 16777619u;
    }
    return QStringLiteral("%1").arg(hash, 8, 16, QLatin1Char('0'));
}

bool ScreenCacheEntry::isExpired(const QDateTime& now) const {
    if (!savedAt || !ttlSeconds || *ttlSeconds <= 0) return false;
    return savedAt->msecsTo(now) > *ttlSeconds * 1000;
}

std::chrono::seconds ScreenCache::freshLifetimeFor(const QString& nameSpace) {
    return isControllerNamespace(nameSpace) ? std::chrono::hours(6) : std::chrono::hours(12);
}

std::chrono::seconds ScreenCache::staleLifetimeFor(const QString& nameSpace) {
    return isControllerNamespace(nameSpace) ? std::chrono::hours(24 * 3) : std::chrono::hours(24 * 7);
}

std::optional<QString> ScreenCache::_directory(const QString& nameSpace) {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty()) return std::nullopt;
    const QString folder = documents + QLatin1Char('/') + kFolder + QLatin1Char('/') + nameSpace;
    if (!QDir().mkpath(folder)) return std::nullopt;
    return folder;
}

QString ScreenCache::_filePath(const QString& folder, const QString& key) {
    return folder + QLatin1Char('/') + screenCacheKeyHash(key) + QStringLiteral(".json");
}

Task<void> ScreenCache::writeReply(QString nameSpace, QString key, QString body, std::chrono::seconds lifetime) {
    const std::optional<QString> folder = _directory(nameSpace);
    if (!folder) co_return;
    Json entry = Json::object();
    entry["saved_at"] = clock::localNow().toString(Qt::ISODateWithMs).toStdString();
    entry["ttl_seconds"] = qint64(lifetime.count());
    entry["body"] = body.toStdString();
    entry["key_sha256"] = keyDigest(key).toStdString();
    QSaveFile file(_filePath(*folder, key));
    if (!file.open(QIODevice::WriteOnly)) co_return;
    file.write(dumpJsonBytes(entry));
    file.commit();
}

std::optional<ScreenCacheEntry> ScreenCache::_readEntry(const QString& nameSpace, const QString& key,
                                                        std::chrono::seconds fresh,
                                                        std::optional<std::chrono::seconds> staleLifetime) {
    try {
        const std::optional<QString> folder = _directory(nameSpace);
        if (!folder) return std::nullopt;
        QFile file(_filePath(*folder, key));
        if (!file.exists() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
        const Json decoded = parseJson(QString::fromUtf8(file.readAll()));
        if (!decoded.is_object()) return std::nullopt;
        const auto body = decoded.find("body");
        if (body == decoded.end() || body->is_null()) return std::nullopt;
        const auto digest = decoded.find("key_sha256");
        if (digest == decoded.end() || !digest->is_string() ||
            QString::fromStdString(digest->get<std::string>()) != keyDigest(key)) {
            return std::nullopt;
        }
        ScreenCacheEntry entry;
        entry.body = body->is_string() ? QString::fromStdString(body->get<std::string>()) : dumpJsonText(*body);
        const auto savedAt = decoded.find("saved_at");
        if (savedAt != decoded.end() && savedAt->is_string() && !savedAt->get<std::string>().empty()) {
            entry.savedAt = parseIso8601DateTime(QString::fromStdString(savedAt->get<std::string>()));
        }
        entry.ttlSeconds = qint64(fresh.count());
        const QDateTime now = clock::localNow();
        if (entry.isExpired(now)) {
            if (!staleLifetime) return std::nullopt;
            const qint64 limitMs = (*entry.ttlSeconds + qint64(staleLifetime->count())) * 1000;
            if (entry.savedAt->msecsTo(now) > limitMs) return std::nullopt;
        }
        return entry;
    } catch (...) {
        return std::nullopt;
    }
}

Task<std::optional<Json>> ScreenCache::readReply(QString nameSpace, QString key, bool stale) {
    try {
        const std::optional<ScreenCacheEntry> entry =
            _readEntry(nameSpace, key, freshLifetimeFor(nameSpace),
                       stale ? std::optional(staleLifetimeFor(nameSpace)) : std::nullopt);
        if (!entry || entry->body.trimmed().isEmpty()) co_return std::nullopt;
        Json reply = co_await decodeJsonMapInBackground(entry->body.trimmed());
        reply["__from_offline_cache"] = true;
        if (stale) reply["__from_stale_offline_cache"] = true;
        co_return std::optional<Json>(std::move(reply));
    } catch (...) {
    }
    co_return std::nullopt;
}

Task<void> ScreenCache::clear() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty()) QDir(documents + QLatin1Char('/') + kFolder).removeRecursively();
    co_return;
}

}  // namespace quorvinel
