#pragma once

// The small rules the group chat screen's loads share: which failure text
// is worth retrying, and which evening session key is valid.

#include <QString>

#include <exception>

namespace quorvinel {

// The failure's text with its first "Exception: " removed, trimmed.
QString plainErrorText(std::exception_ptr failure);
QString plainErrorText(const QString& textForm);

// Whether a failed load is a passing server or network problem worth
// retrying: an empty text is; a final word (no access, deleted, blocked,
// closed, signed out) wins over a transient one; else a transient word, or
// 500, 502, 503 or 504 as a whole word.
bool isRecoverableLoadError(const QString& text);

// The key trimmed when it is 8 to 64 letters, digits, "_" or "-"; else "".
QString normalizeEveningSessionKey(const QString& key);

}  // namespace quorvinel
