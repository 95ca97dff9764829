// Pipelined requests through the local HLS server's request parser, its path
// checks and its byte ranges, answered over a folder holding files of several
// sizes, symlinks that lead out and a secret beside it. Every answer must stay
// inside the folder (checked by resolving the path independently) and every
// range inside its file.
#include "player/downloads/hls_byte_range.h"
#include "player/downloads/local_hls_request_handler.h"
#include "player/downloads/local_hls_server.h"
#include "player/downloads/local_http_request.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

using namespace quorvinel;

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "fuzz_local_http_request: %s %s\n", what, detail.c_str());
    std::abort();
}

void check(bool condition, const char* what, const std::string& detail = {}) {
    if (!condition) fail(what, detail);
}

void writeFile(const std::string& path, size_t size, char fill = 'x') {
    std::ofstream(path, std::ios::binary) << std::string(size, fill);
}

struct Fixture {
    std::string base;
    std::string root;
    std::string canonicalRoot;
    std::unique_ptr<LocalHlsRequestHandler> handler;

    Fixture() {
        char folder[] = "/tmp/fuzz_local_http_request.XXXXXX";
        if (!::mkdtemp(folder)) fail("mkdtemp");
        base = folder;
        root = base + "/ep";
        ::mkdir(root.c_str(), 0700);
        ::mkdir((root + "/sub").c_str(), 0700);
        ::mkdir((root + "/dir").c_str(), 0700);
        writeFile(root + "/empty.ts", 0);
        writeFile(root + "/one.ts", 1);
        writeFile(root + "/k.m4s", 1000);
        writeFile(root + "/big.mp4", 70000);
        writeFile(root + "/sub/seg.ts", 4096);
        writeFile(base + "/secret.bin", 64, 's');
        std::ofstream(root + "/index.m3u8") << "#EXTM3U\n#EXT-X-MAP:URI=\"init.mp4\"\n#EXTINF:1,\nsub/seg.ts\n"
                                               "../../x.ts\nfile://" << root << "/k.m4s\nhttps://h/a.ts\n";
        std::ofstream(root + "/sub/nested.m3u8") << "seg.ts\r\n../k.m4s";
        [[maybe_unused]] int ignored = ::symlink("../secret.bin", (root + "/out.ts").c_str());
        ignored = ::symlink((base + "/secret.bin").c_str(), (root + "/abs_out.ts").c_str());
        ignored = ::symlink("..", (root + "/dirlink").c_str());
        ignored = ::symlink("k.m4s", (root + "/in.ts").c_str());
        ignored = ::symlink((root + "/big.mp4").c_str(), (root + "/abs_in.ts").c_str());
        ::mkfifo((root + "/fifo.ts").c_str(), 0600);
        char resolved[PATH_MAX];
        if (!::realpath(root.c_str(), resolved)) fail("realpath of the root");
        canonicalRoot = resolved;
        // A one-letter token lets the fuzzer past the token check quickly.
        handler = std::make_unique<LocalHlsRequestHandler>(
            QString::fromStdString(root), QStringLiteral("t"),
            [](const QString& relative) { return QStringLiteral("http://127.0.0.1:1/t/") + relative; });
        if (!handler->isValid()) fail("handler");
    }
};

void checkRanges(const std::optional<QByteArray>& header) {
    static const qint64 sizes[] = {0, 1, 2, 999, 1000, 1001, 65536, std::numeric_limits<qint64>::max()};
    for (const qint64 size : sizes) {
        const HlsByteRange range = hlsByteRange(header, size);
        switch (range.kind) {
        case HlsByteRange::Kind::whole:
            check(range.start == 0 && range.length == size, "whole range is not the file");
            break;
        case HlsByteRange::Kind::partial:
            check(size > 0 && range.start >= 0 && range.start < size, "range start outside the file");
            check(range.length >= 1 && range.length <= size - range.start, "range end outside the file");
            break;
        }
    }
}

void checkSegments(const LocalHttpRequest& request) {
    const LocalHttpTarget target = splitLocalHttpTarget(request.target);
    if (target.errorStatus != 0 || target.segments.size() < 2) return;
    const std::optional<QString> relative = LocalHlsServer::requestRelativePath(target.segments.mid(1));
    if (!relative) return;
    for (const QString& segment : relative->split(QLatin1Char('/'))) {
        check(!segment.isEmpty() && segment != QLatin1String(".") && segment != QLatin1String(".."),
              "unsafe segment let through", relative->toStdString());
        check(!segment.contains(QLatin1Char('\\')) && !segment.contains(QChar(0)), "separator let through");
    }
}

