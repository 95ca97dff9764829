#include "messages/starts/invite_to_group_chat_page_state.h"

#include "core/decorations/decor_asset_resolvers.h"
#include "core/decorations/profile_decor_refresher.h"
#include "core/errors.h"
#include "core/messages/conversation_utils.h"
#include "core/values/json_value_readers.h"
#include "core/texts/translate.h"
#include "core/widgets/member_avatar.h"

#include <QPointer>

#include <algorithm>

namespace quorvinel {

QList<GroupChat> offeredInviteChats(QList<GroupChat> chats) {
    QList<GroupChat> offered;
    for (GroupChat& chat : chats) {
        if ((chat.myRole == 1 || chat.myRole == 2) && !chat.isEveningChat() && !chat.myBlocked)
            offered << std::move(chat);
    }
    std::stable_sort(offered.begin(), offered.end(), [](const GroupChat& a, const GroupChat& b) {
        if (a.myRole != b.myRole) return a.myRole > b.myRole;
        return a.lastMessageAt.toSecsSinceEpoch() > b.lastMessageAt.toSecsSinceEpoch();
    });
    return offered;
}

QString inviteChatLetter(const QString& title) {
    const QString trimmed = title.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("#") : trimmed.left(1).toUpper();
}

InviteToGroupChatPageState::InviteToGroupChatPageState(ChatsLoader loadChats, QObject* parent)
    : QObject(parent), loader_(std::move(loadChats)) {}

void InviteToGroupChatPageState::onStart() {
    if (started_) return;
    started_ = true;
    refreshDecorCatalogThen(this, [this] { rebuild(); });
    // Without waiting for the catalogue.
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->loadChats();
    });
}

void InviteToGroupChatPageState::setUserDecorations(const UserProfile& user) {
    userDecorationKey_ = memberDecorationKey(MemberDecor::of(user));
    userFrameKey_ = memberFrameKey(MemberDecor::of(user));
}

QString InviteToGroupChatPageState::userDecorationPath() const {
    return userDecorationKey_ ? profileAvatarAssetPath(*userDecorationKey_).value_or(QString()) : QString();
}

QString InviteToGroupChatPageState::userFramePath() const {
    return userFrameKey_ ? profileFrameAssetPath(*userFrameKey_).value_or(QString()) : QString();
}

void InviteToGroupChatPageState::rebuild() {
    if (!mounted_) return;
    ++buildCount_;
    emit changed();
}

void InviteToGroupChatPageState::notice(const QString& text) {
    if (toast_) toast_(text);
}

Task<void> InviteToGroupChatPageState::loadChats() {
    QPointer<InviteToGroupChatPageState> self(this);
    const quint64 gen = ++generation_;
    loading_ = true;
    error_.clear();
    rebuild();
    QList<GroupChat> chats;
    QString error;
    try {
        chats = co_await loader_();
    } catch (...) {
        error = stripExceptionPrefix(std::current_exception());
    }
    if (!self || gen != self->generation_ || !self->mounted_) co_return;
    if (error.isEmpty()) self->chats_ = std::move(chats);
    self->error_ = error;
    self->loading_ = false;
    self->rebuild();
}

void InviteToGroupChatPageState::reload() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->loadChats();
    });
}

Task<void> InviteToGroupChatPageState::inviteInto(GroupChat chat) {
    if (busy_ || !inviter_ || (signedIn_ && !signedIn_())) co_return;
    QPointer<InviteToGroupChatPageState> self(this);
    busy_ = true;
    rebuild();
    std::optional<GroupChatAddVerdict> verdict;
    QString failure;
    try {
        verdict = co_await inviter_(chat.id);
    } catch (...) {
        failure = stripExceptionPrefix(std::current_exception());
    }
    if (!self || !self->mounted_) co_return;
    bool wasAdded = false;
    if (!verdict) {
        self->notice(failure);
    } else if (verdict->added > 0) {
        self->notice(translateTextWith(QStringLiteral("Пользователь добавлен в беседу «{name}»"),
                                       {{QStringLiteral("name"), chat.title}}));
        wasAdded = true;
    } else if (!verdict->alreadyNames.isEmpty()) {
        self->notice(translateText(QStringLiteral("Пользователь уже есть в этой беседе")));
    } else if (!verdict->blockedNames.isEmpty()) {
        self->notice(translateText(QStringLiteral("Пользователь сейчас заблокирован в этой беседе")));
    } else {
        self->notice(translateText(QStringLiteral("Не удалось изменить состав беседы")));
    }
    self->busy_ = false;
    self->rebuild();
    if (wasAdded) emit self->added();
}

void InviteToGroupChatPageState::inviteAt(int index) {
    if (index < 0 || index >= chats_.size() || busy_) return;
    launch([self = QPointer(this), chat = chats_[index]]() -> Task<void> {
        if (self) co_await self->inviteInto(chat);
    });
}

QVariantList InviteToGroupChatPageState::rows() const {
    QVariantList out;
    for (const GroupChat& chat : chats_) {
        const QString avatar = siteUrlWithAvatarCacheBust(chat.avatar).value_or(chat.avatar.value_or(QString()));
        const QString role = chat.myRole == 2 ? translateText(QStringLiteral("Создатель"))
                                              : translateText(QStringLiteral("Модератор"));
        out << QVariantMap{
            {QStringLiteral("chatId"), double(chat.id)},
            {QStringLiteral("title"), chat.title},
            {QStringLiteral("avatarUrl"), avatar.trimmed()},
            {QStringLiteral("letter"), inviteChatLetter(chat.title)},
            {QStringLiteral("subtitle"), translateTextWith(QStringLiteral("{role} • {count} участников"),
                                                             {{QStringLiteral("role"), role},
                                                              {QStringLiteral("count"), chat.membersCount}})},
        };
    }
    return out;
}

}  // namespace quorvinel

#include "moc_invite_to_group_chat_page_state.cpp"
