#include "player/sources/media_links.h"

#include "mirror_env.h"

#include "core/net/server_mirrors.h"

#include <gtest/gtest.h>

using quorvinel::ServerMirrors;
using quorvinel::player::isHlsLink;
using quorvinel::player::normalizeMediaLink;
using quorvinel::player::parseMediaUrl;
using quorvinel::player::playerMirrorIndexOf;
using quorvinel::test::PlayerMirrorsEnv;

TEST(IsHlsLinkTest, PathAndWholeLinkRules) {
    struct Case {
        const char* link;
        bool hls;
    };
    const Case cases[] = {
        {"https://h/video/EP1.M3U8", true},
        {"https://h/v.m3u8?token=x", true},
        {"https://h/hls/1080/seg", true},
        {"https://h/v.mp4?format=hls", true},
        {"https://h/v.mp4?TYPE=HLS", true},
        {"https://h/chunk-1.m4s", true},
        {"https://h/v.mp4", false},
        {"https://h/v.mp4?next=x.m3u8", false},  // only the path's end counts for .m3u8
        {"https://h/hlsfolder/v.mp4", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isHlsLink(QString::fromUtf8(c.link)), c.hls) << c.link;
}

TEST(NormalizeMediaLinkTest, StoredFieldValuesBecomeMirrorLinks) {
    PlayerMirrorsEnv env;
    struct Case {
        const char* link;
        std::optional<int> mirror;
        const char* expected;
    };
    const Case cases[] = {
        {"[video=//h/x.m3u8||//h2/y]", 0, "https://p0.test/x.m3u8"},
        {"  //cdn.example/a/b.m3u8?t=1  ", 1, "https://p1.test:8443/a/b.m3u8?t=1"},
        {"\"https://cdn.example/v.mp4\"", 2, "https://p2.test/v.mp4"},
        {"https://cdn.example/v.m3u8]\"tail", 0, "https://p0.test/v.m3u8"},
        {"video=\"https://cdn.example/a.m3u8\"]", 0, "https://p0.test/a.m3u8"},
        {"/hls/x.m3u8", 0, "https://p0.test/hls/x.m3u8"},
        {"ftp://cdn.example/v.mp4", 0, "ftp://cdn.example/v.mp4"},
        {"", 0, ""},
        {"   ", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(normalizeMediaLink(QString::fromUtf8(c.link), c.mirror), QString::fromUtf8(c.expected)) << c.link;
    }
}

TEST(NormalizeMediaLinkTest, WithoutAMirrorThePreferredOneServes) {
    PlayerMirrorsEnv env;
    EXPECT_EQ(normalizeMediaLink(QStringLiteral("//h/x.m3u8")), QStringLiteral("https://p0.test/x.m3u8"));
    ServerMirrors::instance().markHealthy(2);
    EXPECT_EQ(normalizeMediaLink(QStringLiteral("//h/x.m3u8")), QStringLiteral("https://p2.test/x.m3u8"));
    EXPECT_EQ(playerMirrorIndexOf(QStringLiteral("https://p1.test:8443/x")), 1);
    EXPECT_EQ(playerMirrorIndexOf(QStringLiteral("https://other.test/x")), std::nullopt);
}

TEST(NormalizeMediaLinkTest, AnUnreadableMirrorTableLeavesTheLinkWhereItIs) {
    // Bytes that are no UTF-8 make a mirror base that cannot be decoded.
    PlayerMirrorsEnv env(QByteArray("\xff\xfe\xfd,\xff\xfe\xfd,\xff\xfe\xfd"));
    EXPECT_EQ(normalizeMediaLink(QStringLiteral("[video=//h/x.m3u8||//h2/y]"), 0),
              QStringLiteral("https://h/x.m3u8"));
    EXPECT_EQ(playerMirrorIndexOf(QStringLiteral("https://h/x.m3u8")), std::nullopt);
}

TEST(ParseMediaUrlTest, EmptyAndMalformedLinksGiveNoUrl) {
    struct Case {
        const char* url;
        bool parses;
    };
    const Case cases[] = {
        {"https://p0.test/x.m3u8?t=1", true},
        {" http://127.0.0.1:8080/hls_abc/index.m3u8 ", true},
        {"", false},
        {"   ", false},
        {"http://[::1", false},
        {"https://h/a b", false},
        {"https://h:99999/x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(parseMediaUrl(QString::fromUtf8(c.url)).has_value(), c.parses) << c.url;
}
