#pragma once

// Decoding of server replies and cached reply bodies into string-keyed maps.

#include "core/async/task.h"
#include "core/json.h"

#include <QString>

#include <functional>

namespace quorvinel {

// Texts of this many characters or more are decoded off the UI thread.
inline constexpr qsizetype kBackgroundJsonDecodeThreshold = 65'536;

// The JSON object of `text`. A text that is no JSON fails with
// FormatException; JSON that is not an object fails with MessageException
// "Неожиданный формат ответа: " and the first 240 characters of the text.
Json decodeJsonMap(const QString& text);

// The name of the thread a long text is decoded on.
inline constexpr char kJsonDecodeWorkerName[] = "quorvinel_api_json_decode";

// decodeJsonMap, at once for a shorter text (the task is finished when it is
// returned); on a thread of its own for a longer one, which shares nothing
// with the UI thread, ends with the decoding and whose failure is rethrown
// there.
Task<Json> decodeJsonMapInBackground(QString text);

// Tests: called on the worker thread before each decoding there.
void setJsonDecodeWorkerObserverForTesting(std::function<void()> observer);

}  // namespace quorvinel
