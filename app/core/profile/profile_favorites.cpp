#include "core/profile/profile_favorites.h"

#include "core/apiclient/api_exception.h"
#include "core/net/site_url_normalisation.h"
#include "core/profile/profile_json_readers.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {

namespace {

constexpr JsonKeys kAnimeListKeys = {"anime", "anime_items", "animeItems", "favorite_anime", "favoriteAnime"};
constexpr JsonKeys kCharacterListKeys = {"characters", "character_items", "characterItems", "favorite_characters",
                                         "favoriteCharacters"};
constexpr JsonKeys kTitlePosterKeys = {"poster_url", "posterUrl", "poster", "poster_image", "poster_img",
                                       "image_url",  "imageUrl",  "image",  "img"};
constexpr JsonKeys kCharacterImageKeys = {"character_image", "characterImage", "character_image_url",
                                          "characterImageUrl", "image_url", "imageUrl",
                                          "image", "avatar_url", "avatarUrl"};
constexpr JsonKeys kPositionKeys = {"position", "favorite_position", "favoritePosition", "sort", "order"};
constexpr JsonKeys kCharacterIndexKeys = {"character_index", "characterIndex", "source_index", "sourceIndex", "index"};

bool holdsValue(const Json& map, std::string_view key) { return !jsonValueAt(map, key).is_null(); }

// The first value under `keys` whose trimmed text is not empty.
QString firstNonEmptyText(const Json& map, JsonKeys keys) {
    for (std::string_view key : keys) {
        const QString text = readJsonString(jsonValueAt(map, key));
        if (!text.isEmpty()) return text;
    }
    return {};
}

// The first list under `keys` (keys holding other values are passed over),
// its map items only.
// None when no key holds a list.
std::optional<Json> mapItemsOfFirstList(const Json& map, JsonKeys keys) {
    for (std::string_view key : keys) {
        const Json& value = jsonValueAt(map, key);
        if (!value.is_array()) continue;
        Json items = Json::array();
        for (const Json& item : value)
            if (item.is_object()) items.push_back(item);
        return items;
    }
    return std::nullopt;
}

bool isFavoriteItem(const Json& item, bool byDefault) {
    const Json& flag = firstFlexibleValue(item, {"favorite", "is_favorite", "isFavorite", "selected"});
    if (flag.is_null()) return byDefault;
    return flexibleBoolOf(flag);
}

bool itemsAreFavoriteByDefault(const Json& payload) {
    return holdsValue(payload, "characters") && !holdsValue(payload, "items") && !holdsValue(payload, "candidates");
}

}  // namespace

ProfileFavoritesActiveTab parseProfileFavoritesActiveTab(const Json& value) {
    const QString text = value.is_null() ? QString() : jsonTextForm(value).trimmed().toLower();
    if (text == QLatin1String("characters") || text == QLatin1String("character"))
        return ProfileFavoritesActiveTab::Characters;
    return ProfileFavoritesActiveTab::Anime;
}

QString profileFavoritesActiveTabText(ProfileFavoritesActiveTab tab) {
    return tab == ProfileFavoritesActiveTab::Characters ? QStringLiteral("characters") : QStringLiteral("anime");
}

ProfileFavoritesLimits ProfileFavoritesLimits::fromJson(const Json& m) {
    const Json totals = asJsonMap(firstFlexibleValue(m, {"totals", "counts"}));
    ProfileFavoritesLimits limits;
    limits.animeLimit = readFlexibleInt(m, {"anime", "anime_limit", "animeLimit"}, 5);
    limits.characterLimit = readFlexibleInt(
        m, {"characters", "character", "characters_limit", "charactersLimit", "character_limit", "characterLimit"}, 4);
    limits.animeTotal = readFlexibleInt(m, {"anime_total", "animeTotal", "total_anime", "totalAnime"},
                                        readFlexibleInt(totals, {"anime", "total_anime"}));
    limits.characterTotal = readFlexibleInt(m,
                                            {"characters_total", "charactersTotal", "character_total", "characterTotal",
                                             "total_characters", "totalCharacters"},
                                            readFlexibleInt(totals, {"characters", "character", "total_characters"}));
    return limits;
}

