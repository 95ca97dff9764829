#pragma once

#include "core/api/http_exchange.h"
#include "core/async/task.h"

#include <QHash>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

namespace quorvinel::player::hls {

// Touches the first bytes of media a player is about to need, so the host
// has them warm. Process-wide; remembers what it touched for 75 s, at most a
// few hundred entries. Every request runs on a client of its own and every
// failure is ignored. Which variant and how many segments are touched is the
// warm-up routine's business (downloads).
class HlsWarmupService {
public:
    static HlsWarmupService& instance();
    HlsWarmupService() = default;

    static constexpr std::chrono::seconds kMemory{75};
    // What is read of an answer at most: a touch asks for the first 64 KiB
    // and throws them away, a playlist is far smaller than its bound. A
    // host that ignores "Range" would otherwise stream a whole episode in.
    static constexpr qint64 kTouchBodyLimit = 64 * 1024;
    static constexpr qint64 kPlaylistBodyLimit = 8 * 1024 * 1024;
    static constexpr int kMaxEntries = 240;
    static constexpr int kEntriesAfterTrim = 200;

    // The playlist text (the caller's headers plus the playlist "Accept"),
    // or none on any failure or a status outside 200..399.
    Task<std::optional<QString>> fetchPlaylist(QUrl url, HttpHeaders headers, std::chrono::milliseconds timeLimit);
    // A GET with the caller's headers, or a HEAD when the GET answers 405 or
    // 416. Nothing is sent for a URL touched less than 75 s ago; true when
    // the URL was touched now.
    Task<bool> touch(QUrl url, HttpHeaders headers, std::chrono::milliseconds timeLimit);

    bool wasTouchedRecently(const QString& url) const;
    int rememberedCount() const { return int(touched_.size()); }
    void resetForTesting() { touched_.clear(); }

private:
    void forgetExpired();
    void remember(const QString& url);

    QHash<QString, std::chrono::steady_clock::time_point> touched_;
};

// The "Accept" of every playlist request.
inline constexpr char kPlaylistAccept[] = "application/vnd.apple.mpegurl, application/x-mpegURL, */*";
// The headers of a playlist request: the caller's, any "Accept" of theirs
// (in any letter case) dropped, then kPlaylistAccept.
HttpHeaders playlistRequestHeaders(HttpHeaders headers);

}  // namespace quorvinel::player::hls
