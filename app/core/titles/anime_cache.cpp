#include "core/titles/anime_cache.h"

#include "core/titles/title_values.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"
#include "core/values/server_dates.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace quorvinel {

using namespace titles;

namespace {

constexpr std::array<std::string_view, 16> kKeptKeys = {
    "id",       "title",  "poster",   "genre",  "year",       "type",       "kodik_url", "current_episode_label",
    "next_episode_label", "badge_code", "views", "comments", "rating", "created_at", "updated_at", "episodes_count"};

constexpr std::array<std::string_view, 7> kTextKeys = {
    "genre", "year", "type", "kodik_url", "current_episode_label", "next_episode_label", "badge_code"};

// The map elements among the first `limit` elements of a list, each reduced
// to the allowed keys it holds, in its own key order; an empty list for a
// value that is no list.
Json reducedMaps(const Json& list, std::initializer_list<std::string_view> keys, int limit) {
    Json out = Json::array();
    if (!list.is_array()) return out;
    int seen = 0;
    for (const Json& item : list) {
        if (seen++ >= limit) break;
        if (!item.is_object()) continue;
        Json reduced = Json::object();
        for (const auto& [name, value] : item.items()) {
            if (std::find(keys.begin(), keys.end(), std::string_view(name)) != keys.end()) reduced[name] = value;
        }
        out.push_back(std::move(reduced));
    }
    return out;
}

Json trimmedTextList(const Json& list, int limit) {
    Json out = Json::array();
    if (!list.is_array()) return out;
    for (const Json& item : list) {
        if (int(out.size()) >= limit) break;
        const QString text = trimmedValueText(item);
        if (!text.isEmpty()) out.push_back(text.toStdString());
    }
    return out;
}

qsizetype jsonTextLength(const Json& value) { return dumpJsonText(value).size(); }

Json recordOrExisting(const std::optional<QString>& own, const Json& existing) {
    if (own) {
        const QString text = trimmedText(*own);
        if (!text.isEmpty()) return toJson(text);
    }
    if (const auto text = nonBlankText(existing)) return toJson(*text);
    return Json();
}

// The copy's list elements: maps for the record lists, texts for the text lists.
Json existingMaps(const Json& value) {
    Json out = Json::array();
    if (!value.is_array()) return out;
    for (const Json& item : value) {
        if (item.is_object()) out.push_back(item);
    }
    return out;
}

Json existingTexts(const Json& value) {
    Json out = Json::array();
    if (!value.is_array()) return out;
    for (const Json& item : value) {
        const QString text = textOrEmpty(item);
        if (!trimmedText(text).isEmpty()) out.push_back(text.toStdString());
    }
    return out;
}

}  // namespace

Json compactAnimeCache(const Json& map) {
    Json out = Json::object();
    if (!map.is_object()) return out;
    for (std::string_view key : kKeptKeys) {
        const auto it = map.find(std::string(key));
        if (it != map.end()) out[std::string(key)] = *it;
    }
    const Json& hydration = member(map, "_recent_requires_hydration");
    if (hydration.is_boolean() && hydration.get<bool>()) out["_recent_requires_hydration"] = true;
    const QString story = textOrEmpty(member(map, "full_story"));
    if (!story.isEmpty()) out["full_story"] = story.left(kCachedStoryLength).toStdString();

    const Json& episodes = member(map, "episodes");
    const size_t count = episodes.is_array() ? episodes.size() : 0;
    if (count > size_t(kCachedEpisodeLimit)) {
        out["episodes_count"] = count;
        out["_recent_requires_hydration"] = true;
    } else if (count >= 1) {
        out["episodes"] = reducedMaps(episodes, {"title", "link"}, kCachedEpisodeLimit);
    }
    out["characters"] = reducedMaps(member(map, "characters"), {"name", "image_url"}, kCachedCharacterLimit);
    out["categories"] = reducedMaps(member(map, "categories"), {"id", "name"}, kCachedCategoryLimit);
    out["screenshots"] = trimmedTextList(member(map, "screenshots"), kCachedScreenshotLimit);
    out["alternative_titles"] = trimmedTextList(member(map, "alternative_titles"), kCachedAlternativeTitleLimit);

    if (jsonTextLength(out) > kCachedMapTextLength) {
        // The episode list is what grows; without it the entry asks for the
        // full record again when opened. Without a list of its own the map
        // keeps the count it copied: writing 0 there would lose it.
        out.erase("episodes");
        if (count > 0 || !out.contains("episodes_count")) out["episodes_count"] = count;
        out["_recent_requires_hydration"] = true;
    }
    return out;
}

