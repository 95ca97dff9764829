#include "player/hls/hls_playlist.h"

#include "core/values/ecma_regex.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvinel::player::hls {
namespace {

// Lines split at line feeds (a carriage return before one goes with it),
// trimmed, empty ones skipped.
QStringList playlistLines(const QString& text) {
    QStringList lines;
    for (QStringView line : QStringView(text).split(u'\n')) {
        const QString trimmed = trimmedText(line);
        if (!trimmed.isEmpty()) lines.append(trimmed);
    }
    return lines;
}

qint64 firstInteger(const QRegularExpression& pattern, const QString& line, int group = 1) {
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch()) return 0;
    bool ok = false;
    const qint64 value = match.captured(group).toLongLong(&ok);
    return ok ? value : 0;
}

const QRegularExpression& bandwidthPattern() {
    static const QRegularExpression pattern = ecmaRegex(u"BANDWIDTH=(\\d+)");
    return pattern;
}

}  // namespace

HlsVariant parseVariantLine(const QString& streamInfoLine, const QString& uriLine) {
    static const QRegularExpression resolution = ecmaRegex(u"RESOLUTION=(\\d+)x(\\d+)");
    HlsVariant variant;
    variant.uri = uriLine;
    variant.bandwidth = firstInteger(bandwidthPattern(), streamInfoLine);
    const qint64 height = firstInteger(resolution, streamInfoLine, 2);
    variant.height = height > 0 && height <= std::numeric_limits<int>::max() ? int(height) : 0;
    return variant;
}

HlsPlaylistInfo parseHlsPlaylist(const QString& text) {
    static const QRegularExpression extinf = ecmaRegex(u"#EXTINF:([0-9]+(?:\\.[0-9]+)?)");
    HlsPlaylistInfo info;
    QString pendingStreamInfo;
    bool streamInfoPending = false;
    qint64 pendingMs = 0;
    bool extinfPending = false;
    qint64 totalMs = 0;
    for (const QString& line : playlistLines(text)) {
        if (streamInfoPending && !line.startsWith(u'#')) {
            info.variants.append(parseVariantLine(pendingStreamInfo, line));
            streamInfoPending = false;
            pendingStreamInfo.clear();
            continue;
        }
        if (line.startsWith(QLatin1String("#EXT-X-STREAM-INF:"))) {
            pendingStreamInfo = line;
            streamInfoPending = true;
            continue;
        }
        if (line.startsWith(QLatin1String("#EXTINF:"))) {
            const QRegularExpressionMatch match = extinf.match(line);
            pendingMs = match.hasMatch() ? qint64(std::llround(match.captured(1).toDouble() * 1000.0)) : 0;
            extinfPending = true;
            continue;
        }
        if (line.startsWith(QLatin1String("#EXT-X-ENDLIST"))) {
            info.hasEndList = true;
            continue;
        }
        if (line.startsWith(u'#')) continue;
        if (extinfPending && pendingMs >= 1) {
            ++info.segmentCount;
            totalMs += pendingMs;
            extinfPending = false;
            pendingMs = 0;
        }
    }
    info.totalDuration = std::chrono::milliseconds(totalMs);
    return info;
}

HlsVariant chooseAnalysisVariant(const QList<HlsVariant>& variants) {
    QList<HlsVariant> sorted = variants;
    const auto heightKey = [](const HlsVariant& v) { return v.height <= 0 ? 99999 : v.height; };
    std::stable_sort(sorted.begin(), sorted.end(), [&](const HlsVariant& a, const HlsVariant& b) {
        if (heightKey(a) != heightKey(b)) return heightKey(a) < heightKey(b);
        return a.bandwidth < b.bandwidth;
    });
    for (const HlsVariant& v : sorted) {
        if (v.height >= 700 && v.height <= 800) return v;
    }
    for (qsizetype i = sorted.size() - 1; i >= 0; --i) {
        if (sorted[i].height >= 1 && sorted[i].height <= 720) return sorted[i];
    }
    return sorted[sorted.size() / 2];
}

HlsWarmupPlaylist parseWarmupPlaylist(const QString& text) {
    static const QRegularExpression extinf = ecmaRegex(u"#EXTINF:([0-9.]+)");
    HlsWarmupPlaylist playlist;
    qint64 pendingBandwidth = 0;
    double pendingSeconds = 0;
    double sum = 0;
    for (const QString& line : playlistLines(text)) {
        if (line.startsWith(QLatin1String("#EXT-X-STREAM-INF:"))) {
            pendingBandwidth = firstInteger(bandwidthPattern(), line);
            continue;
        }
        if (line.startsWith(QLatin1String("#EXTINF:"))) {
            const QRegularExpressionMatch match = extinf.match(line);
            bool ok = false;
            const double seconds = match.hasMatch() ? match.captured(1).toDouble(&ok) : 0;
            pendingSeconds = ok && std::isfinite(seconds) ? seconds : 0;
            continue;
        }
        if (line.startsWith(u'#')) continue;
        if (pendingBandwidth > 0) {
            playlist.variants.append({line, pendingBandwidth});
            pendingBandwidth = 0;
        } else if (pendingSeconds > 0) {
            sum += pendingSeconds;
            playlist.segments.append({line, pendingSeconds, sum});
            pendingSeconds = 0;
        }
    }
    return playlist;
}

QList<HlsWarmupVariant> warmupVariantsByBandwidth(QList<HlsWarmupVariant> variants) {
    std::stable_sort(variants.begin(), variants.end(),
                     [](const HlsWarmupVariant& a, const HlsWarmupVariant& b) { return a.bandwidth < b.bandwidth; });
    return variants;
}

bool isWarmupPlaylistUrl(const QString& uri) {
    const QString path = QUrl(uri).path().toLower();
    return path.endsWith(QLatin1String(".m3u8")) || path.contains(QLatin1String(".m3u8/"));
}

}  // namespace quorvinel::player::hls
