#pragma once

// Who may do what to whom in a room's participants sheet: the flags of each
// member row and the entries of its action menu, worked out once from the
// room as the sheet was opened and the viewer.

#include "rooms/watch_room.h"

#include <QList>
#include <QString>

namespace quorvinel {

struct WatchRoomParticipantRow {
    WatchRoomMember member;
    QString displayName;  // the trimmed name, else "Участник" (translated)
    QString initial;      // the display name's first character, upper-cased
    QString roleLabel;
    bool isSelf = false;
    bool rowIsLeader = false;
    bool canModerateRow = false;
    bool canManageModerators = false;
    bool canSocial = false;
    bool canAddFriend = false;
    bool showMenu = false;
};

struct WatchRoomMemberMenuEntry {
    QString value;  // empty for the divider
    QString icon;
    QString label;
    bool enabled = true;
    bool danger = false;
    bool isDivider() const { return value.isEmpty(); }
};

class WatchRoomParticipantRules {
public:
    WatchRoomParticipantRules(const WatchRoom& room, qint64 viewerUserId, bool viewerCanModerate);

    bool viewerIsOwner() const { return viewerIsOwner_; }
    bool viewerIsModeratorOnly() const { return viewerCanModerate_ && !viewerIsOwner_; }

    WatchRoomParticipantRow row(const WatchRoomMember& member) const;
    QList<WatchRoomParticipantRow> rows() const;
    QList<WatchRoomMemberMenuEntry> menu(const WatchRoomParticipantRow& row) const;

private:
    WatchRoom room_;
    qint64 viewer_;
    bool viewerCanModerate_;
    bool viewerIsOwner_;
};

}  // namespace quorvinel
