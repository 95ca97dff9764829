#pragma once

// Where the reader stands in a group chat's list and what follows from it:
// when older pages load, whether the newest message is in view, the scroll
// anchor kept across list changes, the jump button, and the pinned bar with
// the screen's local copy of the pins. Pure functions over the positions
// the list reports (index 0 is the newest message).

#include "core/json.h"
#include "messages/shared/positioned_list_adapter.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvinel {

// Older pages load once at most this many messages lie beyond the
// farthest one in view.
inline constexpr int kOlderPageLead = 8;
// The jump button shows once the reader is this far from the newest.
inline constexpr int kJumpButtonFarIndex = 50;

struct OlderPageGate {
    bool loading = false;
    bool loadingOlder = false;
    bool listHidden = false;
    bool hasMoreOlder = false;
    bool userScrolled = false;
    int messageCount = 0;
};
// Whether the next older page should load for the items in view.
bool shouldLoadOlderPage(const OlderPageGate& gate, const QList<ListItemPosition>& visible);

struct FollowNewestReading {
    bool followNewest = false;
    int farthestVisibleIndex = 0;
    bool operator==(const FollowNewestReading&) const = default;
};
// Follows the newest only outside a history window and with index 0 in
// view; an empty view keeps the previous farthest index.
FollowNewestReading readFollowNewest(const QList<ListItemPosition>& visible, bool historyWindow, int previousFarthest);

struct ScrollAnchor {
    qint64 messageId = 0;
    double leading = 0;
    bool operator==(const ScrollAnchor&) const = default;
};
// The item the reader keeps their eyes on: of the items in view, by
// trailing edge (highest first, then lower index), the first whose leading
// edge lies within the viewport, else the first. `ids` are the messages'
// ids in list order; none for an index outside them or an id of 0.
std::optional<ScrollAnchor> pickScrollAnchor(const QList<ListItemPosition>& visible, const QList<qint64>& ids);

bool jumpButtonShown(int messageCount, bool followNewest, bool historyWindow, int unreadCount, int farthestIndex);
// "К новым" without unread messages, the count up to 999, "999+" above.
QString jumpButtonLabel(int unreadCount);

// The bar above the list: hidden, a jump to one message, or the pins list.
struct PinnedBarContent {
    bool shown = false;
    QString text;          // translated
    qint64 jumpId = 0;     // 0: the tap opens the pins list
    bool opensList = false;
};
// From the pins (newest first) or, while there are none, the chat's
// pinned message id.
PinnedBarContent pinnedBarOf(const QList<Json>& pins, qint64 pinnedMessageId);
// The pins without every pin of `id`, and with a new first pin when
// `pinned` (for an id above 0).
QList<Json> pinsWithLocalChange(const QList<Json>& pins, qint64 id, bool pinned, const QString& text,
                                const QString& userName);
// A pin of the message in the list, or, before the pins have loaded, the
// chat's pinned message id.
bool isPinnedAmong(qint64 messageId, qint64 pinnedMessageId, const QList<Json>& pins, bool pinsLoaded);

}  // namespace quorvinel
