#pragma once

// The watch-room server calls, one per method. Every request starts with
// "method", "user_id" and "user_hash" (fetched first), then the call's own
// keys in a fixed order: integers as decimal text, playback times and rates
// with three decimals, flags "1"/"0", blank optional texts left out. Only a
// reply whose status is exactly "success" passes; any other fails with the
// reply's message, else the call's own fallback text. Nothing is retried
// here, and no request map is logged (it carries the user's hash).

#include "core/async/task.h"
#include "core/enums/app_enums.h"
#include "core/json.h"
#include "rooms/watch_room_message.h"
#include "rooms/watch_room_results.h"
#include "rooms/watch_room_state_reply.h"
#include "rooms/watch_room_translation_option.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvinel {

// The optional values a control action carries; each is sent only when set
// (texts only when not blank).
struct WatchRoomControlValues {
    std::optional<double> position;  // seconds
    std::optional<double> duration;  // seconds
    std::optional<bool> isPlaying;
    std::optional<double> speed;
    std::optional<WatchRoomPlayerType> playerType;
    std::optional<qint64> episodeIndex;
    QString episodeTitle;
    QString episodeUrl;
    QString kodikUrl;
    QString sourceUrl;
    QString qualityLabel;
    QString qualityUrl;
    QString voiceTranslationId;
    QString voiceTranslationTitle;
    std::optional<bool> autoNextEnabled;
};

// What a new room starts with. The quality is always automatic and no
// voice-over is named: members pick their own after joining.
struct WatchRoomCreateArguments {
    qint64 postId = 0;
    QString animeTitle;
    QString roomTitle;
    QString poster;
    WatchRoomPlayerType playerType = WatchRoomPlayerType::Internal;
    WatchRoomVisibility visibility = WatchRoomVisibility::Public;
    qint64 episodeIndex = 0;
    QString episodeTitle;
    QString episodeUrl;
    QString kodikUrl;
    QString sourceUrl;
    QString qualityUrl;
    bool autoNextEnabled = true;
    QList<qint64> inviteUserIds;
};

// The request maps, built without sending (the calls below use them). Throw
// PreconditionError for a time or rate that is not finite.
namespace watch_room_requests {
Json getWatchRooms(qint64 userId, const QString& hash, qint64 limit, qint64 postId, const QString& scope, qint64 start);
Json createWatchRoom(qint64 userId, const QString& hash, const WatchRoomCreateArguments& room);
Json joinWatchRoom(qint64 userId, const QString& hash, const QString& roomId);
Json leaveWatchRoom(qint64 userId, const QString& hash, const QString& roomId);
Json getWatchRoomState(qint64 userId, const QString& hash, qint64 afterMessageId, const QString& roomId);
Json controlWatchRoom(qint64 userId, const QString& hash, const QString& action, const QString& roomId,
                      const WatchRoomControlValues& values);
Json moderateWatchRoom(qint64 userId, const QString& hash, const QString& action, const QString& roomId,
                       qint64 targetUserId);
Json inviteWatchRoom(qint64 userId, const QString& hash, const QList<qint64>& userIds, const QString& roomId);
Json sendWatchRoomMessage(qint64 userId, const QString& hash, const QString& roomId, const QString& text);
Json getWatchRoomVoiceOptions(qint64 userId, const QString& hash, qint64 episodeIndex, bool forceRefresh,
                              const QString& roomId);
Json reportWatchRoomAdHold(qint64 userId, const QString& hash, bool hold, bool resumePlaying, const QString& roomId,
                           double position, double duration, double speed);

// 12.5 → "12.500". Throws PreconditionError for NaN and infinities.
QString playbackNumber(double value);
// [17,42] as JSON array text.
QString userIdListText(const QList<qint64>& ids);
}  // namespace watch_room_requests

class WatchRoomsApi {
public:
    static Task<WatchRoomListPage> getWatchRooms(qint64 limit, qint64 postId, QString scope, qint64 userId,
                                                 qint64 start = 0);
    static Task<WatchRoomCreateResult> createWatchRoom(WatchRoomCreateArguments room, qint64 userId);
    static Task<WatchRoomStateReply> joinWatchRoom(QString roomId, qint64 userId);
    static Task<void> leaveWatchRoom(QString roomId, qint64 userId);
    static Task<WatchRoomStateReply> getWatchRoomState(qint64 afterMessageId, QString roomId, qint64 userId);
    // Actions: "play", "pause", "seek", "speed", "voice", "quality", "episode",
    // "next_episode", "autonext", "state", "heartbeat", "close"; sent as given.
    static Task<WatchRoomStateReply> controlWatchRoom(QString action, QString roomId, qint64 userId,
                                                      WatchRoomControlValues values = {});
    static Task<WatchRoomStateReply> moderateWatchRoom(QString action, QString roomId, qint64 targetUserId,
                                                       qint64 userId);
    static Task<WatchRoomInviteResult> inviteWatchRoom(QList<qint64> userIds, QString roomId, qint64 userId);
    // Fails with "Сообщение не отправлено" when the reply holds no message.
    static Task<WatchRoomMessage> sendWatchRoomMessage(QString roomId, QString text, qint64 userId);
    // The server's order; options without a source address are left out.
    static Task<QList<WatchRoomTranslationOption>> getWatchRoomVoiceOptions(qint64 episodeIndex, bool forceRefresh,
                                                                            QString roomId, qint64 userId);
    static Task<WatchRoomStateReply> reportWatchRoomAdHold(bool hold, bool resumePlaying, QString roomId,
                                                           double position, double duration, double speed,
                                                           qint64 userId);

    // The options of a voice-options result: "items", else "options".
    static QList<WatchRoomTranslationOption> voiceOptionsFromResult(const Json& result);
    // The reply's result map once its status is "success"; else throws
    // MessageException with the reply's message or `fallback`.
    static Json successfulResult(const Json& reply, const QString& fallback);
};

}  // namespace quorvinel
