#pragma once

// What the root screen's notice handling shows and opens: the notice and
// friend-request dialogs, a short text toast, and the screens a notice points
// to (those belong to later areas and come in through NoticeScreenHooks).

#include "core/async/task.h"
#include "core/messages/friends_api.h"
#include "core/notices/notice_dialog_content.h"
#include "core/notices/notice_readers.h"

#include <QString>

#include <functional>
#include <optional>

namespace quorvinel {

class NoticePresenter {
public:
    virtual ~NoticePresenter() = default;
    // True only when the dialog closed through its button.
    virtual Task<bool> showNoticeDialog(NoticeDialogContent content) = 0;
    // None when closed without an answer.
    virtual Task<std::optional<FriendRequestNoticeAction>> showFriendRequestNoticeDialog(QString avatar, QString body,
                                                                                         QString name, QString title) = 0;
    // Pushes the screen and completes when it is closed.
    virtual Task<void> openRoute(NoticeTargetRoute route) = 0;
    virtual void showTextToast(const QString& text) = 0;
};

// The screens of later areas a notice opens; unset: opening fails.
struct NoticeScreenHooks {
    std::function<Task<void>(const NoticeTargetRoute&)> openRoute;

    static NoticeScreenHooks& instance();
    static void resetForTesting();
};

}  // namespace quorvinel
