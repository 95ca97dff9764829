#include "rooms/watch_room.h"

#include "core/texts/translate.h"
#include "core/values/ecma_regex.h"
#include "rooms/watch_room_values.h"

namespace quorvinel {
namespace {

QString roomTextAt(const Json& map, std::initializer_list<std::string_view> keys) {
    return trimmedText(readRoomText(roomValueOf(map, keys)));
}

}  // namespace

WatchRoom WatchRoom::fromJson(const Json& map) {
    WatchRoom r;
    r.id = roomTextAt(map, {"room_id", "id"});
    r.postId = readRoomInt(roomValueOf(map, {"post_id"}));
    r.title = roomTextAt(map, {"title"});
    r.animeTitle = roomTextAt(map, {"anime_title", "title"});
    r.poster = readRoomUrl(roomValueOf(map, {"poster"}));
    r.creatorId = readRoomInt(roomValueOf(map, {"creator_id"}));
    r.creatorName = roomTextAt(map, {"creator_name"});
    r.creatorAvatar = readRoomUrl(roomValueOf(map, {"creator_avatar"}));
    r.playerType = parseWatchRoomPlayerType(roomValueOf(map, {"player_type"}));
    r.visibility = parseWatchRoomVisibility(roomValueOf(map, {"visibility"}));
    r.episodeIndex = readRoomInt(roomValueOf(map, {"episode_index"}));
    r.episodeTitle = roomTextAt(map, {"episode_title"});
    r.episodeUrl = readRoomUrl(roomValueOf(map, {"episode_url"}));
    r.kodikUrl = readRoomUrl(roomValueOf(map, {"kodik_url"}));
    r.sourceUrl = readRoomUrl(roomValueOf(map, {"source_url"}));
    if (r.sourceUrl.isEmpty()) r.sourceUrl = r.playerType == WatchRoomPlayerType::Voice ? r.kodikUrl : r.episodeUrl;
    r.qualityLabel = roomTextAt(map, {"quality_label"});
    r.qualityUrl = readRoomUrl(roomValueOf(map, {"quality_url"}));
    r.voiceTranslationId = roomTextAt(map, {"voice_translation_id"});
    r.voiceTranslationTitle = roomTextAt(map, {"voice_translation_title"});
    r.autoNextEnabled = readRoomFlag(roomValueOf(map, {"auto_next_enabled"}), true);
    r.lastAction = roomTextAt(map, {"last_action"});
    r.position = readRoomReal(roomValueOf(map, {"position"}));
    r.duration = readRoomReal(roomValueOf(map, {"duration"}));
    r.speed = readRoomReal(roomValueOf(map, {"speed"}), 1.0);
    r.isPlaying = readRoomFlag(roomValueOf(map, {"is_playing"}));
    r.version = readRoomInt(roomValueOf(map, {"version"}), 1);
    r.updatedAt = readRoomMillis(roomValueOf(map, {"updated_at_ms"}));
    if (!r.updatedAt) r.updatedAt = readRoomSeconds(roomValueOf(map, {"updated_at"}));
    r.closedAt = readRoomSeconds(roomValueOf(map, {"closed_at"}));
    if (const Json& members = roomValueOf(map, {"members"}); members.is_array()) {
        for (const Json& member : members) {
            if (member.is_object()) r.members << WatchRoomMember::fromJson(member);
        }
    }
    r.membersCount = readRoomInt(roomValueOf(map, {"members_count"}), r.members.size());
    r.isOwner = readRoomFlag(roomValueOf(map, {"is_owner"}));
    const Json& control = roomValueOf(map, {"can_control"});
    r.canControl = readRoomFlag(control);
    r.canControlGiven = !control.is_null();
    r.canModerate = readRoomFlag(roomValueOf(map, {"can_moderate", "can_moderate_chat"}));
    r.canChat = readRoomFlag(roomValueOf(map, {"can_chat"}), true);
    return r;
}

QString WatchRoom::displayTitle() const {
    if (!trimmedText(title).isEmpty()) return title;
    if (!trimmedText(animeTitle).isEmpty()) return animeTitle;
    return translateText(QStringLiteral("Комната"));
}

}  // namespace quorvinel
