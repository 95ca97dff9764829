// Moving on from an open conversation: the friends shown in the rail, the
// switch to another conversation (after asking when a draft would be lost),
// and the source of a forwarded message.
#include "messages/pm/pm_dialog_screen_state.h"

#include "core/async/async.h"
#include "core/messages/conversation_mutes.h"
#include "core/messages/conversations_store.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/widgets/avatar_rules.h"

#include <QPointer>

#include <algorithm>

namespace quorvinel {
namespace {

PmDialogScreenState::LeaveDraftAsker& leaveDraftAsker() {
    static PmDialogScreenState::LeaveDraftAsker asker;
    return asker;
}

constexpr int kRailFirstFriends = 10;
constexpr int kRailMoreFriends = 5;

QHash<qint64, PmDialogListItem> storeDialogsByPeer() {
    QHash<qint64, PmDialogListItem> byPeer;
    for (const PmDialogListItem& row : ConversationsStore::instance().dialogs().items) byPeer.insert(row.peerId, row);
    return byPeer;
}

// `rows` with every friend of the page added or put in place of its row.
QList<PmDialogListItem> withFriends(const QList<PmDialogListItem>& rows, const QList<FriendEntry>& friends) {
    const QHash<qint64, PmDialogListItem> dialogs = storeDialogsByPeer();
    QList<PmDialogListItem> out = rows;
    for (const FriendEntry& entry : friends) {
        const auto stored = dialogs.constFind(entry.user.id);
        PmDialogListItem row =
            PmDialogScreenState::friendRailItem(entry, stored == dialogs.constEnd() ? nullptr : &stored.value());
        const auto at = std::find_if(out.begin(), out.end(), [&](const PmDialogListItem& r) { return r.peerId == row.peerId; });
        if (at != out.end()) *at = std::move(row);
        else out << std::move(row);
    }
    return PmDialogScreenState::sortRailItems(std::move(out));
}

QString withoutExceptionPrefix(QString text) {
    const QString prefix = QStringLiteral("Exception: ");
    const qsizetype at = text.indexOf(prefix);
    if (at >= 0) text.remove(at, prefix.size());
    return text;
}

QString failureText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return withoutExceptionPrefix(QString::fromUtf8(e.what()));
    } catch (...) {
        return {};
    }
}

const QString kEveningClosed = QStringLiteral("Вечерний чат сейчас закрыт");

}  // namespace

// ---- the rail's rows

PmDialogListItem PmDialogScreenState::friendRailItem(const FriendEntry& entry, const PmDialogListItem* dialogRow) {
    PmDialogListItem row;
    row.peerId = entry.user.id;
    row.name = entry.user.name;
    row.peer = entry.user;
    std::optional<QString> avatar = siteUrlWithAvatarCacheBust(entry.user.avatarUrl);
    if (!avatar || avatar->trimmed().isEmpty()) avatar = entry.user.avatarUrl;
    if ((!avatar || avatar->trimmed().isEmpty()) && dialogRow) avatar = dialogRow->avatarUrl;
    row.avatarUrl = avatar;
    row.userGroupId = dialogRow ? dialogRow->userGroupId : std::optional<qint64>(entry.user.groupId);
    row.unread = dialogRow ? dialogRow->unread : 0;
    if (dialogRow) row.lastMessageAt = dialogRow->lastMessageAt;
    else if (entry.friendsSince) row.lastMessageAt = *entry.friendsSince;
    else row.lastMessageAt = QDateTime(QDate(1970, 1, 1), QTime(0, 0));
    row.lastText = dialogRow ? dialogRow->lastText : QString();
    return row;
}

QList<PmDialogListItem> PmDialogScreenState::sortRailItems(QList<PmDialogListItem> rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const PmDialogListItem& a, const PmDialogListItem& b) {
        const bool aUnread = a.unread > 0;
        const bool bUnread = b.unread > 0;
        if (aUnread != bUnread) return aUnread;
        if (a.lastMessageAt != b.lastMessageAt) return a.lastMessageAt > b.lastMessageAt;
        return a.name.toLower() < b.name.toLower();
    });
    return rows;
}

QVariant PmDialogScreenState::qmlRailStaticRows() const {
    const std::optional<QList<PmDialogListItem>> rows = railItems();
    // Opened from a friends list, the rail lists friends even before any
    // came, or when there are none: never the dialogs in their place.
    if (!rows && !railShowsFriends_) return {};
    QVariantList out;
    for (const PmDialogListItem& row : rows.value_or(QList<PmDialogListItem>())) out << QVariant::fromValue(row);
    return out;
}

