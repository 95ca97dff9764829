#include "messages/group_chat/group_chat_reading_rules.h"

#include "core/texts/translate.h"
#include "messages/group_chat/group_chat_bubble_rules.h"
#include "messages/group_chat/group_chat_screen_state.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {

bool shouldLoadOlderPage(const OlderPageGate& gate, const QList<ListItemPosition>& visible) {
    if (gate.loading || gate.loadingOlder || gate.listHidden || !gate.hasMoreOlder || !gate.userScrolled ||
        gate.messageCount <= 0) {
        return false;
    }
    int farthest = -1;
    for (const ListItemPosition& p : visible) {
        if (isItemVisible(p)) farthest = std::max(farthest, p.index);
    }
    if (farthest < 0) return false;
    return gate.messageCount - 1 - farthest <= kOlderPageLead;
}

FollowNewestReading readFollowNewest(const QList<ListItemPosition>& visible, bool historyWindow, int previousFarthest) {
    bool newestInView = false;
    int farthest = -1;
    for (const ListItemPosition& p : visible) {
        if (!isItemVisible(p)) continue;
        newestInView |= p.index == 0;
        farthest = std::max(farthest, p.index);
    }
    return {!historyWindow && newestInView, farthest >= 0 ? farthest : previousFarthest};
}

std::optional<ScrollAnchor> pickScrollAnchor(const QList<ListItemPosition>& visible, const QList<qint64>& ids) {
    // An edge that is no finite number counts as 0.
    const auto finite = [](double edge) { return std::isfinite(edge) ? edge : 0.0; };
    QList<ListItemPosition> order;
    for (const ListItemPosition& p : visible) {
        const ListItemPosition item{p.index, finite(p.leading), finite(p.trailing)};
        if (isItemVisible(item)) order << item;
    }
    if (order.isEmpty()) return std::nullopt;
    std::stable_sort(order.begin(), order.end(), [](const ListItemPosition& a, const ListItemPosition& b) {
        if (a.trailing != b.trailing) return a.trailing > b.trailing;
        return a.index < b.index;
    });
    const auto inside = std::find_if(order.cbegin(), order.cend(),
                                     [](const ListItemPosition& p) { return p.leading >= 0 && p.leading <= 1; });
    const ListItemPosition& pick = inside != order.cend() ? *inside : order.first();
    if (pick.index < 0 || pick.index >= ids.size() || ids.at(pick.index) == 0) return std::nullopt;
    return ScrollAnchor{ids.at(pick.index), pick.leading};
}

bool jumpButtonShown(int messageCount, bool followNewest, bool historyWindow, int unreadCount, int farthestIndex) {
    if (messageCount <= 0 || followNewest) return false;
    return historyWindow || unreadCount >= 1 || farthestIndex >= kJumpButtonFarIndex;
}

QString jumpButtonLabel(int unreadCount) {
    if (unreadCount <= 0) return translateText(QStringLiteral("К новым"));
    if (unreadCount > 999) return QStringLiteral("999+");
    return QString::number(unreadCount);
}

PinnedBarContent pinnedBarOf(const QList<Json>& pins, qint64 pinnedMessageId) {
    PinnedBarContent bar;
    if (pins.isEmpty()) {
        if (pinnedMessageId < 1) return bar;
        bar.shown = true;
        bar.text = translateText(QStringLiteral("Закреплено сообщение #")) + QString::number(pinnedMessageId);
        bar.jumpId = pinnedMessageId;
        return bar;
    }
    const Json& first = pins.first();
    const auto textOf = [&](const char* key) {
        const auto it = first.find(key);
        return it != first.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
    };
    const QString author = textOf("user_name").trimmed();
    const QString excerpt = messageExcerpt(textOf("text"), 80);
    QString summary = author.isEmpty() ? excerpt : author + QStringLiteral(": ") + excerpt;
    if (pins.size() >= 2) summary += QStringLiteral("  ·  ") + QString::number(pins.size());
    bar.shown = true;
    bar.text = translateText(QStringLiteral("Закреплено: ")) + summary;
    const qint64 id = pinMessageIdOf(first);
    if (pins.size() == 1 && id > 0) bar.jumpId = id;
    else bar.opensList = true;
    return bar;
}

QList<Json> pinsWithLocalChange(const QList<Json>& pins, qint64 id, bool pinned, const QString& text,
                                const QString& userName) {
    QList<Json> out;
    if (pinned && id > 0) {
        out << Json{{"msg_id", id}, {"message_id", id}, {"text", text.toStdString()}, {"user_name", userName.toStdString()}};
    }
    for (const Json& pin : pins) {
        if (pinMessageIdOf(pin) != id) out << pin;
    }
    return out;
}

bool isPinnedAmong(qint64 messageId, qint64 pinnedMessageId, const QList<Json>& pins, bool pinsLoaded) {
    if (messageId <= 0) return false;
    for (const Json& pin : pins) {
        if (pinMessageIdOf(pin) == messageId) return true;
    }
    return !pinsLoaded && pinnedMessageId == messageId;
}

}  // namespace quorvinel
