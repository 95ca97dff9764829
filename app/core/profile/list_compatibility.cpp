#include "core/profile/list_compatibility.h"

#include "core/profile/profile_json_readers.h"

#include <algorithm>

namespace quorvinel {
namespace {

// Integers and integer text only: 62.5 is not a count.
qint64 countOf(const Json& map, JsonKeys keys) {
    const Json& value = firstFlexibleValue(map, keys);
    if (value.is_number_float()) return 0;
    return flexibleIntOf(value).value_or(0);
}

}  // namespace

ListCompatibilityItem ListCompatibilityItem::fromJson(const Json& map) {
    ListCompatibilityItem item;
    for (const char* key : {"title", "name"}) {
        item.title = readFlexibleText(map, {key});
        if (!item.title.isEmpty()) break;
    }
    if (item.title.isEmpty()) item.title = QStringLiteral("Без названия");
    item.myStatusLabel = readFlexibleText(map, {"my_status_label", "myStatusLabel"});
    item.otherStatusLabel = readFlexibleText(map, {"other_status_label", "otherStatusLabel"});
    return item;
}

ListCompatibility ListCompatibility::fromJson(const Json& map) {
    ListCompatibility c;
    if (!map.is_object()) return c;
    c.percent = countOf(map, {"percent", "compatibility_percent"});
    c.commonTitles = countOf(map, {"common_titles", "commonTitles"});
    c.sameStatusTitles = countOf(map, {"same_status_titles", "sameStatusTitles"});
    c.myTotalTitles = countOf(map, {"my_total_titles", "myTotalTitles"});
    c.otherTotalTitles = countOf(map, {"other_total_titles", "otherTotalTitles"});
    c.sharedWatchedTitles = countOf(map, {"shared_watched_titles", "sharedWatchedTitles"});
    c.verdict = readFlexibleText(map, {"verdict"});
    if (c.verdict.isEmpty()) c.verdict = QStringLiteral("Совпадений пока мало");
    const Json& items = firstFlexibleValue(map, {"preview_items", "previewItems"});
    if (items.is_array())
        for (const Json& item : items)
            if (item.is_object()) c.previewItems << ListCompatibilityItem::fromJson(item);
    return c;
}

int ListCompatibility::clampedPercent() const { return int(std::clamp<qint64>(percent, 0, 100)); }

QVariantMap ListCompatibility::toVariantMap(int previewLimit) const {
    QVariantList items;
    for (const ListCompatibilityItem& item : previewItems) {
        if (items.size() >= previewLimit) break;
        items << QVariantMap{{QStringLiteral("title"), item.title},
                             {QStringLiteral("myStatus"), item.myStatusLabel},
                             {QStringLiteral("otherStatus"), item.otherStatusLabel}};
    }
    return {{QStringLiteral("percent"), clampedPercent()},
            {QStringLiteral("commonTitles"), commonTitles},
            {QStringLiteral("sameStatusTitles"), sameStatusTitles},
            {QStringLiteral("sharedWatchedTitles"), sharedWatchedTitles},
            {QStringLiteral("listSizes"), QString::number(myTotalTitles) + QStringLiteral(" / ") +
                                              QString::number(otherTotalTitles)},
            {QStringLiteral("verdict"), verdict},
            {QStringLiteral("previewItems"), items}};
}

}  // namespace quorvinel
