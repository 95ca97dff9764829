#include "player/downloads/offline_playlist_checks.h"

#include "core/downloads/local_playlist_stats.h"
#include "core/errors.h"
#include "core/values/ecma_regex.h"
#include "player/downloads/hls_playlist_rewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

using Micros = std::chrono::microseconds;

double secondsOf(Micros duration) { return double(duration.count()) / 1e6; }

bool reportsFragment(Micros playerDuration) {
    const double seconds = secondsOf(playerDuration);
    return seconds > 0 && seconds <= 8;
}

// Where a reference that leaves the episode folder points instead: a name
// inside the folder that no download writes, so the player finds no file.
QString outsideReferenceStandIn(const QString& folder) {
    return QUrl::fromLocalFile(QDir::cleanPath(folder) + QStringLiteral("/missing-outside-reference")).toString();
}

// absoluteFileUrl confined to the folder; file URLs are local references too.
QString confinedFileUrl(const QString& reference, const QString& folder) {
    const QString trimmed = reference.trimmed();
    if (trimmed.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        return isPathInsideFolder(QUrl(trimmed).toLocalFile(), folder) ? trimmed : outsideReferenceStandIn(folder);
    }
    const QString url = absoluteFileUrl(trimmed, folder);
    if (url == trimmed) return url;
    return isPathInsideFolder(QUrl(url).toLocalFile(), folder) ? url : outsideReferenceStandIn(folder);
}

}  // namespace

bool isLocalPlaylistPath(const QString& path) { return path.trimmed().toLower().endsWith(QLatin1String(".m3u8")); }

QString localFileUrl(const QString& path) {
    return QUrl::fromLocalFile(QFileInfo(path.trimmed()).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

bool isFragmentedMp4Playlist(const QString& path) {
    try {
        const QString trimmed = path.trimmed();
        if (!isLocalPlaylistPath(trimmed)) return false;
        QFile file(trimmed);
        if (!file.exists() || file.size() <= 0 || !file.open(QIODevice::ReadOnly)) return false;
        const QString text = QString::fromUtf8(file.readAll()).toLower();
        return text.contains(QLatin1String("#ext-x-map")) || text.contains(QLatin1String(".m4s")) ||
               text.contains(QLatin1String("video/mp4"));
    } catch (...) {
        return false;
    }
}

QString absoluteFileUrl(const QString& reference, const QString& folder) {
    const QString trimmed = reference.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("//")) || hasUriScheme(trimmed)) {
        return trimmed;
    }
    // Not fully encoded: FFmpeg opens the segments of a playlist it reads from
    // a file URL as written, without decoding percent escapes.
    return QUrl::fromLocalFile(QFileInfo(folder + u'/' + trimmed).absoluteFilePath()).toString();
}

