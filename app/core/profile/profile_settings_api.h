#pragma once

// Rules of the account settings page's writes.

#include <QString>

namespace quorvinel {

// Trimmed; empty becomes "all"; "month", "all" and "none" stay; anything
// else becomes "all". Case is kept (the value sent is lower-cased first).
QString normalizeRankDisplay(const QString& value);

}  // namespace quorvinel
