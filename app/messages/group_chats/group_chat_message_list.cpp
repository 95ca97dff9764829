#include "messages/group_chats/group_chat_message_list.h"

#include "core/messages/message_plain_text.h"
#include "core/settings/app_settings.h"

#include <QHash>

#include <algorithm>
#include <cstdlib>

namespace quorvinel {

bool GroupChatMessageList::setMessagesIfChanged(QList<GroupChatMessage> list) {
    QString signature = messageListSignature(list);
    if (signature == signature_) return false;
    messages_ = std::move(list);
    signature_ = std::move(signature);
    return true;
}

void GroupChatMessageList::replaceMessages(QList<GroupChatMessage> list) {
    signature_ = messageListSignature(list);
    messages_ = std::move(list);
}

bool GroupChatMessageList::isLocalEchoOf(const GroupChatMessage& local, const GroupChatMessage& confirmed) const {
    if (local.userId != confirmed.userId) return false;
    const QString text = stripHtmlToText(local.text).trimmed();
    if (text.isEmpty() || text != stripHtmlToText(confirmed.text).trimmed()) return false;
    if ((local.replyTo > 0) != (confirmed.replyTo > 0)) return false;
    // Whole seconds either way: 20.9 s apart still counts as 20.
    const qint64 apartMs = std::llabs(local.date.toMSecsSinceEpoch() - confirmed.date.toMSecsSinceEpoch());
    return apartMs / 1000 <= 20;
}

bool GroupChatMessageList::mergeMessages(const QList<GroupChatMessage>& incoming) {
    if (messages_.isEmpty()) return setMessagesIfChanged(incoming);
    QMap<qint64, GroupChatMessage> byId;
    for (const GroupChatMessage& m : messages_) byId.insert(m.id, m);
    bool changed = false;
    for (const GroupChatMessage& m : incoming) {
        const auto it = byId.constFind(m.id);
        if (it != byId.constEnd() && messageFingerprint(*it) == messageFingerprint(m)) continue;
        byId.insert(m.id, m);
        changed = true;
    }
    QList<GroupChatMessage> own;
    for (const GroupChatMessage& m : std::as_const(byId)) {
        if (m.id > 0 && isOwn(m)) own << m;
    }
    bool dropped = false;
    for (auto it = byId.begin(); it != byId.end();) {
        const GroupChatMessage& local = *it;
        const bool leftover = local.id < 0 && !links.queuedLocalIds.contains(local.id) &&
                              std::any_of(own.cbegin(), own.cend(),
                                          [&](const GroupChatMessage& o) { return isLocalEchoOf(local, o); });
        if (leftover) {
            it = byId.erase(it);
            dropped = true;
        } else {
            ++it;
        }
    }
    if (!changed && !dropped) return false;
    QList<GroupChatMessage> list = byId.values();
    sortIntoDisplayOrder(list);
    return setMessagesIfChanged(std::move(list));
}

bool GroupChatMessageList::bufferNewMessages(const QSet<qint64>& shownIds, const QList<GroupChatMessage>& incoming) {
    bool changed = false;
    for (const GroupChatMessage& m : incoming) {
        if (m.id < 1 || shownIds.contains(m.id)) continue;
        const auto it = buffered_.constFind(m.id);
        if (it != buffered_.constEnd() && messageFingerprint(*it) == messageFingerprint(m)) continue;
        buffered_.insert(m.id, m);
        changed = true;
    }
    return changed;
}

bool GroupChatMessageList::flushBufferedNew() {
    if (buffered_.isEmpty()) return false;
    QList<GroupChatMessage> held = buffered_.values();
    sortIntoDisplayOrder(held);
    buffered_.clear();
    mergeMessages(held);
    return true;
}

namespace {

// The message with its quote removed when the quoted one is gone; true when
// it needed one.
bool dropQuoteOfDeleted(GroupChatMessage& m, const QSet<qint64>& deleted) {
    if (!m.reply || !deleted.contains(m.replyTo)) return false;
    m.reply.reset();
    return true;
}

bool clearIfDeleted(std::optional<qint64>& id, const QSet<qint64>& deleted) {
    if (!id || !deleted.contains(*id)) return false;
    id.reset();
    return true;
}

}  // namespace

bool GroupChatMessageList::applyDeletedIds(const QList<qint64>& ids) {
    QSet<qint64> deleted;
    for (const qint64 id : ids) {
        if (id > 0) deleted.insert(id);
    }
    if (deleted.isEmpty()) return false;
    bool changed = false;
    QList<GroupChatMessage> kept;
    kept.reserve(messages_.size());
    for (GroupChatMessage m : messages_) {
        if (deleted.contains(m.id)) {
            changed = true;
            continue;
        }
        changed |= dropQuoteOfDeleted(m, deleted);
        kept << m;
    }
    for (auto it = buffered_.begin(); it != buffered_.end();) {
        if (deleted.contains(it.key())) {
            it = buffered_.erase(it);
            changed = true;
            continue;
        }
        changed |= dropQuoteOfDeleted(*it, deleted);
        ++it;
    }
    changed |= clearIfDeleted(links.replyTargetId, deleted);
    changed |= clearIfDeleted(links.editTargetId, deleted);
    changed |= clearIfDeleted(links.highlightedMessageId, deleted);
    if (clearIfDeleted(unreadDividerMessageId_, deleted)) {
        showUnreadDivider_ = false;
        changed = true;
    }
    if (!changed) return false;
    replaceMessages(std::move(kept));
    knownIdsCursor_ = 0;
    return true;
}

QList<qint64> GroupChatMessageList::knownIdsWindow(int limit) {
    const int n = std::clamp(limit, 1, kMaxKnownIds);
    QSet<qint64> all;
    for (const GroupChatMessage& m : messages_) all.insert(m.id);
    for (auto it = buffered_.cbegin(); it != buffered_.cend(); ++it) all.insert(it.key());
    QList<qint64> sorted(all.cbegin(), all.cend());
    std::sort(sorted.begin(), sorted.end());
    const int size = int(sorted.size());
    if (n >= size) {
        knownIdsCursor_ = 0;
        return sorted;
    }
    const int start = ((knownIdsCursor_ % size) + size) % size;
    QList<qint64> window;
    window.reserve(n);
    for (int j = 0; j < n; ++j) window << sorted[(start + j) % size];
    knownIdsCursor_ = (start + n) % size;
    return window;
}

qint64 GroupChatMessageList::highestKnownId() const {
    qint64 highest = 0;
    for (const GroupChatMessage& m : messages_) highest = std::max(highest, m.id);
    if (!buffered_.isEmpty()) highest = std::max(highest, buffered_.lastKey());
    return highest;
}

int GroupChatMessageList::unreadCount() const {
    int count = 0;
    for (const GroupChatMessage& m : buffered_) {
        if (m.id >= 1 && countsAsUnread(m)) ++count;
    }
    if (showUnreadDivider_ && unreadDividerMessageId_) {
        const auto it = std::find_if(messages_.cbegin(), messages_.cend(),
                                     [&](const GroupChatMessage& m) { return m.id == *unreadDividerMessageId_; });
        if (it != messages_.cend()) count += int(std::count_if(messages_.cbegin(), it + 1, [&](const GroupChatMessage& m) {
            return countsAsUnread(m);
        }));
    }
    return count;
}

void GroupChatMessageList::noteFirstUnread(const QSet<qint64>& shownIds, const QList<GroupChatMessage>& incoming) {
    if (links.followNewest || links.positioningToUnread) return;
    std::optional<GroupChatMessage> oldest;
    for (const GroupChatMessage& m : incoming) {
        if (m.id <= 0 || shownIds.contains(m.id) || !countsAsUnread(m)) continue;
        if (!oldest || isShownBefore(*oldest, m)) oldest = m;
    }
    if (!oldest) return;
    showUnreadDivider_ = true;
    if (!unreadDividerMessageId_) unreadDividerMessageId_ = oldest->id;
}

QSet<qint64> GroupChatMessageList::shownIds() const {
    QSet<qint64> ids;
    for (const GroupChatMessage& m : messages_) ids.insert(m.id);
    return ids;
}

void GroupChatMessageList::setUnreadDivider(std::optional<qint64> messageId) {
    unreadDividerMessageId_ = messageId;
    showUnreadDivider_ = messageId.has_value();
}

void GroupChatMessageList::clear() {
    messages_.clear();
    signature_.clear();
    buffered_.clear();
    maxKnownMessageId_ = 0;
    knownIdsCursor_ = 0;
    clearUnreadDivider();
}

bool isMessageListReversed() { return AppSettings::instance().chatMessageOrder() != u"top"; }

}  // namespace quorvinel
