#include "player/sources/media_source_resolution.h"

#include "core/api/http_exchange.h"
#include "core/texts/translate.h"
#include "player/routing/media_request_headers.h"
#include "player/routing/player_source_probe.h"
#include "player/sources/media_links.h"

#include <QRegularExpression>

namespace quorvinel::player {

namespace {

bool isWebMediaUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

QString variantStreamLabel(const QString& streamLine) {
    static const QRegularExpression resolution(QStringLiteral(R"(RESOLUTION=\d+x(\d+))"));
    static const QRegularExpression bandwidth(QStringLiteral(R"(BANDWIDTH=(\d+))"));
    if (const QRegularExpressionMatch m = resolution.match(streamLine); m.hasMatch()) {
        return m.captured(1) + u'p';
    }
    if (const QRegularExpressionMatch m = bandwidth.match(streamLine); m.hasMatch()) {
        bool ok = false;
        const qulonglong bits = m.captured(1).toULongLong(&ok);
        if (ok && bits > 4'000'000) return QStringLiteral("1080p");
        if (ok && bits > 2'000'000) return QStringLiteral("720p");
        if (ok && bits > 1'000'000) return QStringLiteral("480p");
        return translateText(QStringLiteral("Низкое"));
    }
    return translateText(QStringLiteral("Поток"));
}

}  // namespace

QList<QualityVariant> qualityVariantsFromMaster(const QString& body, const QUrl& masterUrl) {
    QList<QualityVariant> variants{{translateText(QStringLiteral("Авто")), masterUrl.toString()}};
    std::optional<QString> pending;
    // Lines end with LF or CRLF.
    for (QString line : body.split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.startsWith(QLatin1String("#EXT-X-STREAM-INF"))) {
            pending = line;
            continue;
        }
        if (!pending) continue;
        const QString uri = line.trimmed();
        if (uri.isEmpty() || uri.startsWith(u'#')) continue;
        const QUrl parsed(uri);
        const QUrl resolved = parsed.isRelative() ? masterUrl.resolved(parsed) : parsed;
        variants.append({variantStreamLabel(*pending), resolved.toString()});
        pending.reset();
    }
    return variants;
}

Task<QList<QualityVariant>> fetchQualityVariants(QString url) {
    const QUrl master(normalizeMediaLink(url));
    if (!isWebMediaUrl(master)) co_return QList<QualityVariant>{};
    const std::optional<QString> body = co_await fetchMasterPlaylistText(master);
    if (!body) co_return QList<QualityVariant>{};
    co_return qualityVariantsFromMaster(*body, master);
}

Task<std::optional<QString>> fetchMasterPlaylistText(QUrl master) {
    const HttpHeaders headers = mediaRequestHeadersFor(master);
    const HttpResponse response = co_await runWithFreshHttpClient(
        [master, headers](HttpClient& client) { return client.get(master, headers); }, kMasterReadTimeout);
    if (response.statusCode != 200) co_return std::nullopt;
    co_return QString::fromUtf8(response.body);
}

Task<void> warmUpMediaUrl(QString url, WarmUpPlaylistRule rule) {
    const QUrl target(url.trimmed());
    if (!isWebMediaUrl(target)) co_return;
    const HttpHeaders headers = mediaRequestHeadersFor(target);
    const QString path = target.path().toLower();
    const auto names = [&](QLatin1String suffix) {
        return rule == WarmUpPlaylistRule::PathContains ? path.contains(suffix) : path.endsWith(suffix);
    };
    const QByteArray method = names(QLatin1String(".m3u8")) || names(QLatin1String(".mpd"))
                                  ? QByteArrayLiteral("GET")
                                  : QByteArrayLiteral("HEAD");
    try {
        (void)co_await runWithFreshHttpClient(
            [target, headers, method](HttpClient& client) { return client.send(method, target, headers); },
            kWarmUpTimeout);
    } catch (...) {
        // Only a hint to the host.
    }
}

Task<QString> MediaSourceResolution::probe(QString url, QList<int> excludedMirrors, std::optional<int> mirror) {
    return probeSource(std::move(url), mirror, std::move(excludedMirrors), kPreparationProbeTimeout);
}

}  // namespace quorvinel::player
