#pragma once

// Readings of an app notice: a loosely typed JSON map whose material kind and
// id may stand under many keys, at the top level or in nested payloads that
// may arrive as JSON text. Pure functions; bad input is skipped, never thrown.

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvinel {

// The notice's "payload" when it is a map; a non-empty text holding a JSON
// object gives that object; anything else the empty map.
Json noticePayloadMap(const Json& notice);
// A map as it is; any other value as trimmed text: "", "null" (any case)
// and text that does not decode to a map give none.
std::optional<Json> noticeMapValue(const Json& value);
// Adds every positive id `value` holds to `ids` (kept once, in order): lists
// element by element, "[..]"/"{..}" texts decoded, "a,b" texts split.
void addNoticeIdsFrom(const Json& value, QList<qint64>& ids);

// The notice's "id" as a whole number; 0 when it is not one.
qint64 noticeIdOf(const Json& notice);

// The flattened notice with, when it names a material, the material written
// under the canonical keys and marked "admin_info".
Json normalizeNotice(const Json& notice);
// The target id of a normalised notice; 0 when none.
qint64 noticeTargetId(const Json& normalized);
// The target kind of a normalised notice, trimmed and lower-cased.
QString noticeTargetKind(const Json& normalized);
bool noticeHasTarget(const Json& notice);
QString noticeTargetHint(const Json& notice);

// The screen a notice opens; the screens themselves belong to later areas,
// which open it through the notice presenter.
struct NoticeTargetRoute {
    enum class Screen { SitePost, UserPost, PublicProfile, GroupChat, UsersFeed };
    Screen screen = Screen::SitePost;
    qint64 id = 0;       // 0 for the feed
    QString title;       // group chats only
    bool operator==(const NoticeTargetRoute&) const = default;
};
std::optional<NoticeTargetRoute> noticeTargetRoute(const Json& notice);

// The three kinds shown only as desktop toasts.
bool isNewEpisodeNotice(const Json& notice);
bool isEveningOpenNotice(const Json& notice);
bool isTournamentRoundNotice(const Json& notice);

// The title's post id of a new-episode notice (payload read as map or text):
// the first positive id of the payload's "post_id", "target_id", "material_id",
// then the notice's "post_id", "target_id"; 0 when none.
qint64 noticeAnimeId(const Json& notice);
qint64 noticeEveningChatId(const Json& notice);
struct NoticeTournamentTarget {
    qint64 tournamentId = 0;
    qint64 round = 0;
};
NoticeTournamentTarget noticeTournamentTarget(const Json& notice);
// "anime:" and the post id when there is one, else "notice:" and `noticeId`.
QString newEpisodeToastPayload(const Json& notice, qint64 noticeId);

}  // namespace quorvinel
