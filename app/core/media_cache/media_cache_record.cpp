#include "core/media_cache/media_cache_record.h"

#include <QDir>
#include <QRegularExpression>

namespace quorvinel {

Json MediaCacheRecord::toJson() const {
    Json object = Json::object();
    object["url"] = url.toStdString();
    object["key"] = key.toStdString();
    object["relativePath"] = relativePath.toStdString();
    object["eTag"] = eTag ? Json(eTag->toStdString()) : Json(nullptr);
    object["validTill"] = validTillMs;
    object["touched"] = touchedMs;
    object["length"] = length ? Json(*length) : Json(nullptr);
    if (id) object["_id"] = *id;
    return object;
}

namespace {

bool isInteger(const Json& value) { return value.is_number_integer(); }

std::optional<QString> optionalText(const Json& object, const char* name, bool* ok) {
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) {
        *ok = false;
        return std::nullopt;
    }
    return QString::fromStdString(it->get<std::string>());
}

}  // namespace

std::optional<MediaCacheRecord> MediaCacheRecord::fromJson(const Json& object) {
    if (!object.is_object()) return std::nullopt;
    auto field = [&](const char* name) -> const Json* {
        auto it = object.find(name);
        return it == object.end() ? nullptr : &*it;
    };
    const Json* id = field("_id");
    const Json* url = field("url");
    const Json* path = field("relativePath");
    const Json* validTill = field("validTill");
    const Json* touched = field("touched");
    if ((id && !isInteger(*id)) || !url || !url->is_string() || !path || !path->is_string() || !validTill ||
        !isInteger(*validTill) || !touched || !isInteger(*touched)) {
        return std::nullopt;
    }
    bool ok = true;
    MediaCacheRecord record;
    if (id) record.id = id->get<qint64>();
    record.url = QString::fromStdString(url->get<std::string>());
    record.key = optionalText(object, "key", &ok).value_or(record.url);
    record.relativePath = QString::fromStdString(path->get<std::string>());
    record.eTag = optionalText(object, "eTag", &ok);
    record.validTillMs = validTill->get<qint64>();
    record.touchedMs = touched->get<qint64>();
    if (const Json* length = field("length"); length && !length->is_null()) {
        if (!isInteger(*length)) return std::nullopt;
        record.length = length->get<qint64>();
    }
    if (!ok || !isConfinedRelativePath(record.relativePath)) return std::nullopt;
    return record;
}

bool isConfinedRelativePath(const QString& path) {
    if (path.isEmpty() || path.startsWith(u'/') || path.startsWith(u'\\') || QDir::isAbsolutePath(path)) return false;
    // A drive letter ("C:…") is absolute on Windows.
    if (path.size() >= 2 && path.at(1) == u':') return false;
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    for (const QString& segment : path.split(separators)) {
        if (segment == QStringLiteral("..")) return false;
    }
    return true;
}

}  // namespace quorvinel