Json buildAnimeCache(const AnimeDetails& anime, const Json& existing, const QString& poster) {
    Json copy = existing.is_object() ? existing : Json::object();
    QString posterText = trimmedText(poster);
    if (posterText.isEmpty()) posterText = trimmedValueText(member(copy, "poster"));

    copy["id"] = anime.id() >= 1 ? anime.id() : parseIntegerText(textOrEmpty(member(copy, "id"))).value_or(0);
    copy["title"] = !trimmedText(anime.title()).isEmpty() ? anime.title().toStdString()
                                                          : textOrEmpty(member(copy, "title")).toStdString();
    copy["full_story"] = !trimmedText(anime.fullStory()).isEmpty()
                             ? anime.fullStory().toStdString()
                             : textOrEmpty(member(copy, "full_story")).toStdString();
    copy["poster"] = posterText.isEmpty() ? Json() : toJson(posterText);

    const std::array<const std::optional<QString>*, 7> texts = {
        &anime.genre(), &anime.year(), &anime.type(), &anime.kodikUrl(), &anime.currentEpisodeLabel(),
        &anime.nextEpisodeLabel(), &anime.badgeCode()};
    for (size_t i = 0; i < kTextKeys.size(); ++i) {
        const std::string key(kTextKeys[i]);
        copy[key] = recordOrExisting(*texts[i], member(copy, kTextKeys[i]));
    }

    const auto integerOf = [&](const char* key) {
        const auto n = parseIntegerText(textOrEmpty(member(copy, key)));
        return n ? Json(*n) : Json();
    };
    copy["views"] = anime.views() ? Json(*anime.views()) : integerOf("views");
    copy["comments"] = anime.comments() ? Json(*anime.comments()) : integerOf("comments");
    if (anime.rating()) {
        copy["rating"] = *anime.rating();
    } else {
        const auto r = parseRealText(textOrEmpty(member(copy, "rating")));
        copy["rating"] = r ? Json(*r) : Json();
    }
    // Without a date of its own the record leaves the copy's value as it is.
    if (anime.createdAt()) copy["created_at"] = toJson(storedDateTimeText(*anime.createdAt()));
    if (anime.updatedAt()) copy["updated_at"] = toJson(storedDateTimeText(*anime.updatedAt()));

    copy["episodes"] = !anime.episodes().isEmpty() ? mapList(anime.episodes()) : existingMaps(member(copy, "episodes"));
    copy["characters"] =
        !anime.characters().isEmpty() ? mapList(anime.characters()) : existingMaps(member(copy, "characters"));
    copy["categories"] =
        !anime.categories().isEmpty() ? mapList(anime.categories()) : existingMaps(member(copy, "categories"));
    copy["screenshots"] =
        !anime.screenshots().isEmpty() ? textList(anime.screenshots()) : existingTexts(member(copy, "screenshots"));
    copy["alternative_titles"] = !anime.alternativeTitles().isEmpty()
                                     ? textList(anime.alternativeTitles())
                                     : existingTexts(member(copy, "alternative_titles"));
    return compactAnimeCache(copy);
}

std::optional<QDateTime> parseStoredDateTime(const Json& value) {
    if (value.is_null()) return std::nullopt;
    const QString text = trimmedText(jsonTextForm(value));
    if (text.isEmpty()) return std::nullopt;
    return parseIso8601DateTime(text);
}

}  // namespace quorvinel
