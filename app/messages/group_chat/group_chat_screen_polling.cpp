// The poll that keeps an open group chat current: the messages after the
// highest known id (with the deletions among the known ids), or the newest
// page, merged at once while the newest message is in view and held back
// while the user reads older ones.
#include "messages/group_chat/group_chat_load_rules.h"
#include "messages/group_chat/group_chat_screen_state.h"

#include "core/async/async.h"
#include "core/messages/conversations_store.h"

#include <QPointer>

namespace quorvinel {
namespace {

constexpr int kKnownIdsPerPoll = 250;
constexpr int kEveningKnownIdsPerPoll = 100;
constexpr int kEveningKnownIdsEveryTicks = 10;

}  // namespace

void GroupChatScreenState::syncLinksFromFields() {
    list_.links.userId = signedInUserId();
    list_.links.replyTargetId = replyTarget ? std::optional(replyTarget->id) : std::nullopt;
    list_.links.editTargetId = editTarget ? std::optional(editTarget->id) : std::nullopt;
    list_.links.highlightedMessageId = highlightedMessageId;
    list_.links.queuedLocalIds.clear();
    for (const PendingGroupChatSend& send : outbox_->sends) list_.links.queuedLocalIds.insert(send.localId);
}

void GroupChatScreenState::syncFieldsFromLinks() {
    if (!list_.links.replyTargetId) replyTarget.reset();
    if (!list_.links.editTargetId) editTarget.reset();
    highlightedMessageId = list_.links.highlightedMessageId;
}

bool GroupChatScreenState::applyDeletedIds(const QList<qint64>& ids) {
    syncLinksFromFields();
    const bool changed = list_.applyDeletedIds(ids);
    syncFieldsFromLinks();
    return changed;
}

Task<void> GroupChatScreenState::pollNewMessages(bool reloadNewest) {
    const qint64 userId = signedInUserId();
    if (pollRunning_ || !outbox_->sends.isEmpty() || outbox_->draining || savingEdit || userId < 1 || !mounted()) co_return;
    QPointer<GroupChatScreenState> self(this);
    const quint64 gen = loadGeneration_;
    const QString keyAtStart = sessionKey_;
    pollRunning_ = true;
    const GroupChatScreenApi api = api_;
    const bool evening = isEveningScreen();

    const qint64 highest = list_.highestKnownId();
    if (list_.maxKnownMessageId() < 1 && highest > 0) list_.setMaxKnownMessageId(highest);
    const qint64 afterId = list_.maxKnownMessageId() > 0 ? list_.maxKnownMessageId() : highest;
    const bool markRead = !historyWindow && followNewest() && !positioningToUnread();
    try {
        if (!reloadNewest && afterId >= 1) {
            QList<qint64> known;
            if (!evening) known = list_.knownIdsWindow(kKnownIdsPerPoll);
            else if (tickCount_ % kEveningKnownIdsEveryTicks == 0) known = list_.knownIdsWindow(kEveningKnownIdsPerPoll);
            const GroupChatMessagePage page = co_await api.messagesAfter(chatId_, afterId, known, markRead, userId);
            if (!self) co_return;
            if (gen != loadGeneration_ || !isReplySessionCurrent(gen, keyAtStart, page.sessionKey)) {
                adoptReplySessionKey(gen, page.sessionKey);
            } else {
                if (evening && sessionKey_.isEmpty()) sessionKey_ = normalizeEveningSessionKey(page.sessionKey);
                list_.raiseMaxKnownId(page.nextAfterId);
                if (applyDeletedIds(page.deletedIds)) {
                    rebuild();
                    launch([self]() -> Task<void> {
                        if (self) co_await self->refreshPins();
                    });
                }
                if (!historyWindow) {
                    if (!page.messages.isEmpty()) {
                        placeNewMessages(page.messages, true);
                    } else {
                        // The server answers again: whatever failed is over.
                        serverAnswersAgain();
                    }
                }
            }
        } else if (!historyWindow) {
            const GroupChatMessagePage page = co_await api.messages(chatId_, kFirstPageSize, markRead, userId, 0);
            if (!self) co_return;
            if (gen != loadGeneration_ || !isReplySessionCurrent(gen, keyAtStart, page.sessionKey)) {
                adoptReplySessionKey(gen, page.sessionKey);
            } else {
                if (evening && sessionKey_.isEmpty()) sessionKey_ = normalizeEveningSessionKey(page.sessionKey);
                for (const GroupChatMessage& m : page.messages) list_.raiseMaxKnownId(m.id);
                placeNewMessages(page.messages, false);
                if (!chat_) serverAnswersAgain();
            }
        }
    } catch (...) {
        // The next tick polls again.
    }
    if (self) pollRunning_ = false;
}

void GroupChatScreenState::placeNewMessages(const QList<GroupChatMessage>& page, bool fromAfterPoll) {
    if (!fromAfterPoll || !page.isEmpty()) ConversationsStore::instance().markGroupChatRead(chatId_);
    syncLinksFromFields();
    const QSet<qint64> shown = list_.shownIds();
    const bool readingOlder = !loading_ && !listHiddenWhilePositioning_ && !positioningToUnread() && !followNewest() &&
                              !list_.messages().isEmpty();
    if (readingOlder) {
        QList<GroupChatMessage> changedShown;
        for (const GroupChatMessage& m : page) {
            if (shown.contains(m.id)) changedShown << m;
        }
        const bool merged = !changedShown.isEmpty() && list_.mergeMessages(changedShown);
        const bool buffered = list_.bufferNewMessages(shown, page);
        if (merged || buffered) rebuild();
        return;
    }
    if (list_.mergeMessages(page)) {
        list_.noteFirstUnread(shown, page);
        rebuild();
    }
}

}  // namespace quorvinel
