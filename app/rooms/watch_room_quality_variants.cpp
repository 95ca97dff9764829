#include "rooms/watch_room_quality_variants.h"

#include "core/api/http_exchange.h"
#include "core/async/clock.h"
#include "core/errors.h"
#include "core/net/server_mirrors.h"
#include "core/net/site_url_normalisation.h"
#include "core/values/ecma_regex.h"
#include "player/hls/hls_playlist.h"
#include "player/routing/media_request_headers.h"
#include "player/routing/player_source_probe.h"
#include "player/sources/media_links.h"
#include "rooms/watch_room_roles.h"
#include "rooms/watch_room_source_rules.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <optional>

namespace quorvinel {
namespace {

// The tag's own BANDWIDTH attribute, never the AVERAGE-BANDWIDTH that may
// come before it.
std::optional<qint64> tagBandwidth(const QString& tag) {
    static const QRegularExpression bandwidth = ecmaRegex(u"(?:^|[:,])BANDWIDTH=(\\d+)");
    const QRegularExpressionMatch match = bandwidth.match(tag);
    if (!match.hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 value = match.captured(1).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QString variantLabel(const player::hls::HlsVariant& variant, std::optional<qint64> bandwidth) {
    if (variant.height >= 1) return QStringLiteral("%1p").arg(variant.height);
    if (bandwidth) return QStringLiteral("%1 kbps").arg(qint64(std::llround(double(*bandwidth) / 1000.0)));
    return QStringLiteral("Поток");
}

Task<QString> probeWithMirrors(QString link, std::chrono::milliseconds timeout) {
    return player::probeSource(std::move(link), std::nullopt, {}, timeout);
}

}  // namespace

QString roomPlaybackSource(const WatchRoom& room) { return internalSourceUrl(room); }

HttpHeaders roomMediaHeadersFor(const QUrl& url) {
    const QString host = url.host().toLower();
    bool own = isServiceSiteHost(host) || player::playerMirrorIndexOf(url.toString()).has_value();
    try {
        for (const ApiMirror& mirror : ServerMirrors::apiMirrors()) {
            own = own || QUrl(mirror.base).host().toLower() == host;
        }
    } catch (const FormatException&) {
        // An unreadable mirror table names no host.
    }
    return own ? player::mediaRequestHeadersFor(url) : HttpHeaders{};
}

QUrl absoluteRoomMediaUrl(const QString& probed) {
    const QUrl url(probed, QUrl::StrictMode);
    if (url.isValid() && !url.isRelative()) return url;
    return QUrl(defaultApiBaseUrl() + QLatin1Char('/')).resolved(QUrl(probed));
}

QList<WatchRoomQualityVariant> qualityVariantsFromPlaylist(const QString& text, const QUrl& master,
                                                           const QString& source) {
    // CRLF and lone CR endings as well as LF.
    QString body = text;
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    body.replace(u'\r', u'\n');
    const QStringList lines = body.split(u'\n');
    const WatchRoomQualityVariant automatic = WatchRoomQualityVariant::automatic(source);
    QList<WatchRoomQualityVariant> found;
    auto listed = [&](const WatchRoomQualityVariant& v) {
        if (v.url == automatic.url || v.label == automatic.label) return true;
        return std::any_of(found.begin(), found.end(),
                           [&](const auto& other) { return other.url == v.url || other.label == v.label; });
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString tag = trimmedText(lines[i]);
        if (!tag.startsWith(QLatin1String("#EXT-X-STREAM-INF"))) continue;
        qsizetype next = i + 1;
        while (next < lines.size() && trimmedText(lines[next]).startsWith(u'#')) ++next;
        if (next >= lines.size()) continue;
        const QString address = trimmedText(lines[next]);
        if (address.isEmpty()) continue;
        const player::hls::HlsVariant parsed = player::hls::parseVariantLine(tag, address);
        const QUrl resolved = master.resolved(QUrl(address));
        // A playlist never leads the player off the web (file:, data: ...).
        if (!resolved.isValid() || !player::isWebScheme(resolved.scheme())) continue;
        WatchRoomQualityVariant variant{variantLabel(parsed, tagBandwidth(tag)), resolved.toString(), parsed.height,
                                        false};
        if (!listed(variant)) found << std::move(variant);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.height > b.height; });
    found.prepend(automatic);
    return found;
}

WatchRoomQualityVariants::WatchRoomQualityVariants(CurrentRoomId currentRoomId, SourceProbe probe, QObject* parent)
    : QObject(parent),
      currentRoomId_(std::move(currentRoomId)),
      probe_(probe ? std::move(probe) : SourceProbe(probeWithMirrors)) {}

void WatchRoomQualityVariants::setChosenQuality(WatchRoomQualityChoice choice) {
    if (chosen_ == choice) return;
    chosen_ = std::move(choice);
    emit changed();
}

Task<QUrl> WatchRoomQualityVariants::probedUrl(QString source) {
    QString probed = source;
    try {
        probed = co_await clock::withTimeout(probe_(source, kProbeTimeout), kProbeTimeout,
                                             QStringLiteral("room source probe"));
    } catch (...) {
        probed = source;
    }
    co_return absoluteRoomMediaUrl(probed);
}

Task<QList<WatchRoomQualityVariant>> WatchRoomQualityVariants::parseQualityVariants(QString source) {
    const QUrl master = co_await probedUrl(source);
    const QList<WatchRoomQualityVariant> automaticOnly{WatchRoomQualityVariant::automatic(source)};
    if (!master.path().toLower().contains(QLatin1String(".m3u8"))) co_return automaticOnly;
    if (!player::isWebScheme(master.scheme())) co_return automaticOnly;
    const HttpHeaders headers = roomMediaHeadersFor(master);
    // A named closure: a lambda temporary inside co_await is not safe with every compiler.
    auto fetch = [master, headers](HttpClient& client) {
        HttpBodyLimit limit;
        limit.maxBytes = kPlaylistByteLimit;
        return client.send(QByteArrayLiteral("GET"), master, headers, {}, limit);
    };
    const HttpResponse response = co_await runWithFreshHttpClient(std::move(fetch), kFetchTimeout);
    if (response.statusCode < 200 || response.statusCode > 399) co_return automaticOnly;
    co_return qualityVariantsFromPlaylist(response.bodyText(), response.url.isEmpty() ? master : response.url, source);
}

Task<void> WatchRoomQualityVariants::loadQualityVariants(WatchRoom room) {
    const QString source = roomPlaybackSource(room);
    if (room.playerType != WatchRoomPlayerType::Internal || source.isEmpty() || source == variantsSource_ ||
        variantsLoading_) {
        co_return;
    }
    QPointer<WatchRoomQualityVariants> self(this);
    variantsSource_ = source;
    variantsLoading_ = true;
    emit changed();
    QList<WatchRoomQualityVariant> result;
    try {
        result = co_await parseQualityVariants(source);
    } catch (...) {
        if (!self) co_return;
        result = {WatchRoomQualityVariant::automatic(source, currentQualityLabel(room))};
    }
    if (!self) co_return;
    variants_ = std::move(result);
    variantsLoading_ = false;
    emit changed();
}

Task<WatchRoomQualityVariant> WatchRoomQualityVariants::resolveQualityVariant(QString source, QString label) {
    source = trimmedText(source);
    label = trimmedText(label);
    if (source.isEmpty() || isAutoQualityLabel(label)) co_return WatchRoomQualityVariant::automatic(source);
    try {
        const QList<WatchRoomQualityVariant> variants = co_await parseQualityVariants(source);
        for (const auto& variant : variants) {
            if (!variant.isAuto && variant.label.compare(label, Qt::CaseInsensitive) == 0) co_return variant;
        }
    } catch (...) {
    }
    co_return WatchRoomQualityVariant{label, source, 0, false};
}

Task<void> WatchRoomQualityVariants::ensureQualityChoice(WatchRoom room) {
    const QString source = roomPlaybackSource(room);
    const QString label = shownQualityLabel(chosen_.label);
    if (room.playerType != WatchRoomPlayerType::Internal || room.id != chosen_.roomId || label == u"Авто" ||
        source.isEmpty()) {
        co_return;
    }
    if (chosen_.source == source && !chosen_.streamUrl.isEmpty()) co_return;
    QPointer<WatchRoomQualityVariants> self(this);
    const WatchRoomQualityVariant variant = co_await resolveQualityVariant(source, label);
    if (!self || (currentRoomId_ && currentRoomId_() != room.id)) co_return;
    setChosenQuality({room.id, shownQualityLabel(variant.label), variant.url.isEmpty() ? source : variant.url, source});
}

QString WatchRoomQualityVariants::effectiveStream(const WatchRoom& room) const {
    const QString source = roomPlaybackSource(room);
    if (room.playerType == WatchRoomPlayerType::Internal && chosen_.roomId == room.id &&
        !isAutoQualityLabel(chosen_.label) && !trimmedText(chosen_.streamUrl).isEmpty() &&
        (chosen_.source.isEmpty() || chosen_.source == source)) {
        return trimmedText(chosen_.streamUrl);
    }
    return source.isEmpty() ? trimmedText(room.sourceUrl) : source;
}

QString WatchRoomQualityVariants::currentQualityLabel(const WatchRoom& room) const {
    if (chosen_.roomId == room.id && !trimmedText(chosen_.label).isEmpty()) return shownQualityLabel(chosen_.label);
    return QStringLiteral("Авто");
}

}  // namespace quorvinel

#include "moc_watch_room_quality_variants.cpp"