qint64 headNumber(const QByteArray& head, const char* field) {
    const qsizetype at = head.indexOf(field);
    if (at < 0) return -1;
    const qsizetype start = at + qsizetype(std::strlen(field));
    return head.mid(start, head.indexOf('\r', start) - start).toLongLong();
}

void checkAnswer(const Fixture& fixture, const LocalHttpRequest& request) {
    const LocalHlsAnswer answer = fixture.handler->answer(request);
    static const int allowed[] = {200, 206, 400, 403, 404, 405, 416, 500};
    check(std::find(std::begin(allowed), std::end(allowed), answer.status) != std::end(allowed), "status",
          std::to_string(answer.status));
    check(answer.head.startsWith("HTTP/1.1 " + QByteArray::number(answer.status) + ' '), "status line");
    check(answer.head.endsWith("\r\n\r\n") && answer.head.contains("\r\ncache-control: no-store\r\n"), "head");
    if (answer.status >= 400) {
        check(answer.file < 0 && answer.body.isEmpty() && headNumber(answer.head, "content-length: ") == 0,
              "error answer with a body");
        return;
    }
    check(request.method == "GET" || request.method == "HEAD", "served another method");

    // Resolve the path independently: it must lie under the root.
    const std::string path = fixture.canonicalRoot + "/" + answer.relativePath.toStdString();
    char resolved[PATH_MAX];
    check(::realpath(path.c_str(), resolved) != nullptr, "served a path that does not resolve", path);
    const std::string canonical = resolved;
    check(canonical.compare(0, fixture.canonicalRoot.size() + 1, fixture.canonicalRoot + "/") == 0,
          "served outside the root", canonical);
    struct stat info {};
    check(::stat(resolved, &info) == 0 && S_ISREG(info.st_mode), "served something that is not a file", canonical);

    const qint64 length = headNumber(answer.head, "content-length: ");
    if (answer.relativePath.endsWith(QLatin1String(".m3u8"), Qt::CaseInsensitive)) {
        check(answer.status == 200 && answer.file < 0, "playlist answered as a file");
        check(request.method == "HEAD" ? answer.body.isEmpty() : answer.body.endsWith('\n'), "playlist body");
        check(request.method == "HEAD" || length == answer.body.size(), "playlist length");
        return;
    }
    const qint64 size = qint64(info.st_size);
    check(answer.body.isEmpty(), "file answer with an inline body");
    check(length >= 0 && length <= size, "length outside the file");
    if (answer.file >= 0) {
        check(request.method == "GET", "a body for HEAD");
        check(answer.offset >= 0 && answer.length == length && answer.length >= 1 &&
                  answer.offset + answer.length <= size,
              "body outside the file");
    }
    if (answer.status == 206) {
        const qsizetype at = answer.head.indexOf("content-range: bytes ");
        check(at >= 0, "206 without content-range");
        const QByteArray value = answer.head.mid(at + 21, answer.head.indexOf('\r', at) - at - 21);
        const qsizetype dash = value.indexOf('-');
        const qsizetype slash = value.indexOf('/');
        const qint64 first = value.left(dash).toLongLong();
        const qint64 last = value.mid(dash + 1, slash - dash - 1).toLongLong();
        check(value.mid(slash + 1).toLongLong() == size, "content-range size");
        check(first >= 0 && first <= last && last < size && last - first + 1 == length, "content-range bounds");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Fixture fixture;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (int requests = 0; !input.empty() && requests < 64; ++requests) {
        const LocalHttpParseResult parsed = parseLocalHttpRequest(input);
        if (parsed.kind == LocalHttpParseResult::Kind::incomplete) {
            check(qsizetype(input.size()) < kLocalHttpMaxHead, "an oversized head left incomplete");
            break;
        }
        if (parsed.kind == LocalHttpParseResult::Kind::error) {
            check(parsed.errorStatus == 400 || parsed.errorStatus == 431 || parsed.errorStatus == 505,
                  "parse status", std::to_string(parsed.errorStatus));
            break;
        }
        check(parsed.consumed > 0 && parsed.consumed <= kLocalHttpMaxHead &&
                  size_t(parsed.consumed) <= input.size(),
              "consumed");
        checkRanges(parsed.request.range);
        checkSegments(parsed.request);
        checkAnswer(fixture, parsed.request);
        input.remove_prefix(size_t(parsed.consumed));
    }
    return 0;
}
