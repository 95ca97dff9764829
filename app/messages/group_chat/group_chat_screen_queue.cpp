// The outgoing queue: a text or recommendation shows at once as a local
// message and goes out in the background, strictly one after another; a
// confirmation replaces the local message, a network failure first looks
// for the server's copy, anything else removes it with the failure's text.
#include "messages/group_chat/group_chat_screen_state.h"

#include "core/async/async.h"
#include "core/decorations/decor_asset_resolvers.h"
#include "core/errors.h"
#include "core/messages/message_body.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/values/json_value_readers.h"

#include <QPointer>

#include <algorithm>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

constexpr auto kReconcileDelay = 900ms;
constexpr int kReconcilePageSize = 15;

qint64 nowMicros() { return clock::nowMicros(); }

qint64 largestId(const QList<GroupChatMessage>& messages) {
    qint64 top = 0;
    for (const GroupChatMessage& m : messages) top = std::max(top, m.id);
    return top;
}

qint64 replyInt(const Json& reply, const char* key) {
    const Json& value = jsonValueAt(reply, key);
    if (value.is_number_integer()) return value.get<qint64>();
    if (value.is_number()) return qint64(value.get<double>());
    if (value.is_string()) {
        bool ok = false;
        const qint64 n = QString::fromStdString(value.get<std::string>()).trimmed().toLongLong(&ok);
        return ok ? n : 0;
    }
    return 0;
}

QSet<qint64> recommendedIdsOf(const QString& text) {
    QSet<qint64> ids;
    for (const PmAttachment& a : MessageBody::parse(text).attachments) {
        if (a.kind != PmAttachmentKind::AnimeRecommendation) continue;
        for (const AnimeRecommendationItem& item : a.items) ids.insert(item.postId);
    }
    return ids;
}

GroupChatMessage localMessageOf(const PendingGroupChatSend& s, qint64 chatId, qint64 userId) {
    GroupChatMessage m;
    m.id = s.localId;
    m.chatId = chatId;
    m.userId = userId;
    m.userName = s.userName;
    if (!s.avatar.trimmed().isEmpty()) m.userAvatar = s.avatar;
    m.userGroup = s.userGroup;
    m.profileFrameKey = s.frameKey;
    m.profileAvatarKey = s.avatarKey;
    m.text = s.text;
    m.date = s.createdAt;
    m.replyTo = s.replyTo;
    m.reply = s.reply;
    return m;
}

}  // namespace

bool GroupChatOutbox::holds(qint64 localId) const {
    return std::any_of(sends.begin(), sends.end(), [&](const PendingGroupChatSend& s) { return s.localId == localId; });
}

std::optional<GroupChatMessage> findServerEcho(const QList<GroupChatMessage>& messages,
                                               const PendingGroupChatSend& send, qint64 userId) {
    const QSet<qint64> wanted(send.recommendationIds.begin(), send.recommendationIds.end());
    for (const GroupChatMessage& m : messages) {
        if (m.userId != userId || m.deletedAt >= 1 || m.id <= send.maxKnownId) continue;
        if (send.recommendationIds.isEmpty()) {
            if (m.text.trimmed() != send.text.trimmed()) continue;
        } else if (recommendedIdsOf(m.text) != wanted) {
            continue;
        }
        if (m.replyTo != send.replyTo || m.forwardFromChatId != 0 || m.forwardFromMsgId != 0 ||
            m.forwardFromUserId != 0) {
            continue;
        }
        // Whole minutes, the fraction dropped: 3:59 counts as 3.
        const qint64 minutes = send.createdAt.secsTo(m.date) / 60;
        if (minutes < -3 || minutes > 3) continue;
        return m;
    }
    return std::nullopt;
}

void GroupChatScreenState::enqueueMessage(QString frameKey, QString avatar, qint64 userGroup, qint64 userId,
                                          QString userName, std::optional<MessageReplyPreview> reply, qint64 replyTo,
                                          QString text, EnqueueOptions options) {
    PendingGroupChatSend send;
    send.localId = -nowMicros() - clientNonceCounter - 1;
    const std::optional<UserAccount>& account = UserSession::instance().current();
    send.avatarKey = account ? profileAvatarKeyOf(*account).value_or(QString()) : QString();
    send.createdAt = clock::localNow();
    send.maxKnownId = largestId(list_.messages());
    send.text = std::move(text);
    send.replyTo = replyTo;
    send.reply = std::move(reply);
    send.userName = std::move(userName);
    send.avatar = std::move(avatar);
    send.userGroup = userGroup;
    send.frameKey = std::move(frameKey);
    send.clientNonce = nextClientNonce();
    send.recommendationIds = std::move(options.recommendationIds);

    list_.replaceMessages(QList<GroupChatMessage>{localMessageOf(send, chatId_, userId)} + list_.messages());
    if (options.clearReplyTarget) replyTarget.reset();
    setFollowNewest(true);
    list_.clearUnreadDivider();
    rebuild();
    composerRebuild();
    if (emojiPanelOpen) scrollToNewest(false, 20ms);
    else scrollToNewest(true, 80ms);
    if (options.clearComposer) setComposerTextAndCursor(QString(), 0);
    outbox_->sends << send;
    requestSoftKeyboard();
    launch([self = QPointer(this), outbox = outbox_, api = api_, chatId = chatId_, evening = isEveningScreen(),
            userId]() { return drainPendingSends(self, outbox, api, chatId, evening, userId); });
}

