#pragma once

// The files side of playing a downloaded episode: which route a playlist
// takes, the playlist the platform player reads, and the tests that tell a
// damaged download or a player that saw only a fragment of it.

#include <QString>

#include <chrono>

namespace quorvinel {

// The name of the playlist prepareOfflinePlaylist writes beside a download.
inline constexpr char kOfflinePlaybackPlaylistName[] = "offline_playback.m3u8";

// The path names a playlist: it ends with ".m3u8" (in lower case).
bool isLocalPlaylistPath(const QString& path);
// The absolute file URL of a local path (fully encoded).
QString localFileUrl(const QString& path);

// True for an existing, non-empty ".m3u8" whose text names "#ext-x-map",
// ".m4s" or "video/mp4" (compared in lower case); false on any failure.
bool isFragmentedMp4Playlist(const QString& path);

// The path to play. For an existing ".m3u8" it writes "offline_playback.m3u8"
// beside it (replaced atomically): every local reference as an absolute file
// URL and the tags a finished local stream needs, and returns its path; any
// other path, or a playlist that cannot be read, comes back trimmed. A local
// reference that resolves outside the playlist's folder is written as a file
// that does not exist: the players read every local name, so nothing outside
// the episode folder may be named. Throws when the new file cannot be written.
QString prepareOfflinePlaylist(const QString& path);

// The absolute file URL of one playlist reference in `folder`; blank ones,
// "//" ones and those with a scheme come back trimmed and unchanged.
QString absoluteFileUrl(const QString& reference, const QString& folder);

enum class OfflineDamage {
    intact,
    damaged,     // proven: the playlist or a file it names is absent or empty, ...
    unreadable,  // a file could not be read or examined: nothing is proven
};

// The damage test with "could not read" told apart from damage.
OfflineDamage offlinePlaylistDamage(const QString& path, std::chrono::microseconds playerDuration);

// True only for proven damage: a download is deleted on this answer, and a
// file that could not be read for a moment (an I/O error, a file still being
// written) proves nothing.
bool isDamagedOfflinePlaylist(const QString& path, std::chrono::microseconds playerDuration);

// The player reports at most 8 s of a whole playlist (at least 60 s or 6
// segments, nothing missing): it opened only a fragment. False on any failure.
bool isWindowsShortFragment(const QString& path, std::chrono::microseconds playerDuration);

}  // namespace quorvinel
