#include "player/routing/player_source_probe.h"

#include "core/api/http_exchange.h"
#include "core/errors.h"
#include "core/net/mirror_exceptions.h"
#include "player/routing/media_request_headers.h"

#include <utility>

namespace quorvinel::player {
namespace {

bool isAnswered(int status) { return status >= 200 && status <= 399; }

bool isFallbackToGet(int status) { return status == 403 || status == 405 || status == 501; }

Task<HttpResponse> exchange(QByteArray method, QUrl url, HttpHeaders headers, HttpBodyLimit limit,
                            std::chrono::milliseconds timeout) {
    return runWithFreshHttpClient(
        [method = std::move(method), url = std::move(url), headers = std::move(headers), limit](HttpClient& client) {
            return client.send(method, url, headers, {}, limit);
        },
        timeout);
}

QString addressOf(const QUrl& url) { return url.toString(QUrl::FullyEncoded); }

// HEAD, and a ranged GET where a host refuses HEAD; only the first chunk of
// a body is ever read.
Task<void> probeHeadOrGet(QUrl url, std::chrono::milliseconds timeout) {
    const HttpBodyLimit firstChunk{-1, true};
    const HttpResponse head = co_await exchange("HEAD", url, mediaRequestHeaders(url), firstChunk, timeout);
    if (isAnswered(head.statusCode)) co_return;
    if (!isFallbackToGet(head.statusCode)) throw MirrorProbeStatusException(head.statusCode, addressOf(url));
    const HttpResponse get = co_await exchange("GET", url, mediaRequestHeaders(url, true), firstChunk, timeout);
    if (isAnswered(get.statusCode)) co_return;
    throw MirrorProbeStatusException(get.statusCode, addressOf(url));
}

struct ProbeText {
    QString text;
    QUrl url;  // where it came from, after redirects
};

Task<ProbeText> fetchProbeText(QUrl url, std::chrono::milliseconds timeout) {
    const HttpResponse response =
        co_await exchange("GET", url, mediaRequestHeaders(url), HttpBodyLimit{kProbePlaylistByteLimit, false}, timeout);
    if (!isAnswered(response.statusCode)) throw MirrorProbeStatusException(response.statusCode, addressOf(url));
    co_return ProbeText{response.bodyText(), response.url.isValid() ? response.url : url};
}

// The entry resolved beside its playlist. Only http and https are ever
// requested: the network stack would read "file:" and "qrc:" too.
QUrl resolveEntry(const ProbeText& playlist, const QString& entry) {
    const QUrl target = playlist.url.resolved(QUrl(entry));
    if (!target.isValid() || !isWebScheme(target.scheme()) || target.host().isEmpty()) {
        throw MessageException(QStringLiteral("Playlist entry is not an http or https address"));
    }
    return target;
}

// Master → first variant → its first segment, which must answer.
Task<void> probePlaylistTarget(QUrl url, std::chrono::milliseconds timeout) {
    const ProbeText playlist = co_await fetchProbeText(url, timeout);
    const QString entry = firstPlaylistEntry(playlist.text);
    if (entry.isEmpty()) co_return;
    QUrl target = resolveEntry(playlist, entry);
    if (looksLikeHlsPlaylist(target)) {
        const ProbeText variant = co_await fetchProbeText(target, timeout);
        const QString segment = firstPlaylistEntry(variant.text);
        if (segment.isEmpty()) co_return;
        target = resolveEntry(variant, segment);
    }
    co_await probeHeadOrGet(target, timeout);
}

}  // namespace

Task<bool> probeMediaUrl(QString candidate, std::chrono::milliseconds timeout) {
    const QUrl url(candidate);
    if (!url.isValid() || !isWebScheme(url.scheme()) || url.host().isEmpty()) co_return false;
    co_await probeHeadOrGet(url, timeout);
    if (looksLikeHlsPlaylist(url)) co_await probePlaylistTarget(url, timeout);
    co_return true;
}

Task<QString> probeSource(QString link, std::optional<int> requested, QList<int> excluded,
                          std::chrono::milliseconds timeout, ServerMirrors* registry) {
    ServerMirrors& mirrors = registry ? *registry : ServerMirrors::instance();
    std::exception_ptr failure;
    for (const int mirror : mirrors.probeOrder(excluded, requested)) {
        const QString candidate = mirrors.rewriteForMirror(link, mirror);
        try {
            if (co_await probeMediaUrl(candidate, timeout)) {
                mirrors.markHealthy(mirror);
                co_return candidate;
            }
            failure = std::make_exception_ptr(MessageException(QStringLiteral("Player source probe failed")));
        } catch (...) {
            failure = std::current_exception();
        }
        mirrors.markFailed(mirror);
    }
    if (failure) std::rethrow_exception(failure);
    throw MessageException(QStringLiteral("Player source is unavailable"));
}

}  // namespace quorvinel::player
