#pragma once

// Puts a title into one of the user's lists ("setListElement").

#include "core/async/task.h"

#include <QtGlobal>

namespace quorvinel {

// The list codes of the server; 0 takes the title off the user's lists.
namespace anime_list {
inline constexpr int kRemove = 0;
inline constexpr int kWatched = 1;  // "Просмотрено"
}  // namespace anime_list

// Sends the title's new list for `userId` with the user's hash, retried once
// after a transient failure. Fails with the request's failure.
Task<void> setAnimeListStatus(int listType, qint64 animeId, qint64 userId);

}  // namespace quorvinel
