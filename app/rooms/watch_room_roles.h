#pragma once

// What the signed-in user may do in a room, and the room's own choices of
// voice-over and quality, as pure functions of the room. A user id of 0
// stands for nobody signed in; a null room for a room not known yet.

#include "core/voiceover/kodik_catalog.h"  // isAutoQualityLabel
#include "rooms/watch_room.h"
#include "rooms/watch_room_translation_option.h"

#include <QList>
#include <QString>

namespace quorvinel {

// The first member entry of `userId`, or null.
const WatchRoomMember* ownRoomMember(const WatchRoom& room, qint64 userId);

// The user leads the room: the server says so, or the user made it.
bool canControl(const WatchRoom* room, qint64 userId);
bool isOwner(const WatchRoom* room, qint64 userId);
bool canModerate(const WatchRoom* room, qint64 userId);
// A leader or moderator always may; else not in a room whose chat is off;
// else as the own member entry says (true without one).
bool canWriteChat(const WatchRoom* room, qint64 userId);

// The room's voice-over id: its own, else the "only_translations" of its
// source address, else that of its Kodik address.
QString roomVoiceTranslationId(const WatchRoom& room);
// The selection key of the room's current option in `options` (by id, then
// by normalised title, then the one flagged current); empty when none fits.
QString currentVoiceOptionKey(const WatchRoom& room, const QList<WatchRoomTranslationOption>& options);

// The label trimmed, "Авто" for an automatic one.
QString shownQualityLabel(const QString& label);

// The room id, the episode index and the stream joined by "|".
QString episodeKey(const QString& roomId, qint64 episodeIndex, const QString& streamUrl);
// The episodes a room's picker offers: the title's when it has any; for a
// voice room without them the most the room and the cached voice options
// tell of; else 0.
qint64 episodeCount(const WatchRoom& room, qint64 titleEpisodes, const QList<WatchRoomTranslationOption>& cached);

}  // namespace quorvinel
