#include "rooms/screen/watch_room_chat_panel.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {

WatchRoomMember watchRoomHostMember(const WatchRoom& room) {
    for (const WatchRoomMember& member : room.members) {
        if ((room.creatorId != 0 && member.userId == room.creatorId) || member.isLeader) return member;
    }
    WatchRoomMember host;
    host.userId = room.creatorId;
    host.name = room.creatorName.trimmed().isEmpty() ? QStringLiteral("Создатель") : room.creatorName;
    host.avatar = room.creatorAvatar;
    host.isLeader = true;
    host.canWriteChat = true;
    return host;
}

WatchRoomMembersStrip watchRoomMembersStrip(const WatchRoom& room, bool tall, double width) {
    const double w = std::isfinite(width) ? width : 420;
    WatchRoomMembersStrip strip;
    strip.host = watchRoomHostMember(room);
    strip.height = tall ? 64 : 52;
    strip.sidePadding = tall ? 12 : 10;
    QList<WatchRoomMember> others;
    for (const WatchRoomMember& member : room.members) {
        if (member.userId != strip.host.userId) others << member;
    }
    const int avatars = tall ? (w >= 430 ? 2 : 1) : (w >= 360 ? 3 : 2);
    strip.shown = others.mid(0, avatars);
    strip.restCount = int(std::max<qsizetype>(0, others.size() - strip.shown.size()));
    strip.group = !others.isEmpty();
    if (tall) {
        strip.hostShare = w < 430 ? 4 : 3;
        strip.pillShare = w < 430 ? 5 : 6;
    }
    return strip;
}

WatchRoomComposerFace watchRoomComposerFace(const WatchRoomComposerInputs& in) {
    WatchRoomComposerFace face;
    const bool sending = in.sendingMessage || in.sendingDictation;
    face.hint = !in.canWrite    ? QStringLiteral("Вам временно закрыли чат")
                : !in.listening ? QStringLiteral("Сообщение в комнату")
                                : QStringLiteral("Говорите — отправлю после паузы");
    face.locked = !in.canWrite;
    face.fieldEnabled = in.canWrite;
    face.micTooltip = in.listening ? QStringLiteral("Остановить и отправить") : QStringLiteral("Надиктовать сообщение");
    // A running dictation can always be stopped, even after a mute.
    face.micEnabled = !in.sendingMessage && (in.canWrite || in.listening);
    face.sendEnabled = in.canWrite && !sending && !in.listening && in.length <= kRoomChatMessageLimit;
    face.sendBusy = sending;
    face.overLimit = in.length > kRoomChatMessageLimit;
    if (in.length >= kRoomChatCounterFrom)
        face.counter = QStringLiteral("%1/%2").arg(in.length).arg(kRoomChatMessageLimit);
    return face;
}

QString capRoomChatText(const QString& text) {
    if (text.size() <= kRoomChatMessageLimit) return text;
    qsizetype end = kRoomChatMessageLimit;
    if (text.at(end - 1).isHighSurrogate()) --end;
    return text.left(end);
}

QList<WatchRoomActionItem> watchRoomActionItems(const WatchRoomActionRole& role) {
    const bool moderatorOnly = role.canModerate && !role.canCloseRoom && !role.leads;
    QList<WatchRoomActionItem> items;
    if (role.voiceRoom && role.leads)
        items << WatchRoomActionItem{QStringLiteral("kodik"), QStringLiteral("tune"), QStringLiteral("Настройки Kodik"),
                                     QStringLiteral("Скорость, качество и расширенный список озвучек")};
    if (role.canModerate) {
        items << WatchRoomActionItem{
            QStringLiteral("invite"), QStringLiteral("person_add"), QStringLiteral("Пригласить друзей"),
            moderatorOnly ? QStringLiteral("Модератор может приглашать друзей, но не управляет просмотром")
                          : QStringLiteral("Отправить приглашение в личные сообщения")};
        items << WatchRoomActionItem{QStringLiteral("members"), QStringLiteral("group"),
                                     QStringLiteral("Участники и модерация"),
                                     moderatorOnly ? QStringLiteral("Запрет чата и удаление из комнаты")
                                                   : QStringLiteral("Мут, модераторы, передача прав")};
    }
    // An owner who does not lead may not send "close": an item that could
    // only do nothing is left out.
    if (role.canCloseRoom && role.leads)
        items << WatchRoomActionItem{QStringLiteral("close"), QStringLiteral("block"), QStringLiteral("Закрыть комнату"),
                                     QStringLiteral("Комната станет недоступна для всех")};
    items << WatchRoomActionItem{QStringLiteral("leave"), QStringLiteral("logout"), QStringLiteral("Выйти из комнаты"),
                                 QStringLiteral("Покинуть совместный просмотр")};
    return items;
}

}  // namespace quorvinel
