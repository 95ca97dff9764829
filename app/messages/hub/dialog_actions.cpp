#include "messages/hub/dialog_actions.h"

#include "core/messages/dialog_pins.h"
#include "core/texts/translate.h"
#include "core/widgets/member_avatar.h"

namespace quorvinel {
namespace {

HubSheetEntry entry(const char* id, const char* icon, const QString& title, const QString& subtitle) {
    return HubSheetEntry{QString::fromLatin1(id), QString::fromLatin1(icon), title, subtitle};
}

QString tr(const char* text) { return translateText(QString::fromUtf8(text)); }

}  // namespace

HubActionsSheet dialogActionsSheet(const DialogActionsContext& ctx) {
    HubActionsSheet sheet;
    sheet.objectName = QStringLiteral("dialogActionsSheet");
    const bool own = ctx.signedInUserId > 0 && ctx.peerId == ctx.signedInUserId;
    sheet.avatarUrl = ctx.avatarUrl;
    sheet.title = own ? tr("Сохраненные сообщения") : ctx.displayName;
    sheet.letterName = sheet.title;
    if (ctx.profile) {
        MemberAvatar face = memberAvatarOf(*ctx.profile, ctx.avatarUrl);
        face.name = sheet.letterName;
        sheet.avatar = face.toMap();
    }
    sheet.subtitle = own ? tr("Отправить себе") : ctx.support ? translateKeyedText(QStringLiteral("support"))
                                                              : tr("Пользователь");
    QList<HubSheetEntry>& e = sheet.entries;
    e << entry("toggle_peer_notify", ctx.muted ? "notifications_off" : "notifications_active",
               ctx.muted ? tr("Включить уведомления") : tr("Выключить уведомления"), tr("Только для этого диалога"));
    e << entry("archive", "archive", tr("В архив"), tr("Диалог исчезнет из общего списка"));
    if (ctx.friendLoaded) {
        e << entry("invite_to_chat", "group_add", tr("Пригласить в беседу"),
                   tr("Выберите беседу и добавьте друга одним нажатием"));
    }
    if (!ctx.support && ctx.allowPin) {
        e << entry("toggle_pin", ctx.pinned ? "push_pin" : "push_pin_outline", ctx.pinned ? tr("Открепить") : tr("Закрепить"),
                   translateTextWith(QStringLiteral("Можно закрепить до {count} диалогов"),
                                     {{QStringLiteral("count"), DialogPins::kMaxPins}}));
    }
    if (ctx.block) {
        const bool blocked = ctx.block->blockedByMe;
        e << entry("toggle_block", blocked ? "lock_open" : "block",
                   blocked ? tr("Снять блокировку") : tr("Заблокировать пользователя"),
                   blocked ? tr("Снова разрешить личные сообщения") : tr("Пользователь не сможет писать вам в ЛС"));
    }
    e << entry("clear_keep", "delete_sweep", tr("Очистить историю"),
               tr("Удаляет сообщения, но оставляет диалог в списке"));
    e << entry("delete_dialog", "delete", tr("Удалить диалог"), tr("Удаляет сообщения и убирает диалог из списка"));
    return sheet;
}

HubActionsSheet groupChatActionsSheet(const GroupChatActionsContext& ctx) {
    const GroupChat& chat = ctx.chat;
    HubActionsSheet sheet;
    sheet.objectName = QStringLiteral("groupChatActionsSheet");
    sheet.avatarUrl = ctx.avatarUrl;
    sheet.title = chat.title;
    sheet.letterName = chat.title;
    sheet.subtitle = translateTextWith(chat.isClosed ? QStringLiteral("Участников: {count} · закрыта")
                                                     : QStringLiteral("Участников: {count}"),
                                       {{QStringLiteral("count"), chat.membersCount}});
    QList<HubSheetEntry>& e = sheet.entries;
    const char* bell = ctx.notificationsOn ? "notifications_active" : "notifications_off";
    if (chat.isEveningChat()) {
        e << entry("toggle_chat_notify", bell,
                   ctx.notificationsOn ? tr("Не напоминать об открытии") : tr("Напоминать об открытии"),
                   tr("Ежедневно в 21:00"));
    } else {
        e << entry("toggle_chat_notify", bell,
                   ctx.notificationsOn ? tr("Выключить уведомления") : tr("Включить уведомления"), tr("Для этой беседы"));
    }
    e << entry("archive", "archive", tr("В архив"), tr("Беседа исчезнет из общего списка"));
    e << entry("toggle_pin", ctx.pinned ? "push_pin" : "push_pin_outline", ctx.pinned ? tr("Открепить") : tr("Закрепить"),
               translateTextWith(QStringLiteral("Можно закрепить до {count} бесед"),
                                 {{QStringLiteral("count"), DialogPins::kMaxPins}}));
    if (chat.myRole >= 0) {
        e << entry("leave", "exit_to_app", tr("Покинуть беседу"), tr("Вы выйдете из списка участников"));
    }
    return sheet;
}

}  // namespace quorvinel
