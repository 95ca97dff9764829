// Playlist rewriting and reference resolution, with a readable URL builder.
#include "player/downloads/hls_playlist_rewrite.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

const HlsUrlBuilder kUrl = [](const QString& relative) { return QStringLiteral("http://h/T/") + relative; };

QString rewrite(const QString& text, const QString& playlist = "index.m3u8", const QString& root = "/x/ep") {
    return rewritePlaylistForServer(text, root, playlist, kUrl);
}

TEST(RewritePlaylistForServerTest, SegmentLinesBecomeServerUrls) {
    struct Case { const char* line; const char* playlist; const char* root; const char* expected; };
    const Case cases[] = {
        {"seg1.ts", "sub/index.m3u8", "/x/ep", "http://h/T/sub/seg1.ts"},
        {"../seg1.ts", "sub/index.m3u8", "/x/ep", "http://h/T/seg1.ts"},
        {"../../x.ts", "sub/index.m3u8", "/x/ep", "http://h/T/x.ts"},  // a ".." above the root is dropped
        {"./a/./b\\c.ts", "index.m3u8", "/x/ep", "http://h/T/a/b/c.ts"},
        {"  seg1.ts  ", "index.m3u8", "/x/ep", "http://h/T/seg1.ts"},
        {"https://cdn.example/a.ts", "index.m3u8", "/x/ep", "https://cdn.example/a.ts"},
        {"HTTP://cdn.example/a.ts", "index.m3u8", "/x/ep", "HTTP://cdn.example/a.ts"},
        {"file:///C:/data/ep/seg.ts", "index.m3u8", "C:\\data\\ep", "http://h/T/seg.ts"},
        {"file:///x/ep/sub/seg.ts", "index.m3u8", "/x/ep", "http://h/T/sub/seg.ts"},
        {"file:///x/ep/seg.ts?v=1", "index.m3u8", "/x/ep", "file:///x/ep/seg.ts?v=1"},
        {"/x/ep/seg.ts", "sub/index.m3u8", "/x/ep", "http://h/T/seg.ts"},
        {"C:\\data\\ep\\sub\\seg.ts", "index.m3u8", "C:\\data\\ep", "http://h/T/sub/seg.ts"},
        {"/x/ep/../other/seg.ts", "index.m3u8", "/x/ep", "/x/ep/../other/seg.ts"},  // climbs out: kept
        {"//cdn.example/a.ts", "index.m3u8", "/x/ep", "http://h/T/cdn.example/a.ts"},  // starts with "/"
        {"data:text/plain,abc", "index.m3u8", "/x/ep", "data:text/plain,abc"},
        {"skd://key", "index.m3u8", "/x/ep", "skd://key"},
        {".", "index.m3u8", "/x/ep", "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(rewrite(c.line, c.playlist, c.root), QString(c.expected));
    }
}

TEST(RewritePlaylistForServerTest, UriAttributesAreRewrittenQuotedInUpperCase) {
    struct Case { const char* line; const char* expected; };
    const Case cases[] = {
        {R"(#EXT-X-MAP:URI="init.mp4")", R"(#EXT-X-MAP:URI="http://h/T/init.mp4")"},
        {"#EXT-X-KEY:METHOD=AES-128,uri=key.bin,IV=0x1", R"(#EXT-X-KEY:METHOD=AES-128,URI="http://h/T/key.bin",IV=0x1)"},
        {R"(#EXT-X-MAP:Uri=" init.mp4 ",BYTERANGE="10@0")", R"(#EXT-X-MAP:URI="http://h/T/init.mp4",BYTERANGE="10@0")"},
        {R"(#EXT-X-MAP:URI=http://h/a"b)", R"(#EXT-X-MAP:URI="http://h/a%22b")"},
        {R"(#EXT-X-MAP:URI="  ")", R"(#EXT-X-MAP:URI="  ")"},
        {"#EXTINF:4.0,", "#EXTINF:4.0,"},
        {"  #EXT-X-MAP:URI=a.mp4", R"(  #EXT-X-MAP:URI="http://h/T/a.mp4")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(rewrite(c.line), QString(c.expected));
    }
}

TEST(RewritePlaylistForServerTest, KeepsLinesAndJoinsThemWithLineFeeds) {
    EXPECT_EQ(rewrite(""), "");
    EXPECT_EQ(rewrite("#EXTM3U\r\n\r\n#EXTINF:1,\ra.ts\nb.ts\n"),
              "#EXTM3U\n\n#EXTINF:1,\nhttp://h/T/a.ts\nhttp://h/T/b.ts");
    EXPECT_EQ(rewrite("a.ts\n\n"), "http://h/T/a.ts\n");
    EXPECT_EQ(rewrite("  \n\t\na.ts"), "  \n\t\nhttp://h/T/a.ts");
}

TEST(RewritePlaylistForServerTest, PathHelpers) {
    EXPECT_EQ(playlistFolderOf("sub/deeper/index.m3u8"), "sub/deeper");
    EXPECT_EQ(playlistFolderOf("sub\\index.m3u8"), "sub");
    EXPECT_EQ(playlistFolderOf("index.m3u8"), "");
    EXPECT_EQ(playlistFolderOf("/index.m3u8"), "");

    EXPECT_EQ(joinPlaylistPath("a/b", "../../../c"), "c");
    EXPECT_EQ(joinPlaylistPath("a", "./b//c"), "a/b/c");
    EXPECT_EQ(normaliseRelativePath("a/../b"), QString("b"));
    EXPECT_EQ(normaliseRelativePath("a\\.\\b"), QString("a/b"));
    EXPECT_EQ(normaliseRelativePath(""), QString(""));
    EXPECT_FALSE(normaliseRelativePath("a/../../b"));
    EXPECT_FALSE(normaliseRelativePath(".."));

    EXPECT_TRUE(hasUriScheme("http:"));
    EXPECT_TRUE(hasUriScheme("a+b.c-d:x"));
    EXPECT_TRUE(hasUriScheme("C:\\x"));
    EXPECT_FALSE(hasUriScheme("1a:x"));
    EXPECT_FALSE(hasUriScheme("seg.ts"));
    EXPECT_FALSE(hasUriScheme(":x"));

    EXPECT_TRUE(isWindowsDrivePath("C:\\x"));
    EXPECT_TRUE(isWindowsDrivePath("z:/x"));
    EXPECT_FALSE(isWindowsDrivePath("C:x"));
    EXPECT_FALSE(isWindowsDrivePath("1:/x"));
    EXPECT_FALSE(isWindowsDrivePath("C:"));
}

}  // namespace
}  // namespace quorvinel
