#include "core/users/list_statistics.h"

#include "core/values/json_value_readers.h"

#include <QVariantList>

namespace quorvinel {
namespace {

// The first top-level key with a value, then the first such key of "counts".
qint64 countOf(const Json& map, const Json& counts, std::initializer_list<std::string_view> keys,
               std::initializer_list<std::string_view> countKeys) {
    const Json& top = firstNonNullValue(map, keys);
    if (!top.is_null()) return parseIntOrZero(top);
    return parseIntOrZero(firstNonNullValue(counts, countKeys));
}

}  // namespace

ListStatistics ListStatistics::fromJson(const Json& map) {
    // Keys of "counts" may be status codes; nlohmann keeps them as text.
    const Json& countsValue = jsonValueAt(map, "counts");
    static const Json kNoCounts = Json::object();
    const Json& counts = countsValue.is_object() ? countsValue : kNoCounts;

    ListStatistics s;
    s.total = countOf(map, counts, {"total_titles", "totalTitles", "total_entries"}, {"total"});
    s.watching = countOf(map, counts, {"watching_count", "watchingCount"}, {"watching", "6"});
    s.planned = countOf(map, counts, {"planned_count", "plannedCount"}, {"planned", "4"});
    s.watched = countOf(map, counts, {"watched_count", "watchedCount"}, {"watched", "1"});
    s.postponed = countOf(map, counts, {"postponed_count", "postponedCount", "paused_count"},
                          {"postponed", "paused", "3"});
    s.dropped = countOf(map, counts, {"dropped_count", "droppedCount"}, {"dropped", "2"});
    s.rewatching = countOf(map, counts, {"rewatching_count", "rewatchingCount"}, {"rewatching", "5"});
    s.watchedEpisodes = parseIntOrZero(firstNonNullValue(map, {"watched_episodes", "watchedEpisodes"}));
    s.watchedMinutes = parseIntOrZero(firstNonNullValue(map, {"watched_minutes", "watchedMinutes"}));
    if (s.total < 1) s.total = s.watching + s.planned + s.watched + s.postponed + s.dropped + s.rewatching;

    const Json& formats = firstNonNullValue(map, {"watched_formats", "watchedFormats"});
    if (formats.is_object()) {
        for (const auto& [key, value] : formats.items()) {
            const QString name = QString::fromStdString(key).trimmed();
            const qint64 count = parseIntOrZero(value);
            if (!name.isEmpty() && count > 0) s.formats.append({name, count});
        }
    }
    return s;
}

QVariantMap ListStatistics::toVariantMap() const {
    QVariantList formatList;
    for (const auto& [name, count] : formats)
        formatList << QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("count"), count}};
    return {
        {QStringLiteral("total"), total},
        {QStringLiteral("watching"), watching},
        {QStringLiteral("planned"), planned},
        {QStringLiteral("watched"), watched},
        {QStringLiteral("postponed"), postponed},
        {QStringLiteral("dropped"), dropped},
        {QStringLiteral("rewatching"), rewatching},
        {QStringLiteral("watchedEpisodes"), watchedEpisodes},
        {QStringLiteral("watchedMinutes"), watchedMinutes},
        {QStringLiteral("formats"), formatList},
    };
}

}  // namespace quorvinel