// Holds the queue, not the screen: once the screen has gone the sends still
// go out, only nothing is shown any more.
Task<void> GroupChatScreenState::drainPendingSends(QPointer<GroupChatScreenState> self,
                                                   std::shared_ptr<GroupChatOutbox> outbox, GroupChatScreenApi api,
                                                   qint64 chatId, bool evening, qint64 userId) {
    if (outbox->draining) co_return;
    outbox->draining = true;
    if (self && self->mounted()) self->rebuild();
    while (!outbox->sends.isEmpty()) {
        PendingGroupChatSend s = outbox->sends.first();
        if (self) s.maxKnownId = largestId(self->list_.messages());
        outbox->sends.first().maxKnownId = s.maxKnownId;
        std::optional<Json> reply;
        std::exception_ptr failure;
        try {
            if (!s.recommendationIds.isEmpty()) {
                reply = co_await api.recommend(chatId, s.recommendationIds, s.clientNonce, s.replyTo, evening, userId);
            } else {
                MessagesApi::GroupChatSend message;
                message.text = s.text;
                message.clientNonce = s.clientNonce;
                message.replyTo = s.replyTo;
                reply = co_await api.send(chatId, std::move(message), userId);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (reply) {
            qint64 serverId = replyInt(*reply, "message_id");
            if (serverId == 0) serverId = replyInt(*reply, "id");
            const qint64 seconds = replyInt(*reply, "date");
            const QDateTime date = seconds > 0 ? QDateTime::fromSecsSinceEpoch(seconds).toLocalTime() : s.createdAt;
            if (self && self->mounted()) {
                self->applyConfirmation(s, serverId, date, userId);
                self->rebuild();
            }
        } else {
            bool delivered = false;
            if (self && MessagesApi::isTransientSendError(failure)) {
                try {
                    delivered = co_await self->reconcileFailedSend(s, userId);
                } catch (...) {
                    delivered = false;
                }
            }
            if (!delivered && self && self->mounted()) {
                QList<GroupChatMessage> list = self->list_.messages();
                list.removeIf([&](const GroupChatMessage& m) { return m.id == s.localId; });
                self->list_.replaceMessages(std::move(list));
                self->rebuild();
                emit self->toastRequested(translateText(stripExceptionPrefix(failure)));
            }
        }
        outbox->sends.removeIf([&](const PendingGroupChatSend& p) { return p.localId == s.localId; });
    }
    outbox->draining = false;
    if (self && self->mounted()) {
        self->rebuild();
        self->requestSoftKeyboard();
    }
}

void GroupChatScreenState::keepOnePerPositiveId(QList<GroupChatMessage>& list) const {
    // A later duplicate replaces the earlier one in its place.
    QHash<qint64, qsizetype> at;
    QList<GroupChatMessage> out;
    for (const GroupChatMessage& m : list) {
        if (m.id >= 1) {
            const auto it = at.constFind(m.id);
            if (it != at.constEnd()) {
                out[*it] = m;
                continue;
            }
            at.insert(m.id, out.size());
        }
        out << m;
    }
    list = std::move(out);
}

void GroupChatScreenState::applyConfirmation(const PendingGroupChatSend& s, qint64 serverId, const QDateTime& date,
                                             qint64 userId) {
    GroupChatMessage confirmed = localMessageOf(s, chatId_, userId);
    confirmed.id = serverId >= 1 ? serverId : s.localId;
    confirmed.date = date;
    QList<GroupChatMessage> list = list_.messages();
    const auto local = std::find_if(list.begin(), list.end(), [&](const GroupChatMessage& m) { return m.id == s.localId; });
    if (local != list.end()) {
        *local = confirmed;
    } else if (serverId >= 1 &&
               std::none_of(list.begin(), list.end(), [&](const GroupChatMessage& m) { return m.id == serverId; })) {
        list.prepend(confirmed);
    }
    keepOnePerPositiveId(list);
    list_.replaceMessages(std::move(list));
    if (chat_) {
        chat_->lastText = s.text;
        chat_->lastMessageAt = date;
        if (serverId >= 1) chat_->lastMessageId = serverId;
    }
}

void GroupChatScreenState::placeEcho(const PendingGroupChatSend& s, const GroupChatMessage& echo) {
    QList<GroupChatMessage> list = list_.messages();
    const auto local = std::find_if(list.begin(), list.end(), [&](const GroupChatMessage& m) { return m.id == s.localId; });
    if (local != list.end()) {
        *local = echo;
    } else if (std::none_of(list.begin(), list.end(), [&](const GroupChatMessage& m) { return m.id == echo.id; })) {
        list.prepend(echo);
    }
    keepOnePerPositiveId(list);
    list_.replaceMessages(std::move(list));
    if (chat_) {
        chat_->lastText = echo.text;
        chat_->lastMessageAt = echo.date;
        chat_->lastMessageId = echo.id;
    }
}

Task<bool> GroupChatScreenState::reconcileFailedSend(PendingGroupChatSend send, qint64 userId) {
    QPointer<GroupChatScreenState> self(this);
    const quint64 gen = loadGeneration_;
    const QString keyAtStart = sessionKey_;
    const GroupChatScreenApi api = api_;
    const qint64 chatId = chatId_;
    try {
        co_await clock::delay(kReconcileDelay);
        if (!self || !self->mounted() || self->loadGeneration_ != gen) co_return false;
        const GroupChatMessagePage page = co_await api.messages(chatId, kReconcilePageSize, false, userId, 0);
        if (!self || !self->mounted()) co_return false;
        if (!self->isReplySessionCurrent(gen, keyAtStart, page.sessionKey)) {
            self->adoptReplySessionKey(gen, page.sessionKey);
            co_return false;
        }
        const std::optional<GroupChatMessage> echo = findServerEcho(page.messages, send, userId);
        if (!echo) co_return false;
        self->placeEcho(send, *echo);
        self->rebuild();
        co_return true;
    } catch (...) {
        co_return false;
    }
}

}  // namespace quorvinel
