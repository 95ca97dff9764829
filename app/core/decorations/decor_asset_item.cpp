#include "core/decorations/decor_asset_item.h"

#include "core/decorations/decor_asset_names.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <string>

namespace quorvinel {
namespace {

// The text of a scalar JSON value, trimmed; nothing for null, lists and objects.
QString scalarText(const Json& value) {
    if (value.is_string() || value.is_number() || value.is_boolean()) return readJsonString(value);
    return {};
}

std::optional<QString> fileRef(const Json& value, const QString& kind) {
    const QString text = scalarText(value);
    if (text.isEmpty()) return std::nullopt;
    if (isBareDecorName(text)) return decorAssetFileName(text, kind);
    return text;
}

qint64 sortOrderOf(const Json& json) {
    const Json& value = firstNonNullValue(json, {"sort", "order", "position"});
    if (value.is_number_integer()) return value.get<qint64>();
    if (value.is_number_float()) {
        const double number = value.get<double>();
        return std::isfinite(number) ? qint64(number) : 0;
    }
    if (value.is_string()) return parseIntegerText(trimmedText(QString::fromStdString(value.get<std::string>()))).value_or(0);
    return 0;
}

QString typeTextOf(const Json& object, std::initializer_list<std::string_view> fields) {
    return scalarText(firstNonNullValue(object, fields)).toLower();
}

// Later duplicates replace earlier ones; then by sort order, then by key.
QList<DecorAssetItem> finished(QList<DecorAssetItem> items) {
    QHash<QString, qsizetype> at;
    QList<DecorAssetItem> unique;
    for (DecorAssetItem& item : items) {
        if (auto it = at.find(item.key); it != at.end()) {
            unique[*it] = std::move(item);
        } else {
            at.insert(item.key, unique.size());
            unique << std::move(item);
        }
    }
    std::stable_sort(unique.begin(), unique.end(), [](const DecorAssetItem& a, const DecorAssetItem& b) {
        if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
        return naturalCompare(a.key, b.key) < 0;
    });
    return unique;
}

DecorAssetItem itemFromText(const QString& key, QString text, const QString& folder, const QString& kind) {
    if (text.isEmpty()) text = decorAssetFileName(key, kind);
    if (isBareDecorName(text)) text = decorAssetFileName(text, kind);
    DecorAssetItem item;
    item.key = key;
    item.path = normalizeDecorAssetPath(text, folder).value_or(QString());
    item.kind = kind;
    return item;
}

}  // namespace

const std::vector<std::string_view>& decorLightVariantKeys() {
    static const std::vector<std::string_view> keys{
        "light",      "light_file", "file_light", "lightFile", "fileLight", "light_path", "path_light",
        "lightPath",  "pathLight",  "light_asset", "asset_light", "lightAsset", "assetLight", "light_url",
        "url_light",  "lightUrl",   "urlLight"};
    return keys;
}

const std::vector<std::string_view>& decorDarkVariantKeys() {
    static const std::vector<std::string_view> keys{
        "dark",      "dark_file", "file_dark", "darkFile", "fileDark", "dark_path", "path_dark",
        "darkPath",  "pathDark",  "dark_asset", "asset_dark", "darkAsset", "assetDark", "dark_url",
        "url_dark",  "darkUrl",   "urlDark"};
    return keys;
}

Json decorFileValue(const Json& value) {
    if (!value.is_object()) return value;
    return firstNonNullValue(value, {"path", "asset", "file", "url", "src", "default", "fallback"});
}

Json findDecorVariant(const Json& object, const std::vector<std::string_view>& keys) {
    if (!object.is_object()) return nullptr;
    for (std::string_view key : keys) {
        if (auto it = object.find(key); it != object.end()) return decorFileValue(*it);
    }
    for (const char* holder : {"theme", "themes", "variants", "variant", "files", "sources", "assets", "images"}) {
        auto it = object.find(holder);
        if (it == object.end() || !it->is_object()) continue;
        for (std::string_view key : keys) {
            if (auto found = it->find(key); found != it->end()) return decorFileValue(*found);
        }
    }
    return nullptr;
}

std::optional<DecorAssetItem> DecorAssetItem::fromJson(const Json& json, const QString& folder, const QString& kind) {
    if (!json.is_object()) return std::nullopt;
    const Json& file = firstNonNullValue(json, {"path", "asset", "file", "url", "src", "default", "fallback"});
    std::optional<QString> key = normalizeDecorKey(scalarText(firstNonNullValue(json, {"key", "id", "name"})));
    if (!key) key = decorKeyFromFileName(scalarText(file));
    if (!key || key->isEmpty()) return std::nullopt;
    if (parseDecorFlag(firstNonNullValue(json, {"hidden", "disabled", "is_hidden"}))) return std::nullopt;

    DecorAssetItem item;
    item.key = *key;
    item.kind = kind;
    item.lightPath = normalizeDecorAssetPath(scalarText(findDecorVariant(json, decorLightVariantKeys())), folder);
    item.darkPath = normalizeDecorAssetPath(scalarText(findDecorVariant(json, decorDarkVariantKeys())), folder);
    std::optional<QString> path;
    if (const std::optional<QString> ref = fileRef(decorFileValue(file), kind)) path = normalizeDecorAssetPath(*ref, folder);
    if (!path) path = item.darkPath;
    if (!path) path = item.lightPath;
    if (!path) path = normalizeDecorAssetPath(decorAssetFileName(item.key, kind), folder);
    item.path = path.value_or(QString());
    item.title = nonEmptyText(json.value("title", Json())).value_or(nonEmptyText(json.value("label", Json())).value_or(QString()));
    item.sortOrder = sortOrderOf(json);
    return item;
}

QString DecorAssetItem::pathFor(std::optional<DecorBrightness> brightness) const {
    if (!brightness) return path;
    const QString light = trimmedText(lightPath.value_or(QString()));
    const QString dark = trimmedText(darkPath.value_or(QString()));
    const QString& first = *brightness == DecorBrightness::Dark ? dark : light;
    const QString& other = *brightness == DecorBrightness::Dark ? light : dark;
    if (!first.isEmpty()) return first;
    if (!other.isEmpty()) return other;
    return path;
}

QHash<QString, QString> decorAssetPathMap(const QList<DecorAssetItem>& items) {
    QHash<QString, QString> map;
    for (const DecorAssetItem& item : items) map.insert(item.key, item.pathFor());
    return map;
}

QList<DecorAssetItem> parseDecorSectionValue(const Json& value, const QString& folder, const QString& kind) {
    QList<DecorAssetItem> items;
    if (value.is_array()) {
        for (const Json& element : value) {
            if (element.is_object()) {
                if (auto item = DecorAssetItem::fromJson(element, folder, kind)) items << *item;
                continue;
            }
            const QString text = scalarText(element);
            if (text.isEmpty()) continue;
            const QString key = normalizeDecorKey(text).value_or(text);
            items << itemFromText(key, text, folder, kind);
        }
    } else if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            const QString name = trimmedText(QString::fromStdString(it.key()));
            if (name.isEmpty()) continue;
            std::optional<QString> key = normalizeDecorKey(name);
            if (!key) key = decorKeyFromFileName(scalarText(decorFileValue(it.value())));
            const QString chosen = key.value_or(name);
            if (chosen.isEmpty()) continue;
            if (it.value().is_object()) {
                Json copy = it.value();
                if (!copy.contains("key") || copy["key"].is_null()) copy["key"] = chosen.toStdString();
                if (auto item = DecorAssetItem::fromJson(copy, folder, kind)) items << *item;
            } else {
                items << itemFromText(chosen, scalarText(it.value()), folder, kind);
            }
        }
    }
    return items;
}

