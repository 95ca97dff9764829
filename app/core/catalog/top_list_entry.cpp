#include "core/catalog/top_list_entry.h"

#include "core/catalog/catalog_readers.h"
#include "core/catalog/poster_image_url.h"
#include "core/net/site_url_normalisation.h"

#include <cmath>

namespace quorvinel {
namespace {

const Json& firstPresent(const Json& map, std::initializer_list<const char*> keys) {
    static const Json kNull;
    for (const char* key : keys) {
        const auto it = map.find(key);
        if (it != map.end() && !it->is_null() && !(it->is_string() && it->get<std::string>().empty())) return *it;
    }
    return kNull;
}

QString posterOf(const Json& map) {
    for (const char* key : {"poster", "poster_url", "image", "img", "cover", "short_story", "full_story"}) {
        const auto it = map.find(key);
        if (it == map.end() || !it->is_string()) continue;
        const QString found = extractFirstImageUrl(QString::fromStdString(it->get<std::string>()));
        if (!found.isEmpty()) return normalizeMediaUrl(found);
    }
    return {};
}

}  // namespace

TopListEntry TopListEntry::fromJson(const Json& map, int index) {
    TopListEntry entry;
    entry.position = int(parseIntRounded(firstPresent(map, {"position", "place", "rank"}), index + 1));
    if (entry.position < 1) entry.position = index + 1;
    entry.animeId = parseIntRounded(firstPresent(map, {"id", "post_id", "anime_id"}));
    entry.title = trimmedOr(firstPresent(map, {"title", "name"}));
    entry.posterUrl = posterOf(map);
    entry.year = trimmedOr(firstPresent(map, {"year"}));
    entry.type = trimmedOr(firstPresent(map, {"type", "kind"}));
    entry.episodeLabel = trimmedOr(firstPresent(map, {"episodes", "episode_label", "episodes_label"}));
    const QString rating = trimmedOr(firstPresent(map, {"rating", "score"}));
    bool ok = false;
    const double value = rating.toDouble(&ok);
    if (ok && std::isfinite(value) && value > 0) entry.rating = std::round(value * 10) / 10;
    entry.views = std::max<qint64>(0, parseIntRounded(firstPresent(map, {"views", "news_read", "views_count"})));
    return entry;
}

QString TopListEntry::ratingText() const { return rating ? QString::number(*rating, 'f', 1) : QString(); }

QList<TopListEntry> parseTopListItems(const Json& payload) {
    QList<TopListEntry> out;
    const auto it = payload.is_object() ? payload.find("items") : payload.end();
    if (!payload.is_object() || it == payload.end() || !it->is_array()) return out;
    int index = 0;
    for (const Json& item : *it) {
        if (item.is_object()) out << TopListEntry::fromJson(item, index);
        ++index;
    }
    return out;
}

bool topListHasMore(const Json& payload) {
    if (!payload.is_object()) return false;
    const auto it = payload.find("has_more");
    if (it == payload.end()) return false;
    if (it->is_number_integer()) return it->get<qint64>() == 1;
    if (it->is_string()) {
        bool ok = false;
        const qint64 value = QString::fromStdString(it->get<std::string>()).trimmed().toLongLong(&ok);
        return ok && value == 1;
    }
    return false;  // true, 1.0 and the like do not parse as an integer
}

}  // namespace quorvinel
