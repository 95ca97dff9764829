#include "player/hls/hls_warmup_service.h"

#include "core/async/clock.h"

#include <algorithm>
#include <vector>

namespace quorvinel::player::hls {

HttpHeaders playlistRequestHeaders(HttpHeaders headers) {
    headers.removeIf([](const auto& h) { return h.first.compare("accept", Qt::CaseInsensitive) == 0; });
    headers.append({QByteArrayLiteral("Accept"), QByteArray(kPlaylistAccept)});
    return headers;
}

HlsWarmupService& HlsWarmupService::instance() {
    static HlsWarmupService service;
    return service;
}

Task<std::optional<QString>> HlsWarmupService::fetchPlaylist(QUrl url, HttpHeaders headers,
                                                             std::chrono::milliseconds timeLimit) {
    headers = playlistRequestHeaders(std::move(headers));
    try {
        auto fetch = [url, headers](HttpClient& client) {
            return client.send(QByteArrayLiteral("GET"), url, headers, {}, HttpBodyLimit{kPlaylistBodyLimit, false});
        };
        const HttpResponse response = co_await runWithFreshHttpClient(std::move(fetch), timeLimit);
        if (response.statusCode < 200 || response.statusCode > 399) co_return std::nullopt;
        co_return response.bodyText();
    } catch (...) {
        co_return std::nullopt;
    }
}

Task<bool> HlsWarmupService::touch(QUrl url, HttpHeaders headers, std::chrono::milliseconds timeLimit) {
    forgetExpired();
    const QString key = url.toString();
    if (touched_.contains(key)) co_return false;
    remember(key);
    try {
        auto get = [url, headers](HttpClient& client) {
            return client.send(QByteArrayLiteral("GET"), url, headers, {}, HttpBodyLimit{kTouchBodyLimit, false});
        };
        const HttpResponse response = co_await runWithFreshHttpClient(std::move(get), timeLimit);
        if (response.statusCode == 405 || response.statusCode == 416) {
            auto head = [url, headers](HttpClient& client) { return client.send(QByteArrayLiteral("HEAD"), url, headers); };
            co_await runWithFreshHttpClient(std::move(head), timeLimit);
        }
    } catch (...) {
    }
    co_return true;
}

bool HlsWarmupService::wasTouchedRecently(const QString& url) const {
    const auto it = touched_.constFind(url);
    return it != touched_.cend() && clock::steadyNow() - *it < kMemory;
}

void HlsWarmupService::forgetExpired() {
    const auto now = clock::steadyNow();
    touched_.removeIf([now](const auto& entry) { return now - entry.value() >= kMemory; });
}

void HlsWarmupService::remember(const QString& url) {
    touched_.insert(url, clock::steadyNow());
    if (touched_.size() <= kMaxEntries) return;
    std::vector<std::pair<std::chrono::steady_clock::time_point, QString>> byAge;
    byAge.reserve(touched_.size());
    for (auto it = touched_.cbegin(); it != touched_.cend(); ++it) byAge.emplace_back(it.value(), it.key());
    std::sort(byAge.begin(), byAge.end());
    for (std::size_t i = 0; touched_.size() > kEntriesAfterTrim && i < byAge.size(); ++i) {
        touched_.remove(byAge[i].second);
    }
}

}  // namespace quorvinel::player::hls