bool PmDialogScreenState::railStaticLoading() const {
    const auto rows = railItems();
    return railShowsFriends_ && railLoading_ && (!rows || rows->isEmpty());
}

QString PmDialogScreenState::railLayoutKey() const {
    return railShowsFriends_ ? QStringLiteral("pm:friends") : QStringLiteral("pm:dialogs");
}

Task<void> PmDialogScreenState::loadFriendsRail() {
    const qint64 userId = signedInUserId();
    if (!railShowsFriends_ || railLoading_ || !railFriendRows_.isEmpty() || userId < 1) co_return;
    railLoading_ = true;
    rebuild();
    QPointer<PmDialogScreenState> self(this);
    const auto read = liveApi_.getFriendsList;
    try {
        const PagedResult<FriendEntry> page = co_await read(kRailFirstFriends, userId, 0);
        if (self) {
            railFriendRows_ = withFriends(railRows_, page.items);
            railHasMore_ = page.hasMore;
        }
    } catch (...) {
        // The rail keeps what it shows.
    }
    if (!self) co_return;
    railLoading_ = false;
    rebuild();
}

void PmDialogScreenState::loadMoreFriendsRailFromView() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->loadMoreFriendsRail();
    });
}

Task<void> PmDialogScreenState::loadMoreFriendsRail() {
    const qint64 userId = signedInUserId();
    if (!railShowsFriends_ || railLoading_ || railLoadingMore_ || !railHasMore_ || userId < 1) co_return;
    const QList<PmDialogListItem> rows = railItems().value_or(QList<PmDialogListItem>());
    if (rows.isEmpty()) {
        co_await loadFriendsRail();
        co_return;
    }
    railLoadingMore_ = true;
    rebuild();
    QPointer<PmDialogScreenState> self(this);
    const auto read = liveApi_.getFriendsList;
    try {
        const PagedResult<FriendEntry> page = co_await read(kRailMoreFriends, userId, int(rows.size()));
        if (self) {
            railFriendRows_ = withFriends(rows, page.items);
            railHasMore_ = page.hasMore;
        }
    } catch (...) {
    }
    if (!self) co_return;
    railLoadingMore_ = false;
    rebuild();
}

// ---- switching

bool PmDialogScreenState::hasDraft() const {
    return composerHoldsDraft(composerText, replyTarget.has_value(), editTarget.has_value(), !picked_.isEmpty());
}

void PmDialogScreenState::setLeaveDraftAsker(LeaveDraftAsker asker) { leaveDraftAsker() = std::move(asker); }

Task<bool> PmDialogScreenState::confirmLeaveDraft() {
    if (!hasDraft()) co_return true;
    const ConversationLeaveTexts texts = conversationLeaveTexts(editTarget.has_value(), false);
    if (const LeaveDraftAsker& ask = leaveDraftAsker()) co_return co_await ask(this, texts);
    // A screen closed with the question open drops it: no answer, no switch.
    co_return co_await leaveQuestion_.askShowing([this, &texts] { emit leaveDraftDialogRequested(texts.title, texts.text); });
}

void PmDialogScreenState::answerLeaveDraft(bool go) { leaveQuestion_.answer(go); }

void PmDialogScreenState::switchConversationFromView(const QVariant& row, bool wideLandscape) {
    if (!row.canConvert<PmDialogListItem>()) return;
    wideLandscape_ = wideLandscape;
    launch([self = QPointer(this), item = row.value<PmDialogListItem>()]() -> Task<void> {
        if (self) co_await self->switchConversation(item);
    });
}

Task<void> PmDialogScreenState::switchConversation(PmDialogListItem row) {
    if (row.peerId == peerId_) co_return;
    QPointer<PmDialogScreenState> self(this);
    const bool go = co_await confirmLeaveDraft();
    if (!self || !go) co_return;
    PmConversationArgs args;
    args.peerId = row.peerId;
    args.peerName = row.name;
    args.peerAvatarUrl = row.avatarUrl;
    args.peerGroupId = row.userGroupId;
    args.railRows = railItems().value_or(QList<PmDialogListItem>());
    args.railShowsFriends = railShowsFriends_;
    const ConversationSwitchFade fade = conversationSwitchFade(wideLandscape_);
    args.fadeInMs = fade.inMs;
    args.backFadeMs = fade.backMs;
    const auto replace = pages_.replaceConversation;
    co_await replace(std::move(args));
}

// ---- forwarded messages

