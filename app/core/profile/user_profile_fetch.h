#pragma once

// Another user's public profile by id, for lists that show peers the server
// described only by id and name.

#include "core/async/task.h"
#include "core/users/user_profile.h"

namespace quorvinel {

// "getUsersListById" over REST for `userId` (a number), with
// "profile_context" when `profileContext` is not blank and the viewer's id
// and hash when someone is signed in and a hash is held. The first user map
// of the result (list or map), its picture links normalised; fails with
// "Пользователь не найден" when there is none.
Task<UserProfile> fetchUserProfileById(qint64 userId, QString profileContext = {});

}  // namespace quorvinel
