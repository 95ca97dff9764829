// Pure parts of the local HLS server: byte ranges, the request parser, target
// splitting and the path helpers.
#include "player/downloads/hls_byte_range.h"
#include "player/downloads/local_hls_server.h"
#include "player/downloads/local_http_request.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include <string>

namespace quorvinel {
namespace {

using Kind = HlsByteRange::Kind;

struct RangeCase {
    const char* header;  // nullptr: no Range field
    qint64 size;
    Kind kind;
    qint64 start;
    qint64 length;
};

TEST(LocalHlsServerRangeTest, ReadsRangesAsTheServerAnswersThem) {
    const RangeCase cases[] = {
        {nullptr, 1000, Kind::whole, 0, 1000},
        {"bytes=0-", 1000, Kind::partial, 0, 1000},
        {"bytes=-100", 1000, Kind::partial, 900, 100},
        {"bytes=10-19", 1000, Kind::partial, 10, 10},
        {"bytes=999-", 1000, Kind::partial, 999, 1},
        {"bytes=-1", 1000, Kind::partial, 999, 1},
        {"bytes=-5000", 1000, Kind::partial, 0, 1000},
        {"bytes=900-5000", 1000, Kind::partial, 900, 100},
        {"bytes=0-99999999999999999999999", 1000, Kind::partial, 0, 1000},  // an end past the file is cut
        {"bytes=000000000000000000000010-19", 1000, Kind::partial, 10, 10},
        {" bytes=1-2 ", 1000, Kind::partial, 1, 2},
        {"bytes=0-0", 1, Kind::partial, 0, 1},
        // Forms the server does not honour: the whole file.
        {"Bytes=0-10", 1000, Kind::whole, 0, 1000},
        {"bytes=0-10,20-30", 1000, Kind::whole, 0, 1000},
        {"bytes= 0-1", 1000, Kind::whole, 0, 1000},
        {"bytes=-", 1000, Kind::whole, 0, 1000},
        {"bytes=1", 1000, Kind::whole, 0, 1000},
        {"bytes=a-b", 1000, Kind::whole, 0, 1000},
        {"bytes=+1-2", 1000, Kind::whole, 0, 1000},
        {"items=0-1", 1000, Kind::whole, 0, 1000},
        {"bytes=-0", 1000, Kind::whole, 0, 1000},
        {"bytes=-000", 1000, Kind::whole, 0, 1000},
        {"bytes=-99999999999999999999", 1000, Kind::whole, 0, 1000},  // unreadable: 0 bytes
        // Kept inside the file: a first byte past it serves the last, a reversed range its first byte.
        {"bytes=500-100", 1000, Kind::partial, 500, 1},
        {"bytes=1000-", 1000, Kind::partial, 999, 1},
        {"bytes=5000-6000", 1000, Kind::partial, 999, 1},
        {"bytes=9223372036854775807-", 1000, Kind::partial, 999, 1},
        {"bytes=99999999999999999999-", 1000, Kind::partial, 0, 1000},  // unreadable: from 0
        // An empty file is always whole, whatever the range.
        {nullptr, 0, Kind::whole, 0, 0},
        {"bytes=0-", 0, Kind::whole, 0, 0},
        {"bytes=-0", 0, Kind::whole, 0, 0},
        {"bytes=5-9", 0, Kind::whole, 0, 0},
        // Near the limits of the numbers.
        {"bytes=9223372036854775806-", 9223372036854775807LL, Kind::partial, 9223372036854775806LL, 1},
        {"bytes=-9223372036854775807", 9223372036854775807LL, Kind::partial, 0, 9223372036854775807LL},
    };
    for (const RangeCase& c : cases) {
        const auto header = c.header ? std::optional<QByteArray>(c.header) : std::nullopt;
        const HlsByteRange range = hlsByteRange(header, c.size);
        SCOPED_TRACE(std::string(c.header ? c.header : "(none)") + " on " + std::to_string(c.size));
        EXPECT_EQ(range.kind, c.kind);
        EXPECT_EQ(range.start, c.start);
        EXPECT_EQ(range.length, c.length);
    }
}

LocalHttpParseResult parse(const std::string& text) { return parseLocalHttpRequest(text); }

TEST(LocalHlsServerRequestTest, ReadsHeadsAndTheFieldsThatMatter) {
    auto ok = parse("GET /a/b?q HTTP/1.1\r\nHost: x\r\nRange:  bytes=1-2 \r\n\r\n");
    ASSERT_EQ(ok.kind, LocalHttpParseResult::Kind::request);
    EXPECT_EQ(ok.request.method, "GET");
    EXPECT_EQ(ok.request.target, "/a/b?q");
    EXPECT_EQ(ok.request.versionMinor, 1);
    EXPECT_EQ(ok.request.range, QByteArray("bytes=1-2"));
    EXPECT_TRUE(ok.request.keepAlive);
    EXPECT_FALSE(ok.request.hasBody);

    EXPECT_FALSE(parse("GET / HTTP/1.1\r\nRange: bytes=1-2\r\nrange: bytes=3-4\r\n\r\n").request.range);

    struct KeepAlive { const char* head; bool keepAlive; };
    const KeepAlive keepAlives[] = {
        {"GET / HTTP/1.1\r\n\r\n", true},
        {"GET / HTTP/1.1\r\nConnection: close\r\n\r\n", false},
        {"GET / HTTP/1.1\r\nConnection: Keep-Alive, CLOSE\r\n\r\n", false},
        {"GET / HTTP/1.0\r\n\r\n", false},
        {"GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", true},
    };
    for (const KeepAlive& c : keepAlives) {
        SCOPED_TRACE(c.head);
        EXPECT_EQ(parse(c.head).request.keepAlive, c.keepAlive);
    }

    struct Body { const char* field; bool hasBody; };
    const Body bodies[] = {
        {"Content-Length: 0", false}, {"Content-Length: 000", false}, {"Content-Length: 5", true},
        {"Transfer-Encoding: chunked", true},
    };
    for (const Body& c : bodies) {
        SCOPED_TRACE(c.field);
        const auto result = parse(std::string("POST / HTTP/1.1\r\n") + c.field + "\r\n\r\n");
        ASSERT_EQ(result.kind, LocalHttpParseResult::Kind::request);
        EXPECT_EQ(result.request.hasBody, c.hasBody);
    }
}

TEST(LocalHlsServerRequestTest, FindsTheEndOfAHeadAcrossLineEndingsAndPipelines) {
    const std::string first = "GET /1 HTTP/1.1\r\nHost: x\r\n\r\n";
    const auto pipelined = parse(first + "GET /2 HTTP/1.1\r\n\r\n");
    ASSERT_EQ(pipelined.kind, LocalHttpParseResult::Kind::request);
    EXPECT_EQ(pipelined.consumed, qsizetype(first.size()));
    EXPECT_EQ(pipelined.request.target, "/1");

    EXPECT_EQ(parse("GET /a HTTP/1.1\nHost: x\n\n").kind, LocalHttpParseResult::Kind::request);
    EXPECT_EQ(parse("\r\n\r\nGET /a HTTP/1.1\r\n\r\n").request.target, "/a");
    for (const char* partial : {"", "GET /a HTTP/1.1", "GET /a HTTP/1.1\r\n", "GET /a HTTP/1.1\r\nHost: x\r\n\r",
                                "\r\n\r\n"}) {
        SCOPED_TRACE(partial);
        EXPECT_EQ(parse(partial).kind, LocalHttpParseResult::Kind::incomplete);
        EXPECT_EQ(findLocalHttpHeadEnd(partial), -1);
    }
    // Resuming the search where the last one stopped finds a split terminator.
    const std::string head = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";
    EXPECT_EQ(findLocalHttpHeadEnd(head, qsizetype(head.size()) - 4), qsizetype(head.size()));
}

TEST(LocalHlsServerRequestTest, RefusesMalformedAndOversizedHeads) {
    struct Bad { std::string head; int status; };
    const Bad cases[] = {
        {"GET /a\r\n\r\n", 400},
        {"GET  /a HTTP/1.1\r\n\r\n", 400},
        {"GET /a HTTP/1.1 \r\n\r\n", 400},
        {"G(T /a HTTP/1.1\r\n\r\n", 400},
        {"GET /a HTTX/1.1\r\n\r\n", 400},
        {"GET /a HTTP/1.x\r\n\r\n", 400},
        {"GET /a HTTP/2.0\r\n\r\n", 505},
        {"GET /a HTTP/1.2\r\n\r\n", 505},
        {"GET /a HTTP/1.1\r\n Host: x\r\n\r\n", 400},
        {"GET /a HTTP/1.1\r\nBad Name: x\r\n\r\n", 400},
        {"GET /a HTTP/1.1\r\nNoColon\r\n\r\n", 400},
        {std::string("GET /a HTTP/1.1\r\nX: a\0b\r\n\r\n", 27), 400},
        {"GET /a HTTP/1.1\r\nX: a\rb\r\n\r\n", 400},
        {"GET /a HTTP/1.1\r\nContent-Length: 1x\r\n\r\n", 400},
        {"GET /a\x7f HTTP/1.1\r\n\r\n", 400},
        {"GET /a HTTP/1.1\r\nX: " + std::string(kLocalHttpMaxHead, 'a') + "\r\n\r\n", 431},
        {std::string(kLocalHttpMaxHead, 'a'), 431},
        {std::string(kLocalHttpMaxHead, '\n'), 431},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.head.substr(0, 40));
        const auto result = parse(c.head);
        EXPECT_EQ(result.kind, LocalHttpParseResult::Kind::error);
        EXPECT_EQ(result.errorStatus, c.status);
    }
    // A head of exactly the limit is still read.
    std::string limit = "GET /a HTTP/1.1\r\nX: ";
    limit += std::string(size_t(kLocalHttpMaxHead) - limit.size() - 4, 'a') + "\r\n\r\n";
    ASSERT_EQ(qsizetype(limit.size()), kLocalHttpMaxHead);
    EXPECT_EQ(parse(limit).kind, LocalHttpParseResult::Kind::request);
}

TEST(LocalHlsServerPathTest, SplitsTheRawTargetBeforeDecodingEachSegment) {
    struct Case { const char* target; int status; QStringList segments; };
    const Case cases[] = {
        {"/", 0, {}},
        {"/a/b", 0, {"a", "b"}},
        {"/tok/", 0, {"tok", ""}},
        {"//a", 0, {"", "a"}},
        {"/a%2Fb/c", 0, {"a/b", "c"}},
        {"/a%5cb", 0, {"a\\b"}},
        {"/%2e%2e/x", 0, {"..", "x"}},
        {"/%252e%252e", 0, {"%2e%2e"}},
        {"/a?x=/y/z", 0, {"a"}},
        {"/a#frag", 0, {"a"}},
        {"/%C3%A9t%C3%A9", 0, {QString::fromUtf8("été")}},
        {"/a%00b", 0, {QString::fromLatin1("a\0b", 3)}},
        {"/%zz", 400, {}},
        {"/%2", 400, {}},
        {"/a%", 400, {}},
        {"/%c0%ae%c0%ae/x", 400, {}},  // overlong "."
        {"/%ff", 400, {}},
        {"http://127.0.0.1/tok/a", 400, {}},
        {"*", 400, {}},
        {"", 400, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const LocalHttpTarget target = splitLocalHttpTarget(c.target);
        EXPECT_EQ(target.errorStatus, c.status);
        EXPECT_EQ(target.segments, c.segments);
    }
}

TEST(LocalHlsServerPathTest, RequestRelativePathRefusesUnsafeSegments) {
    EXPECT_EQ(LocalHlsServer::requestRelativePath({"a"}), QString("a"));
    EXPECT_EQ(LocalHlsServer::requestRelativePath({"sub", " seg.ts "}), QString("sub/seg.ts"));
    EXPECT_EQ(LocalHlsServer::requestRelativePath({"..."}), QString("..."));
    for (const QStringList& unsafe : QList<QStringList>{{""}, {" "}, {"."}, {".."}, {" .. "}, {"a", ""},
                                                         {"a/b"}, {"a\\b"}, {QString::fromLatin1("a\0", 2)}, {"ok", ".."}}) {
        SCOPED_TRACE(unsafe.join('|').toStdString());
        EXPECT_FALSE(LocalHlsServer::requestRelativePath(unsafe));
    }
}

TEST(LocalHlsServerPathTest, RelativePathFromFolderSkipsTheSharedSegments) {
    EXPECT_EQ(LocalHlsServer::relativePathFromFolder("/x/ep", "/x/ep/seg.ts"), "seg.ts");
    EXPECT_EQ(LocalHlsServer::relativePathFromFolder("/x/ep/", "/x/ep//sub/a.ts"), "sub/a.ts");
    EXPECT_EQ(LocalHlsServer::relativePathFromFolder("C:\\data\\ep", "/C:/data/ep/seg.ts"), "seg.ts");
    EXPECT_EQ(LocalHlsServer::relativePathFromFolder("C:\\data\\ep", "C:\\data\\ep\\sub\\seg.ts"), "sub/seg.ts");
    // File names are case-sensitive here: another folder is not the root.
    EXPECT_EQ(LocalHlsServer::relativePathFromFolder("/x/ep", "/x/EP/seg.ts"), "EP/seg.ts");
    EXPECT_EQ(LocalHlsServer::pathKey("/x/EP/../EP/seg.ts"), "/x/EP/seg.ts");
}

TEST(LocalHlsServerPathTest, ContentTypesFollowTheEnding) {
    const std::pair<const char*, const char*> cases[] = {
        {"a.m4s", "video/mp4"}, {"a.mp4", "video/mp4"}, {"a.m4v", "video/mp4"}, {"a.cmfv", "video/mp4"},
        {"sub/a.ts", "video/mp2t"}, {"a.aac", "audio/aac"}, {"a.vtt", "text/vtt; charset=utf-8"},
        {"a.m3u8", "application/vnd.apple.mpegurl; charset=utf-8"}, {"a.key", "application/octet-stream"},
        {"ts", "application/octet-stream"}, {"a.mp4.part", "application/octet-stream"},
    };
    for (const auto& [path, type] : cases) EXPECT_EQ(hlsContentType(path), QByteArray(type)) << path;
}

TEST(LocalHlsServerPathTest, TokensAreFreshUrlSafeAndSixteenBytes) {
    static const QRegularExpression shape(QStringLiteral("^hls_[A-Za-z0-9_-]{22}$"));
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString token = hlsPathToken();
        EXPECT_TRUE(shape.match(token).hasMatch()) << token.toStdString();
        seen.insert(token);
    }
    EXPECT_EQ(seen.size(), 200);
}

}  // namespace
}  // namespace quorvinel
