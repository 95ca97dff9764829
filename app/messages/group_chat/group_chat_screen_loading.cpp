// The loads of the group chat screen: the chat record with its newest
// messages (enough to cover the unread ones), older pages, the pins, and
// the 2 s tick that drives the poll and the pins refresh.
#include "messages/group_chat/group_chat_load_rules.h"
#include "messages/group_chat/group_chat_screen_state.h"

#include "core/async/async.h"
#include "core/errors.h"
#include "core/messages/conversations_store.h"

#include <QPointer>

#include <algorithm>

namespace quorvinel {
namespace {

constexpr int kMaxWantedMessages = 100;
constexpr int kPinsEveryTicks = 5;
constexpr int kEveningPinsEveryTicks = 18;
constexpr int kNewestReloadEveryTicks = 30;

QString pinsHash(const Json& pin) {
    const Json text = pin.is_object() ? pin.value("text", Json()) : Json();
    if (text.is_null()) return {};
    const QString value = textOrEmpty(text);
    return QString::number(qHash(value, 0x51f3), 16);
}

}  // namespace

qint64 pinMessageIdOf(const Json& pin) {
    if (!pin.is_object()) return 0;
    if (pin.contains("msg_id")) return parseIntText(pin["msg_id"]);
    if (pin.contains("message_id")) return parseIntText(pin["message_id"]);
    return 0;
}

QString pinsSignatureOf(const QList<Json>& pins) {
    QStringList parts;
    parts.reserve(pins.size());
    for (const Json& pin : pins) {
        Json id = 0;
        if (pin.is_object() && pin.contains("msg_id")) id = pin["msg_id"];
        else if (pin.is_object() && pin.contains("message_id")) id = pin["message_id"];
        parts << textOrEmpty(id) + u'|' + pinsHash(pin);
    }
    return parts.join(QStringLiteral("||"));
}

QList<GroupChatMessage> GroupChatScreenState::mergeMessagesById(const QList<GroupChatMessage>& list) {
    QList<GroupChatMessage> out;
    QHash<qint64, qsizetype> at;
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
    sortIntoDisplayOrder(out);
    return out;
}

void GroupChatScreenState::replaceMessages(QList<GroupChatMessage> list) { list_.replaceMessages(std::move(list)); }

bool GroupChatScreenState::setMessagesIfChanged(QList<GroupChatMessage> list) {
    return list_.setMessagesIfChanged(std::move(list));
}

Task<void> GroupChatScreenState::loadChat(bool initial, LoadOptions options) {
    const qint64 userId = signedInUserId();
    if (userId < 1 || !mounted()) co_return;
    QPointer<GroupChatScreenState> self(this);
    const quint64 gen = loadGeneration_;
    const QString keyAtStart = sessionKey_;
    if (options.showProgress) {
        loading_ = true;
        loadError_.reset();
        if (!options.recoveryAttempt) resetRecovery();
    } else {
        recovering_ = true;
        recoveryGaveUp_ = false;
    }
    rebuild();

    // Copies: the state may go while the requests run.
    const GroupChatScreenApi api = api_;
    const qint64 chatId = chatId_;
    const qint64 target = std::max<qint64>(0, targetMessageId_);
    std::exception_ptr failure;
    GroupChat record;
    GroupChatMessagePage page;
    int unread = 0;
    try {
        record = co_await api.info(chatId, userId);
        if (!self) co_return;
        if (gen != loadGeneration_) {
            finishLoad(options);
            co_return;
        }
        unread = int(std::clamp<qint64>(record.unread, 0, 1 << 30));
        int wanted = kFirstPageSize;
        if (target < 1 && initial && unread > kFirstPageSize) wanted = unread <= kMaxWantedMessages ? unread : 20;
        wanted = std::clamp(wanted, kFirstPageSize, kMaxWantedMessages);
        page = co_await fetchFirstPage(initial, wanted);
        if (!self) co_return;
        if (gen != loadGeneration_) {
            finishLoad(options);
            co_return;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;

    if (!failure && (record.isEveningChat() || isEveningScreen())) {
        const QString infoKey = normalizeEveningSessionKey(record.eveningSessionKey);
        const QString pageKey = normalizeEveningSessionKey(page.sessionKey);
        const bool agree = !infoKey.isEmpty() && infoKey == pageKey;
        const QString known = !keyAtStart.isEmpty() ? keyAtStart : sessionKey_;
        const bool consistent = known.isEmpty() || pageKey == known;
        if (!agree || !consistent) {
            QString newKey = pageKey;
            // The record already names the new session while the page still
            // came from the old one.
            if (!keyAtStart.isEmpty() && !infoKey.isEmpty() && infoKey != keyAtStart && pageKey == keyAtStart) {
                newKey = infoKey;
            }
            if (!newKey.isEmpty() && newKey != sessionKey_) {
                switchEveningSession(newKey);
                rebuild();
            }
            if (options.handshakeRetries > 0) {
                failure = std::make_exception_ptr(MessageException(kHandshakeChangedText));
            } else {
                LoadOptions retry = options;
                retry.showProgress = false;
                retry.handshakeRetries += 1;
                co_await loadChat(initial, retry);
                // This load still ends as its own: a first load's progress
                // would otherwise stay on under the loaded list.
                if (self) finishLoad(options);
                co_return;
            }
        }
    }

    if (failure) {
        const QString text = plainErrorText(failure);
        if (isEveningScreen() && text.contains(kEveningClosedText)) {
            showClosedEveningChat();
        } else {
            loadError_ = text;
            lastRecoverableError_ = text;
            handleLoadFailure(text, initial);
        }
        finishLoad(options);
        co_return;
    }

    ConversationsStore::instance().markGroupChatRead(chatId);
    const bool divider = target < 1 && initial && unread >= 1 && unread <= kMaxWantedMessages &&
                         page.messages.size() >= unread;
    const std::optional<qint64> dividerId = divider ? std::optional(page.messages[unread - 1].id) : std::nullopt;
    applyFirstLoad(record, page, unread, divider, dividerId, target);
    rebuild();
    co_await refreshPins();
    if (self) finishLoad(options);
}

void GroupChatScreenState::applyFirstLoad(const GroupChat& record, const GroupChatMessagePage& page, int,
                                          bool divider, std::optional<qint64> dividerId, qint64 target) {
    const bool evening = record.isEveningChat() || isEveningScreen();
    if (evening) {
        const QString pageKey = normalizeEveningSessionKey(page.sessionKey);
        if (!pageKey.isEmpty()) {
            if (!sessionKey_.isEmpty()) sessionKey_ = pageKey;
            else switchEveningSession(pageKey);
        }
    }
    loadError_.reset();
    resetRecovery();
    chat_ = record;
    hasMoreOlder_ = page.hasMore.value_or(false);
    userScrolled = false;
    historyWindow = false;
    farthestVisibleIndex = 0;
    listHiddenWhilePositioning_ = divider || target >= 1;
    scrollAnchor_.reset();
    qint64 highest = evening ? 0 : record.lastMessageId;
    for (const GroupChatMessage& m : page.messages) highest = std::max(highest, m.id);
    list_.setMaxKnownMessageId(highest);
    list_.resetKnownIdsCursor();
    list_.setMessagesIfChanged(page.messages);
    list_.setUnreadDivider(dividerId);
    setPositioningToUnread(divider);
    setFollowNewest(!divider);
}

void GroupChatScreenState::finishLoad(const LoadOptions& options) {
    if (!mounted()) return;
    if (options.showProgress) loading_ = false;
    if (options.recoveryAttempt) recovering_ = retryTimer_.isActive();
    rebuild();
}

Task<GroupChatMessagePage> GroupChatScreenState::fetchFirstPage(bool markRead, int wanted) {
    const qint64 userId = signedInUserId();
    const GroupChatScreenApi api = api_;
    const qint64 chatId = chatId_;
    QPointer<GroupChatScreenState> self(this);

    const GroupChatMessagePage first = co_await api.messages(chatId, kFirstPageSize, markRead, userId, 0);
    QList<GroupChatMessage> items = first.messages;
    bool hasMore = first.hasMore.value_or(items.size() >= kFirstPageSize);
    QString key = first.sessionKey;
    for (int i = 0; i < kMaxOlderPages && self && items.size() < wanted && hasMore && !items.isEmpty(); ++i) {
        const qint64 oldest = items.last().id;
        if (oldest < 1) break;
        const GroupChatMessagePage older = co_await api.messages(chatId, kOlderPageSize, false, userId, oldest);
        if (!key.isEmpty() && !older.sessionKey.isEmpty() && key != older.sessionKey) {
            // The session changed between the pages: the older page's one
            // stands alone.
            items = older.messages;
            hasMore = older.hasMore.value_or(false);
            key = older.sessionKey;
            break;
        }
        if (key.isEmpty()) key = older.sessionKey;
        if (older.messages.isEmpty()) {
            hasMore = false;
            break;
        }
        items = mergeMessagesById(items + older.messages);
        hasMore = older.hasMore.value_or(older.messages.size() >= kOlderPageSize);
    }
    GroupChatMessagePage page;
    // Repeated ids of one reply shown once, in display order.
    page.messages = mergeMessagesById(items);
    page.hasMore = hasMore;
    page.sessionKey = key;
    co_return page;
}

Task<void> GroupChatScreenState::loadOlderMessages() {
    const qint64 userId = signedInUserId();
    if (loadingOlder_ || !hasMoreOlder_ || list_.messages().isEmpty() || userId < 1) co_return;
    QPointer<GroupChatScreenState> self(this);
    const quint64 gen = loadGeneration_;
    const QString keyAtStart = sessionKey_;
    loadingOlder_ = true;
    rebuild();
    const GroupChatScreenApi api = api_;
    try {
        const GroupChatMessagePage page =
            co_await api.messages(chatId_, kOlderPageSize, false, userId, list_.messages().last().id);
        if (!self) co_return;
        // A page of a list replaced meanwhile is dropped (adopting does
        // nothing for an old generation).
        if (gen != loadGeneration_ || !isReplySessionCurrent(gen, keyAtStart, page.sessionKey)) {
            adoptReplySessionKey(gen, page.sessionKey);
        } else if (page.messages.isEmpty()) {
            hasMoreOlder_ = false;
        } else {
            const QSet<qint64> shown = list_.shownIds();
            QList<GroupChatMessage> added;
            for (const GroupChatMessage& m : page.messages) {
                if (!shown.contains(m.id)) added << m;
            }
            if (added.isEmpty()) {
                hasMoreOlder_ = false;
            } else {
                // Appended as they come: older pages never reorder what is
                // already shown.
                list_.replaceMessages(list_.messages() + added);
                hasMoreOlder_ = page.hasMore.value_or(page.messages.size() >= kOlderPageSize);
            }
        }
    } catch (...) {
    }
    if (!self) co_return;
    loadingOlder_ = false;
    rebuild();
}

Task<void> GroupChatScreenState::refreshPins() {
    const qint64 userId = signedInUserId();
    if (userId < 1 || !mounted()) co_return;
    if (pinsLoading_) {
        pinsReloadRequested_ = true;
        co_return;
    }
    QPointer<GroupChatScreenState> self(this);
    const quint64 gen = loadGeneration_;
    const QString keyAtStart = sessionKey_;
    const int pinsGenAtStart = pinsGeneration;
    pinsLoading_ = true;
    const GroupChatScreenApi api = api_;
    try {
        const GroupChatPins reply = co_await api.pins(chatId_, userId);
        if (!self) co_return;
        if (gen != loadGeneration_ || !isReplySessionCurrent(gen, keyAtStart, reply.sessionKey)) {
            adoptReplySessionKey(gen, reply.sessionKey);
            pinsLoading_ = false;
            if (pinsReloadRequested_) {
                pinsReloadRequested_ = false;
                launch([self]() -> Task<void> {
                    if (self) co_await self->refreshPins();
                });
            }
            co_return;
        }
        if (pinsGeneration != pinsGenAtStart) {
            // A pin changed here meanwhile: the server's older answer loses.
            pinsLoading_ = false;
            if (mounted()) {
                launch([self]() -> Task<void> {
                    if (self) co_await self->refreshPins();
                });
            }
            co_return;
        }
        pinsLoaded_ = true;
        if (setPins(reply.pins)) rebuild();
    } catch (...) {
    }
    if (!self) co_return;
    pinsLoading_ = false;
    if (pinsReloadRequested_ && mounted()) {
        pinsReloadRequested_ = false;
        launch([self]() -> Task<void> {
            if (self) co_await self->refreshPins();
        });
    }
}

bool GroupChatScreenState::setPins(const QList<Json>& pins) {
    const QString signature = pinsSignatureOf(pins);
    qint64 firstId = 0;
    for (const Json& pin : pins) {
        if (const qint64 id = pinMessageIdOf(pin); id >= 1) {
            firstId = id;
            break;
        }
    }
    const bool moved = chat_ && firstId != chat_->pinnedMessageId;
    if (signature == pinsSignature_ && !moved) return false;
    pinsSignature_ = signature;
    pins_ = pins;
    if (moved) {
        GroupChatChanges changes;
        changes.pinnedMessageId = firstId;
        chat_ = chat_->copyWith(changes);
    }
    return true;
}

void GroupChatScreenState::startTick() {
    tickTimer_.stop();
    tickCount_ = 0;
    QPointer<GroupChatScreenState> self(this);
    tickTimer_.start(kTickInterval, [self] {
        if (!self) return;
        launch([self]() -> Task<void> {
            if (self) co_await self->onTick();
        });
    });
}

Task<void> GroupChatScreenState::onTick() {
    if (!mounted()) co_return;
    tickCount_ += 1;
    const bool evening = isEveningScreen();
    if (evening && tickCount_ % 2 == 1) co_return;
    QPointer<GroupChatScreenState> self(this);
    if (!pinsLoaded_ || tickCount_ % (evening ? kEveningPinsEveryTicks : kPinsEveryTicks) == 0) {
        launch([self]() -> Task<void> {
            if (self) co_await self->refreshPins();
        });
    }
    co_await pollNewMessages(!evening && tickCount_ % kNewestReloadEveryTicks == 0);
}

}  // namespace quorvinel