FavoriteAnimeEntry FavoriteAnimeEntry::fromJson(const Json& e) {
    FavoriteAnimeEntry entry;
    entry.postId = readFlexibleInt(e, {"post_id", "postId", "news_id", "newsId", "anime_id", "animeId", "id"});
    entry.title = readFlexibleText(e, {"title", "name", "anime_title", "animeTitle"});
    entry.posterUrl = readFlexibleText(e, {"poster_url", "posterUrl", "poster", "image_url", "imageUrl", "image"});
    entry.position = readFlexibleInt(e, kPositionKeys);
    entry.canOpen = readFlexibleBool(e, {"can_open", "canOpen"}, true);
    entry.canRemove = readFlexibleBool(e, {"can_remove", "canRemove"}, true);
    return entry;
}

FavoriteCharacterEntry FavoriteCharacterEntry::fromJson(const Json& e) {
    const Json animeMap = asJsonMap(firstFlexibleValue(e, {"anime", "post"}));
    const Json characterMap = asJsonMap(firstFlexibleValue(e, {"character", "person"}));
    const Json merged = overlaidMap(overlaidMap(animeMap, characterMap), e);

    FavoriteCharacterEntry entry;
    entry.postId = readFlexibleInt(merged, {"source_post_id", "sourcePostId", "post_id", "postId", "news_id", "newsId",
                                            "anime_id", "animeId"});
    entry.characterIndex = readFlexibleInt(merged, kCharacterIndexKeys, -1);
    entry.characterId = readFlexibleText(merged, {"character_id", "characterId", "person_id", "personId"});
    entry.characterKey = readFlexibleText(merged, {"character_key", "characterKey", "entity_key", "entityKey"});
    entry.characterName = readFlexibleText(merged, {"character_name", "characterName", "name", "title"});
    entry.characterImage = readFlexibleText(merged, kCharacterImageKeys);
    entry.animeTitle = readFlexibleText(e, {"anime_title", "animeTitle", "post_title", "postTitle"});
    if (entry.animeTitle.isEmpty()) entry.animeTitle = readFlexibleText(animeMap, {"title", "name"});
    entry.animePosterUrl =
        readFlexibleText(e, {"anime_poster_url", "animePosterUrl", "poster_url", "posterUrl", "poster"});
    if (entry.animePosterUrl.isEmpty())
        entry.animePosterUrl = readFlexibleText(animeMap, {"poster_url", "posterUrl", "poster"});
    entry.position = readFlexibleInt(e, kPositionKeys);
    entry.canOpen = readFlexibleBool(e, {"can_open", "canOpen"}, true);
    entry.canRemove = readFlexibleBool(e, {"can_remove", "canRemove"}, true);
    return entry;
}

bool FavoriteCharacterEntry::isValid() const {
    return postId > 0 && !characterName.trimmed().isEmpty() &&
           (characterIndex >= 0 || !characterKey.isEmpty() || !characterId.isEmpty());
}

QString FavoriteCharacterEntry::identityKey() const {
    if (!characterKey.isEmpty()) return characterKey;
    if (!characterId.isEmpty()) return characterId;
    return QString::number(postId) + QLatin1Char(':') + QString::number(characterIndex);
}

ProfileFavorites ProfileFavorites::emptyOf(qint64 userId) {
    ProfileFavorites favorites;
    favorites.userId = userId;
    favorites.canView = true;
    return favorites;
}

