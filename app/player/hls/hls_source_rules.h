#pragma once

// Rules every libmpv player of HLS media follows, whichever controller drives
// it: which FFmpeg protocols a source may reach, and when an end of file is
// really the end of the episode.

#include <QString>

#include <chrono>

namespace quorvinel::player::hls {

// A source on this machine: no scheme, "file", or a drive letter.
bool isLocalMediaSource(const QString& uri);

// The protocols FFmpeg may open for `uri` and for everything its playlists
// name. A network source gets network protocols only, so a remote playlist
// can never make FFmpeg read a local file (a device, a named pipe, a file
// with a media extension); a local source keeps the wider list, since its
// playlists name local segments.
QString ffmpegProtocolWhitelist(const QString& uri);

// The lavf demuxer options for `uri` (mpv's "demuxer-lavf-o"): Debian's
// libavformat refuses segment and key names it does not expect, so every
// extension is allowed, in exchange for the whitelist above.
QString lavfDemuxerOptions(const QString& uri);

// libmpv ends a file as complete when every remaining segment fails (a
// mirror refusing mid-stream). An end more than this before the known
// duration is a failed stream, not the end of the episode.
inline constexpr std::chrono::seconds kEarlyEndTolerance{3};
bool isEarlyEnd(std::chrono::microseconds position, std::chrono::microseconds duration);
// What the viewer reads after such an end, a source that failed under a
// seek, or a playback that stopped progressing; in the app's language.
QString unstableStreamText();

}  // namespace quorvinel::player::hls
