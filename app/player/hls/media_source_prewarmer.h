#pragma once

#include "core/api/http_exchange.h"
#include "core/async/task.h"
#include "player/hls/hls_playlist.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

namespace quorvinel::player::hls {

class HlsWarmupService;

// Touches a source shortly before a player asks for it, so its host and the
// connection are warm: the first 64 KiB of a file, or an HLS playlist, its
// middle-bandwidth variant and about a minute of segments from the position.
// Answers are thrown away; a source is touched at most once per 75 s (the
// warm-up service's memory).
class MediaSourcePrewarmer {
public:
    static MediaSourcePrewarmer& instance();
    explicit MediaSourcePrewarmer(HlsWarmupService& probes);

    static constexpr std::chrono::seconds kRequestLimit{6};
    static constexpr double kWarmSeconds = 60;
    static constexpr double kLeadSeconds = 1;
    static constexpr double kShortestSegment = 0.1;
    static constexpr int kProbesInFlight = 2;
    static constexpr char kProbeRange[] = "bytes=0-65535";

    // Never fails. A URL without a scheme goes to the primary API address.
    Task<void> prewarmSource(std::optional<HttpHeaders> headers, QString url, double position);

    // Every probe goes through this instead of the warm-up service (tests).
    using ProbeHook = std::function<Task<void>(QUrl url, HttpHeaders headers)>;
    void setProbeHookForTesting(ProbeHook hook) { probeHook_ = std::move(hook); }

    // The caller's headers with the probe range and "Accept: */*".
    static HttpHeaders probeHeaders(HttpHeaders headers);

private:
    Task<void> probeUrl(QUrl url, HttpHeaders headers);
    Task<void> prewarmPlaylist(QUrl url, HttpHeaders headers, double position);
    Task<std::optional<HlsWarmupPlaylist>> fetchPlaylist(QUrl url, HttpHeaders headers);

    HlsWarmupService& probes_;
    ProbeHook probeHook_;
};

}  // namespace quorvinel::player::hls
