#pragma once

// Readers of HLS playlists: the analysis that gives a controller the
// episode's length, and the lighter reader of the warm-up.

#include <QList>
#include <QString>

#include <chrono>

namespace quorvinel::player::hls {

struct HlsVariant {
    QString uri;        // as written in the playlist
    qint64 bandwidth = 0;
    int height = 0;
    friend bool operator==(const HlsVariant&, const HlsVariant&) = default;
};

struct HlsPlaylistInfo {
    int segmentCount = 0;
    QList<HlsVariant> variants;
    // Sum of the counted segment durations, in whole milliseconds.
    std::chrono::milliseconds totalDuration{0};
    // "#EXT-X-ENDLIST" was seen: the playlist is complete. Without it the
    // playlist is a live window whose sum is no episode length.
    bool hasEndList = false;
};

HlsPlaylistInfo parseHlsPlaylist(const QString& text);
// A variant from its "#EXT-X-STREAM-INF:" line and the URI line after it.
HlsVariant parseVariantLine(const QString& streamInfoLine, const QString& uriLine);
// The variant the analysis reads: the first between 700 and 800 lines, else
// the highest up to 720, else the middle one (heights ascending, unknown
// heights last, equal heights by bandwidth). `variants` must not be empty.
HlsVariant chooseAnalysisVariant(const QList<HlsVariant>& variants);

struct HlsWarmupVariant {
    QString uri;
    qint64 bandwidth = 0;
    friend bool operator==(const HlsWarmupVariant&, const HlsWarmupVariant&) = default;
};

struct HlsWarmupSegment {
    QString uri;
    double duration = 0;  // seconds
    double endTime = 0;   // seconds from the start of the playlist
    friend bool operator==(const HlsWarmupSegment&, const HlsWarmupSegment&) = default;
};

struct HlsWarmupPlaylist {
    QList<HlsWarmupVariant> variants;
    QList<HlsWarmupSegment> segments;
};

HlsWarmupPlaylist parseWarmupPlaylist(const QString& text);
// Variants ordered by bandwidth, lowest first (stable).
QList<HlsWarmupVariant> warmupVariantsByBandwidth(QList<HlsWarmupVariant> variants);
// The path, lower-cased, ends with ".m3u8" or holds ".m3u8/"; the query
// plays no part.
bool isWarmupPlaylistUrl(const QString& uri);

}  // namespace quorvinel::player::hls
