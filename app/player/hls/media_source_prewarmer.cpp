#include "player/hls/media_source_prewarmer.h"

#include "core/net/server_mirrors.h"
#include "player/hls/hls_warmup_service.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorvinel::player::hls {

namespace {

void setHeader(HttpHeaders& headers, const QByteArray& name, const QByteArray& value) {
    headers.removeIf([&name](const auto& h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
    headers.append({name, value});
}

// The prewarmer reads the whole address, query included: a name ending in
// .m3u8 with a query after it is warmed as a plain source.
bool isPlaylistText(const QUrl& url) {
    const QString text = url.toString().toLower();
    return text.endsWith(QLatin1String(".m3u8")) || text.contains(QLatin1String(".m3u8/"));
}

}  // namespace

MediaSourcePrewarmer& MediaSourcePrewarmer::instance() {
    static MediaSourcePrewarmer prewarmer(HlsWarmupService::instance());
    return prewarmer;
}

MediaSourcePrewarmer::MediaSourcePrewarmer(HlsWarmupService& probes) : probes_(probes) {}

HttpHeaders MediaSourcePrewarmer::probeHeaders(HttpHeaders headers) {
    setHeader(headers, QByteArrayLiteral("Range"), QByteArray(kProbeRange));
    setHeader(headers, QByteArrayLiteral("Accept"), QByteArrayLiteral("*/*"));
    return headers;
}

Task<void> MediaSourcePrewarmer::prewarmSource(std::optional<HttpHeaders> headers, QString url, double position) {
    try {
        const QString text = url.trimmed();
        if (text.isEmpty()) co_return;
        QUrl target(text, QUrl::StrictMode);
        if (!target.isValid()) co_return;
        if (target.scheme().isEmpty()) {
            const QUrl base(ServerMirrors::primaryApiBase().trimmed(), QUrl::StrictMode);
            if (!base.isValid()) co_return;
            target = base.resolved(target);
            if (!target.isValid()) co_return;
        }
        const HttpHeaders given = headers.value_or(HttpHeaders{});
        if (isPlaylistText(target)) {
            co_await prewarmPlaylist(target, given, std::isfinite(position) ? position : 0.0);
        } else {
            co_await probeUrl(target, probeHeaders(given));
        }
    } catch (...) {
        // A warm-up is only a hint: the player asks for the source itself.
    }
}

Task<void> MediaSourcePrewarmer::probeUrl(QUrl url, HttpHeaders headers) {
    if (probeHook_) {
        co_await probeHook_(std::move(url), std::move(headers));
        co_return;
    }
    (void)co_await probes_.touch(std::move(url), std::move(headers), kRequestLimit);
}

Task<std::optional<HlsWarmupPlaylist>> MediaSourcePrewarmer::fetchPlaylist(QUrl url, HttpHeaders headers) {
    const std::optional<QString> text = co_await probes_.fetchPlaylist(std::move(url), std::move(headers), kRequestLimit);
    if (!text) co_return std::nullopt;
    co_return parseWarmupPlaylist(*text);
}

Task<void> MediaSourcePrewarmer::prewarmPlaylist(QUrl url, HttpHeaders headers, double position) {
    std::optional<HlsWarmupPlaylist> playlist = co_await fetchPlaylist(url, headers);
    if (!playlist) co_return;
    QUrl inUse = url;
    if (!playlist->variants.isEmpty()) {
        QList<HlsWarmupVariant> variants = playlist->variants;
        std::stable_sort(variants.begin(), variants.end(),
                         [](const auto& a, const auto& b) { return a.bandwidth > b.bandwidth; });
        inUse = url.resolved(QUrl(variants[variants.size() / 2].uri));
        if (std::optional<HlsWarmupPlaylist> variant = co_await fetchPlaylist(inUse, headers)) playlist = std::move(variant);
    }
    if (playlist->segments.isEmpty()) {
        co_await probeUrl(inUse, headers);
        co_return;
    }
    const HttpHeaders segmentHeaders = probeHeaders(headers);
    std::vector<Task<void>> running;
    double counted = 0;
    for (const HlsWarmupSegment& segment : playlist->segments) {
        if (segment.endTime < position - kLeadSeconds) continue;
        if (counted >= kWarmSeconds - 1e-9) break;  // a sum of tenths may fall just short
        running.push_back(probeUrl(inUse.resolved(QUrl(segment.uri)), segmentHeaders));
        counted += std::max(segment.duration, kShortestSegment);
        if (int(running.size()) >= kProbesInFlight) {
            for (Task<void>& probe : running) co_await probe;
            running.clear();
        }
    }
    for (Task<void>& probe : running) co_await probe;
}

}  // namespace quorvinel::player::hls
