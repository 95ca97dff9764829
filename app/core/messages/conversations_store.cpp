#include "core/messages/conversations_store.h"

#include "core/async/clock.h"
#include "core/service_reset.h"

#include <algorithm>

namespace quorvinel {
namespace {

const ServiceReset storeReset([] { ConversationsStore::instance().resetForTesting(); });

}  // namespace

ConversationsStore& ConversationsStore::instance() {
    static ConversationsStore* store = new ConversationsStore();  // lives until exit
    return *store;
}

void ConversationsStore::resetForTesting() {
    dialogs_ = {};
    groupChats_ = {};
    emit dialogsChanged();
    emit groupChatsChanged();
}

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
    if (dialogs_.userId != userId) {
        dialogs_.userId = userId;
        dialogs_.lastLoadAt.reset();
        dialogs_.pendingRefresh.reset();
        dialogs_.pendingMore.reset();
        publishDialogs({});
    }
    if (groupChats_.userId != userId) {
        groupChats_.userId = userId;
        groupChats_.lastLoadAt.reset();
        groupChats_.pendingRefresh.reset();
        groupChats_.pendingMore.reset();
        publishGroupChats({});
    }
}

void ConversationsStore::publishDialogs(PmDialogListState state) {
    dialogs_.state = std::move(state);
    emit dialogsChanged();
}

void ConversationsStore::publishGroupChats(GroupChatListState state) {
    groupChats_.state = std::move(state);
    emit groupChatsChanged();
}

}  // namespace quorvinel
