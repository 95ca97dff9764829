#pragma once

// What the room's chat panel shows: the members strip (the host, the
// avatars and the rest count), the composer's face (its hint, the limit
// counter, which buttons may be pressed) and the room actions sheet's
// items for the user's role. Pure rules, so each can be checked by table.

#include "rooms/watch_room.h"
#include "rooms/watch_room_member.h"

#include <QList>
#include <QString>

namespace quorvinel {

// The longest chat message the server takes, in characters.
inline constexpr int kRoomChatMessageLimit = 1000;
// The counter shows from this many characters on.
inline constexpr int kRoomChatCounterFrom = 800;

// The member shown as the room's host: the creator's or the leader's entry,
// else one made from the room's creator fields.
WatchRoomMember watchRoomHostMember(const WatchRoom& room);

struct WatchRoomMembersStrip {
    WatchRoomMember host;
    QList<WatchRoomMember> shown;  // the avatars of the group
    int restCount = 0;             // the others not shown
    bool group = false;            // at least one other member
    // The host chip's and the status pill's shares of the width (tall only).
    int hostShare = 0;
    int pillShare = 0;
    double height = 0;
    double sidePadding = 0;
};
// `width` is the strip's available width; not finite counts as 420.
WatchRoomMembersStrip watchRoomMembersStrip(const WatchRoom& room, bool tall, double width);

struct WatchRoomComposerInputs {
    bool canWrite = true;
    bool listening = false;
    bool sendingMessage = false;
    bool sendingDictation = false;
    int length = 0;
};
struct WatchRoomComposerFace {
    QString hint;
    bool locked = false;  // the lock icon at the field's start
    bool fieldEnabled = false;
    QString micTooltip;
    bool micEnabled = false;
    bool sendEnabled = false;
    bool sendBusy = false;
    QString counter;  // empty below kRoomChatCounterFrom
    bool overLimit = false;
};
// Texts come untranslated; the caller translates.
WatchRoomComposerFace watchRoomComposerFace(const WatchRoomComposerInputs& in);

// The text cut to the server's limit (a surrogate pair is never split).
QString capRoomChatText(const QString& text);

struct WatchRoomActionItem {
    QString value;  // "kodik", "invite", "members", "close", "leave"
    QString icon;
    QString title;
    QString subtitle;
};
struct WatchRoomActionRole {
    bool voiceRoom = false;
    bool leads = false;
    bool canModerate = false;
    bool canCloseRoom = false;
};
// The sheet's items in their order. "Закрыть комнату" needs both the right
// to close and the lead: the server takes "close" only from the leader.
QList<WatchRoomActionItem> watchRoomActionItems(const WatchRoomActionRole& role);

}  // namespace quorvinel
