#include "messages/pm/pm_message_list.h"

#include "core/messages/message_plain_text.h"

#include <QHash>

#include <algorithm>
#include <cstdlib>

namespace quorvinel {

void PmMessageList::sortByListOrder(QList<PmMessage>& list) {
    std::stable_sort(list.begin(), list.end(), [](const PmMessage& a, const PmMessage& b) {
        const qint64 da = a.date.isValid() ? a.date.toMSecsSinceEpoch() : 0;
        const qint64 db = b.date.isValid() ? b.date.toMSecsSinceEpoch() : 0;
        if (da != db) return da > db;
        return a.id > b.id;
    });
}

void PmMessageList::setMessages(QList<PmMessage> list) {
    signature_ = pmListSignature(list);
    messages_ = std::move(list);
}

bool PmMessageList::setMessagesIfChanged(QList<PmMessage> list) {
    QString signature = pmListSignature(list);
    if (signature == signature_) return false;
    signature_ = std::move(signature);
    messages_ = std::move(list);
    return true;
}

qint64 PmMessageList::maxMessageId() const {
    qint64 max = 0;
    for (const PmMessage& m : messages_) max = std::max(max, m.id);
    return max;
}

qint64 PmMessageList::oldestMessageId() const {
    qint64 oldest = 0;
    for (const PmMessage& m : messages_) {
        if (m.id > 0 && (oldest == 0 || m.id < oldest)) oldest = m.id;
    }
    return oldest;
}

void PmMessageList::raiseAfterCursor(qint64 id) { afterIdCursor_ = std::max(afterIdCursor_, id); }

QList<qint64> PmMessageList::knownIdsForPoll() {
    QList<qint64> ids;
    for (const PmMessage& m : messages_) {
        if (m.id > 0) ids << m.id;
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    const qsizetype n = ids.size();
    if (n <= kMaxKnownIds) {
        knownIdsOffset_ = 0;
        return ids;
    }
    const qsizetype start = knownIdsOffset_ % n;
    QList<qint64> window;
    window.reserve(kMaxKnownIds);
    for (qsizetype i = 0; i < kMaxKnownIds; ++i) window << ids[(start + i) % n];
    knownIdsOffset_ = int((start + kMaxKnownIds) % n);
    return window;
}

QList<PmMessage> PmMessageList::dedupeById(const QList<PmMessage>& list) {
    QList<PmMessage> out;
    QHash<qint64, qsizetype> positions;
    for (const PmMessage& m : list) {
        if (m.id <= 0) {
            out << m;
            continue;
        }
        const auto it = positions.constFind(m.id);
        if (it != positions.constEnd()) {
            out[*it] = m;
        } else {
            positions.insert(m.id, out.size());
            out << m;
        }
    }
    return out;
}

QList<PmMessage> PmMessageList::mergeOlderPage(const QList<PmMessage>& list) {
    QList<PmMessage> merged = dedupeById(list);
    sortByListOrder(merged);
    return merged;
}

bool PmMessageList::matchesServerCopy(const PmMessage& local, const PmMessage& server) {
    if (!local.isMine || !server.isMine) return false;
    const QString a = stripHtmlToText(local.text).trimmed();
    if (a.isEmpty() || a != stripHtmlToText(server.text).trimmed()) return false;
    if (!local.date.isValid() || !server.date.isValid()) return false;
    // Whole seconds, as the server stores them.
    return std::llabs(local.date.toSecsSinceEpoch() - server.date.toSecsSinceEpoch()) <= 20;
}

bool PmMessageList::mergeNewerMessages(const QList<PmMessage>& items, const QSet<qint64>& pendingPlaceholderIds) {
    if (messages_.isEmpty()) return setMessagesIfChanged(items);
    // Keyed by id in first-seen order; ids of 0 or below have no key of
    // their own and are kept apart.
    QList<PmMessage> merged = messages_;
    QHash<qint64, qsizetype> byId;
    for (qsizetype i = 0; i < merged.size(); ++i) {
        if (merged[i].id > 0) byId.insert(merged[i].id, i);
    }
    bool changed = false;
    for (const PmMessage& incoming : items) {
        const auto it = incoming.id > 0 ? byId.constFind(incoming.id) : byId.constEnd();
        if (it != byId.constEnd()) {
            if (merged[*it].changeSignature() == incoming.changeSignature()) continue;
            merged[*it] = incoming;
        } else {
            if (incoming.id > 0) byId.insert(incoming.id, merged.size());
            merged << incoming;
        }
        changed = true;
    }
    QList<PmMessage> mine;
    for (const PmMessage& m : merged) {
        if (m.id > 0 && m.isMine) mine << m;
    }
    const qsizetype before = merged.size();
    merged.removeIf([&](const PmMessage& m) {
        if (m.id >= 0 || !m.isMine || pendingPlaceholderIds.contains(m.id)) return false;
        return std::any_of(mine.begin(), mine.end(), [&](const PmMessage& s) { return matchesServerCopy(m, s); });
    });
    if (!changed && merged.size() == before) return false;
    sortByListOrder(merged);
    return setMessagesIfChanged(std::move(merged));
}

bool PmMessageList::appendOlderMessages(const QList<PmMessage>& page) {
    QSet<qint64> held;
    for (const PmMessage& m : messages_) held.insert(m.id);
    QList<PmMessage> fresh;
    for (const PmMessage& m : page) {
        if (!held.contains(m.id)) fresh << m;
    }
    if (fresh.isEmpty()) return false;
    setMessages(messages_ + fresh);
    return true;
}

bool PmMessageList::removeIds(const QSet<qint64>& ids) {
    if (ids.isEmpty()) return false;
    QList<PmMessage> rest = messages_;
    const qsizetype removed = rest.removeIf([&](const PmMessage& m) { return ids.contains(m.id); });
    if (removed == 0) return false;
    setMessages(std::move(rest));
    return true;
}

}  // namespace quorvinel
