#pragma once

// The cancel flag of one episode download with the actions that stop its
// work (aborting its transfers). The queue makes one per job and hands it to
// the download service; cancelling fires it once.

#include "core/api/download_cancellations.h"

#include <functional>
#include <memory>
#include <vector>

namespace quorvinel {

// What every caller of a cancelled episode download gets.
using DownloadCancelledException = EpisodeDownloadCancelled;

class DownloadCancelToken {
public:
    using Action = std::function<void()>;

    DownloadCancelToken() = default;
    DownloadCancelToken(const DownloadCancelToken&) = delete;
    DownloadCancelToken& operator=(const DownloadCancelToken&) = delete;

    bool isCancelled() const { return cancelled_; }

    // Adds an action; on a fired token it runs at once (its failure ignored).
    void onCancel(Action action);
    // Sets the flag and runs the actions in order, ignoring their failures;
    // nothing on a fired token.
    void cancel();

    // Throws DownloadCancelledException when the token has fired.
    void throwIfCancelled() const;

private:
    bool cancelled_ = false;
    std::vector<Action> actions_;
};

using DownloadCancelTokenPtr = std::shared_ptr<DownloadCancelToken>;

}  // namespace quorvinel
