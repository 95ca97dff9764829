#pragma once

// The process-wide holder of the signed-in user's two conversation lists, the
// personal dialogs and the group chats. Each list remembers the user it
// belongs to, when its last load finished and the loads under way; the
// refresh and further-page loads build on these.

#include "core/async/task.h"
#include "core/messages/chat_records.h"

#include <QObject>

#include <chrono>
#include <optional>

namespace quorvinel {

template <class Row>
struct ConversationList {
    ConversationListState<Row> state;
    std::optional<qint64> userId;  // none: not bound yet
    std::optional<std::chrono::steady_clock::time_point> lastLoadAt;
    std::optional<Task<void>> pendingRefresh;
    std::optional<Task<void>> pendingMore;
};

class ConversationsStore : public QObject {
    Q_OBJECT

public:
    static ConversationsStore& instance();
    // Test seam, in place: both lists unbound and empty.
    void resetForTesting();

    static constexpr int kMaxRows = 100;
    static constexpr int kFirstPageRows = 10;
    static constexpr std::chrono::seconds kFreshFor{18};

    // The rows to ask for: the shown count clamped to 10..100, 10 when empty.
    static int pageSizeFor(qsizetype rowCount);
    // Whether a refresh may be skipped: not forced, loaded with rows less
    // than 18 s ago (monotonic clock).
    static bool isFresh(std::optional<std::chrono::steady_clock::time_point> lastLoadAt, bool force, bool hasRows);

    // Each list bound to another user (or to nobody) is bound to `userId`,
    // forgets its load time and loads under way, and shows the empty state.
    void resetForUser(std::optional<qint64> userId);

    const PmDialogListState& dialogs() const { return dialogs_.state; }
    const GroupChatListState& groupChats() const { return groupChats_.state; }
    ConversationList<PmDialogListItem>& dialogList() { return dialogs_; }
    ConversationList<GroupChatListItem>& groupChatList() { return groupChats_; }

    // Publishes a new state; listeners hear of it at once.
    void publishDialogs(PmDialogListState state);
    void publishGroupChats(GroupChatListState state);

signals:
    void dialogsChanged();
    void groupChatsChanged();

private:
    ConversationsStore() = default;

    ConversationList<PmDialogListItem> dialogs_;
    ConversationList<GroupChatListItem> groupChats_;
};

}  // namespace quorvinel