QList<DecorAssetItem> parseDecorSection(const Json& document, std::initializer_list<std::string_view> names,
                                        const QString& folder, const QString& kind) {
    if (!document.is_object()) return {};
    QList<DecorAssetItem> items;
    QSet<QString> lowerNames;
    for (std::string_view name : names) {
        lowerNames.insert(QString::fromUtf8(name.data(), qsizetype(name.size())).toLower());
        if (auto it = document.find(name); it != document.end()) items << parseDecorSectionValue(*it, folder, kind);
    }
    if (auto list = document.find("items"); list != document.end() && list->is_array()) {
        for (const Json& element : *list) {
            if (!element.is_object()) continue;
            if (!lowerNames.contains(typeTextOf(element, {"type", "kind", "section"}))) continue;
            if (auto item = DecorAssetItem::fromJson(element, folder, kind)) items << *item;
        }
    }
    return finished(std::move(items));
}

bool decorItemMatchesKind(const Json& object, const QString& kind) {
    if (!object.is_object()) return false;
    const QString type = typeTextOf(object, {"type", "kind", "section", "category"});
    if (type.isEmpty()) return false;
    static const QHash<QString, QSet<QString>> accepted{
        {QStringLiteral("header"), {"header", "headers", "profile_header", "profile_headers"}},
        {QStringLiteral("frame"), {"frame", "frames", "profile_frame", "profile_frames"}},
        {QStringLiteral("avatar"), {"avatar", "avatars", "photo", "photos", "profile_avatar", "profile_avatars"}},
        {QStringLiteral("background"),
         {"background", "backgrounds", "bg", "bgs", "profile_bg", "profile_background", "profile_backgrounds"}},
    };
    const auto it = accepted.find(kind);
    return it != accepted.end() && it->contains(type);
}

QList<DecorAssetItem> parseDecorPrizeSection(const Json& document, std::initializer_list<std::string_view> names,
                                             const QString& folder, const QString& kind) {
    if (!document.is_object()) return {};
    QList<DecorAssetItem> items;
    for (const char* container : {"daily_carousel", "daily_wheel", "dailyWheel", "wheel", "carousel", "wheel_decor",
                                  "wheelDecor", "carousel_decor", "carouselDecor", "daily_carousel_decor",
                                  "dailyCarouselDecor"}) {
        if (auto it = document.find(container); it != document.end() && it->is_object()) {
            items << parseDecorSection(*it, names, folder, kind);
        }
    }
    for (const char* prefix : {"daily_carousel", "daily_wheel", "wheel", "carousel", "exclusive"}) {
        for (std::string_view name : names) {
            const std::string key = std::string(prefix) + "_" + std::string(name);
            if (auto it = document.find(key); it != document.end()) items << parseDecorSectionValue(*it, folder, kind);
        }
    }
    for (const char* listName : {"daily_carousel_items", "daily_wheel_items", "wheel_items"}) {
        auto list = document.find(listName);
        if (list == document.end() || !list->is_array()) continue;
        for (const Json& element : *list) {
            if (!element.is_object() || !decorItemMatchesKind(element, kind)) continue;
            if (auto item = DecorAssetItem::fromJson(element, folder, kind)) items << *item;
        }
    }
    return finished(std::move(items));
}

}  // namespace quorvinel
