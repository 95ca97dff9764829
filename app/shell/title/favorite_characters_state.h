#pragma once

// The signed-in user's favourite characters as one title's page knows them:
// the server's slots (one per character it knows, some locked until a
// profile level), what is selected and the limit, and how a slot finds its
// character in the title record.

#include "core/async/task.h"
#include "core/json.h"
#include "core/titles/anime_details.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <exception>
#include <optional>

namespace quorvinel {

struct FavoriteCharacterSlot {
    qint64 characterIndex = -1;
    QString characterId;
    QString characterKey;
    QString characterName;
    QString title;
    QString characterImage;
    qint64 sourcePostId = 0;
    bool selected = false;
    bool locked = false;
    QString requiredLevelLabel;

    static FavoriteCharacterSlot fromJson(const Json& map);
    bool operator==(const FavoriteCharacterSlot&) const = default;
};

struct FavoriteCharactersState {
    qint64 postId = 0;
    QSet<qint64> selectedIndexes;
    QSet<QString> selectedKeys;
    QList<FavoriteCharacterSlot> characterSlots;
    qint64 limit = 0;

    static FavoriteCharactersState fromJson(const Json& map);
    static FavoriteCharactersState emptyFor(qint64 postId);
    // The slot's own flag, its index among the selected, or its key or id among the selected keys.
    bool isSlotSelected(const FavoriteCharacterSlot& slot) const;
    bool operator==(const FavoriteCharactersState&) const = default;
};

// The key, else the id, else "sourcePostId:index".
QString favoriteSlotKey(const FavoriteCharacterSlot& slot);
// The character a slot means: its own index when that character matches, else
// the only matching one; none for no match or several.
std::optional<int> matchFavoriteSlotToCharacter(const FavoriteCharacterSlot& slot,
                                                const QList<AnimeCharacter>& characters);
// Each character's slot: a selected slot wins over an unselected one, then a
// locked one over an open one; else the first stays.
QHash<int, FavoriteCharacterSlot> favoriteSlotsByCharacter(const FavoriteCharactersState& state,
                                                           const QList<AnimeCharacter>& characters);
QSet<int> selectedCharacterIndexes(const FavoriteCharactersState& state, const QList<AnimeCharacter>& characters);
QSet<int> lockedSelectedCharacterIndexes(const FavoriteCharactersState& state,
                                         const QList<AnimeCharacter>& characters);

// "getAnimeFavoriteCharactersState"; "success" or "ok". The empty state for
// ids below 1, without a request.
Task<FavoriteCharactersState> fetchFavoriteCharactersState(qint64 postId, qint64 userId);

// Whether a failed favourite change means the sign-in is gone: an HTTP 401,
// the session's own stale-sign-in failure, a reply code "401" or the words
// "unauthorized" / "hash not valid". A "401" elsewhere in a text (a title, a
// quoted id) is not one.
bool isFavoritesSignInFailure(std::exception_ptr failure);

}  // namespace quorvinel
