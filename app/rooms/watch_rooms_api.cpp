#include "rooms/watch_rooms_api.h"

#include "core/apiclient/api_client.h"
#include "core/errors.h"
#include "core/session/user_session.h"
#include "core/values/ecma_regex.h"
#include "rooms/watch_room_values.h"

#include <cmath>

namespace quorvinel {
namespace watch_room_requests {
namespace {

Json commonKeys(const char* method, qint64 userId, const QString& hash) {
    Json map = Json::object();
    map["method"] = method;
    map["user_id"] = std::to_string(userId);
    map["user_hash"] = toJson(hash);
    return map;
}

void putInt(Json& map, const char* key, qint64 value) { map[key] = std::to_string(value); }
void putFlag(Json& map, const char* key, bool value) { map[key] = value ? "1" : "0"; }
void putReal(Json& map, const char* key, double value) { map[key] = toJson(playbackNumber(value)); }
// Blank texts are left out; a sent text is the trimmed one.
void putText(Json& map, const char* key, const QString& value) {
    const QString trimmed = trimmedText(value);
    if (!trimmed.isEmpty()) map[key] = toJson(trimmed);
}
const char* playerTypeText(WatchRoomPlayerType type) {
    return type == WatchRoomPlayerType::Voice ? "voice" : "internal";
}

}  // namespace

QString playbackNumber(double value) {
    if (!std::isfinite(value)) throw PreconditionError(QStringLiteral("playback value is not finite"));
    return QString::number(value, 'f', 3);
}

QString userIdListText(const QList<qint64>& ids) {
    Json list = Json::array();
    for (const qint64 id : ids) list.push_back(id);
    return dumpJsonText(list);
}

Json getWatchRooms(qint64 userId, const QString& hash, qint64 limit, qint64 postId, const QString& scope,
                   qint64 start) {
    Json map = commonKeys("getWatchRooms", userId, hash);
    if (postId > 0) putInt(map, "post_id", postId);
    putInt(map, "start", start);
    putInt(map, "limit", limit);
    map["scope"] = toJson(scope);
    return map;
}

Json createWatchRoom(qint64 userId, const QString& hash, const WatchRoomCreateArguments& room) {
    Json map = commonKeys("createWatchRoom", userId, hash);
    putInt(map, "post_id", room.postId);
    map["anime_title"] = toJson(room.animeTitle);
    putText(map, "room_title", room.roomTitle);
    putText(map, "poster", room.poster);
    map["player_type"] = playerTypeText(room.playerType);
    map["visibility"] = room.visibility == WatchRoomVisibility::Private ? "private" : "public";
    putInt(map, "episode_index", room.episodeIndex);
    putText(map, "episode_title", room.episodeTitle);
    const QString source = trimmedText(room.sourceUrl);
    auto orSource = [&](const QString& own) {
        const QString trimmed = trimmedText(own);
        return trimmed.isEmpty() ? source : trimmed;
    };
    if (room.playerType == WatchRoomPlayerType::Voice) {
        map["kodik_url"] = toJson(orSource(room.kodikUrl));
    } else {
        map["episode_url"] = toJson(orSource(room.episodeUrl));
    }
    map["source_url"] = toJson(source);
    map["quality_label"] = "Авто";
    putText(map, "quality_url", room.qualityUrl);
    putFlag(map, "auto_next_enabled", room.autoNextEnabled);
    if (!room.inviteUserIds.isEmpty()) map["invite_user_ids"] = toJson(userIdListText(room.inviteUserIds));
    return map;
}

Json joinWatchRoom(qint64 userId, const QString& hash, const QString& roomId) {
    Json map = commonKeys("joinWatchRoom", userId, hash);
    map["room_id"] = toJson(roomId);
    return map;
}

Json leaveWatchRoom(qint64 userId, const QString& hash, const QString& roomId) {
    Json map = commonKeys("leaveWatchRoom", userId, hash);
    map["room_id"] = toJson(roomId);
    return map;
}

Json getWatchRoomState(qint64 userId, const QString& hash, qint64 afterMessageId, const QString& roomId) {
    Json map = commonKeys("getWatchRoomState", userId, hash);
    map["room_id"] = toJson(roomId);
    putInt(map, "after_msg_id", afterMessageId);
    map["message_limit"] = "80";
    return map;
}

Json controlWatchRoom(qint64 userId, const QString& hash, const QString& action, const QString& roomId,
                      const WatchRoomControlValues& v) {
    Json map = commonKeys("controlWatchRoom", userId, hash);
    map["room_id"] = toJson(roomId);
    map["action"] = toJson(action);
    if (v.position) putReal(map, "position", *v.position);
    if (v.duration) putReal(map, "duration", *v.duration);
    if (v.isPlaying) putFlag(map, "is_playing", *v.isPlaying);
    if (v.speed) putReal(map, "speed", *v.speed);
    if (v.playerType) map["player_type"] = playerTypeText(*v.playerType);
    if (v.episodeIndex) putInt(map, "episode_index", *v.episodeIndex);
    putText(map, "episode_title", v.episodeTitle);
    putText(map, "episode_url", v.episodeUrl);
    putText(map, "kodik_url", v.kodikUrl);
    putText(map, "source_url", v.sourceUrl);
    putText(map, "quality_label", v.qualityLabel);
    putText(map, "quality_url", v.qualityUrl);
    putText(map, "voice_translation_id", v.voiceTranslationId);
    putText(map, "voice_translation_title", v.voiceTranslationTitle);
    if (v.autoNextEnabled) putFlag(map, "auto_next_enabled", *v.autoNextEnabled);
    return map;
}

Json moderateWatchRoom(qint64 userId, const QString& hash, const QString& action, const QString& roomId,
                       qint64 targetUserId) {
    Json map = commonKeys("moderateWatchRoom", userId, hash);
    map["room_id"] = toJson(roomId);
    map["action"] = toJson(action);
    putInt(map, "target_user_id", targetUserId);
    return map;
}

Json inviteWatchRoom(qint64 userId, const QString& hash, const QList<qint64>& userIds, const QString& roomId) {
    Json map = commonKeys("inviteWatchRoom", userId, hash);
    map["room_id"] = toJson(roomId);
    map["invite_user_ids"] = toJson(userIdListText(userIds));
    return map;
}

Json sendWatchRoomMessage(qint64 userId, const QString& hash, const QString& roomId, const QString& text) {
    Json map = commonKeys("sendWatchRoomMessage", userId, hash);
    map["room_id"] = toJson(roomId);
    map["text"] = toJson(text);
    return map;
}

Json getWatchRoomVoiceOptions(qint64 userId, const QString& hash, qint64 episodeIndex, bool forceRefresh,
                              const QString& roomId) {
    Json map = commonKeys("getWatchRoomVoiceOptions", userId, hash);
    map["room_id"] = toJson(roomId);
    putInt(map, "episode_index", episodeIndex);
    if (forceRefresh) map["force_refresh"] = "1";
    return map;
}

Json reportWatchRoomAdHold(qint64 userId, const QString& hash, bool hold, bool resumePlaying, const QString& roomId,
                           double position, double duration, double speed) {
    Json map = commonKeys("reportWatchRoomAdHold", userId, hash);
    map["room_id"] = toJson(roomId);
    putFlag(map, "hold", hold);
    putReal(map, "position", position);
    putReal(map, "duration", duration);
    putReal(map, "speed", speed);
    putFlag(map, "resume_playing", resumePlaying);
    return map;
}

}  // namespace watch_room_requests

namespace {

namespace rq = watch_room_requests;

Task<QString> userHashOf(qint64 userId) { return UserSession::instance().requireUserHash(userId); }

// The result map of a successful reply to `map`.
Task<Json> roomCall(Json map, QString fallback) {
    const Json reply = co_await ApiClient::request(std::move(map), ApiClient::BareFailure::ToCaller);
    co_return WatchRoomsApi::successfulResult(reply, fallback);
}

}  // namespace

Json WatchRoomsApi::successfulResult(const Json& reply, const QString& fallback) {
    const Json& status = reply.is_object() ? roomValueOf(reply, {"status"}) : Json();
    if (readRoomText(status) != QLatin1String("success")) {
        const QString message =
            reply.is_object() ? trimmedText(readRoomText(roomValueOf(reply, {"message"}))) : QString();
        throw MessageException(message.isEmpty() ? fallback : message);
    }
    return watchRoomResultMap(reply);
}

QList<WatchRoomTranslationOption> WatchRoomsApi::voiceOptionsFromResult(const Json& result) {
    const Json& items = roomValueOf(result, {"items", "options"});
    QList<WatchRoomTranslationOption> options;
    if (!items.is_array()) return options;
    for (const Json& item : items) {
        if (!item.is_object()) continue;
        WatchRoomTranslationOption option = WatchRoomTranslationOption::fromJson(item);
        if (!option.sourceUrl.isEmpty()) options << std::move(option);
    }
    return options;
}

Task<WatchRoomListPage> WatchRoomsApi::getWatchRooms(qint64 limit, qint64 postId, QString scope, qint64 userId,
                                                     qint64 start) {
    const QString hash = co_await userHashOf(userId);
    const Json result = co_await roomCall(rq::getWatchRooms(userId, hash, limit, postId, scope, start),
                                          QStringLiteral("Не удалось получить комнаты просмотра"));
    co_return WatchRoomListPage::fromResult(result);
}

Task<WatchRoomCreateResult> WatchRoomsApi::createWatchRoom(WatchRoomCreateArguments room, qint64 userId) {
    const QString hash = co_await userHashOf(userId);
    const Json result =
        co_await roomCall(rq::createWatchRoom(userId, hash, room), QStringLiteral("Не удалось создать комнату"));
    co_return WatchRoomCreateResult::fromResult(result);
}

Task<WatchRoomStateReply> WatchRoomsApi::joinWatchRoom(QString roomId, qint64 userId) {
    const QString hash = co_await userHashOf(userId);
    const Json result =
        co_await roomCall(rq::joinWatchRoom(userId, hash, roomId), QStringLiteral("Не удалось войти в комнату"));
    co_return WatchRoomStateReply::fromResult(result);
}

Task<void> WatchRoomsApi::leaveWatchRoom(QString roomId, qint64 userId) {
    const QString hash = co_await userHashOf(userId);
    co_await roomCall(rq::leaveWatchRoom(userId, hash, roomId), QStringLiteral("Не удалось выйти из комнаты"));
}

Task<WatchRoomStateReply> WatchRoomsApi::getWatchRoomState(qint64 afterMessageId, QString roomId, qint64 userId) {
    const QString hash = co_await userHashOf(userId);
    const Json result = co_await roomCall(rq::getWatchRoomState(userId, hash, afterMessageId, roomId),
                                          QStringLiteral("Не удалось обновить комнату"));
    co_return WatchRoomStateReply::fromResult(result);
}

Task<WatchRoomStateReply> WatchRoomsApi::controlWatchRoom(QString action, QString roomId, qint64 userId,
                                                          WatchRoomControlValues values) {
    // Refused before the hash is fetched: nothing half-formed is sent.
    rq::controlWatchRoom(userId, {}, action, roomId, values);
    const QString hash = co_await userHashOf(userId);
    const Json result = co_await roomCall(rq::controlWatchRoom(userId, hash, action, roomId, values),
                                          QStringLiteral("Не удалось управлять комнатой"));
    co_return WatchRoomStateReply::fromResult(result);
}

Task<WatchRoomStateReply> WatchRoomsApi::moderateWatchRoom(QString action, QString roomId, qint64 targetUserId,
                                                           qint64 userId) {
    const QString hash = co_await userHashOf(userId);
    const Json result = co_await roomCall(rq::moderateWatchRoom(userId, hash, action, roomId, targetUserId),
                                          QStringLiteral("Не удалось изменить участника комнаты"));
    co_return WatchRoomStateReply::fromResult(result);
}

Task<WatchRoomInviteResult> WatchRoomsApi::inviteWatchRoom(QList<qint64> userIds, QString roomId, qint64 userId) {
    const QString hash = co_await userHashOf(userId);
    const Json result = co_await roomCall(rq::inviteWatchRoom(userId, hash, userIds, roomId),
                                          QStringLiteral("Не удалось отправить приглашения"));
    co_return WatchRoomInviteResult::fromResult(result);
}

Task<WatchRoomMessage> WatchRoomsApi::sendWatchRoomMessage(QString roomId, QString text, qint64 userId) {
    const QString hash = co_await userHashOf(userId);
    const Json result = co_await roomCall(rq::sendWatchRoomMessage(userId, hash, roomId, text),
                                          QStringLiteral("Не удалось отправить сообщение"));
    const Json& message = roomValueOf(result, {"message"});
    if (!message.is_object()) throw MessageException(QStringLiteral("Сообщение не отправлено"));
    co_return WatchRoomMessage::fromJson(message);
}

Task<QList<WatchRoomTranslationOption>> WatchRoomsApi::getWatchRoomVoiceOptions(qint64 episodeIndex, bool forceRefresh,
                                                                                QString roomId, qint64 userId) {
    const QString hash = co_await userHashOf(userId);
    const Json result =
        co_await roomCall(rq::getWatchRoomVoiceOptions(userId, hash, episodeIndex, forceRefresh, roomId),
                          QStringLiteral("Не удалось получить озвучки Kodik"));
    co_return voiceOptionsFromResult(result);
}

Task<WatchRoomStateReply> WatchRoomsApi::reportWatchRoomAdHold(bool hold, bool resumePlaying, QString roomId,
                                                               double position, double duration, double speed,
                                                               qint64 userId) {
    rq::reportWatchRoomAdHold(userId, {}, hold, resumePlaying, roomId, position, duration, speed);
    const QString hash = co_await userHashOf(userId);
    const Json result = co_await roomCall(
        rq::reportWatchRoomAdHold(userId, hash, hold, resumePlaying, roomId, position, duration, speed),
        QStringLiteral("Не удалось обновить рекламную паузу комнаты"));
    co_return WatchRoomStateReply::fromResult(result);
}

}  // namespace quorvinel
