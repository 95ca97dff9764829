#pragma once

// The favourites collection of a profile: favourite titles and characters,
// their limits and the shown tab, with the tolerant readers of the
// favourites replies. Records are immutable values.

#include "core/enums/app_enums.h"
#include "core/json.h"
#include "core/profile/pinned_favorite_entry.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace quorvinel {

// "characters"/"character" (trimmed, any case) → characters; else anime.
ProfileFavoritesActiveTab parseProfileFavoritesActiveTab(const Json& value);
QString profileFavoritesActiveTabText(ProfileFavoritesActiveTab tab);

struct ProfileFavoritesLimits {
    qint64 animeLimit = 5;
    qint64 characterLimit = 4;
    qint64 animeTotal = 0;
    qint64 characterTotal = 0;

    static ProfileFavoritesLimits fromJson(const Json& merged);
    bool operator==(const ProfileFavoritesLimits&) const = default;
};

struct FavoriteAnimeEntry {
    qint64 postId = 0;
    QString title;
    QString posterUrl;
    qint64 position = 0;
    bool canOpen = true;
    bool canRemove = true;

    static FavoriteAnimeEntry fromJson(const Json& item);
    bool isValid() const { return postId > 0 && !title.trimmed().isEmpty(); }
    bool operator==(const FavoriteAnimeEntry&) const = default;
};

struct FavoriteCharacterEntry {
    qint64 postId = 0;
    qint64 characterIndex = -1;
    QString characterId;
    QString characterKey;
    QString characterName;
    QString characterImage;
    QString animeTitle;
    QString animePosterUrl;
    qint64 position = 0;
    bool canOpen = true;
    bool canRemove = true;

    static FavoriteCharacterEntry fromJson(const Json& item);
    bool isValid() const;
    // The key, else the id, else "postId:index".
    QString identityKey() const;
    bool operator==(const FavoriteCharacterEntry&) const = default;
};

struct ProfileFavorites {
    qint64 userId = 0;
    ProfileFavoritesActiveTab activeTab = ProfileFavoritesActiveTab::Anime;
    bool canView = false;
    QString reason;
    QList<FavoriteAnimeEntry> anime;
    QList<FavoriteCharacterEntry> characters;
    ProfileFavoritesLimits limits;
    bool isOwner = false;

    static ProfileFavorites fromJson(const Json& payload);
    static ProfileFavorites noProfile() { return {}; }
    static ProfileFavorites emptyOf(qint64 userId);
    bool operator==(const ProfileFavorites&) const = default;
};

// An ordered set: each value once, in the order first seen.
template <class T>
struct OrderedSet {
    std::vector<T> items;
    bool insert(const T& value) {
        for (const T& item : items)
            if (item == value) return false;
        items.push_back(value);
        return true;
    }
    bool contains(const T& value) const {
        for (const T& item : items)
            if (item == value) return true;
        return false;
    }
    bool operator==(const OrderedSet&) const = default;
};

struct FavoriteCharacterToggleResult {
    bool favorite = false;
    OrderedSet<qint64> selectedIndices;
    OrderedSet<QString> selectedKeys;
    bool hasSelection = false;
    QString characterId;
    QString characterKey;
    qint64 count = 0;
    qint64 limit = 0;

    static FavoriteCharacterToggleResult fromJson(const Json& payload);
};

// The selection readers of a title's favourite characters, shared by the
// profiles and the title page.
bool hasFavoriteSelectionLists(const Json& payload);
QList<Json> readCharacterItems(const Json& payload);
QList<qint64> parseNonNegativeIntList(const Json& value);
OrderedSet<qint64> readSelectedCharacterIndices(const Json& payload);
OrderedSet<QString> readSelectedCharacterKeys(const Json& payload);

// Returns when the reply's status is "success" or "ok" (trimmed, any case);
// otherwise throws ApiException with "code: detail", else the fallback text.
void ensureFavoritesReplySucceeded(const Json& reply, const QString& fallback, const QString& method);
// The payload of a favourites reply's "result": an inner "favorites",
// "state" or "overview" map laid over the outer one.
Json unwrapFavoritesPayload(const Json& result);
// The title and character lists with normalised image links.
Json normalizeFavoritesImages(const Json& payload);

QList<FavoriteAnimeEntry> favoriteAnimeFromPinned(const QList<PinnedFavoriteEntry>& pinned);

}  // namespace quorvinel
