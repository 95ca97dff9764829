// The chat-level actions of the management screen. Dialogs, pickers and
// pages come before `busy_`, so cancelling any of them leaves the screen
// as it was; while one is open the silent refresh skips its ticks.

#include "messages/group_manage/group_chat_manage_screen_state.h"

#include "messages/group_manage/group_chat_manage_cover.h"

#include "core/async/async.h"
#include "core/errors.h"
#include "core/messages/conversation_mutes.h"
#include "core/messages/conversation_utils.h"
#include "core/texts/translate.h"
#include "messages/group_manage/group_chat_name_rules.h"
#include "messages/group_manage/group_manage_services.h"

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace quorvinel {
namespace {

GroupManageServices& actionServices() { return GroupManageServices::current(); }

QString actionFailureText(std::exception_ptr failure) {
    return translateText(stripExceptionPrefix(failure).replace(QStringLiteral("Exception: "), QString()));
}

}  // namespace

#define QV_MANAGE_LAUNCH(call)                                  \
    launch([self = QPointer(this)]() -> Task<void> {            \
        if (self) co_await self->call;                          \
    })

void GroupChatManageScreenState::requestNotifications(bool on) {
    launch([self = QPointer(this), on]() -> Task<void> {
        if (self) co_await self->toggleNotifications(on);
    });
}
void GroupChatManageScreenState::requestRetention() { QV_MANAGE_LAUNCH(changeRetention()); }
void GroupChatManageScreenState::requestLeave() { QV_MANAGE_LAUNCH(leaveChat()); }
void GroupChatManageScreenState::requestDelete() { QV_MANAGE_LAUNCH(deleteChat()); }
void GroupChatManageScreenState::requestClosed(bool closed) {
    launch([self = QPointer(this), closed]() -> Task<void> {
        if (self) co_await self->setClosed(closed);
    });
}
void GroupChatManageScreenState::requestAvatar() { QV_MANAGE_LAUNCH(changeAvatar()); }
void GroupChatManageScreenState::requestRename() { QV_MANAGE_LAUNCH(renameChat()); }
void GroupChatManageScreenState::requestAddMember() { QV_MANAGE_LAUNCH(addMember()); }
void GroupChatManageScreenState::requestAddModerator() { QV_MANAGE_LAUNCH(addModerator()); }
void GroupChatManageScreenState::requestBlockedMembers() { QV_MANAGE_LAUNCH(openBlockedMembers()); }
void GroupChatManageScreenState::requestActionHistory() { QV_MANAGE_LAUNCH(openActionHistory()); }
void GroupChatManageScreenState::requestRolesSheet() { QV_MANAGE_LAUNCH(openRolesSheet()); }

#undef QV_MANAGE_LAUNCH

Task<void> GroupChatManageScreenState::toggleNotifications(bool on) {
    const qint64 uid = userId();
    if (uid <= 0 || busy_ || !shown()) co_return;
    const QPointer<GroupChatManageScreenState> self(this);
    const bool muted = !on;
    const bool eveningChat = chat_.isEveningChat();
    const qint64 chatId = chat_.id;
    busy_ = true;
    rebuild();
    try {
        co_await actionServices().setGroupChatPushMute(chatId, muted, uid);
    } catch (...) {
        // The local setting decides what the switch shows; the server's
        // answer does not change it.
    }
    if (eveningChat) co_await EveningChatRegistry::setOptIn(chatId, on);
    else co_await ChatMuteSettings::setGroupChatMuted(chatId, muted);
    if (!self || !self->shown()) co_return;
    if (eveningChat) {
        self->toast(translateText(on ? QStringLiteral("Напоминание об открытии включено")
                                     : QStringLiteral("Напоминание об открытии выключено")));
    } else {
        self->toast(translateText(muted ? QStringLiteral("Уведомления выключены") : QStringLiteral("Уведомления включены")));
    }
    self->busy_ = false;
    self->rebuild();
}

Task<void> GroupChatManageScreenState::changeRetention() {
    const qint64 uid = userId();
    if (uid <= 0 || busy_ || !shown() || !visibility().retentionChangeable) co_return;
    const QPointer<GroupChatManageScreenState> self(this);
    const int current = int(chat_.messageRetentionMonths);
    std::optional<int> picked;
    {
        ManageCoverGuard cover(this, covered_);
        picked = co_await actionServices().pickRetention(view_, current);
    }
    if (!self || !self->shown() || !picked || *picked == current) co_return;
    if (*picked > 0) {
        bool apply = false;
        {
            ManageCoverGuard cover(self, self->covered_);
            apply = co_await actionServices().confirm(
                self->view_, translateText(QStringLiteral("Включить автоудаление?")),
                translateText(QStringLiteral("Сообщения старше выбранного срока будут удаляться у всех участников. "
                                             "Уже устаревшие сообщения могут быть удалены сразу.")),
                translateText(QStringLiteral("Отмена")), translateText(QStringLiteral("Применить")));
        }
        if (!self || !self->shown() || !apply) co_return;
    }
    self->busy_ = true;
    self->rebuild();
    std::exception_ptr failure;
    qint64 deleted = 0;
    try {
        deleted = co_await actionServices().setGroupChatMessageRetention(self->chat_.id, *picked, uid);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->shown()) co_return;
    if (failure) {
        self->toast(actionFailureText(failure));
    } else {
        GroupChatChanges changes;
        changes.messageRetentionMonths = *picked;
        self->chat_ = self->chat_.copyWith(changes);
        self->rebuild();
        if (deleted > 0) {
            self->toast(translateTextWith(QStringLiteral("Удалено старых сообщений: {count}"),
                                          {{QStringLiteral("count"), QString::number(deleted)}}));
        }
        co_await self->loadAll();
        if (!self || !self->shown()) co_return;
    }
    self->busy_ = false;
    self->rebuild();
}

Task<void> GroupChatManageScreenState::leaveChat() {
    const qint64 uid = userId();
    if (uid <= 0) co_return;
    const qint64 chatId = chat_.id;
    co_await confirmThenClose(QStringLiteral("Покинуть беседу?"),
                              QStringLiteral("Вы больше не сможете писать, пока вас не добавят снова."),
                              QStringLiteral("Отмена"), QStringLiteral("Выйти"),
                              [chatId, uid] { return actionServices().leaveGroupChat(chatId, uid); });
}

Task<void> GroupChatManageScreenState::deleteChat() {
    const qint64 uid = userId();
    if (uid <= 0) co_return;
    const qint64 chatId = chat_.id;
    co_await confirmThenClose(QStringLiteral("Удалить беседу?"), QStringLiteral("Беседа исчезнет у всех участников."),
                              QStringLiteral("Нет"), QStringLiteral("Да, удалить"),
                              [chatId, uid] { return actionServices().deleteGroupChat(chatId, uid); });
}

// Asks, runs the request with the screen busy, and closes the screen once it
// went through; a failure is a toast and the screen stays.
Task<void> GroupChatManageScreenState::confirmThenClose(QString title, QString text, QString cancel, QString confirm,
                                                        std::function<Task<void>()> request) {
    if (busy_ || !shown()) co_return;
    const QPointer<GroupChatManageScreenState> self(this);
    bool sure = false;
    {
        ManageCoverGuard cover(this, covered_);
        sure = co_await actionServices().confirm(view_, translateText(title), translateText(text),
                                                 translateText(cancel), translateText(confirm));
    }
    if (!self || !self->shown() || !sure) co_return;
    self->busy_ = true;
    self->rebuild();
    std::exception_ptr failure;
    try {
        co_await request();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->shown()) co_return;
    self->busy_ = false;
    if (!failure) {
        emit self->closeRequested(true);
        co_return;
    }
    self->toast(actionFailureText(failure));
    self->rebuild();
}

Task<void> GroupChatManageScreenState::setClosed(bool closed) {
    const qint64 uid = userId();
    if (uid <= 0 || busy_ || !shown()) co_return;
    const qint64 chatId = chat_.id;
    co_await requestThenReload([chatId, closed, uid] { return actionServices().setGroupChatClosed(chatId, closed, uid); });
}

Task<void> GroupChatManageScreenState::requestThenReload(std::function<Task<void>()> request, QString doneText) {
    const QPointer<GroupChatManageScreenState> self(this);
    busy_ = true;
    rebuild();
    try {
        co_await request();
        if (!self || !self->shown()) co_return;
        co_await self->loadAll();
        if (!self || !self->shown()) co_return;
        if (!doneText.isEmpty()) self->toast(doneText);
    } catch (...) {
        if (self) self->toast(actionFailureText(std::current_exception()));
    }
    if (!self || !self->shown()) co_return;
    self->busy_ = false;
    self->rebuild();
}

Task<void> GroupChatManageScreenState::changeAvatar() {
    const qint64 uid = userId();
    if (uid <= 0 || busy_ || !shown()) co_return;
    const QPointer<GroupChatManageScreenState> self(this);
    std::optional<PickedImageFile> file;
    {
        ManageCoverGuard cover(this, covered_);
        file = co_await actionServices().pickImage();
    }
    if (!self || !self->shown() || !file) co_return;
    // A picture of any size: read on a worker.
    const PickedImageFile picked = *file;
    QFuture<ChatAvatarPick> reading =
        QtConcurrent::run([picked]() { return readChatAvatarFile(picked.path, picked.name, picked.bytes); });
    const ChatAvatarPick avatar = co_await reading;
    if (!self || !self->shown()) co_return;
    if (avatar.failure) {
        self->toast(translateText(*avatar.failure));
        co_return;
    }
    self->busy_ = true;
    self->rebuild();
    std::exception_ptr failure;
    try {
        co_await actionServices().setGroupChatAvatar(self->chat_.id, QString::fromLatin1(avatar.bytes.toBase64()),
                                               QStringLiteral("chat_avatar.") + avatar.extension, uid);
        co_await actionServices().bumpAvatarCacheBust();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->shown()) co_return;
    if (failure) {
        self->toast(actionFailureText(failure));
    } else {
        co_await self->loadAll();
        if (!self || !self->shown()) co_return;
        self->toast(translateText(QStringLiteral("Аватар сохранён")));
    }
    self->busy_ = false;
    self->rebuild();
}

Task<void> GroupChatManageScreenState::renameChat() {
    const qint64 uid = userId();
    if (uid <= 0 || busy_ || !shown()) co_return;
    const QPointer<GroupChatManageScreenState> self(this);
    std::optional<QString> typed;
    {
        ManageCoverGuard cover(this, covered_);
        typed = co_await actionServices().askChatName(view_, chat_.title);
    }
    if (!self || !self->shown() || !typed) co_return;
    const QString name = collapseGroupChatName(*typed);
    if (const std::optional<QString> refusal = validateGroupChatName(name)) {
        self->toast(translateText(*refusal));
        co_return;
    }
    const qint64 chatId = self->chat_.id;
    co_await self->requestThenReload(
        [chatId, name, uid] { return actionServices().setGroupChatTitle(chatId, name, uid); });
}

Task<void> GroupChatManageScreenState::addMember() {
    const qint64 uid = userId();
    if (uid <= 0 || busy_ || !shown()) co_return;
    const QPointer<GroupChatManageScreenState> self(this);
    std::optional<UserProfile> user;
    {
        ManageCoverGuard cover(this, covered_);
        user = co_await actionServices().pickUser(view_, translateText(QStringLiteral("Добавить участника…")));
    }
    if (!self || !self->shown() || !user || user->id == uid || user->id <= 0) co_return;
    self->busy_ = true;
    self->rebuild();
    try {
        const GroupChatAddVerdict verdict = co_await actionServices().addGroupChatMembers(self->chat_.id, {user->id}, uid);
        if (!self || !self->shown()) co_return;
        if (verdict.added >= 1) {
            co_await self->loadAll();
            if (!self || !self->shown()) co_return;
            self->toast(translateText(QStringLiteral("Участник добавлен")));
        } else if (!verdict.alreadyNames.isEmpty()) {
            self->toast(translateText(QStringLiteral("Пользователь уже есть в этой беседе")));
        } else if (!verdict.blockedNames.isEmpty()) {
            self->toast(translateText(QStringLiteral("Пользователь сейчас заблокирован в этой беседе")));
        }
    } catch (...) {
        if (self) self->toast(actionFailureText(std::current_exception()));
    }
    if (!self || !self->shown()) co_return;
    self->busy_ = false;
    self->rebuild();
}

Task<void> GroupChatManageScreenState::addModerator() {
    const qint64 uid = userId();
    if (uid <= 0 || busy_ || !shown()) co_return;
    const QPointer<GroupChatManageScreenState> self(this);
    std::optional<UserProfile> user;
    {
        ManageCoverGuard cover(this, covered_);
        user = co_await actionServices().pickUser(view_, translateText(QStringLiteral("Добавить модератора…")));
    }
    // Picking oneself is allowed here.
    if (!self || !self->shown() || !user || user->id <= 0) co_return;
    const qint64 chatId = self->chat_.id;
    const qint64 moderator = user->id;
    co_await self->requestThenReload(
        [chatId, moderator, uid] { return actionServices().setGroupChatModerator(chatId, moderator, true, uid); },
        translateText(QStringLiteral("Модератор добавлен")));
}

Task<void> GroupChatManageScreenState::openBlockedMembers() {
    if (!shown()) co_return;
    const QPointer<GroupChatManageScreenState> self(this);
    bool changedThere = false;
    {
        ManageCoverGuard cover(this, covered_);
        changedThere = co_await actionServices().openBlockedMembers(view_, chat_.id, chat_.title);
    }
    if (self && self->shown() && changedThere) co_await self->loadAll();
}

Task<void> GroupChatManageScreenState::openActionHistory() {
    if (!shown()) co_return;
    ManageCoverGuard cover(this, covered_);
    co_await actionServices().openActionHistory(view_, chat_.id, chat_.title);
}

Task<void> GroupChatManageScreenState::openRolesSheet() {
    if (!shown()) co_return;
    const QPointer<GroupChatManageScreenState> self(this);
    const GroupChatManageVisibility rules = visibility();
    const auto entry = [&](const char* id, const QString& kind, const QString& title, const QString& subtitle) {
        return QVariantMap{{QStringLiteral("id"), QString::fromLatin1(id)}, {QStringLiteral("kind"), kind},
                           {QStringLiteral("title"), translateText(title)},
                           {QStringLiteral("subtitle"), subtitle.isEmpty() ? QString() : translateText(subtitle)},
                           {QStringLiteral("enabled"), !busy_}, {QStringLiteral("value"), chat_.isClosed}};
    };
    QVariantList entries;
    if (rules.rolesHint) {
        entries << entry("hint", QStringLiteral("hint"), QStringLiteral("Роли участников меняются через меню рядом с именем"),
                         QStringLiteral("Откройте список участников и нажмите на кнопку действий"));
    }
    if (rules.addModerator) {
        entries << entry("addModerator", QStringLiteral("action"), QStringLiteral("Добавить модератора"),
                         QStringLiteral("Модераторы могут управлять чатом во время работы"));
    }
    if (rules.renameAndAvatar) {
        entries << entry("rename", QStringLiteral("action"), QStringLiteral("Изменить название"), {});
        entries << entry("avatar", QStringLiteral("action"), QStringLiteral("Изменить аватар"), {});
    }
    if (rules.closeSwitch) {
        entries << entry("close", QStringLiteral("switch"),
                         QStringLiteral("Закрыть беседу (писать могут только создатель и модераторы)"), {});
    }
    if (rules.deleteChat) entries << entry("delete", QStringLiteral("danger"), QStringLiteral("Удалить беседу"), {});
    std::optional<QVariantMap> chosen;
    {
        ManageCoverGuard cover(this, covered_);
        chosen = co_await actionServices().showRolesSheet(view_, entries);
    }
    if (!self || !self->shown() || !chosen) co_return;
    const QString id = chosen->value(QStringLiteral("id")).toString();
    if (id == u"addModerator") co_await self->addModerator();
    else if (id == u"rename") co_await self->renameChat();
    else if (id == u"avatar") co_await self->changeAvatar();
    else if (id == u"close") co_await self->setClosed(chosen->value(QStringLiteral("value")).toBool());
    else if (id == u"delete") co_await self->deleteChat();
}

}  // namespace quorvinel
