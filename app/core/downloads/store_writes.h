#pragma once

// Preference writes of the download store that fail loudly: a write the
// platform refuses is a failure for the caller, not a silent loss.

#include "core/async/task.h"

#include <QString>

namespace quorvinel {

Task<void> storeText(const QString& key, const QString& text);
Task<void> removeStoredKey(const QString& key);

}  // namespace quorvinel
