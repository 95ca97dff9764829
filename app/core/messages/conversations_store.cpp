#include "core/messages/conversations_store.h"

#include "core/messages/conversation_utils.h"

#include "core/async/clock.h"
#include "core/errors.h"
#include "core/messages/messages_api.h"
#include "core/service_reset.h"
#include "core/session/user_session.h"

#include <QSet>
#include <QVariantList>

#include <algorithm>
#include <exception>

namespace quorvinel {
namespace {

const ServiceReset storeReset([] { ConversationsStore::instance().resetForTesting(); });

const QString kStoreSortMode = QStringLiteral("standard");

template <class Row>
struct ListTraits;

template <>
struct ListTraits<PmDialogListItem> {
    using Record = PmDialog;
    static Task<QList<PmDialog>> fetch(int limit, int start, qint64 userId) {
        const auto& own = ConversationsStore::instance().fetchers().dialogs;
        if (own) return own(limit, start, userId);
        return MessagesApi::getPmDialogs(limit, start, userId, kStoreSortMode);
    }
    static PmDialogListItem row(const PmDialog& d) { return PmDialogListItem::fromDialog(d); }
};

template <>
struct ListTraits<GroupChatListItem> {
    using Record = GroupChat;
    static Task<QList<GroupChat>> fetch(int limit, int start, qint64 userId) {
        const auto& own = ConversationsStore::instance().fetchers().groupChats;
        if (own) return own(limit, start, userId);
        return MessagesApi::getGroupChats(limit, start, userId, kStoreSortMode);
    }
    static GroupChatListItem row(const GroupChat& c) { return GroupChatListItem::fromGroupChat(c); }
};

// Rows of the first 100 records, a row shown read kept read (keepRowRead).
template <class Row, class Record>
QList<Row> rowsWithCarryOver(const QList<Record>& records, const QList<Row>& shown) {
    const QHash<qint64, Row> previous = rowsById(shown);
    QList<Row> rows;
    for (const Record& record : records) {
        if (rows.size() >= ConversationsStore::kMaxRows) break;
        rows << keepRowRead(ListTraits<Row>::row(record), previous);
    }
    return rows;
}

template <class Row>
QVariantMap stateForQml(const ConversationListState<Row>& state) {
    QVariantList items;
    for (const Row& row : state.items) items << QVariant::fromValue(row);
    return {{QStringLiteral("items"), items},
            {QStringLiteral("isLoading"), state.isLoading},
            {QStringLiteral("isLoadingMore"), state.isLoadingMore},
            {QStringLiteral("loaded"), state.loaded},
            {QStringLiteral("hasMore"), state.hasMore},
            {QStringLiteral("error"), state.error ? QVariant(*state.error) : QVariant()}};
}

template <class Row>
void rebindList(ConversationList<Row>& list, std::optional<qint64> userId, bool& changed) {
    if (list.userId == userId) return;
    list.userId = userId;
    list.lastLoadAt.reset();
    list.pendingRefresh.reset();
    list.pendingMore.reset();
    ++list.epoch;
    list.state = {};
    changed = true;
}

}  // namespace

ConversationsStore& ConversationsStore::instance() {
    static ConversationsStore* store = new ConversationsStore();  // lives until exit
    return *store;
}

void ConversationsStore::resetForTesting() {
    const quint64 dialogEpoch = dialogs_.epoch + 1;
    const quint64 chatEpoch = groupChats_.epoch + 1;
    dialogs_ = {};
    groupChats_ = {};
    dialogs_.epoch = dialogEpoch;
    groupChats_.epoch = chatEpoch;
    fetchers_ = {};
    emit dialogsChanged();
    emit groupChatsChanged();
}

void ConversationsStore::setFetchersForTesting(ConversationFetchers fetchers) { fetchers_ = std::move(fetchers); }

int ConversationsStore::pageSizeFor(qsizetype rowCount) {
    if (rowCount <= 0) return kFirstPageRows;
    return int(std::clamp<qsizetype>(rowCount, kFirstPageRows, kMaxRows));
}

bool ConversationsStore::isFresh(std::optional<std::chrono::steady_clock::time_point> lastLoadAt, bool force,
                                 bool hasRows) {
    if (force || !lastLoadAt || !hasRows) return false;
    return clock::steadyNow() - *lastLoadAt < kFreshFor;
}

void ConversationsStore::resetForUser(std::optional<qint64> userId) {
    bool dialogsRebound = false;
    bool chatsRebound = false;
    rebindList(dialogs_, userId, dialogsRebound);
    rebindList(groupChats_, userId, chatsRebound);
    if (dialogsRebound) emit dialogsChanged();
    if (chatsRebound) emit groupChatsChanged();
}

bool ConversationsStore::rebind() {
    const qint64 id = UserSession::instance().currentUserId();
    resetForUser(id > 0 ? std::optional<qint64>(id) : std::nullopt);
    return id > 0;
}

void ConversationsStore::publishDialogs(PmDialogListState state) {
    dialogs_.state = std::move(state);
    emit dialogsChanged();
}

void ConversationsStore::publishGroupChats(GroupChatListState state) {
    groupChats_.state = std::move(state);
    emit groupChatsChanged();
}

template <class Row>
Task<void> ConversationsStore::refreshList(ConversationList<Row>& list, bool forced) {
    if (!rebind()) return Task<void>::ready();
    if (isFresh(list.lastLoadAt, forced, !list.state.items.isEmpty())) return Task<void>::ready();
    if (list.pendingRefresh) return *list.pendingRefresh;
    if (list.pendingMore) return *list.pendingMore;
    const int pageSize = pageSizeFor(list.state.items.size());
    const ConversationListState<Row> startState = list.state;
    ConversationListChanges<Row> loading;
    loading.isLoading = startState.items.isEmpty();
    loading.clearError = true;
    publish(list, startState.copyWith(loading));
    Task<void> load = runLoad(&list, pageSize, 0, false, list.epoch, *list.userId, startState);
    if (!load.isReady()) list.pendingRefresh = load;
    return load;
}

template <class Row>
Task<void> ConversationsStore::loadMoreOf(ConversationList<Row>& list) {
    if (!rebind()) return Task<void>::ready();
    const ConversationListState<Row>& state = list.state;
    if (state.isLoading || state.isLoadingMore || !state.hasMore) return Task<void>::ready();
    if (list.pendingRefresh) return *list.pendingRefresh;
    if (list.pendingMore) return *list.pendingMore;
    const qsizetype held = state.items.size();
    if (held >= kMaxRows) {
        ConversationListChanges<Row> done;
        done.hasMore = false;
        publish(list, state.copyWith(done));
        return Task<void>::ready();
    }
    const int page = int(std::min<qsizetype>(kFurtherPageRows, kMaxRows - held));
    const ConversationListState<Row> startState = list.state;
    ConversationListChanges<Row> loading;
    loading.isLoadingMore = true;
    loading.clearError = true;
    publish(list, startState.copyWith(loading));
    Task<void> load = runLoad(&list, page, int(held), true, list.epoch, *list.userId, startState);
    if (!load.isReady()) list.pendingMore = load;
    return load;
}

template <class Row>
Task<void> ConversationsStore::runLoad(ConversationList<Row>* list, int limit, int start, bool further,
                                       quint64 epoch, qint64 userId, ConversationListState<Row> startState) {
    std::exception_ptr failure;
    QList<typename ListTraits<Row>::Record> records;
    try {
        records = co_await ListTraits<Row>::fetch(limit, start, userId);
    } catch (...) {
        failure = std::current_exception();
    }
    // The store lives until exit; a load of an older binding is dropped and
    // must not clear the new binding's load.
    if (list->epoch != epoch) co_return;
    if (further) list->pendingMore.reset();
    else list->pendingRefresh.reset();
    ConversationListChanges<Row> done;
    done.isLoading = false;
    done.isLoadingMore = false;
    done.loaded = true;
    if (failure) {
        done.error = stripExceptionPrefix(failure);
        publish(*list, startState.copyWith(done));
        co_return;
    }
    const QList<Row> page = rowsWithCarryOver(records, startState.items);
    const QList<Row> rows = further ? mergeConversationPage(startState.items, page, ConversationsStore::kMaxRows) : page;
    done.items = rows;
    done.hasMore = rows.size() < kMaxRows && records.size() >= limit;
    done.clearError = true;
    publish(*list, startState.copyWith(done));
    list->lastLoadAt = clock::steadyNow();
}

Task<void> ConversationsStore::refreshDialogs(bool forced) { return refreshList(dialogs_, forced); }
Task<void> ConversationsStore::refreshGroupChats(bool forced) { return refreshList(groupChats_, forced); }
Task<void> ConversationsStore::loadMoreDialogs() { return loadMoreOf(dialogs_); }
Task<void> ConversationsStore::loadMoreGroupChats() { return loadMoreOf(groupChats_); }

template <class Row>
void ConversationsStore::takeOver(ConversationList<Row>& list, QList<Row> rows, bool merge) {
    if (merge && !rows.isEmpty()) {
        QList<Row> merged;
        QSet<qint64> ids;
        for (const Row& row : rows) {
            if (ids.contains(row.rowId())) continue;
            ids.insert(row.rowId());
            merged << row;
        }
        for (const Row& row : list.state.items) {
            if (merged.size() >= kMaxRows) break;
            if (!ids.contains(row.rowId())) merged << row;
        }
        if (merged.size() > kMaxRows) merged.resize(kMaxRows);
        rows = merged;
    }
    const ConversationListState<Row>& state = list.state;
    const bool unchanged = rows == state.items && state.loaded && !state.isLoading && !state.error;
    if (!unchanged) {
        ConversationListChanges<Row> changes;
        changes.items = rows;
        changes.isLoading = false;
        changes.loaded = true;
        changes.hasMore = rows.size() >= kFirstPageRows && rows.size() < kMaxRows;
        changes.clearError = true;
        publish(list, state.copyWith(changes));
    }
    list.lastLoadAt = clock::steadyNow();
}

void ConversationsStore::mergeDialogs(const QList<PmDialog>& dialogs) {
    if (!rebind()) return;
    takeOver(dialogs_, rowsWithCarryOver(dialogs, dialogs_.state.items), true);
}

void ConversationsStore::replaceDialogs(const QList<PmDialog>& dialogs) {
    if (!rebind()) return;
    takeOver(dialogs_, rowsWithCarryOver(dialogs, dialogs_.state.items), false);
}

void ConversationsStore::mergeGroupChats(const QList<GroupChat>& chats) {
    if (!rebind()) return;
    takeOver(groupChats_, rowsWithCarryOver(chats, groupChats_.state.items), true);
}

void ConversationsStore::replaceGroupChats(const QList<GroupChat>& chats) {
    if (!rebind()) return;
    takeOver(groupChats_, rowsWithCarryOver(chats, groupChats_.state.items), false);
}

template <class Row>
void ConversationsStore::markRead(ConversationList<Row>& list, qint64 id) {
    QList<Row> rows = list.state.items;
    bool changed = false;
    for (Row& row : rows) {
        if (row.rowId() != id || row.unread < 1) continue;
        Row read = row;
        read.unread = 0;
        row = read;
        changed = true;
    }
    if (!changed) return;
    ConversationListChanges<Row> changes;
    changes.items = rows;
    publish(list, list.state.copyWith(changes));
}

void ConversationsStore::markDialogRead(qint64 peerId) { markRead(dialogs_, peerId); }
void ConversationsStore::markGroupChatRead(qint64 chatId) { markRead(groupChats_, chatId); }

void ConversationsStore::upsertDialog(std::optional<QString> avatarUrl, QDateTime lastMessageAt, QString lastText,
                                      QString name, std::optional<qint64> groupId, qint64 peerId,
                                      std::optional<UserProfile> peer) {
    if (!rebind() || peerId < 1) return;
    QList<PmDialogListItem> rows = dialogs_.state.items;
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const PmDialogListItem& r) { return r.peerId == peerId; });
    const std::optional<PmDialogListItem> existing = it != rows.end() ? std::optional(*it) : std::nullopt;
    QString rowName = name.trimmed();
    if (rowName.isEmpty()) {
        if (!existing) return;
        rowName = existing->name;
    }
    PmDialogListItem row;
    row.peerId = peerId;
    row.name = rowName;
    std::optional<QString> busted;
    if (peer) busted = siteUrlWithAvatarCacheBust(peer->avatarUrl);
    row.avatarUrl = busted ? busted : (avatarUrl ? avatarUrl : (existing ? existing->avatarUrl : std::nullopt));
    row.peer = peer ? peer : (existing ? existing->peer : std::nullopt);
    if (groupId) row.userGroupId = groupId;
    else if (peer) row.userGroupId = peer->groupId;
    else if (existing) row.userGroupId = existing->userGroupId;
    row.unread = 0;
    row.lastMessageAt = lastMessageAt;
    row.lastText = lastText;
    if (existing) *it = row;
    else rows.prepend(row);
    if (rows.size() > kMaxRows) rows.resize(kMaxRows);
    const PmDialogListState& state = dialogs_.state;
    if (rows == state.items && state.loaded && !state.isLoading) return;
    ConversationListChanges<PmDialogListItem> changes;
    changes.items = rows;
    changes.isLoading = false;
    changes.loaded = true;
    changes.clearError = true;
    publishDialogs(state.copyWith(changes));
    // The next refresh must not be skipped as fresh.
    dialogs_.lastLoadAt.reset();
}

QVariantMap ConversationsStore::qmlDialogs() const { return stateForQml(dialogs_.state); }
QVariantMap ConversationsStore::qmlGroupChats() const { return stateForQml(groupChats_.state); }

}  // namespace quorvinel

#include "moc_conversations_store.cpp"
