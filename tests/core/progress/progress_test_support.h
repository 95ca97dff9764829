#pragma once

#include "support/json_text.h"
#include "core/progress/kodik_watch_progress.h"
#include "core/progress/kodik_watch_progress_store.h"
#include "core/progress/scoped_store_test_base.h"

namespace quorvinel::test {

inline KodikWatchProgress record(const char* text) {
    std::optional<KodikWatchProgress> read = KodikWatchProgress::fromJson(json(text));
    if (!read) throw std::runtime_error("test record without a title id");
    return *read;
}

class ProgressStoreTest : public ScopedStoreTestBase<KodikWatchProgressStore> {
protected:
    KodikWatchProgressStore& progress() { return store(); }
};

}  // namespace quorvinel::test