QString prepareOfflinePlaylist(const QString& path) {
    const QString trimmed = path.trimmed();
    if (!isLocalPlaylistPath(trimmed) || !QFileInfo::exists(trimmed)) return trimmed;
    QFile source(trimmed);
    if (!source.open(QIODevice::ReadOnly)) return trimmed;
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError) return trimmed;
    source.close();

    static const QRegularExpression extinf =
        ecmaRegex(u"^#EXTINF:([0-9]+(?:\\.[0-9]+)?)", EcmaRegexFlag::IgnoreCase);
    const QString folder = QFileInfo(trimmed).absolutePath();

    bool hasPlaylistType = false;
    bool hasEndList = false;
    bool hasMediaSequence = false;
    bool hasTargetDuration = false;
    double largestDuration = 0;
    QStringList output;
    for (const QString& line : splitPlaylistLines(QString::fromUtf8(bytes))) {
        const QString text = line.trimmed();
        hasPlaylistType |= text.startsWith(QLatin1String("#EXT-X-PLAYLIST-TYPE"));
        hasEndList |= text.startsWith(QLatin1String("#EXT-X-ENDLIST"));
        hasMediaSequence |= text.startsWith(QLatin1String("#EXT-X-MEDIA-SEQUENCE"));
        hasTargetDuration |= text.startsWith(QLatin1String("#EXT-X-TARGETDURATION"));
        if (text.startsWith(QLatin1String("#EXTINF"))) {
            const QRegularExpressionMatch match = extinf.match(text);
            bool ok = false;
            const double seconds = match.hasMatch() ? match.captured(1).toDouble(&ok) : 0;
            if (ok) largestDuration = std::max(largestDuration, seconds);
        }
        output.append(line);
    }
    output = rewritePlaylistReferences(std::move(output),
                                       [&](const QString& reference) { return confinedFileUrl(reference, folder); });

    QStringList added;
    if (!hasMediaSequence) added.append(QStringLiteral("#EXT-X-MEDIA-SEQUENCE:0"));
    if (!hasTargetDuration && largestDuration > 0) {
        const double target = std::clamp(std::ceil(largestDuration), 1.0, 3600.0);
        added.append(QStringLiteral("#EXT-X-TARGETDURATION:%1").arg(qint64(target)));
    }
    if (hasEndList && !hasPlaylistType) added.append(QStringLiteral("#EXT-X-PLAYLIST-TYPE:VOD"));
    qsizetype insertAt = 0;
    for (qsizetype i = 0; i < output.size(); ++i) {
        if (output.at(i).trimmed().startsWith(QLatin1String("#EXTM3U"))) {
            insertAt = i + 1;
            break;
        }
    }
    for (qsizetype i = 0; i < added.size(); ++i) output.insert(insertAt + i, added.at(i));

    const QString target = folder + u'/' + QLatin1String(kOfflinePlaybackPlaylistName);
    QSaveFile file(target);
    const QByteArray data = (output.join(u'\n') + u'\n').toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        throw MessageException(QStringLiteral("FileSystemException: could not write %1: %2").arg(target, file.errorString()));
    }
    return target;
}

OfflineDamage offlinePlaylistDamage(const QString& path, Micros playerDuration) {
    const QString trimmed = path.trimmed();
    if (!isLocalPlaylistPath(trimmed)) return OfflineDamage::intact;
    try {
        switch (localFileState(trimmed)) {
        case LocalFileState::present: break;
        case LocalFileState::absentOrEmpty:
            if (!QFileInfo(trimmed).exists()) return OfflineDamage::damaged;
            break;  // an empty playlist has no segment, below
        case LocalFileState::unreadable: return OfflineDamage::unreadable;
        }
        const LocalPlaylistStats stats = analyseLocalPlaylist(trimmed);
        if (stats.segmentCount <= 0) return OfflineDamage::damaged;
        if (stats.missingFile || stats.outsideReference || stats.leavesFolder) return OfflineDamage::damaged;
        if (reportsFragment(playerDuration) && stats.segmentCount <= 2 && stats.durationSeconds <= 20) {
            return OfflineDamage::damaged;
        }
        if (stats.durationSeconds > 0 && stats.durationSeconds <= 12 && stats.segmentCount <= 3) {
            return OfflineDamage::damaged;
        }
        return OfflineDamage::intact;
    } catch (...) {
        return OfflineDamage::unreadable;
    }
}

bool isDamagedOfflinePlaylist(const QString& path, Micros playerDuration) {
    return offlinePlaylistDamage(path, playerDuration) == OfflineDamage::damaged;
}

bool isWindowsShortFragment(const QString& path, Micros playerDuration) {
    try {
        const QString trimmed = path.trimmed();
        if (!isLocalPlaylistPath(trimmed) || !reportsFragment(playerDuration)) return false;
        if (localFileState(trimmed) != LocalFileState::present) return false;
        const LocalPlaylistStats stats = analyseLocalPlaylist(trimmed);
        if (stats.missingFile || stats.outsideReference || stats.leavesFolder) return false;
        return stats.durationSeconds >= 60 || stats.segmentCount >= 6;
    } catch (...) {
        return false;
    }
}

}  // namespace quorvinel
