#pragma once

// The link normalisers the user records read avatars and photos through.
// They live with the mirror registry, which registers them at start-up; until
// then (and in tests of the records alone) links pass through trimmed.

#include "core/json.h"

#include <QString>

#include <functional>
#include <optional>

namespace quorvinel {

struct UserUrlNormalizers {
    // Any user-content link: "" when there is nothing usable.
    std::function<QString(const Json&)> media;
    // The avatar of an account: none for an empty value.
    std::function<std::optional<QString>(const Json&)> avatar;
};

// Replaces the normalisers; a missing function keeps the pass-through one.
void setUserUrlNormalizers(UserUrlNormalizers normalizers);

QString normalizeUserMediaUrl(const Json& value);
std::optional<QString> normalizeUserAvatarUrl(const Json& value);

}  // namespace quorvinel
