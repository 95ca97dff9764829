#include "player/downloads/download_cancel_token.h"
#include "player/downloads/download_request_headers.h"
#include "player/downloads/offline_cache_names.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace quorvinel {
namespace {

// These values name every downloaded file: a change orphans every download.
TEST(OfflineCacheName, FixedTextsAndDigestsStayTheSame) {
    EXPECT_EQ(std::strlen(kOfflineCacheNamePrefix), 27u);
    EXPECT_EQ(std::strlen(kFallbackCacheNameSalt), 29u);
    EXPECT_EQ(QByteArray(kOfflineCacheNamePrefix), "quorvinel-offline-cache-v1|");
    EXPECT_EQ(QByteArray(kFallbackCacheNameSalt), "quorvinel-offline-fallback-id");
    EXPECT_EQ(titleFolderName(kFallbackCacheNameSalt, 42, "Title"), "a_4c7a673a7523ef10179d4916");
    EXPECT_EQ(episodeFolderName("salt", 42, 0, QStringLiteral("1 серия"), "https://h/v.m3u8"),
              "e_d6d4baf7fbd838d976145ff9");
    EXPECT_EQ(offlineCacheName("s", "x"), "s_cbffe0e2cf964897410d3ec4");
}

TEST(OfflineCacheName, PrefixIsReducedToSafeCharacters) {
    const struct {
        const char* prefix;
        const char* expected;
    } cases[] = {
        {"key", "key"}, {"Init", "init"}, {"a b/../c", "a_b_c"}, {"__x__", "x"}, {"../", "c"}, {"", "c"}, {"a-b_c", "a-b_c"},
    };
    for (const auto& c : cases) {
        const QString name = offlineCacheName(c.prefix, "text");
        EXPECT_EQ(name.section(u'_', 0, -2), QString(c.expected)) << c.prefix;
        EXPECT_EQ(name.section(u'_', -1).size(), 24) << c.prefix;
    }
}

TEST(OfflineCacheName, FileNameExtensionRule) {
    const QString base = offlineCacheName("v", "t");
    const struct {
        const char* extension;
        const char* suffix;
    } cases[] = {
        {".MP4", ".mp4"}, {" .ts ", ".ts"}, {".abcdefghi", ".abcdefghi"}, {".abcdefghij", ".bin"}, {"mp4", ".bin"}, {"", ".bin"},
    };
    for (const auto& c : cases) EXPECT_EQ(offlineCacheFileName("v", "t", c.extension), base + c.suffix) << c.extension;
}

TEST(OfflineCacheName, UrlExtensionNeverLeavesTheFolder) {
    const struct {
        const char* url;
        const char* expected;
    } cases[] = {
        {"https://h/p/seg1.ts?x=1", ".ts"},
        {"https://h/p/key.BIN", ".BIN"},
        {"https://h/p/noext", ".d"},
        {"https://h/p/file.abcdefg", ".abcdefg"},
        {"https://h/p/file.abcdefgh", ".d"},
        {"https://h/a.b/c", ".d"},
        {"https://h/a.b%2Fc", ".d"},
        {"https://h/a.m3u8%2F..%2F..%2Fx", ".d"},
        {"https://h/a.t s", ".d"},
        {"not a url .mp4", ".mp4"},
    };
    for (const auto& c : cases) EXPECT_EQ(urlExtension(c.url, ".d"), QString(c.expected)) << c.url;
}

TEST(DownloadRequestHeaders, OrderAndOrigin) {
    using Headers = HttpHeaders;
    const QByteArray agent =
        "Mozilla/5.0 (Linux; Android 14; QuorvinelApp) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile "
        "Safari/537.36";
    EXPECT_EQ(downloadRequestHeaders("https://cdn.example:8443/a/b.m3u8", "  "),
              (Headers{{"User-Agent", agent},
                       {"Accept", "*/*"},
                       {"Referer", "https://cdn.example:8443"},
                       {"Origin", "https://cdn.example:8443"},
                       {"Connection", "keep-alive"}}));
    EXPECT_EQ(downloadRequestHeaders("https://cdn.example:443/s.ts", " https://cdn.example/p.m3u8 "),
              (Headers{{"User-Agent", agent},
                       {"Accept", "*/*"},
                       {"Referer", "https://cdn.example/p.m3u8"},
                       {"Origin", "https://cdn.example"},
                       {"Connection", "keep-alive"}}));
    EXPECT_EQ(downloadRequestHeaders("no url", ""),
              (Headers{{"User-Agent", agent}, {"Accept", "*/*"}, {"Connection", "keep-alive"}}));
}

TEST(DownloadCancelToken, FiresOnceRunsActionsInOrderAndLateOnesAtOnce) {
    DownloadCancelToken token;
    std::vector<int> ran;
    token.onCancel([&] { ran.push_back(1); });
    token.onCancel([] { throw std::runtime_error("ignored"); });
    token.onCancel([&] { ran.push_back(2); });
    EXPECT_FALSE(token.isCancelled());
    EXPECT_NO_THROW(token.throwIfCancelled());
    token.cancel();
    EXPECT_TRUE(token.isCancelled());
    EXPECT_EQ(ran, std::vector<int>({1, 2}));
    token.cancel();
    EXPECT_EQ(ran, std::vector<int>({1, 2}));
    token.onCancel([&] { ran.push_back(3); });
    EXPECT_EQ(ran, std::vector<int>({1, 2, 3}));
    EXPECT_THROW(token.throwIfCancelled(), DownloadCancelledException);
}

}  // namespace
}  // namespace quorvinel
