#pragma once

#include <QString>

namespace quorvinel::test {

// Media for player tests, made by ffmpeg on first use and kept in the build
// tree, so later runs (and parallel test processes) reuse it: a 24 s VOD of a
// moving test picture with a tone in 720p and 360p (H.264, AAC, 25 fps, 4 s
// segments) under one master playlist, an AES-128 copy of the 360p variant, a
// variant whose second segment is garbage, one whose second segment is
// missing, an 8 s clip of two colour bars (left red, right blue), an MP4 and a
// fragmented-MP4 copy of the picture.
// Paths are relative to root(); serve root() or open the files directly.
class HlsFixture {
public:
    // The fixture, made when missing. Throws std::runtime_error with ffmpeg's
    // output when it cannot be made.
    static const HlsFixture& instance();
    // A 3 min 320x180 stream with a tone, "index.m3u8" in its root(), for
    // runs that play in real time for longer than the VOD above lasts.
    static const HlsFixture& longStream();

    QString root() const { return root_; }
    QString path(const QString& relative) const { return root_ + QLatin1Char('/') + relative; }

    static QString master() { return QStringLiteral("master.m3u8"); }
    static QString variant720() { return QStringLiteral("720/index.m3u8"); }
    static QString variant360() { return QStringLiteral("360/index.m3u8"); }
    static QString aesVariant() { return QStringLiteral("aes/index.m3u8"); }
    static QString garbageSegmentVariant() { return QStringLiteral("garbage/index.m3u8"); }
    static QString missingSegmentVariant() { return QStringLiteral("missing/index.m3u8"); }
    static QString colourBars() { return QStringLiteral("bars.mp4"); }
    static QString mp4() { return QStringLiteral("clip.mp4"); }
    // The 360p picture as fragmented MP4 HLS: "init.mp4" and ".m4s" segments.
    static QString fmp4Variant() { return QStringLiteral("fmp4/index.m3u8"); }

    // Downloaded-episode stand-ins, 12 s in 2 s segments whose names end
    // ".bin" as downloads that kept a URL's extension do: a solid #00FF00
    // picture as fragmented MP4 ("init.mp4" named by #EXT-X-MAP), and the
    // moving picture with a tone as AES-128 TS with its key "episode.key".
    static QString greenFmp4BinEpisode() { return QStringLiteral("offline-fmp4/index.m3u8"); }
    static QString aesTsBinEpisode() { return QStringLiteral("offline-aes/index.m3u8"); }

    // The segment that garbageSegmentVariant() spoils and missingSegmentVariant() lacks.
    static QString spoiledSegment() { return QStringLiteral("seg1.ts"); }

private:
    explicit HlsFixture(QString root) : root_(std::move(root)) {}
    QString root_;
};

}  // namespace quorvinel::test
