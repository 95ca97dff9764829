#include "core/downloads/download_cancel_token.h"

#include <utility>

namespace quorvinel {
namespace {

void runIgnoringFailure(const DownloadCancelToken::Action& action) {
    if (!action) return;
    try {
        action();
    } catch (...) {
    }
}

}  // namespace

void DownloadCancelToken::onCancel(Action action) {
    if (cancelled_) {
        runIgnoringFailure(action);
        return;
    }
    actions_.push_back(std::move(action));
}

void DownloadCancelToken::cancel() {
    if (cancelled_) return;
    cancelled_ = true;
    // An action may register another one: it runs at once, the flag is set.
    std::vector<Action> actions;
    actions.swap(actions_);
    for (const Action& action : actions) runIgnoringFailure(action);
}

void DownloadCancelToken::throwIfCancelled() const {
    if (cancelled_) throw DownloadCancelledException();
}

}  // namespace quorvinel
