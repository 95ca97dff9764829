#pragma once

// A group chat held in memory and answered through the screen's read seam:
// the chat record, messages with ids 1..n (one a minute), pins, session
// keys, scripted failures, and every call recorded. `hold` makes the page
// reads wait for the test to answer them.

#include "core/errors.h"
#include "messages/group_chat/group_chat_screen_state.h"

#include <deque>
#include <optional>
#include <vector>

namespace quorvinel::test {

struct GroupChatCall {
    QString method;  // "info", "messages", "after", "pins", "around" (its id as beforeId)
    int limit = 0;
    bool markRead = false;
    qint64 beforeId = 0;
    qint64 afterId = 0;
    QList<qint64> knownIds;
};

struct FakeGroupChatServer {
    GroupChat record;
    qint64 count = 30;
    qint64 otherUserId = 2;
    // Pages shorter than asked (older ones), and the has_more they say.
    std::optional<int> olderPageSize;
    std::optional<bool> sayHasMore;  // none: absent from the reply
    bool computeHasMore = true;
    QString pageKey;                  // the session key of message pages
    std::deque<QString> nextPageKeys;  // keys of the next pages, before pageKey
    std::optional<QString> pinsKey;   // none: the page key
    QList<Json> pinList;
    QList<qint64> deletedIds;
    std::optional<QString> infoFailure;
    std::optional<QString> pageFailure;
    std::optional<QString> afterFailure;
    bool holdPins = false;
    bool holdInfo = false;
    std::vector<GroupChatCall> calls;
    std::deque<Completer<GroupChatPins>> heldPins;
    std::deque<Completer<GroupChat>> heldInfo;

    FakeGroupChatServer() {
        record.id = 40;
        record.title = QStringLiteral("Клуб любителей меха");
        record.onlineCount = 3;
        record.myRole = 0;
    }

    static QDateTime dateOf(qint64 id) { return QDateTime::fromSecsSinceEpoch(1700000000 + id * 60); }
    GroupChatMessage message(qint64 id) const {
        GroupChatMessage m;
        m.id = id;
        m.chatId = record.id;
        m.userId = id % 4 == 0 ? 1 : otherUserId;
        m.userName = m.userId == 1 ? QStringLiteral("demo") : QStringLiteral("newnick");
        m.text = QStringLiteral("message %1").arg(id);
        m.date = dateOf(id);
        return m;
    }
    GroupChatMessagePage page(int limit, qint64 beforeId) const {
        GroupChatMessagePage p;
        for (qint64 id = count; id >= 1 && p.messages.size() < limit; --id) {
            if (beforeId > 0 && id >= beforeId) continue;
            p.messages << message(id);
        }
        if (sayHasMore) p.hasMore = *sayHasMore;
        else if (computeHasMore) p.hasMore = !p.messages.isEmpty() && p.messages.last().id > 1;
        p.nextAfterId = count;
        p.sessionKey = pageKey;
        return p;
    }
    int callsOf(const QString& method) const {
        return int(std::count_if(calls.begin(), calls.end(), [&](const GroupChatCall& c) { return c.method == method; }));
    }
    std::vector<GroupChatCall> callList(const QString& method) const {
        std::vector<GroupChatCall> out;
        for (const auto& c : calls) {
            if (c.method == method) out.push_back(c);
        }
        return out;
    }
    // Another member posts.
    void post(int n = 1) { count += n; }

    Task<GroupChat> info() {
        calls.push_back({QStringLiteral("info"), 0, false, 0, 0, {}});
        if (infoFailure) throw MessageException(*infoFailure);
        GroupChat r = record;
        r.lastMessageId = std::max(r.lastMessageId, count);
        if (!holdInfo) co_return r;
        Completer<GroupChat> c;
        heldInfo.push_back(c);
        co_await c.task();
        co_return r;
    }
    Task<GroupChatMessagePage> messages(int limit, bool markRead, qint64 beforeId) {
        calls.push_back({QStringLiteral("messages"), limit, markRead, beforeId, 0, {}});
        if (pageFailure) throw MessageException(*pageFailure);
        GroupChatMessagePage p = page(beforeId > 0 && olderPageSize ? *olderPageSize : limit, beforeId);
        if (beforeId > 0 && olderPageSize && !sayHasMore) p.hasMore = true;
        if (!nextPageKeys.empty()) {
            p.sessionKey = nextPageKeys.front();
            nextPageKeys.pop_front();
        }
        co_return p;
    }
    Task<GroupChatMessagePage> after(qint64 afterId, QList<qint64> known, bool markRead) {
        calls.push_back({QStringLiteral("after"), 10, markRead, 0, afterId, known});
        if (afterFailure) throw MessageException(*afterFailure);
        GroupChatMessagePage p;
        for (qint64 id = afterId + 1; id <= count && p.messages.size() < 10; ++id) p.messages.prepend(message(id));
        p.nextAfterId = count;
        p.sessionKey = pageKey;
        for (const qint64 id : known) {
            if (deletedIds.contains(id)) p.deletedIds << id;
        }
        co_return p;
    }
    Task<GroupChatPins> pins() {
        calls.push_back({QStringLiteral("pins"), 0, false, 0, 0, {}});
        GroupChatPins reply;
        reply.pins = pinList;
        reply.sessionKey = pinsKey.value_or(pageKey);
        if (!holdPins) co_return reply;
        Completer<GroupChatPins> c;
        heldPins.push_back(c);
        GroupChatPins held = co_await c.task();
        co_return held;
    }
    // The window around a message: up to 7 on each side, oldest first.
    Task<GroupChatMessagePage> around(qint64 messageId) {
        calls.push_back({QStringLiteral("around"), 15, false, messageId, 0, {}});
        if (pageFailure) throw MessageException(*pageFailure);
        GroupChatMessagePage p;
        for (qint64 id = std::max<qint64>(1, messageId - 7); id <= std::min(count, messageId + 7); ++id) p.messages << message(id);
        p.sessionKey = pageKey;
        co_return p;
    }
    GroupChatScreenApi api() {
        GroupChatScreenApi a;
        a.around = [this](qint64, qint64 messageId, qint64) { return around(messageId); };
        a.info = [this](qint64, qint64) { return info(); };
        a.messages = [this](qint64, int limit, bool markRead, qint64, qint64 beforeId) {
            return messages(limit, markRead, beforeId);
        };
        a.messagesAfter = [this](qint64, qint64 afterId, QList<qint64> known, bool markRead, qint64) {
            return after(afterId, std::move(known), markRead);
        };
        a.pins = [this](qint64, qint64) { return pins(); };
        return a;
    }
};

}  // namespace quorvinel::test
