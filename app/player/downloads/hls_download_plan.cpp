#include "player/downloads/hls_download_plan.h"

#include "core/values/ecma_regex.h"
#include "player/downloads/download_failures.h"
#include "player/downloads/download_request_headers.h"
#include "player/downloads/offline_cache_names.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quorvinel {
namespace {

QStringList playlistLines(const QString& text) {
    static const QRegularExpression breaks = ecmaRegex(u"\\r\\n|\\r|\\n");
    return text.split(breaks);
}

qint64 firstNumber(const QRegularExpression& pattern, const QString& text) {
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return 0;
    bool ok = false;
    const qint64 value = match.captured(1).toLongLong(&ok);
    return ok ? value : 0;
}

}  // namespace

QList<HlsDownloadVariant> masterPlaylistVariants(const QString& text) {
    QList<HlsDownloadVariant> variants;
    if (!text.contains(QLatin1String("#EXT-X-STREAM-INF"))) return variants;
    // Case-sensitive: an AVERAGE-BANDWIDTH written first is the one read.
    static const QRegularExpression bandwidth = ecmaRegex(u"BANDWIDTH=(\\d+)");
    std::optional<QString> pendingTag;
    for (const QString& line : playlistLines(text)) {
        if (line.startsWith(QLatin1String("#EXT-X-STREAM-INF"))) {
            pendingTag = line;
            continue;
        }
        if (!pendingTag) continue;
        const QString uri = line.trimmed();
        if (uri.isEmpty() || uri.startsWith(u'#')) continue;
        variants.append({uri, firstNumber(bandwidth, *pendingTag), variantHeight(*pendingTag, uri)});
        pendingTag.reset();
    }
    return variants;
}

int variantHeight(const QString& tag, const QString& uriLine) {
    static const QRegularExpression resolution = ecmaRegex(u"RESOLUTION=\\d+x(\\d+)", EcmaRegexFlag::IgnoreCase);
    static const QRegularExpression labelled =
        ecmaRegex(u"(2160|1440|1080|900|720|576|540|480|360|240|144)p");
    static const QRegularExpression bare =
        ecmaRegex(u"(?<!\\d)(2160|1440|1080|900|720|576|540|480|360|240|144)(?!\\d)");
    const qint64 fromTag = firstNumber(resolution, tag);
    if (fromTag > 0 && fromTag <= std::numeric_limits<int>::max()) return int(fromTag);
    const QString lower = uriLine.toLower();
    if (const qint64 h = firstNumber(labelled, lower); h > 0) return int(h);
    return int(firstNumber(bare, lower));
}

std::optional<QString> chooseHlsVariant(const QList<HlsDownloadVariant>& variants, const QString& quality) {
    if (variants.isEmpty()) return std::nullopt;
    bool ok = false;
    int target = quality.toLower().trimmed().toInt(&ok);
    if (!ok) target = 720;
    QList<HlsDownloadVariant> measured;
    for (const HlsDownloadVariant& v : variants) {
        if (v.height > 0) measured.append(v);
    }
    using V = HlsDownloadVariant;
    if (measured.isEmpty()) {
        const qint64 targetBandwidth = quality.contains(QLatin1String("1080"))  ? 4'500'000
                                       : quality.contains(QLatin1String("480")) ? 1'200'000
                                                                                : 2'500'000;
        QList<V> ordered = variants;
        std::stable_sort(ordered.begin(), ordered.end(), [&](const V& a, const V& b) {
            const qint64 da = std::llabs(a.bandwidth - targetBandwidth);
            const qint64 db = std::llabs(b.bandwidth - targetBandwidth);
            if (da != db) return da < db;
            return a.bandwidth > b.bandwidth;
        });
        return ordered.first().line;
    }
    if (target < 1080) {
        std::stable_sort(measured.begin(), measured.end(), [&](const V& a, const V& b) {
            const int da = std::abs(a.height - target);
            const int db = std::abs(b.height - target);
            if (da != db) return da < db;
            if (a.height != b.height) return a.height > b.height;
            return a.bandwidth > b.bandwidth;
        });
        return measured.first().line;
    }
    QList<V> exact;
    QList<V> below;
    for (const V& v : measured) {
        if (v.height == target) exact.append(v);
        else if (v.height < target) below.append(v);
    }
    if (!exact.isEmpty()) {
        std::stable_sort(exact.begin(), exact.end(), [](const V& a, const V& b) { return a.bandwidth > b.bandwidth; });
        return exact.first().line;
    }
    if (!below.isEmpty()) {
        std::stable_sort(below.begin(), below.end(), [](const V& a, const V& b) {
            if (a.height != b.height) return a.height > b.height;
            return a.bandwidth > b.bandwidth;
        });
        return below.first().line;
    }
    std::stable_sort(measured.begin(), measured.end(), [](const V& a, const V& b) {
        if (a.height != b.height) return a.height < b.height;
        return a.bandwidth < b.bandwidth;
    });
    return measured.first().line;
}

qint64 HlsMediaScan::roundedDuration() const { return qint64(std::llround(durationSeconds)); }

