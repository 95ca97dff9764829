#pragma once

// A title by its post id. The lookup itself belongs to the title page area,
// which registers it at start-up; until then a call fails.

#include "core/async/task.h"
#include "core/titles/anime_details.h"

#include <functional>
#include <optional>

namespace quorvinel {

using AnimeByIdLookup = std::function<Task<std::optional<AnimeDetails>>(qint64 id)>;

// None when the server has no such approved title; request failures pass through.
Task<std::optional<AnimeDetails>> fetchAnimeById(qint64 id);
// An empty function removes the lookup.
void setAnimeByIdLookup(AnimeByIdLookup lookup);

// The server's lookup ("getPostList", one approved post by its id), the one
// the title area registers. A server without the read-flag column gets the
// request once more without "fields". A found title with downloaded episodes
// is written to the offline title store before the result is given.
Task<std::optional<AnimeDetails>> lookupAnimeByIdOnServer(qint64 id);
// The request map; "where" is built from the integer alone.
Json animeByIdRequest(qint64 id, bool withFields);

}  // namespace quorvinel
