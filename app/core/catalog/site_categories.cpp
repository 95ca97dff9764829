#include "core/catalog/site_categories.h"

#include "core/apiclient/api_client.h"
#include "core/errors.h"
#include "core/service_reset.h"
#include "core/texts/translate.h"
#include "core/values/json_value_readers.h"

#include <algorithm>
#include <memory>

namespace quorvinel {
namespace {

struct SiteCategoryCache {
    std::optional<QList<SiteCategory>> list;
    QHash<qint64, QString> names;
    std::optional<QHash<qint64, QString>> builtNames;  // what loadCategoryNames handed out
};

SiteCategoryCache& cache() {
    static SiteCategoryCache instance;
    return instance;
}

const ServiceReset categoriesReset([] { resetSiteCategoriesForTesting(); });

qint64 idFromText(const Json& value) {
    return value.is_null() ? 0 : parseIntegerText(jsonTextForm(value).trimmed()).value_or(0);
}

QString textOf(const Json& value) { return value.is_null() ? QString() : jsonTextForm(value).trimmed(); }

// One entry per id: a later one takes the earlier one's place.
void keep(QList<SiteCategory>& list, SiteCategory category) {
    if (category.id < 1 || category.name.isEmpty()) return;
    for (SiteCategory& earlier : list) {
        if (earlier.id == category.id) {
            earlier = std::move(category);
            return;
        }
    }
    list.append(std::move(category));
}

}  // namespace

SiteCategory SiteCategory::fromJson(const Json& map, const std::optional<QString>& fallbackId) {
    SiteCategory category;
    const bool hasId = map.is_object() && map.contains("id");
    category.id = hasId ? idFromText(map["id"]) : (fallbackId ? parseIntegerText(fallbackId->trimmed()).value_or(0) : 0);
    category.name = textOf(firstPresentValue(map, {"name", "title", "alt_name"}));
    if (category.name.isEmpty()) {
        const QString alt = textOf(jsonValueAt(map, "alt_name"));
        category.name = alt.isEmpty() ? QStringLiteral("Категория #") + QString::number(category.id) : alt;
    }
    category.parentId = idFromText(firstPresentValue(map, {"parentid", "parent_id", "parent"}));
    category.position = idFromText(firstPresentValue(map, {"posi", "position", "sort"}));
    return category;
}

bool compareSiteCategories(const SiteCategory& a, const SiteCategory& b) {
    if (a.parentId != b.parentId) return a.parentId < b.parentId;
    if (a.position != b.position) return a.position < b.position;
    return QString::compare(a.name, b.name) < 0;
}

QList<SiteCategory> readSiteCategoryReply(const Json& reply) {
    const Json* payload = &reply;
    if (reply.is_object() && reply.contains("status")) {
        if (readJsonString(reply["status"]) != QLatin1String("success")) {
            const QString message = readJsonString(jsonValueAt(reply, "message"));
            throw MessageException(message.isEmpty() ? translateText(QStringLiteral("Ошибка API")) : message);
        }
        payload = &jsonValueAt(reply, "result");
    }
    QList<SiteCategory> list;
    if (payload->is_object()) {
        for (const auto& [key, value] : payload->items()) {
            const QString hint = QString::fromStdString(key);
            if (value.is_object()) {
                keep(list, SiteCategory::fromJson(value, hint));
            } else {
                SiteCategory category;
                category.id = parseIntegerText(hint.trimmed()).value_or(0);
                category.name = textOf(value);
                keep(list, std::move(category));
            }
        }
    } else if (payload->is_array()) {
        for (const Json& element : *payload) {
            if (element.is_object()) keep(list, SiteCategory::fromJson(element));
        }
    }
    std::stable_sort(list.begin(), list.end(), compareSiteCategories);
    return list;
}

Task<QList<SiteCategory>> loadSiteCategories(bool force) {
    if (!force && cache().list) co_return *cache().list;
    const Json reply = co_await ApiClient::requestRest(Json{{"method", "getCategoryList"}});
    QList<SiteCategory> list = readSiteCategoryReply(reply);
    QHash<qint64, QString> names;
    for (const SiteCategory& category : list) names.insert(category.id, category.name);
    cache().list = list;
    cache().names = std::move(names);
    co_return list;
}

Task<QHash<qint64, QString>> loadCategoryNames() {
    if (cache().builtNames) co_return *cache().builtNames;
    co_await loadSiteCategories();
    if (!cache().builtNames) cache().builtNames = cache().names;
    co_return *cache().builtNames;
}

void resetSiteCategoriesForTesting() { cache() = SiteCategoryCache{}; }

}  // namespace quorvinel