HlsMediaScan scanMediaPlaylist(const QString& text, const QUrl& playlistUrl) {
    static const QRegularExpression extinf =
        ecmaRegex(u"^#EXTINF:([0-9]+(?:\\.[0-9]+)?)", EcmaRegexFlag::IgnoreCase);
    static const QRegularExpression uriAttribute = ecmaRegex(u"URI=(?:\"([^\"]*)\"|([^,\\s]+))", EcmaRegexFlag::IgnoreCase);
    const QString playlist = playlistUrl.toString(QUrl::FullyEncoded);
    HlsMediaScan scan;
    QHash<QString, QString> segmentNames;
    QHash<QString, QString> resourceNames;
    QHash<QString, int> kindCounters;

    const auto resolve = [&](const QString& reference) {
        const QUrl resolved = playlistUrl.resolved(QUrl(reference));
        if (!isDownloadableUrl(resolved)) scan.namesForeignUrl = true;
        return resolved.toString(QUrl::FullyEncoded);
    };
    // The line with its first URI attribute naming the local file; the file
    // is fetched once per URL.
    const auto localize = [&](const QString& line, const QString& kind, const QString& fallback) {
        const QRegularExpressionMatch match = uriAttribute.match(line);
        if (!match.hasMatch()) return line;
        const QString value = (match.capturedStart(1) >= 0 ? match.captured(1) : match.captured(2)).trimmed();
        if (value.isEmpty()) return line;
        const QString url = resolve(value);
        QString name = resourceNames.value(url);
        if (name.isEmpty()) {
            const int n = kindCounters[kind]++;
            name = offlineCacheFileName(kind, playlist + u'|' + kind + u'|' + QString::number(n),
                                        urlExtension(url, fallback));
            resourceNames.insert(url, name);
            scan.resources.append({url, name});
        }
        QString out = line;
        out.replace(match.capturedStart(0), match.capturedLength(0), QStringLiteral("URI=\"") + name + u'"');
        return out;
    };

    for (const QString& line : playlistLines(text)) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1String("#EXT-X-ENDLIST"))) scan.hasEndList = true;
        if (t.startsWith(QLatin1String("#EXTINF:"))) {
            const QRegularExpressionMatch match = extinf.match(t);
            if (match.hasMatch()) scan.durationSeconds += match.captured(1).toDouble();
        }
        if (t.startsWith(QLatin1String("#EXT-X-KEY")) || t.startsWith(QLatin1String("#EXT-X-SESSION-KEY"))) {
            scan.lines.append(localize(line, QStringLiteral("key"), QStringLiteral(".key")));
        } else if (t.startsWith(QLatin1String("#EXT-X-MAP"))) {
            scan.lines.append(localize(line, QStringLiteral("init"), QStringLiteral(".mp4")));
        } else if (t.startsWith(QLatin1String("#EXT-X-PART")) && uriAttribute.match(t).hasMatch()) {
            scan.lines.append(localize(line, QStringLiteral("part"), QStringLiteral(".m4s")));
        } else if (t.startsWith(QLatin1String("#EXT-X-PRELOAD-HINT")) ||
                   t.startsWith(QLatin1String("#EXT-X-RENDITION-REPORT"))) {
            continue;
        } else if (!t.isEmpty() && !t.startsWith(u'#')) {
            const QString url = resolve(t);
            QString name = segmentNames.value(url);
            if (name.isEmpty()) {
                const qsizetype n = segmentNames.size();
                name = offlineCacheFileName(QStringLiteral("s"),
                                            playlist + QStringLiteral("|segment|") + QString::number(n) + u'|' + url,
                                            urlExtension(url, QStringLiteral(".ts")));
                segmentNames.insert(url, name);
                scan.segments.append({url, name});
            }
            scan.lines.append(name);
        } else if (t.startsWith(u'#') && uriAttribute.match(t).hasMatch()) {
            // Another tag naming a network file (session data, renditions):
            // the local playlist names local files only.
            continue;
        } else {
            scan.lines.append(line);
        }
    }
    return scan;
}

void checkScannedPlaylist(const HlsMediaScan& scan) {
    if (scan.segments.isEmpty() || scan.namesForeignUrl) {
        throw DownloadFailure(QStringLiteral("Не удалось разобрать поток серии"));
    }
    const qint64 total = scan.roundedDuration();
    if (total >= 1 && total <= 11) {
        throw DownloadFailure(QStringLiteral(
            "Поток серии вернул слишком короткий фрагмент вместо полной серии. Попробуйте скачать позже."));
    }
    if (!scan.hasEndList && total >= 1 && total <= 44 && scan.segments.size() <= 4) {
        throw DownloadFailure(QStringLiteral(
            "Поток серии временно отдал неполный HLS-плейлист. Попробуйте скачать серию заново позже."));
    }
}

QString localPlaylistText(const HlsMediaScan& scan) {
    QStringList lines = scan.lines;
    if (!scan.hasEndList) lines.append(QStringLiteral("#EXT-X-ENDLIST"));
    return lines.join(u'\n');
}

QString localPlaylistFileName(qint64 animeId, qint64 episodeIndex, const QString& playlistUrl) {
    return offlineCacheFileName(QStringLiteral("p"),
                                QString::number(animeId) + u'|' + QString::number(episodeIndex) + u'|' + playlistUrl +
                                    QStringLiteral("|playlist"),
                                QStringLiteral(".m3u8"));
}

QString singleMediaFileName(qint64 animeId, qint64 episodeIndex, const QString& sourceUrl) {
    return offlineCacheFileName(QStringLiteral("v"),
                                QString::number(animeId) + u'|' + QString::number(episodeIndex) + u'|' + sourceUrl,
                                urlExtension(sourceUrl, QStringLiteral(".mp4")));
}

}  // namespace quorvinel