ProfileFavorites ProfileFavorites::fromJson(const Json& p) {
    ProfileFavorites favorites;
    const Json limitsMap = asJsonMap(firstFlexibleValue(p, {"limits", "favorite_limits", "favoriteLimits"}));
    favorites.limits = ProfileFavoritesLimits::fromJson(overlaidMap(p, limitsMap));
    favorites.userId = readFlexibleInt(
        p, {"user_id", "userId", "profile_user_id", "profileUserId", "target_user_id", "targetUserId"});
    favorites.activeTab = parseProfileFavoritesActiveTab(
        firstFlexibleValue(p, {"active_tab", "activeTab", "favorites_tab", "favoritesTab"}));
    favorites.canView = readFlexibleBool(p, {"can_view", "canView", "visible"}, true);
    favorites.reason = readFlexibleText(p, {"reason", "message"});
    if (const Json& list = firstFlexibleValue(p, kAnimeListKeys); list.is_array()) {
        for (const Json& item : list) {
            if (!item.is_object()) continue;
            FavoriteAnimeEntry entry = FavoriteAnimeEntry::fromJson(item);
            if (entry.isValid()) favorites.anime << entry;
        }
    }
    if (const Json& list = firstFlexibleValue(p, kCharacterListKeys); list.is_array()) {
        for (const Json& item : list) {
            if (!item.is_object()) continue;
            FavoriteCharacterEntry entry = FavoriteCharacterEntry::fromJson(item);
            if (entry.isValid()) favorites.characters << entry;
        }
    }
    favorites.isOwner = readFlexibleBool(p, {"is_owner", "isOwner", "owner"}, false);
    return favorites;
}

bool hasFavoriteSelectionLists(const Json& p) {
    for (std::string_view key :
         {"character_indices", "characterIndices", "character_indexes", "characterIndexes", "selected_indices",
          "selectedIndices", "selected_keys", "selectedKeys", "favorite_character_ids", "favoriteCharacterIds",
          "character_ids", "characterIds", "items", "characters", "candidates"}) {
        if (holdsValue(p, key)) return true;
    }
    return false;
}

QList<Json> readCharacterItems(const Json& p) {
    QList<Json> items;
    const Json& value = firstFlexibleValue(p, {"items", "characters", "candidates", "character_items", "characterItems"});
    if (!value.is_array()) return items;
    for (const Json& item : value)
        if (item.is_object()) items << item;
    return items;
}

QList<qint64> parseNonNegativeIntList(const Json& value) {
    QList<qint64> out;
    if (!value.is_array()) return out;
    for (const Json& element : value) {
        const std::optional<qint64> number = flexibleIntOf(element);
        if (!number || *number < 0 || out.contains(*number)) continue;
        out << *number;
    }
    return out;
}

OrderedSet<qint64> readSelectedCharacterIndices(const Json& p) {
    OrderedSet<qint64> indices;
    for (qint64 index :
         parseNonNegativeIntList(firstFlexibleValue(p, {"character_indices", "characterIndices", "character_indexes",
                                                        "characterIndexes", "selected_indices", "selectedIndices",
                                                        "character_ids", "characterIds"}))) {
        indices.insert(index);
    }
    const bool byDefault = itemsAreFavoriteByDefault(p);
    for (const Json& item : readCharacterItems(p)) {
        if (!isFavoriteItem(item, byDefault)) continue;
        const std::optional<qint64> index = flexibleIntOf(firstFlexibleValue(item, kCharacterIndexKeys));
        if (index && *index >= 0) indices.insert(*index);
    }
    return indices;
}

OrderedSet<QString> readSelectedCharacterKeys(const Json& p) {
    OrderedSet<QString> keys;
    const Json& listed = firstFlexibleValue(
        p, {"selected_keys", "selectedKeys", "favorite_character_ids", "favoriteCharacterIds", "character_ids",
            "characterIds"});
    if (listed.is_array()) {
        for (const Json& element : listed) {
            const QString key = element.is_object()
                                    ? readFlexibleText(element, {"character_key", "characterKey", "character_id",
                                                                 "characterId", "entity_key", "entityKey", "id"})
                                    : readJsonString(element);
            if (key.isEmpty() || parseIntegerText(key)) continue;
            keys.insert(key);
        }
    }
    const bool byDefault = itemsAreFavoriteByDefault(p);
    for (const Json& item : readCharacterItems(p)) {
        if (!isFavoriteItem(item, byDefault)) continue;
        const QString key = readFlexibleText(
            item, {"character_key", "characterKey", "character_id", "characterId", "entity_key", "entityKey"});
        if (!key.isEmpty()) keys.insert(key);
    }
    return keys;
}

