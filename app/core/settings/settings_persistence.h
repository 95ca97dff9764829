#pragma once

// Shared by the settings and the theme controller: reading a key without
// letting one bad value spoil the rest, and storing a changed value without
// making the setter wait.

#include "core/prefs/preferences_store.h"

#include <QString>

#include <exception>
#include <optional>

namespace quorvinel::settings_detail {

// Logs a failure under `context` without waiting for the log.
void logFailure(std::exception_ptr error, const QString& context);
void logFailure(const QString& message, const QString& context);

// The typed value of `key`, or none when it is absent or holds another type;
// the latter is logged once under `context`.
template <class Read>
auto readOrDefault(Read read, const QString& context) -> decltype(read()) {
    try {
        return read();
    } catch (...) {
        logFailure(std::current_exception(), context);
        return std::nullopt;
    }
}

// Stores `value` under `key` in the process store, in call order; a refusal
// or failure is logged under `context`. Returns at once.
void persist(const QString& key, const PreferenceValue& value, const QString& context);

// The same, awaited: true when stored. Never fails.
Task<bool> persistNow(QString key, PreferenceValue value, QString context);

// Completes with `write`, never fails. Awaiting it also keeps a failure the
// caller drops (already logged) from being reported a second time.
Task<void> settled(Task<void> write);

}  // namespace quorvinel::settings_detail
