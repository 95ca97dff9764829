#include "rooms/watch_room_roles.h"

#include "core/values/ecma_regex.h"

#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace quorvinel {
namespace {

QString onlyTranslationsOf(const QString& link) {
    if (link.isEmpty()) return {};
    const QUrl url(link.startsWith(QLatin1String("//")) ? QStringLiteral("https:") + link : link);
    return trimmedText(QUrlQuery(url).queryItemValue(QStringLiteral("only_translations"), QUrl::FullyDecoded));
}

}  // namespace

const WatchRoomMember* ownRoomMember(const WatchRoom& room, qint64 userId) {
    for (const WatchRoomMember& member : room.members) {
        if (member.userId == userId) return &member;
    }
    return nullptr;
}

bool canControl(const WatchRoom* room, qint64 userId) {
    if (!room) return false;
    // After a transfer the server's word counts: a creator who handed the
    // room on must not fight the new leader.
    if (room->canControlGiven) return room->canControl;
    return room->canControl || room->creatorId == userId;
}

bool isOwner(const WatchRoom* room, qint64 userId) {
    if (!room) return false;
    return room->isOwner || room->creatorId == userId;
}

bool canModerate(const WatchRoom* room, qint64 userId) {
    if (!room) return false;
    if (canControl(room, userId) || room->canModerate) return true;
    const WatchRoomMember* own = ownRoomMember(*room, userId);
    return own && own->isModerator;
}

bool canWriteChat(const WatchRoom* room, qint64 userId) {
    if (!room) return false;
    const WatchRoomMember* own = ownRoomMember(*room, userId);
    if (canControl(room, userId) || (own && own->isModerator)) return true;
    if (!room->canChat) return false;
    return own ? own->canWriteChat : true;
}

QString roomVoiceTranslationId(const WatchRoom& room) {
    if (!room.voiceTranslationId.isEmpty()) return room.voiceTranslationId;
    if (QString id = onlyTranslationsOf(room.sourceUrl); !id.isEmpty()) return id;
    return onlyTranslationsOf(room.kodikUrl);
}

QString currentVoiceOptionKey(const WatchRoom& room, const QList<WatchRoomTranslationOption>& options) {
    const QString id = roomVoiceTranslationId(room);
    if (!id.isEmpty()) {
        for (const auto& option : options) {
            if (trimmedText(option.translationId) == id) return option.selectionKey();
        }
    }
    const QString title = normalizeTranslationLabel(room.voiceTranslationTitle);
    if (!title.isEmpty()) {
        for (const auto& option : options) {
            if (normalizeTranslationLabel(option.title) == title ||
                normalizeTranslationLabel(option.displayLabel()) == title) {
                return option.selectionKey();
            }
        }
    }
    for (const auto& option : options) {
        if (option.isCurrent) return option.selectionKey();
    }
    return {};
}

QString shownQualityLabel(const QString& label) {
    return isAutoQualityLabel(label) ? QStringLiteral("Авто") : trimmedText(label);
}

QString episodeKey(const QString& roomId, qint64 episodeIndex, const QString& streamUrl) {
    return roomId + QLatin1Char('|') + QString::number(episodeIndex) + QLatin1Char('|') + streamUrl;
}

qint64 episodeCount(const WatchRoom& room, qint64 titleEpisodes, const QList<WatchRoomTranslationOption>& cached) {
    if (titleEpisodes > 0) return titleEpisodes;
    if (room.playerType != WatchRoomPlayerType::Voice) return 0;
    qint64 count = std::max<qint64>(room.episodeIndex + 1, 0);
    for (const auto& option : cached) count = std::max({count, option.episode, option.episodeCount});
    return count;
}

}  // namespace quorvinel
