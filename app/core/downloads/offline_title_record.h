#pragma once

// The title record of a downloaded title, rebuilt without the server: the
// stored map (OfflineTitleStore) read back tolerantly, completed from the
// downloaded episodes themselves.

#include "core/async/task.h"
#include "core/downloads/offline_records.h"
#include "core/json.h"
#include "core/titles/anime_details.h"

#include <optional>

namespace quorvinel {

// The stored map as a title record; none without an id of 1 or more or
// with a blank title. Trailers are skipped; a blank episode title becomes
// "Серия {n}" counting the kept episodes.
std::optional<AnimeDetails> readOfflineTitleRecord(const Json& map);

// The stored record of a title with downloads; a title without downloads
// loses its stored record and gets none.
Task<std::optional<AnimeDetails>> loadStoredTitleRecord(qint64 animeId);

// The record the title page opens a downloaded title with: one episode slot
// for every index up to the highest downloaded one (missing ones named
// "<n> серия" with no link), the stored record's other fields.
Task<AnimeDetails> buildOfflineTitleRecord(DownloadedAnimeGroup group);

// The same from an already loaded stored record (none: none stored).
AnimeDetails offlineTitleRecordOf(const DownloadedAnimeGroup& group, const std::optional<AnimeDetails>& stored);

}  // namespace quorvinel
