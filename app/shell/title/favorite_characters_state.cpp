#include "shell/title/favorite_characters_state.h"

#include "core/api/api_failure_texts.h"
#include "core/apiclient/api_client.h"
#include "core/apiclient/api_exception.h"
#include "core/errors.h"
#include "core/profile/profile_api.h"
#include "core/profile/profile_favorites.h"
#include "core/profile/profile_json_readers.h"
#include "core/session/user_session.h"
#include "core/values/json_value_readers.h"

#include <QRegularExpression>

namespace quorvinel {

FavoriteCharacterSlot FavoriteCharacterSlot::fromJson(const Json& m) {
    FavoriteCharacterSlot s;
    s.characterIndex =
        readFlexibleInt(m, {"character_index", "characterIndex", "source_index", "sourceIndex", "index"}, -1);
    s.characterId = readFlexibleText(m, {"character_id", "characterId", "person_id", "personId"});
    s.characterKey = readFlexibleText(m, {"character_key", "characterKey", "entity_key", "entityKey"});
    s.characterName = readFlexibleText(m, {"character_name", "characterName", "name"});
    s.title = readFlexibleText(m, {"title"});
    s.characterImage = readFlexibleText(
        m, {"character_image", "characterImage", "image_url", "imageUrl", "image", "avatar_url", "avatarUrl"});
    s.sourcePostId = readFlexibleInt(m, {"source_post_id", "sourcePostId", "post_id", "postId"});
    s.selected = readFlexibleBool(m, {"selected", "favorite", "is_favorite", "isFavorite"});
    s.locked = readFlexibleBool(m, {"locked", "is_locked", "isLocked"});
    s.requiredLevelLabel =
        readFlexibleText(m, {"required_tier_label", "requiredTierLabel", "tier_label", "tierLabel"});
    return s;
}

FavoriteCharactersState FavoriteCharactersState::fromJson(const Json& m) {
    FavoriteCharactersState state;
    for (const Json& item : readCharacterItems(m)) state.characterSlots << FavoriteCharacterSlot::fromJson(item);
    // The same readers as the profiles': a "characters" list without flags lists favourites.
    for (qint64 index : readSelectedCharacterIndices(m).items) state.selectedIndexes.insert(index);
    for (const QString& key : readSelectedCharacterKeys(m).items) state.selectedKeys.insert(key);
    state.postId = readFlexibleInt(m, {"post_id", "postId", "anime_id", "animeId"});
    const Json& limits = jsonValueAt(m, "limits");
    const Json merged = limits.is_object() ? overlaidMap(asJsonMap(m), limits) : asJsonMap(m);
    state.limit = readFlexibleInt(
        merged, {"limit", "characters", "character_limit", "characterLimit", "characters_limit", "charactersLimit"});
    return state;
}

FavoriteCharactersState FavoriteCharactersState::emptyFor(qint64 postId) {
    FavoriteCharactersState state;
    state.postId = postId;
    return state;
}

bool FavoriteCharactersState::isSlotSelected(const FavoriteCharacterSlot& slot) const {
    if (slot.selected || selectedIndexes.contains(slot.characterIndex)) return true;
    return (!slot.characterKey.isEmpty() && selectedKeys.contains(slot.characterKey)) ||
           (!slot.characterId.isEmpty() && selectedKeys.contains(slot.characterId));
}

QString favoriteSlotKey(const FavoriteCharacterSlot& slot) {
    if (!slot.characterKey.isEmpty()) return slot.characterKey;
    if (!slot.characterId.isEmpty()) return slot.characterId;
    return QStringLiteral("%1:%2").arg(slot.sourcePostId).arg(slot.characterIndex);
}

std::optional<int> matchFavoriteSlotToCharacter(const FavoriteCharacterSlot& slot,
                                                const QList<AnimeCharacter>& characters) {
    const QString name = slot.characterName.isEmpty() ? slot.title : slot.characterName;
    return matchTitleCharacterIndex(
        name, slot.characterImage, slot.characterIndex, int(characters.size()),
        [&](int i) { return characters[i].name; },
        [&](int i) { return characters[i].imageUrl.value_or(QString()).trimmed(); });
}

QHash<int, FavoriteCharacterSlot> favoriteSlotsByCharacter(const FavoriteCharactersState& state,
                                                           const QList<AnimeCharacter>& characters) {
    QHash<int, FavoriteCharacterSlot> out;
    for (const FavoriteCharacterSlot& slot : state.characterSlots) {
        const std::optional<int> index = matchFavoriteSlotToCharacter(slot, characters);
        if (!index) continue;
        const auto stored = out.constFind(*index);
        if (stored == out.cend()) {
            out.insert(*index, slot);
            continue;
        }
        const bool newSelected = state.isSlotSelected(slot);
        const bool oldSelected = state.isSlotSelected(*stored);
        if (newSelected && !oldSelected) out.insert(*index, slot);
        // A locked slot wins only over one of the same selection: taking an
        // unselected locked slot over a selected one would show a favourite
        // listed twice as not selected.
        else if (newSelected == oldSelected && slot.locked && !stored->locked) out.insert(*index, slot);
    }
    return out;
}

QSet<int> selectedCharacterIndexes(const FavoriteCharactersState& state, const QList<AnimeCharacter>& characters) {
    QSet<int> out;
    const QHash<int, FavoriteCharacterSlot> slotMap = favoriteSlotsByCharacter(state, characters);
    for (auto it = slotMap.cbegin(); it != slotMap.cend(); ++it)
        if (state.isSlotSelected(it.value())) out.insert(it.key());
    return out;
}

QSet<int> lockedSelectedCharacterIndexes(const FavoriteCharactersState& state,
                                         const QList<AnimeCharacter>& characters) {
    QSet<int> out;
    const QHash<int, FavoriteCharacterSlot> slotMap = favoriteSlotsByCharacter(state, characters);
    for (auto it = slotMap.cbegin(); it != slotMap.cend(); ++it)
        if (it.value().locked && state.isSlotSelected(it.value())) out.insert(it.key());
    return out;
}

Task<FavoriteCharactersState> fetchFavoriteCharactersState(qint64 postId, qint64 userId) {
    if (userId < 1 || postId < 1) co_return FavoriteCharactersState::emptyFor(postId);
    const QString hash = co_await UserSession::instance().requireUserHash(userId);
    Json request = Json::object();
    request["method"] = "getAnimeFavoriteCharactersState";
    request["user_id"] = QString::number(userId).toStdString();
    request["user_hash"] = hash.toStdString();
    request["post_id"] = QString::number(postId).toStdString();
    const Json reply = co_await ApiClient::request(std::move(request), ApiClient::BareFailure::ToCaller);
    ensureFavoritesReplySucceeded(reply, QStringLiteral("Не удалось загрузить избранных персонажей"),
                                  QStringLiteral("getAnimeFavoriteCharactersState"));
    Json payload = unwrapFavoritesPayload(jsonValueAt(reply, "result"));
    if (jsonValueAt(payload, "post_id").is_null()) payload["post_id"] = postId;
    co_return FavoriteCharactersState::fromJson(payload);
}

bool isFavoritesSignInFailure(std::exception_ptr failure) {
    if (!failure) return false;
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException& e) {
        if (e.statusCode() == 401) return true;
    } catch (const HttpStatusException& e) {
        if (e.statusCode() == 401) return true;
    } catch (...) {
    }
    const QString text = cleanErrorText(failure).toLower();
    if (text.contains(UserSession::kSessionExpiredMessage.toLower())) return true;
    if (text.contains(QLatin1String("unauthorized")) || text.contains(QLatin1String("hash not valid"))) return true;
    // The reply's code leads the text as "401: …" (or is all of it).
    static const QRegularExpression code(QStringLiteral("^401(:|$)"));
    return code.match(text).hasMatch();
}

}  // namespace quorvinel
