#include "core/catalog/catalog_requests.h"

#include "core/apiclient/api_client.h"
#include "core/apiclient/transient_request.h"
#include "core/catalog/catalog_readers.h"
#include "core/errors.h"
#include "core/texts/translate.h"
#include "core/values/json_value_readers.h"
#include "core/titles/site_post_reader.h"

#include <exception>
#include <vector>

namespace quorvinel {
namespace {

Json idList(const QList<qint64>& ids) {
    Json list = Json::array();
    for (const qint64 id : ids) list.push_back(id);
    return list;
}

QString trimmedText(const std::optional<QString>& text) { return text ? text->trimmed() : QString(); }

// Titles of a section's list: objects only (anything else is passed over),
// ids of 1 and above.
QList<AnimeDetails> readTitleList(const Json& list) {
    QList<AnimeDetails> titles;
    if (!list.is_array()) return titles;
    for (const Json& element : list) {
        if (!element.is_object()) continue;
        AnimeDetails title = sitePostItemToAnimeDetails(element);
        if (title.id() > 0) titles.append(std::move(title));
    }
    return titles;
}

void putFilterKeys(Json& map, const QList<qint64>& themeIds, const QList<qint64>& genreIds,
                   const std::optional<qint64>& yearFrom, const std::optional<qint64>& yearTo,
                   const std::optional<double>& ratingFrom, const std::optional<double>& ratingTo) {
    if (!themeIds.isEmpty()) map["theme_category_ids"] = idList(themeIds);
    if (!genreIds.isEmpty()) map["genre_category_ids"] = idList(genreIds);
    if (yearFrom) map["year_from"] = *yearFrom;
    if (yearTo) map["year_to"] = *yearTo;
    if (ratingFrom) map["rating_from"] = *ratingFrom;
    if (ratingTo) map["rating_to"] = *ratingTo;
}

struct FallbackSection {
    qint64 category;
    const char* label;
};
constexpr FallbackSection kFallbackSections[] = {
    {6, "Онгоинги"}, {17, "Сериалы"}, {10, "Овы"}, {9, "Фильмы"}, {338, "Предпоказ"}, {277, "Китай"},
};

// A fallback section's search; a failure gives none.
Task<std::optional<CatalogSearchSection>> fallbackSection(FallbackSection section, CatalogSearchOptions options) {
    try {
        QList<AnimeDetails> titles =
            co_await searchAnimeCatalog(QString::number(section.category), kGroupedSectionLimit, 1, options);
        CatalogSearchSection result;
        result.label = translateText(QString::fromUtf8(section.label));
        result.hasMore = titles.size() >= kGroupedSectionLimit;
        result.items = std::move(titles);
        co_return result;
    } catch (...) {
        co_return std::nullopt;
    }
}

}  // namespace

QList<qint64> catalogRequestExcludedIds(const std::optional<QString>& category, bool includeChina,
                                        const QList<qint64>& excludedIds) {
    QList<qint64> categories;
    const QString text = trimmedText(category);
    if (!text.isEmpty()) {
        for (const QString& part : text.split(QLatin1Char(','))) {
            const qint64 id = parseIntegerText(part.trimmed()).value_or(0);
            if (id > 0) categories.append(id);
        }
    }
    QList<qint64> result;
    for (const qint64 id : excludedIds) {
        if (id > 0 && !result.contains(id)) result.append(id);
    }
    if (categories.contains(277)) {
        result.removeAll(277);
    } else if (categories.contains(4)) {
        if (includeChina) result.removeAll(277);
        else if (!result.contains(277)) result.append(277);
    }
    return result;
}

Json searchAnimeCatalogRequest(const std::optional<QString>& category, int limit, int page,
                               const CatalogSearchOptions& options) {
    Json map = Json::object();
    map["method"] = "searchAnimeCatalog";
    map["start"] = qint64(page - 1) * limit;
    map["limit"] = limit;
    map["sort"] = options.sort.toStdString();
    map["order"] = options.order.toStdString();
    const QString categoryText = trimmedText(category);
    if (!categoryText.isEmpty()) map["category"] = categoryText.toStdString();
    const QList<qint64> excluded = catalogRequestExcludedIds(category, options.includeChina, options.excludedCategoryIds);
    if (!excluded.isEmpty()) map["exclude_category_ids"] = idList(excluded);
    if (options.includeChina) map["include_china_on_home"] = 1;
    putFilterKeys(map, options.themeIds, options.genreIds, options.yearFrom, options.yearTo, options.ratingFrom,
                  options.ratingTo);
    const QString query = trimmedText(options.query);
    if (!query.isEmpty()) map["query"] = query.toStdString();
    return map;
}

// A page lists every title it holds, in order; an element that is no title
// means the reply is not a catalog page at all.
QList<AnimeDetails> readAnimeCatalogReply(const Json& reply) {
    const Json& list = jsonValueAt(reply, "result");
    QList<AnimeDetails> titles;
    if (!list.is_array()) return titles;
    for (const Json& element : list) {
        if (!element.is_object()) throw FormatException(QStringLiteral("a catalog page element is not an object"));
        titles.append(sitePostItemToAnimeDetails(element));
    }
    return titles;
}

Task<QList<AnimeDetails>> searchAnimeCatalog(std::optional<QString> category, int limit, int page,
                                             CatalogSearchOptions options) {
    const Json map = searchAnimeCatalogRequest(category, limit, page, options);
    const Json reply = co_await retryTransientRequest([map] { return ApiClient::requestRest(map); });
    co_return readAnimeCatalogReply(reply);
}

CatalogSearchSection CatalogSearchSection::fromJson(const Json& map) {
    CatalogSearchSection section;
    // A null "items" counts as absent: such a reply keeps its titles under "result".
    const bool hasItems = map.is_object() && map.contains("items") && !map["items"].is_null();
    section.items = readTitleList(jsonValueAt(map, hasItems ? "items" : "result"));
    const QString fallbackKey = QStringLiteral("section_") + QString::number(parseIntRounded(jsonValueAt(map, "category_id")));
    const QString key = trimmedOr(jsonValueAt(map, "key"), fallbackKey);
    section.label = trimmedOr(jsonValueAt(map, "label"), key);
    const Json& more = jsonValueAt(map, "has_more");
    section.hasMore = parseIntRounded(more) >= 1 || (more.is_boolean() && more.get<bool>());
    return section;
}

std::optional<Json> searchAnimeGroupedCatalogRequest(const GroupedSearchOptions& options) {
    const QString query = options.query.trimmed();
    if (query.isEmpty()) return std::nullopt;
    Json map = Json::object();
    map["method"] = "searchAnimeGroupedCatalog";
    map["query"] = query.toStdString();
    map["limit_per_section"] = kGroupedSectionLimit;
    map["sort"] = options.sort.toStdString();
    map["order"] = options.order.toStdString();
    putFilterKeys(map, options.themeIds, options.genreIds, options.yearFrom, options.yearTo, options.ratingFrom,
                  options.ratingTo);
    return map;
}

QList<CatalogSearchSection> readGroupedCatalogReply(const Json& reply) {
    QList<CatalogSearchSection> sections;
    const Json& result = jsonValueAt(reply, "result");
    if (!result.is_array()) return sections;
    for (const Json& element : result) {
        if (!element.is_object()) continue;
        CatalogSearchSection section = CatalogSearchSection::fromJson(element);
        if (!section.items.isEmpty()) sections.append(std::move(section));
    }
    return sections;
}

Task<QList<CatalogSearchSection>> searchAnimeGroupedCatalog(GroupedSearchOptions options) {
    const std::optional<Json> map = searchAnimeGroupedCatalogRequest(options);
    if (!map) co_return QList<CatalogSearchSection>{};
    std::exception_ptr groupedFailure;
    try {
        const Json request = *map;
        const Json reply = co_await retryTransientRequest([request] { return ApiClient::requestRest(request); }, 1);
        co_return readGroupedCatalogReply(reply);
    } catch (...) {
        groupedFailure = std::current_exception();
    }

    CatalogSearchOptions perSection;
    perSection.sort = options.sort;
    perSection.order = options.order;
    perSection.query = options.query.trimmed();
    perSection.includeChina = true;
    perSection.themeIds = options.themeIds;
    perSection.genreIds = options.genreIds;
    perSection.yearFrom = options.yearFrom;
    perSection.yearTo = options.yearTo;
    perSection.ratingFrom = options.ratingFrom;
    perSection.ratingTo = options.ratingTo;
    // Tasks are eager: all six are under way before the first is awaited.
    std::vector<Task<std::optional<CatalogSearchSection>>> searches;
    for (const FallbackSection& section : kFallbackSections) searches.push_back(fallbackSection(section, perSection));
    QList<CatalogSearchSection> sections;
    bool anySucceeded = false;
    for (auto& search : searches) {
        std::optional<CatalogSearchSection> section = co_await search;
        if (!section) continue;
        anySucceeded = true;
        if (!section->items.isEmpty()) sections.append(std::move(*section));
    }
    if (!anySucceeded) std::rethrow_exception(groupedFailure);
    co_return sections;
}

}  // namespace quorvinel
