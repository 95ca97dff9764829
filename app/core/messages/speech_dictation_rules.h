#pragma once

// How the composers read a speech recognizer's failure: whether it means
// recognition is not available here, and the text the user sees.

#include <QString>

namespace quorvinel {

// The trimmed, lower-cased text names a missing recognizer.
bool isSpeechUnavailableError(const QString& text);

// Unavailable, else a missing permission, else the general text; translated.
QString dictationFailureText(const QString& error);

// The toast for a device without speech recognition; translated.
QString speechUnavailableText();

}  // namespace quorvinel
