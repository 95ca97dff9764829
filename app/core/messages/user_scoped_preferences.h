#pragma once

// Preference keys of one signed-in user. The conversation stores keep other
// people's names and avatars, so each account has its own copy under the key
// followed by ".u<id>"; a value an older version kept under the bare key goes
// to the first user who reads it, once.

#include "core/async/task.h"

#include <QString>

#include <optional>

namespace quorvinel {

QString userScopedKey(const QString& key, qint64 userId);

// The user's text; when the user has none and the bare key holds one, that
// value moves to the user (written under the user's key, the bare key
// removed). A store that cannot be read gives none.
Task<std::optional<QString>> readUserScopedString(QString key, qint64 userId);
Task<void> writeUserScopedString(QString key, qint64 userId, QString text);

// Reads and removes a device-wide key, so its value is taken over once.
Task<std::optional<QString>> takeDeviceWideString(QString key);

}  // namespace quorvinel
