#pragma once

// How the composers read a speech recognizer's failure: whether it means
// recognition is not available here, and the text the user sees.

#include <QString>

#include <functional>

namespace quorvinel {

// The trimmed, lower-cased text names a missing recognizer.
bool isSpeechUnavailableError(const QString& text);

// Unavailable, else a missing permission, else the general text; translated.
QString dictationFailureText(const QString& error);

// The composers' merge of the text before dictation and the words heard
// (VoiceDictationMixin::mergeDictatedText). It lives with the watch rooms,
// above the conversations, which register it at start-up; none before.
using DictatedTextMerge = std::function<QString(const QString& prefix, const QString& words)>;
void setDictatedTextMerge(DictatedTextMerge merge);
const DictatedTextMerge& dictatedTextMerge();

}  // namespace quorvinel
