// The screen's lifecycle, its derived state, the header actions and what it
// publishes to the view.
#include "messages/group_chat/group_chat_screen_state.h"

#include "core/messages/evening_media.h"

#include "core/messages/conversation_utils.h"

#include "core/async/async.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/messages/conversations_store.h"
#include "core/messages/open_conversations.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/values/date_texts.h"
#include "core/catalog/anime_lookup.h"
#include "core/profile/user_profile_fetch.h"

#include <QPointer>

#include <algorithm>

namespace quorvinel {
namespace {

GroupChatScreenApi& groupChatApiForTesting() {
    static GroupChatScreenApi api;
    return api;
}

}  // namespace

GroupChatScreenApi GroupChatScreenApi::server() {
    GroupChatScreenApi api;
    api.info = &MessagesApi::getGroupChatInfo;
    api.messages = &MessagesApi::getGroupChatMessages;
    api.messagesAfter = &MessagesApi::getGroupChatMessagesAfter;
    api.pins = &MessagesApi::getGroupChatPins;
    api.send = &MessagesApi::sendGroupChatMessage;
    api.recommend = [](qint64 chatId, QList<qint64> postIds, QString nonce, qint64 replyTo, bool evening,
                       qint64 userId) -> Task<Json> {
        if (evening) return MessagesApi::sendEveningAnimeRecommendation(chatId, std::move(postIds), std::move(nonce),
                                                                        replyTo, userId);
        return MessagesApi::sendAnimeRecommendation(QStringLiteral("chat"), chatId, std::move(postIds),
                                                    std::move(nonce), userId, replyTo);
    };
    api.edit = &MessagesApi::editGroupChatMessage;
    api.react = &MessagesApi::setGroupChatMessageReaction;
    api.userName = [](qint64 userId) -> Task<QString> {
        const UserProfile profile = co_await fetchUserProfileById(userId);
        co_return profile.name;
    };
    api.fetchTitle = &fetchAnimeById;
    api.around = &MessagesApi::getGroupChatMessagesAround;
    api.deleteMessage = &MessagesApi::deleteGroupChatMessage;
    api.pin = &MessagesApi::pinGroupChatMessage;
    api.unpin = &MessagesApi::unpinGroupChatMessage;
    api.blockMember = &MessagesApi::setGroupChatMemberBlock;
    api.setModerator = &MessagesApi::setGroupChatModerator;
    api.sendPm = &MessagesApi::sendPm;
    return api;
}

void resetEveningMediaCache() { EveningMediaCache::instance().reset(); }

GroupChatScreenHooks& GroupChatScreenHooks::instance() {
    static GroupChatScreenHooks hooks;
    return hooks;
}

bool isWideLandscape(double screenWidth, double screenHeight, double layoutWidth) {
    return isWideLandscape(QSizeF(screenWidth, screenHeight), layoutWidth);
}

bool isComfortableWidth(double screenWidth) { return screenWidth >= 320; }

double conversationRailWidth(double screenWidth, double screenHeight, double layoutWidth) {
    return conversationRailWidth(QSizeF(screenWidth, screenHeight), layoutWidth);
}

GroupChatScreenState::GroupChatScreenState(QObject* parent) : QObject(parent) {
    const GroupChatScreenApi server = GroupChatScreenApi::server();
    const GroupChatScreenApi& fake = groupChatApiForTesting();
    api_.info = fake.info ? fake.info : server.info;
    api_.messages = fake.messages ? fake.messages : server.messages;
    api_.messagesAfter = fake.messagesAfter ? fake.messagesAfter : server.messagesAfter;
    api_.pins = fake.pins ? fake.pins : server.pins;
    api_.send = fake.send ? fake.send : server.send;
    api_.recommend = fake.recommend ? fake.recommend : server.recommend;
    api_.edit = fake.edit ? fake.edit : server.edit;
    api_.react = fake.react ? fake.react : server.react;
    api_.userName = fake.userName ? fake.userName : server.userName;
    api_.fetchTitle = fake.fetchTitle ? fake.fetchTitle : server.fetchTitle;
    api_.around = fake.around ? fake.around : server.around;
    api_.deleteMessage = fake.deleteMessage ? fake.deleteMessage : server.deleteMessage;
    api_.pin = fake.pin ? fake.pin : server.pin;
    api_.unpin = fake.unpin ? fake.unpin : server.unpin;
    api_.blockMember = fake.blockMember ? fake.blockMember : server.blockMember;
    api_.setModerator = fake.setModerator ? fake.setModerator : server.setModerator;
    api_.sendPm = fake.sendPm ? fake.sendPm : server.sendPm;
}

GroupChatScreenState::~GroupChatScreenState() {
    disposing_ = true;
    // A rail switch starts the next chat's screen before this one goes: the
    // open chat id then already names that chat and must stay.
    if (started_ && OpenConversations::openGroupChatId() == chatId_) OpenConversations::setOpenGroupChatId(0);
    tickTimer_.stop();
    retryTimer_.stop();
    highlightTimer.stop();
    dayLabelHideTimer.stop();
}

void GroupChatScreenState::setApiForTesting(GroupChatScreenApi api) { groupChatApiForTesting() = std::move(api); }

void GroupChatScreenState::setChatId(qint64 id) {
    if (id == chatId_) return;
    chatId_ = id;
    emit inputsChanged();
}

void GroupChatScreenState::setTitle(const QString& title) {
    if (title == title_) return;
    title_ = title;
    emit inputsChanged();
    rebuild();
}

void GroupChatScreenState::setAvatar(std::optional<QString> avatar) {
    if (avatar == avatar_) return;
    avatar_ = std::move(avatar);
    emit inputsChanged();
}

void GroupChatScreenState::setQmlAvatar(const QString& avatar) {
    setAvatar(avatar.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(avatar));
}

void GroupChatScreenState::setTargetMessageId(qint64 id) {
    if (id == targetMessageId_) return;
    targetMessageId_ = id;
    emit inputsChanged();
}

qint64 GroupChatScreenState::signedInUserId() const { return UserSession::instance().currentUserId(); }

void GroupChatScreenState::start() {
    if (started_) return;
    started_ = true;
    QPointer<GroupChatScreenState> self(this);
    // Frames and avatar decorations of the authors may change with it.
    launch([self]() -> Task<void> {
        try {
            co_await ProfileDecorCatalog::refresh(false);
        } catch (...) {
        }
        if (self) self->rebuild();
    });
    OpenConversations::setOpenGroupChatId(chatId_);
    list_.links.userId = signedInUserId();
    ConversationsStore::instance().markGroupChatRead(chatId_);
    launch([]() -> Task<void> { co_await ConversationsStore::instance().refreshGroupChats(false); });
    launch([self]() -> Task<void> {
        if (!self) co_return;
        co_await self->loadChat(true);
        if (self) self->afterFirstLoad();
    });
    startTick();
}

bool GroupChatScreenState::isEveningScreen() const {
    if (chat_) return chat_->isEveningChat();
    const QString key = title_.trimmed().toLower();
    return key == u"вечерний чатик" || key == u"вечерний чат";
}

bool GroupChatScreenState::hasModeratorRole() const { return chat_ && (chat_->myRole == 1 || chat_->myRole == 2); }

bool GroupChatScreenState::isBlockedInChat() const {
    if (!chat_ || !chat_->myBlocked) return false;
    if (chat_->myBlockIsPermanent) return true;
    return chat_->myBlockExpiresAt && *chat_->myBlockExpiresAt > clock::localNow();
}

bool GroupChatScreenState::canWrite() const {
    if (isBlockedInChat()) return false;
    if (chat_ && chat_->isClosed) return hasModeratorRole();
    return true;
}

QString GroupChatScreenState::headerTitle() const {
    return translateText(chat_ ? chat_->title : title_);
}

std::optional<QString> GroupChatScreenState::blockedNoticeText() const {
    if (!isBlockedInChat()) return std::nullopt;
    if (chat_->myBlockIsPermanent) return translateText(QStringLiteral("Вы заблокированы в этой беседе."));
    return translateTextWith(QStringLiteral("Вы временно заблокированы до {date}."),
                             {{QStringLiteral("date"), formatShortDateTime(chat_->myBlockExpiresAt->toLocalTime())}});
}

QString GroupChatScreenState::statusStripText() const {
    if (const std::optional<QString> notice = blockedNoticeText()) return *notice;
    if (chat_ && chat_->isClosed) {
        return translateText(QStringLiteral("Беседа закрыта. Писать могут только создатель и модераторы."));
    }
    return {};
}

void GroupChatScreenState::finishFirstPositioning() {
    // Also when the message could not be found: the list is revealed where
    // it stands rather than staying hidden.
    setPositioningToUnread(false);
    listHiddenWhilePositioning_ = false;
    rebuild();
}

void GroupChatScreenState::openInfo() {
    const auto& open = GroupChatScreenHooks::instance().openManagement;
    if (!chat_ || !open) return;
    launch([self = QPointer(this), open, record = *chat_]() -> Task<void> {
        try {
            co_await open(self.data(), record, true);
        } catch (...) {
        }
        if (self && self->mounted()) co_await self->loadChat(false);
    });
}

void GroupChatScreenState::openManagement() {
    const auto& open = GroupChatScreenHooks::instance().openManagement;
    if (!chat_ || !open) return;
    launch([self = QPointer(this), open, record = *chat_]() -> Task<void> {
        bool left = false;
        try {
            left = co_await open(self.data(), record, false);
        } catch (...) {
        }
        if (!self || !self->mounted()) co_return;
        if (left) {
            emit self->closeRequested();
            co_return;
        }
        co_await self->loadChat(false);
    });
}

void GroupChatScreenState::openSearch() {
    const auto& search = GroupChatScreenHooks::instance().openSearch;
    const qint64 userId = signedInUserId();
    if (userId < 1 || !search) return;
    launch([self = QPointer(this), search, userId, chatId = chatId_]() -> Task<void> {
        qint64 picked = 0;
        try {
            picked = co_await search(self.data(), userId, chatId);
        } catch (...) {
        }
        if (!self || !self->mounted() || picked < 1) co_return;
        co_await self->jumpToMessageId(picked);
    });
}

void GroupChatScreenState::openEveningRules() {
    const auto& show = GroupChatScreenHooks::instance().showEveningRules;
    if (!show) return;
    launch([self = QPointer(this), show, record = eveningChatRecord()]() -> Task<void> {
        try {
            co_await show(self.data(), record);
        } catch (...) {
        }
        if (self && self->mounted()) self->rebuild();
    });
}

void GroupChatScreenState::scheduleDayLabelHide() {
    dayLabelHideTimer.start(kDayLabelHideDelay, [this] {
        if (!mounted()) return;
        dayLabelVisible = false;
        // The pill reads its own signal, not the rebuild's.
        emit dayLabelChanged();
    });
}

QString GroupChatScreenState::clockTimeOf(const QDateTime& time) { return formatClockTime(time.toLocalTime()); }

void GroupChatScreenState::rebuild() {
    if (disposing_) return;
    rowsCache_.reset();
    resolveMissingNames();
    emit stateChanged();
    if (list_.messagesSignature() != publishedSignature_) {
        publishedSignature_ = list_.messagesSignature();
        emit messagesChanged();
        // The message being read stays where it stood.
        if (!followNewest()) restoreScrollAnchor(scrollAnchor_);
    }
    // The rows also show the unread divider, cached names and the order.
    const QString rowsKey = publishedSignature_ + QStringLiteral("|%1|%2|%3|%4|%5")
                                                       .arg(list_.showUnreadDivider())
                                                       .arg(list_.unreadDividerMessageId().value_or(0))
                                                       .arg(namesVersion_)
                                                       .arg(signedInUserId())
                                                       .arg(isMessageListReversed());
    if (rowsKey != publishedRowsKey_) {
        publishedRowsKey_ = rowsKey;
        emit rowsChanged();
    }
    emit composerChanged();
}

QVariantList GroupChatScreenState::qmlMessages() const {
    QVariantList out;
    out.reserve(list_.messages().size());
    for (const GroupChatMessage& m : list_.messages()) {
        out << QVariantMap{{QStringLiteral("id"), double(m.id)},
                           {QStringLiteral("userId"), double(m.userId)},
                           {QStringLiteral("userName"), m.userName},
                           {QStringLiteral("text"), m.text},
                           {QStringLiteral("date"), m.date},
                           {QStringLiteral("isSystem"), m.isSystem},
                           {QStringLiteral("isMine"), list_.links.userId > 0 && m.userId == list_.links.userId}};
    }
    return out;
}

}  // namespace quorvinel

#include "moc_group_chat_screen_state.cpp"
