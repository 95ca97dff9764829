#pragma once

// The modal spinner of the title page's lookups (BlockingProgressDialog.qml).

#include <functional>

class QQuickItem;

namespace quorvinel {

// Opens the dialog over the window of `owner`; the answer closes that dialog
// and no other (nothing when Escape closed it already). Without a window the
// dialog is not shown and the answer does nothing.
std::function<void()> showBlockingProgress(QQuickItem* owner);

}  // namespace quorvinel
