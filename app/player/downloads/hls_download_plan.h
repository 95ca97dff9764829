#pragma once

// How an HLS episode is taken apart for download: the variant to fetch, the
// rewritten media playlist naming local files, and the files to fetch for it.
// Pure functions; the download service does the fetching.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace quorvinel {

// One variant of a master playlist.
struct HlsDownloadVariant {
    QString line;  // the trimmed URI line
    qint64 bandwidth = 0;
    int height = 0;  // 0 when it cannot be told
    bool operator==(const HlsDownloadVariant&) const = default;
};

// The variants of a master playlist (none when the text has no
// "#EXT-X-STREAM-INF"): each tag with the next URI line after it.
QList<HlsDownloadVariant> masterPlaylistVariants(const QString& text);

// The height from the tag's RESOLUTION, else a known height in the URI line
// ("720p", then a bare 720), else 0.
int variantHeight(const QString& tag, const QString& uriLine);

// The URI line of the variant closest to the quality ("1080", "720", ...;
// 720 when it is no number); none without variants.
std::optional<QString> chooseHlsVariant(const QList<HlsDownloadVariant>& variants, const QString& quality);

// A file the local playlist names.
struct HlsDownloadFile {
    QString url;
    QString name;  // file name inside the episode folder
    bool operator==(const HlsDownloadFile&) const = default;
};

struct HlsMediaScan {
    QStringList lines;                // the output lines
    QList<HlsDownloadFile> resources;  // keys, init sections, parts: in playlist order, each URL once
    QList<HlsDownloadFile> segments;   // each URL once
    double durationSeconds = 0;
    bool hasEndList = false;
    // A segment or resource that is no http or https address (a local file,
    // a data or custom scheme): such a playlist is not downloaded.
    bool namesForeignUrl = false;

    // Whole seconds, halves away from zero.
    qint64 roundedDuration() const;
};

// Rewrites a media playlist fetched from `playlistUrl`: segments and the URI
// attributes of key, map and part tags become local names; preload hints,
// rendition reports and any other tag that names a URI are dropped, so the
// local playlist names local files only.
HlsMediaScan scanMediaPlaylist(const QString& text, const QUrl& playlistUrl);

// Throws DownloadFailure when the scan is no downloadable episode: no
// segment, 1 to 11 s in all, or no end tag with 1 to 44 s in at most 4
// segments.
void checkScannedPlaylist(const HlsMediaScan& scan);

// The local playlist: the lines, "#EXT-X-ENDLIST" added when missing,
// joined with "\n".
QString localPlaylistText(const HlsMediaScan& scan);

// The local playlist's file name.
QString localPlaylistFileName(qint64 animeId, qint64 episodeIndex, const QString& playlistUrl);
// The single media file's name.
QString singleMediaFileName(qint64 animeId, qint64 episodeIndex, const QString& sourceUrl);

}  // namespace quorvinel
