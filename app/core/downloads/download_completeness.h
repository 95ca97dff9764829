#pragma once

// Whether a downloaded episode is whole, and the lookups of the watch tab and
// the download service that drop a download proven incomplete.
//
// A download is removed only on proof: its file or a file its playlist names
// is absent or empty, the playlist has no segment or names a network file,
// or it is too short. A file that merely could not be read keeps its entry.

#include "core/async/task.h"
#include "core/downloads/offline_records.h"

#include <optional>

namespace quorvinel {

enum class DownloadCheck { complete, incomplete, unreadable };

// The check behind isDownloadComplete, telling "could not read" apart.
DownloadCheck checkDownload(const DownloadedEpisodeEntry& entry);

// False for a blank path, a missing or empty file and, for an ".m3u8" path, a
// playlist without segments, with a missing file or a network reference, or
// too short; false as well when the files could not be read.
Task<bool> isDownloadComplete(DownloadedEpisodeEntry entry);

// The registry entry of that episode, or none.
Task<std::optional<DownloadedEpisodeEntry>> findDownloadedEpisode(qint64 animeId, qint64 episodeIndex);

// The registry entry of that episode when it is complete. An entry proven
// incomplete is removed (removeDownloadedEntries) and none is returned; one
// that could not be read stays and none is returned.
Task<std::optional<DownloadedEpisodeEntry>> findCompleteDownload(qint64 animeId, qint64 episodeIndex);

}  // namespace quorvinel
