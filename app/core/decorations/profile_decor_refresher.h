#pragma once

// The decoration catalogue's freshness and refresh as views start them;
// tests put their own in place.

#include "core/async/task.h"

#include <functional>
#include <optional>

namespace quorvinel {

struct ProfileDecorRefresher {
    std::function<bool()> isFresh;
    std::function<Task<void>()> refresh;

    static ProfileDecorRefresher defaults();
    static ProfileDecorRefresher current();
    static void setForTesting(std::optional<ProfileDecorRefresher> refresher);
};

// Starts an unforced refresh and runs `whenDone` after it (also after a
// failed download) unless `context` is gone by then.
void refreshDecorCatalogThen(QObject* context, std::function<void()> whenDone);

}  // namespace quorvinel