FavoriteCharacterToggleResult FavoriteCharacterToggleResult::fromJson(const Json& p) {
    FavoriteCharacterToggleResult result;
    result.favorite = readFlexibleBool(p, {"favorite", "is_favorite", "isFavorite", "selected", "pinned"});
    result.selectedIndices = readSelectedCharacterIndices(p);
    result.selectedKeys = readSelectedCharacterKeys(p);
    result.hasSelection = hasFavoriteSelectionLists(p);
    result.characterId = readFlexibleText(p, {"character_id", "characterId"});
    result.characterKey = readFlexibleText(p, {"character_key", "characterKey", "entity_key", "entityKey"});
    result.count = readFlexibleInt(p, {"count", "selected_count", "selectedCount"});
    result.limit =
        readFlexibleInt(p, {"limit", "character_limit", "characterLimit", "characters_limit", "charactersLimit"});
    return result;
}

void ensureFavoritesReplySucceeded(const Json& reply, const QString& fallback, const QString& method) {
    const Json& statusValue = jsonValueAt(reply, "status");
    const QString status = statusValue.is_null() ? QString() : jsonTextForm(statusValue).trimmed().toLower();
    if (status == QLatin1String("success") || status == QLatin1String("ok")) return;

    const Json& result = jsonValueAt(reply, "result");
    const Json resultMap = asJsonMap(result);
    const QString code = readJsonString(jsonValueAt(resultMap, "code"));
    const Json& inner = result.is_object() ? firstNonNullValue(resultMap, {"message", "error"}) : result;
    const QString innerText = readJsonString(inner);
    const Json& outer = firstNonNullValue(reply, {"message", "error"});
    const QString detail = outer.is_null() ? innerText : readJsonString(outer);

    QStringList parts;
    if (!code.isEmpty()) parts << code;
    if (!detail.isEmpty() && detail != code) parts << detail;
    const QString message = parts.join(QStringLiteral(": "));
    throw ApiException(message.isEmpty() ? fallback : message, std::nullopt, QString(), method);
}

Json unwrapFavoritesPayload(const Json& result) {
    if (!result.is_object()) return Json::object();
    const Json& inner = firstNonNullValue(result, {"favorites", "state", "overview"});
    return inner.is_object() ? overlaidMap(result, inner) : result;
}

Json normalizeFavoritesImages(const Json& payload) {
    Json out = asJsonMap(payload);
    // Without a list the keys keep what they hold ("anime" may be a limit).
    if (std::optional<Json> list = mapItemsOfFirstList(out, kAnimeListKeys)) {
        Json titles = Json::array();
        for (Json item : *list) {
            const QString poster = normalizeMediaUrl(firstNonEmptyText(item, kTitlePosterKeys));
            if (!poster.isEmpty()) {
                item["poster_url"] = toJson(poster);
                item["posterUrl"] = toJson(poster);
            }
            titles.push_back(std::move(item));
        }
        out["anime"] = std::move(titles);
    }
    if (std::optional<Json> list = mapItemsOfFirstList(out, kCharacterListKeys)) {
        Json characters = Json::array();
        for (Json item : *list) {
            QString image = firstNonEmptyText(item, kCharacterImageKeys);
            if (image.isEmpty() && jsonValueAt(item, "character").is_object())
                image = firstNonEmptyText(item["character"], kCharacterImageKeys);
            const QString normalized = normalizeMediaUrl(image);
            if (!normalized.isEmpty()) {
                item["character_image"] = toJson(normalized);
                item["characterImageUrl"] = toJson(normalized);
            }
            characters.push_back(std::move(item));
        }
        out["characters"] = std::move(characters);
    }
    return out;
}

QList<FavoriteAnimeEntry> favoriteAnimeFromPinned(const QList<PinnedFavoriteEntry>& pinned) {
    QList<FavoriteAnimeEntry> entries;
    for (qsizetype i = 0; i < pinned.size(); ++i) {
        FavoriteAnimeEntry entry;
        entry.postId = pinned[i].postId;
        entry.title = pinned[i].title;
        entry.posterUrl = pinned[i].posterUrl;
        entry.position = i + 1;
        entries << entry;
    }
    return entries;
}

}  // namespace quorvinel
