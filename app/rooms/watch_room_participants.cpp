#include "rooms/watch_room_participants.h"

#include "core/texts/translate.h"

namespace quorvinel {

WatchRoomParticipantRules::WatchRoomParticipantRules(const WatchRoom& room, qint64 viewerUserId,
                                                     bool viewerCanModerate)
    : room_(room),
      viewer_(viewerUserId),
      viewerCanModerate_(viewerCanModerate),
      viewerIsOwner_((viewerUserId > 0 && room.creatorId == viewerUserId) || room.isOwner) {}

WatchRoomParticipantRow WatchRoomParticipantRules::row(const WatchRoomMember& member) const {
    WatchRoomParticipantRow row;
    row.member = member;
    const QString name = member.name.trimmed();
    row.displayName = name.isEmpty() ? translateText(QStringLiteral("Участник")) : name;
    row.initial = row.displayName.left(1).toUpper();
    row.isSelf = member.userId == viewer_;
    row.rowIsLeader = member.isLeader || (member.userId > 0 && member.userId == room_.creatorId);
    // A row without an account (user id 0) has nobody to moderate: the
    // server could not be asked about it.
    const bool hasAccount = member.userId > 0;
    row.canModerateRow = hasAccount && viewerCanModerate_ && !row.isSelf && !row.rowIsLeader &&
                         (!viewerIsModeratorOnly() || !member.isModerator);
    row.canManageModerators = hasAccount && viewerIsOwner_ && !row.isSelf && !row.rowIsLeader;
    row.canSocial = !row.isSelf && member.userId > 0;
    const QString status = member.friendStatus.trimmed().toLower();
    row.canAddFriend = row.canSocial && !member.isFriend &&
                       (member.canSendFriendRequest || status.isEmpty() || status == u"none");
    row.showMenu = row.canSocial || row.canModerateRow || row.canManageModerators;
    if (row.rowIsLeader)
        row.roleLabel = translateText(QStringLiteral("Создатель"));
    else if (member.isModerator)
        row.roleLabel = translateText(QStringLiteral("Модератор"));
    else if (member.canWriteChat)
        row.roleLabel = translateText(QStringLiteral("Может писать в чат"));
    else
        row.roleLabel = translateText(QStringLiteral("Чат закрыт"));
    return row;
}

QList<WatchRoomParticipantRow> WatchRoomParticipantRules::rows() const {
    QList<WatchRoomParticipantRow> out;
    for (const WatchRoomMember& member : room_.members) out << row(member);
    return out;
}

QList<WatchRoomMemberMenuEntry> WatchRoomParticipantRules::menu(const WatchRoomParticipantRow& row) const {
    QList<WatchRoomMemberMenuEntry> out;
    const auto add = [&](const char* value, const char* icon, const char* label, bool enabled = true,
                         bool danger = false) {
        out.append({QString::fromLatin1(value), QString::fromLatin1(icon), translateText(QString::fromUtf8(label)),
                    enabled, danger});
    };
    const WatchRoomMember& member = row.member;
    const QString status = member.friendStatus.trimmed().toLower();
    if (row.canSocial) {
        add("profile", "person_search", "Посмотреть профиль");
        add("pm", "mail_outline", "Написать в ЛС");
        if (member.isFriend)
            add("friend_done", "check_circle", "Ваш друг", false);
        else if (row.canAddFriend)
            add("friend_add", "person_add_alt_1", "Добавить в друзья");
        else if (status == u"outgoing" || member.outgoingFriendRequestId > 0)
            add("friend_outgoing", "hourglass_top", "Заявка отправлена", false);
        else if (status == u"incoming" || member.incomingFriendRequestId > 0)
            add("friend_incoming", "mark_email_unread", "Заявка уже есть", false);
        else
            add("friend_disabled", "person_off_outlined", "Добавление недоступно", false);
        if (row.canModerateRow || row.canManageModerators) out.append(WatchRoomMemberMenuEntry{});
    }
    if (row.canModerateRow) {
        if (member.canWriteChat)
            add("mute", "speaker_notes_off", "Запретить чат");
        else
            add("unmute", "speaker_notes", "Разрешить чат");
        add("kick", "person_remove_alt_1", "Выгнать из комнаты", true, true);
    }
    if (row.canManageModerators) {
        if (member.isModerator)
            add("unmod", "shield_outlined", "Снять модератора");
        else
            add("mod", "shield", "Назначить модератором");
        add("transfer", "admin_panel_settings", "Передать права");
    }
    return out;
}

}  // namespace quorvinel
