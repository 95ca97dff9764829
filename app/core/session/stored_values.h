#pragma once

// Session and scope readers of stored preferences: a key holding a value of
// another type (written by an older version, or damaged) reads as absent
// instead of failing the whole read.

#include "core/prefs/preferences_store.h"

#include <optional>

namespace quorvinel::stored {

inline std::optional<qint64> readInt(const PreferencesStore& store, const QString& key) {
    try {
        return store.getInt(key);
    } catch (const PreferenceTypeError&) {
        return std::nullopt;
    }
}

inline std::optional<QString> readString(const PreferencesStore& store, const QString& key) {
    try {
        return store.getString(key);
    } catch (const PreferenceTypeError&) {
        return std::nullopt;
    }
}

inline std::optional<bool> readBool(const PreferencesStore& store, const QString& key) {
    try {
        return store.getBool(key);
    } catch (const PreferenceTypeError&) {
        return std::nullopt;
    }
}

}  // namespace quorvinel::stored