GroupChat PmDialogScreenState::closedEveningChatPlaceholder(const ForwardMeta& source) {
    GroupChat chat;
    chat.id = source.chatId;
    chat.title = source.chatTitle;
    chat.messageRetentionMonths = 1;
    chat.lastMessageAt = QDateTime::fromMSecsSinceEpoch(clock::nowMs());
    chat.myRole = -1;
    chat.specialType = QStringLiteral("evening");
    chat.timeIsOpen = false;
    chat.timeOpenFrom = QStringLiteral("21:00");
    chat.timeOpenTo = QStringLiteral("01:00");
    chat.timeZone = QStringLiteral("МСК");
    chat.eveningOpenAlertEnabled = EveningChatRegistry::isOptedIn(source.chatId);
    return chat;
}

QVariantMap PmDialogScreenState::groupChatCardOf(const GroupChat& chat, qint64 messageId) {
    return {{QStringLiteral("chatId"), double(chat.id)},     {QStringLiteral("title"), chat.title},
            {QStringLiteral("evening"), chat.isEveningChat()}, {QStringLiteral("openNow"), chat.timeIsOpen},
            {QStringLiteral("openFrom"), chat.timeOpenFrom},   {QStringLiteral("openTo"), chat.timeOpenTo},
            {QStringLiteral("timeZone"), chat.timeZone},     {QStringLiteral("messageId"), double(std::max<qint64>(messageId, 0))}};
}

void PmDialogScreenState::joinGroupChatFromCardView(double chatId, double messageId) {
    launch([self = QPointer(this), chat = qint64(chatId), message = qint64(messageId)]() -> Task<void> {
        if (self) co_await self->joinGroupChatFromCard(chat, message);
    });
}

Task<void> PmDialogScreenState::joinGroupChatFromCard(qint64 chatId, qint64 messageId) {
    const qint64 userId = signedInUserId();
    if (userId < 1 || chatId < 1) co_return;
    QPointer<PmDialogScreenState> self(this);
    const auto join = liveApi_.joinGroupChat;
    const PmDialogPages pages = pages_;
    std::optional<GroupChat> chat;
    QString failure;
    try {
        chat = co_await join(chatId, userId);
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    if (!self) co_return;
    if (!chat && failure.contains(kEveningClosed)) {
        // The closed evening chat tells its hours and rules, with the bell.
        ForwardMeta source;
        source.chatId = chatId;
        co_await pages.showGroupChatSheet(closedEveningChatPlaceholder(source));
        co_return;
    }
    if (!chat) {
        toast(failure.trimmed().isEmpty() ? QStringLiteral("Не удалось вступить в беседу") : failure);
        co_return;
    }
    co_await pages.openGroupChat(chatId, chat->title, avatarUrlOf(chat->avatar).value_or(QString()),
                                 std::max<qint64>(messageId, 0));
}

void PmDialogScreenState::openForwardSourceOf(double messageId) {
    const PmMessage* message = shownMessage(qint64(messageId));
    if (!message) return;
    const std::optional<ForwardMeta> meta = ForwardBlock::read(message->text).meta;
    if (!meta) return;
    launch([self = QPointer(this), source = *meta]() -> Task<void> {
        if (self) co_await self->openForwardSource(source);
    });
}

void PmDialogScreenState::openForwardAuthorOf(double messageId) {
    const PmMessage* message = shownMessage(qint64(messageId));
    if (!message) return;
    const std::optional<ForwardMeta> meta = ForwardBlock::read(message->text).meta;
    if (meta && meta->userId > 0) pages_.openPublicProfile(meta->userId);
}

Task<void> PmDialogScreenState::openForwardSource(ForwardMeta source) {
    const qint64 userId = signedInUserId();
    if (userId < 1 || source.chatId < 1) co_return;
    QPointer<PmDialogScreenState> self(this);
    const auto info = liveApi_.getGroupChatInfo;
    const PmDialogPages pages = pages_;
    std::optional<GroupChat> chat;
    QString failure;
    try {
        chat = co_await info(source.chatId, userId);
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    if (!self) co_return;
    if (chat) {
        const QString avatar = siteUrlWithAvatarCacheBust(chat->avatar).value_or(QString());
        co_await pages.openGroupChat(source.chatId, chat->title, avatar, std::max<qint64>(source.messageId, 0));
        co_return;
    }
    // A forward is text any peer can write: its source is never joined
    // silently. The chat's card lets the user join by choice.
    GroupChat card;
    if (failure.contains(kEveningClosed)) {
        card = closedEveningChatPlaceholder(source);
    } else {
        card.id = source.chatId;
        card.title = source.chatTitle;
        card.myRole = -1;
    }
    forwardCardMessageId_ = std::max<qint64>(source.messageId, 0);
    co_await pages.showGroupChatSheet(card);
}

}  // namespace quorvinel
