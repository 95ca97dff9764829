#include "player/routing/media_request_headers.h"

#include <gtest/gtest.h>

namespace quorvinel::player {
namespace {

const QByteArray kAgent =
    "Mozilla/5.0 (Linux; Android 14; QuorvinelApp) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile "
    "Safari/537.36";

HttpHeaders expectedHeaders(const QByteArray& origin) {
    return {{"User-Agent", kAgent}, {"Accept", "*/*"}, {"Connection", "keep-alive"},
            {"Origin", origin},     {"Referer", origin + "/"}};
}

TEST(MediaRequestHeaders, OriginNamesThePortOnlyWhenItIsNotTheSchemesDefault) {
    const std::pair<const char*, QByteArray> cases[] = {
        {"http://media.test/a/b.mp4?x=1", "http://media.test"},
        {"http://media.test:80/a", "http://media.test"},
        {"https://media.test:443/a", "https://media.test"},
        {"https://Media.Test:8080/a#frag", "https://media.test:8080"},
        {"http://media.test:443/a", "http://media.test:443"},
        {"https://media.test:80/a", "https://media.test:80"},
        {"HTTP://127.0.0.2:8080/x.m3u8", "http://127.0.0.2:8080"},
    };
    for (const auto& [url, origin] : cases) {
        EXPECT_EQ(mediaRequestHeaders(QUrl(url)), expectedHeaders(origin)) << url;
        HttpHeaders ranged = expectedHeaders(origin);
        ranged.append(qMakePair(QByteArray("Range"), QByteArray("bytes=0-1023")));
        EXPECT_EQ(mediaRequestHeaders(QUrl(url), true), ranged) << url;
    }
}

TEST(MediaRequestHeaders, PlayerHeadersDropConnectionAndExistOnlyForWebSchemes) {
    const HttpHeaders forPlayer = mediaRequestHeadersFor(QUrl("https://media.test:8443/v.mp4"));
    const HttpHeaders expected{{"User-Agent", kAgent},
                               {"Accept", "*/*"},
                               {"Origin", "https://media.test:8443"},
                               {"Referer", "https://media.test:8443/"}};
    EXPECT_EQ(forPlayer, expected);
    EXPECT_EQ(mediaRequestHeadersFor(QUrl("HTTPS://media.test/v.mp4")).size(), 4);
    for (const char* url : {"file:///tmp/episode.mp4", "qrc:/media/intro.mp4", "ftp://media.test/a", "/local/path"}) {
        EXPECT_TRUE(mediaRequestHeadersFor(QUrl(url)).isEmpty()) << url;
    }
}

TEST(MediaRequestHeaders, PlaylistTestsAndTheFirstEntry) {
    EXPECT_TRUE(isHlsPlaylistUrl("https://m.test/HLS/Index.M3U8?x"));
    EXPECT_TRUE(isHlsPlaylistUrl("https://m.test/play?f=a.m3u8"));
    EXPECT_FALSE(isHlsPlaylistUrl("https://m.test/a.mp4"));

    EXPECT_TRUE(looksLikeHlsPlaylist(QUrl("https://m.test/a/INDEX.M3U8")));
    EXPECT_TRUE(looksLikeHlsPlaylist(QUrl("https://m.test/play?type=m3u8")));
    EXPECT_FALSE(looksLikeHlsPlaylist(QUrl("https://m.test/a.m3u8.mp4")));
    EXPECT_FALSE(looksLikeHlsPlaylist(QUrl("https://m.test/a.mp4#x.m3u8")));

    const std::pair<const char*, const char*> entries[] = {
        {"#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\r\n  720/index.m3u8  \r\n360/index.m3u8\n", "720/index.m3u8"},
        {"\n\n   \n#EXTM3U\n#EXTINF:4,\nseg0.ts", "seg0.ts"},
        {"#EXTM3U\n#EXT-X-ENDLIST\n", ""},
        {"", ""},
        {"<!doctype html>\n<html>", "<!doctype html>"},
    };
    for (const auto& [text, entry] : entries) EXPECT_EQ(firstPlaylistEntry(text), entry) << text;
}

}  // namespace
}  // namespace quorvinel::player
