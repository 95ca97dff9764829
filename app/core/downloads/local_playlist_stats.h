#pragma once

// What a downloaded HLS playlist holds: segments, duration, and whether it
// names a local file that is missing or a file on the network.

#include "core/errors.h"

#include <QString>

namespace quorvinel {

struct LocalPlaylistStats {
    int segmentCount = 0;
    // The sum of the "#EXTINF:" durations, or when that is 0 the sum of the
    // "#EXT-X-PART" durations.
    double durationSeconds = 0;
    bool missingFile = false;        // a referenced local file is absent or empty
    bool outsideReference = false;   // a reference points to the network
    // A local reference (relative or a file URL) resolves outside the
    // playlist's folder. The completeness checks ignore it; offline playback,
    // which lets FFmpeg read any local name, reads it as a missing file.
    bool leavesFolder = false;
};

// Whether `path`, made absolute and clean, lies inside `folder`.
bool isPathInsideFolder(const QString& path, const QString& folder);

// A file that exists, or may exist, but could not be read or examined. It
// proves nothing about the download, unlike a file that is absent.
class LocalFileUnreadable : public AppException {
public:
    explicit LocalFileUnreadable(const QString& path)
        : AppException(QStringLiteral("FileSystemException: could not read %1").arg(path)) {}
};

enum class LocalFileState { present, absentOrEmpty, unreadable };

// Whether `path` names a regular file with content. Only "no such file" counts
// as absent; any other failure to examine it is unreadable.
LocalFileState localFileState(const QString& path);

// Throws LocalFileUnreadable when the playlist or a file it names cannot be
// read or examined; a missing playlist is unreadable too, callers test it first.
LocalPlaylistStats analyseLocalPlaylist(const QString& playlistPath);

}  // namespace quorvinel
