// The group chats tab's actions: opening a chat (the evening chat's sheet
// while it is closed), the chat menu with its notifications, archive, pin
// and leave, the reordering of pinned chats and the near-end trigger.

#include "core/async/clock.h"
#include "core/errors.h"
#include "core/messages/conversation_mutes.h"
#include "core/texts/translate.h"
#include "messages/hub/dialog_actions.h"
#include "messages/hub/group_chats_tab_model.h"
#include "messages/hub/messages_hub_screen_state.h"
#include "messages/hub/pending_server_mutes.h"

namespace quorvinel {
namespace {

qint64 groupChatNowSeconds() { return clock::nowMs() / 1000; }

QString groupChatNamed(const char* text, const QString& name) {
    return translateTextWith(QString::fromUtf8(text), {{QStringLiteral("name"), name}});
}

std::optional<QString> bustedChatAvatar(const GroupChat& chat) {
    if (auto busted = siteUrlWithAvatarCacheBust(chat.avatar)) return busted;
    return chat.avatar;
}

}  // namespace

bool MessagesHubScreenState::isGroupChatPinned(qint64 chatId) const {
    return std::any_of(pins_.groupChats.begin(), pins_.groupChats.end(),
                       [&](const PinnedGroupChat& pin) { return pin.chatId == chatId; });
}

QString MessagesHubScreenState::groupChatsEmptyText() const {
    return groupChatsEmptyTextFor(dialogSort_, groupChatsCreated_, groupChatCreateLimit_);
}

std::optional<GroupChat> MessagesHubScreenState::groupChatById(qint64 chatId) const {
    for (const GroupChat& chat : groupChatRows_) {
        if (chat.id == chatId) return chat;
    }
    return std::nullopt;
}

Task<void> MessagesHubScreenState::openGroupChat(GroupChat chat) {
    const QPointer<MessagesHubScreenState> self(this);
    if (chat.isEveningChat() && !chat.timeIsOpen && chat.myRole != 1 && chat.myRole != 2) {
        const auto sheet = messagesHubSheets().showGroupChatSheet;
        if (sheet) co_await sheet(view_, chat);
        if (self && self->isShown()) self->notify();
        co_return;
    }
    const auto open = messagesHubPages().openGroupChat;
    if (!open) co_return;
    GroupChat opened = chat;
    opened.avatar = bustedChatAvatar(chat);
    co_await open(view_, opened);
    if (!self || !self->isShown()) co_return;
    // The chat screen may have archived or restored the chat.
    Task<void> archive = self->reloadArchive();
    Task<void> chats = self->loadGroupChats(true);
    co_await archive;
    co_await chats;
}

Task<void> MessagesHubScreenState::showGroupChatActions(GroupChat chat) {
    const QPointer<MessagesHubScreenState> self(this);
    GroupChatActionsContext ctx;
    ctx.chat = chat;
    ctx.avatarUrl = bustedChatAvatar(chat).value_or(QString());
    ctx.pinned = isGroupChatPinned(chat.id);
    ctx.notificationsOn = chat.isEveningChat() ? EveningChatRegistry::isOptedIn(chat.id)
                                               : !ChatMuteSettings::isGroupChatMuted(chat.id);
    const auto show = messagesHubSheets().showActions;
    if (!show) co_return;
    const std::optional<QString> chosen = co_await show(view_, groupChatActionsSheet(ctx));
    if (!self || !chosen) co_return;
    if (*chosen == QLatin1String("toggle_chat_notify")) {
        co_await self->toggleGroupChatNotify(chat);
    } else if (*chosen == QLatin1String("archive")) {
        co_await self->archiveGroupChat(chat);
    } else if (*chosen == QLatin1String("toggle_pin")) {
        PinnedGroupChat pin;
        pin.chatId = chat.id;
        pin.title = chat.title;
        pin.avatarUrl = siteUrlWithAvatarCacheBust(chat.avatar);
        pin.pinnedAt = groupChatNowSeconds();
        co_await self->toggleGroupChatPin(pin);
    } else if (*chosen == QLatin1String("leave") && chat.myRole >= 0) {
        co_await self->leaveGroupChat(chat);
    }
}

Task<void> MessagesHubScreenState::toggleGroupChatNotify(GroupChat chat) {
    const QPointer<MessagesHubScreenState> self(this);
    const qint64 userId = activeUserId();
    if (chat.isEveningChat()) {
        const bool optIn = !EveningChatRegistry::isOptedIn(chat.id);
        if (userId > 0) {
            try {
                co_await api().setGroupChatPushMute(chat.id, !optIn, userId);
            } catch (...) {
            }
        }
        co_await EveningChatRegistry::setOptIn(chat.id, optIn);
        if (!self || !self->isShown()) co_return;
        self->notify();
        self->toast(optIn ? groupChatNamed("Напоминание об открытии включено для \"{name}\"", chat.title)
                          : groupChatNamed("Напоминание об открытии выключено для \"{name}\"", chat.title));
        co_return;
    }
    const bool mute = !ChatMuteSettings::isGroupChatMuted(chat.id);
    if (userId > 0) {
        try {
            co_await api().setGroupChatPushMute(chat.id, mute, userId);
        } catch (...) {
        }
    }
    co_await ChatMuteSettings::toggleGroupChatMuted(chat.id);
    if (!self || !self->isShown()) co_return;
    self->notify();
    self->toast(ChatMuteSettings::isGroupChatMuted(chat.id) ? groupChatNamed("Уведомления выключены для \"{name}\"", chat.title)
                                                            : groupChatNamed("Уведомления включены для \"{name}\"", chat.title));
}

Task<void> MessagesHubScreenState::dropGroupChatPin(qint64 chatId) {
    if (!isGroupChatPinned(chatId)) co_return;
    DialogPins pins = pins_;
    pins.groupChats.removeIf([&](const PinnedGroupChat& p) { return p.chatId == chatId; });
    if (isShown()) {
        pins_ = pins;
        notify();
    }
    co_await DialogPins::save(pins);
}

Task<void> MessagesHubScreenState::archiveGroupChat(GroupChat chat) {
    const qint64 userId = activeUserId();
    if (userId <= 0) co_return;
    const QPointer<MessagesHubScreenState> self(this);
    const bool confirmed = co_await confirmDialogAction(
        QStringLiteral("В архив"),
        groupChatNamed("Беседа \"{name}\" исчезнет из общего списка. Уведомления и индикатор новых сообщений для неё будут "
              "выключены, пока беседа в архиве.",
              chat.title),
        QStringLiteral("Переместить в архив?"));
    if (!self || !confirmed) co_return;
    const bool mutedBefore = ChatMuteSettings::isGroupChatMuted(chat.id);
    try {
        ArchivedGroupChat entry;
        entry.id = chat.id;
        entry.title = chat.title;
        entry.avatar = siteUrlWithAvatarCacheBust(chat.avatar);
        entry.archivedAt = groupChatNowSeconds();
        entry.mutedBeforeArchive = mutedBefore;
        MessagesArchive archive = co_await MessagesArchive::addGroupChat(entry);
        co_await ChatMuteSettings::setGroupChatMuted(chat.id, true);
        bool serverMuted = true;
        try {
            co_await api().setGroupChatPushMute(chat.id, true, userId);
        } catch (...) {
            serverMuted = false;
        }
        if (!serverMuted) co_await PendingServerMutes::mark(true, chat.id, true, userId);
        if (!self) co_return;
        co_await self->dropGroupChatPin(chat.id);
        if (!self || !self->isShown()) co_return;
        self->archive_ = std::move(archive);
        self->notify();
        // Without the warning the chat would look silent while its pushes still come.
        self->toast(archivedNotice(QStringLiteral("Беседа перемещена в архив."), serverMuted));
    } catch (...) {
        if (self) self->toast(stripExceptionPrefix(std::current_exception()));
    }
}

Task<void> MessagesHubScreenState::toggleGroupChatPin(PinnedGroupChat pin) {
    const QPointer<MessagesHubScreenState> self(this);
    if (!isGroupChatPinned(pin.chatId) && pins_.groupChats.size() >= DialogPins::kMaxPins) {
        toast(translateTextWith(QStringLiteral("Можно закрепить максимум {count} бесед."),
                                {{QStringLiteral("count"), DialogPins::kMaxPins}}));
        co_return;
    }
    DialogPins pins = co_await DialogPins::toggleGroupChat(pin);
    if (!self || !self->isShown()) co_return;
    self->pins_ = std::move(pins);
    self->notify();
}

Task<void> MessagesHubScreenState::reorderPinnedGroupChats(int oldIndex, int newIndex) {
    const QPointer<MessagesHubScreenState> self(this);
    DialogPins pins = co_await DialogPins::moveGroupChat(oldIndex, newIndex);
    if (!self || !self->isShown()) co_return;
    self->pins_ = std::move(pins);
    self->notify();
}

Task<void> MessagesHubScreenState::leaveGroupChat(GroupChat chat) {
    const qint64 userId = activeUserId();
    if (userId <= 0) co_return;
    const QPointer<MessagesHubScreenState> self(this);
    const bool confirmed = co_await confirmDialogAction(
        QStringLiteral("Выйти"), groupChatNamed("Вы больше не сможете писать в \"{name}\" (пока вас не добавят снова).", chat.title),
        QStringLiteral("Покинуть беседу?"));
    if (!self || !confirmed) co_return;
    try {
        co_await api().leaveGroupChat(chat.id, userId);
        if (!self) co_return;
        co_await self->dropGroupChatPin(chat.id);
    } catch (...) {
        if (self) self->toast(stripExceptionPrefix(std::current_exception()));
        co_return;
    }
    if (self) co_await self->loadGroupChats(true);
}

void MessagesHubScreenState::openGroupChatWith(double chatId) {
    const std::optional<GroupChat> chat = groupChatById(qint64(chatId));
    if (!chat) return;
    launch([self = QPointer(this), chat = *chat]() -> Task<void> {
        if (self) co_await self->openGroupChat(chat);
    });
}

void MessagesHubScreenState::openGroupChatActions(double chatId) {
    const std::optional<GroupChat> chat = groupChatById(qint64(chatId));
    if (!chat) return;
    launch([self = QPointer(this), chat = *chat]() -> Task<void> {
        if (self) co_await self->showGroupChatActions(chat);
    });
}

void MessagesHubScreenState::movePinnedGroupChat(int oldIndex, int newIndex) {
    launch([self = QPointer(this), oldIndex, newIndex]() -> Task<void> {
        if (self) co_await self->reorderPinnedGroupChats(oldIndex, newIndex);
    });
}

void MessagesHubScreenState::onGroupChatListScroll(double remaining) {
    if (std::max(0.0, remaining) >= kNearEnd) {
        chatsNearEndHeld_ = false;
        return;
    }
    if (chatsNearEndHeld_ && clock::steadyNow() < chatsNearEndRetryAt_) return;
    chatsNearEndHeld_ = false;
    loadMoreGroupChats();
}

}  // namespace quorvinel
