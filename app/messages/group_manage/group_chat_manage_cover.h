#pragma once

// Counts one dialog, sheet or page the management screen awaits, for as long
// as the frame holding it lives; the silent refresh skips its ticks meanwhile.

#include "messages/group_manage/group_chat_manage_screen_state.h"

#include <QPointer>

namespace quorvinel {

struct ManageCoverGuard {
    QPointer<GroupChatManageScreenState> state;
    int* counter = nullptr;
    ManageCoverGuard(GroupChatManageScreenState* s, int& c) : state(s), counter(&c) { ++c; }
    ~ManageCoverGuard() {
        if (state) --*counter;
    }
    ManageCoverGuard(const ManageCoverGuard&) = delete;
    ManageCoverGuard& operator=(const ManageCoverGuard&) = delete;
};

}  // namespace quorvinel
