#pragma once

// The process-wide holder of the signed-in user's two conversation lists, the
// personal dialogs and the group chats: at most 100 rows each, a reload
// skipped for 18 s after a load, one load per list at a time (a caller
// arriving meanwhile gets that load), the hub's own pages taken over, and
// both lists emptied when the signed-in user changes. Operations never fail:
// load errors go into the state.

#include "core/async/task.h"
#include "core/messages/chat_records.h"

#include <QObject>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <optional>

namespace quorvinel {

template <class Row>
struct ConversationList {
    ConversationListState<Row> state;
    std::optional<qint64> userId;  // none: not bound yet
    std::optional<std::chrono::steady_clock::time_point> lastLoadAt;
    std::optional<Task<void>> pendingRefresh;
    std::optional<Task<void>> pendingMore;
    // Raised at every rebinding: a load of an older binding drops its result
    // and leaves the loads of the new one alone.
    quint64 epoch = 0;
};

// The list reads the store makes (limit, start, user id); the server's by
// default.
struct ConversationFetchers {
    std::function<Task<QList<PmDialog>>(int, int, qint64)> dialogs;
    std::function<Task<QList<GroupChat>>(int, int, qint64)> groupChats;
};

class ConversationsStore : public QObject {
    Q_OBJECT
    // {items, isLoading, isLoadingMore, loaded, hasMore, error} for the views.
    Q_PROPERTY(QVariantMap dialogs READ qmlDialogs NOTIFY dialogsChanged)
    Q_PROPERTY(QVariantMap groupChats READ qmlGroupChats NOTIFY groupChatsChanged)

public:
    static ConversationsStore& instance();
    // Test seam, in place: both lists unbound and empty, the server's reads.
    void resetForTesting();
    // Test seam: reads of the tests' own (unset ones: the server's).
    void setFetchersForTesting(ConversationFetchers fetchers);
    const ConversationFetchers& fetchers() const { return fetchers_; }

    static constexpr int kMaxRows = 100;
    static constexpr int kFirstPageRows = 10;
    static constexpr int kFurtherPageRows = 5;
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

    // Reloads the first rows (as many as shown, 10..100).
    Task<void> refreshDialogs(bool forced = false);
    Task<void> refreshGroupChats(bool forced = false);
    // Appends up to 5 rows.
    Task<void> loadMoreDialogs();
    Task<void> loadMoreGroupChats();
    // The hub's own pages: merged in first, or as the whole list.
    void mergeDialogs(const QList<PmDialog>& dialogs);
    void replaceDialogs(const QList<PmDialog>& dialogs);
    void mergeGroupChats(const QList<GroupChat>& chats);
    void replaceGroupChats(const QList<GroupChat>& chats);
    void markDialogRead(qint64 peerId);
    void markGroupChatRead(qint64 chatId);
    // The open dialog's newest message: its row first (or updated in place),
    // read. A blank name keeps the row's; without a row nothing happens.
    void upsertDialog(std::optional<QString> avatarUrl, QDateTime lastMessageAt, QString lastText, QString name,
                      std::optional<qint64> groupId, qint64 peerId, std::optional<UserProfile> peer);

signals:
    void dialogsChanged();
    void groupChatsChanged();

private:
    ConversationsStore() = default;

    // Rebinds both lists to the signed-in user; false when nobody is.
    bool rebind();
    void publish(ConversationList<PmDialogListItem>&, PmDialogListState state) { publishDialogs(std::move(state)); }
    void publish(ConversationList<GroupChatListItem>&, GroupChatListState state) {
        publishGroupChats(std::move(state));
    }
    template <class Row>
    Task<void> refreshList(ConversationList<Row>& list, bool forced);
    template <class Row>
    Task<void> loadMoreOf(ConversationList<Row>& list);
    template <class Row>
    Task<void> runLoad(ConversationList<Row>* list, int limit, int start, bool further, quint64 epoch,
                       qint64 userId, ConversationListState<Row> startState);
    template <class Row>
    void takeOver(ConversationList<Row>& list, QList<Row> built, bool merge);
    template <class Row>
    void markRead(ConversationList<Row>& list, qint64 id);

    QVariantMap qmlDialogs() const;
    QVariantMap qmlGroupChats() const;

    ConversationList<PmDialogListItem> dialogs_;
    ConversationList<GroupChatListItem> groupChats_;
    ConversationFetchers fetchers_;
};

}  // namespace quorvinel
