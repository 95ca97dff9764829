// The local HLS server over real loopback connections. Clients are blocking
// sockets on worker threads; the server runs on the main thread's loop.
#include "player/downloads/http_probe.h"
#include "player/downloads/local_hls_server.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <atomic>
#include <filesystem>
#include <random>
#include <thread>

#include <sys/stat.h>

namespace quorvinel {
namespace {

using test::HttpProbe;
using test::offThread;
using test::ProbeResponse;
using test::spinUntil;

constexpr char kSecret[] = "OUTSIDE-SECRET";

QByteArray pattern(qint64 size, unsigned seed = 7) {
    QByteArray bytes(size, Qt::Uninitialized);
    std::mt19937 random(seed);
    for (qint64 i = 0; i < size; ++i) bytes[i] = char(random() & 0xff);
    return bytes;
}

void writeServedFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

class LocalHlsServerTest : public ::testing::Test {
protected:
    void SetUp() override { startServer({}); }

    void startServer(LocalHlsServer::Settings settings) {
        ASSERT_TRUE(dir_.isValid());
        base_ = QFileInfo(dir_.path()).canonicalFilePath();
        root_ = base_ + "/ep";
        if (!QFileInfo::exists(root_)) buildTree();
        server_ = std::make_unique<LocalHlsServer>(settings);
        ASSERT_TRUE(server_->listen(root_ + "/index.m3u8"));
        prefix_ = "/" + server_->token().toLatin1();
        port_ = server_->port();
    }

    void buildTree() {
        namespace fs = std::filesystem;
        QDir(base_).mkpath("ep/sub");
        QDir(base_).mkpath("ep/subdir");
        QDir(base_).mkpath("EP");
        writeServedFile(root_ + "/index.m3u8", "#EXTM3U\n#EXT-X-MAP:URI=\"init.mp4\"\n#EXTINF:1,\nsub/seg1.m4s\n#EXT-X-ENDLIST");
        writeServedFile(root_ + "/seg1000.m4s", pattern(1000));
        writeServedFile(root_ + "/empty.ts", {});
        writeServedFile(root_ + "/empty.m3u8", {});
        writeServedFile(root_ + "/UP.M3U8", "a.ts\r\n");
        writeServedFile(root_ + "/sub/inner.ts", "inner");
        writeServedFile(root_ + "/a b.ts", "spaced");
        writeServedFile(base_ + "/secret.bin", kSecret);
        writeServedFile(base_ + "/EP/secret.bin", kSecret);
        const fs::path root = root_.toStdString();
        fs::create_symlink("../secret.bin", root / "out.ts");
        fs::create_symlink(base_.toStdString() + "/secret.bin", root / "abs_out.ts");
        fs::create_symlink(base_.toStdString() + "/EP/secret.bin", root / "case_out.ts");
        fs::create_symlink(root / "seg1000.m4s", root / "abs_in.ts");
        fs::create_symlink("seg1000.m4s", root / "rel_in.ts");
        fs::create_symlink("..", root / "dirlink");
        fs::create_symlink("../ep/seg1000.m4s", root / "out_and_back.ts");
        ASSERT_EQ(::mkfifo((root_ + "/fifo.ts").toLocal8Bit().constData(), 0600), 0);
    }

    QByteArray target(const char* rest) const { return prefix_ + rest; }

    QTemporaryDir dir_;
    QString base_;
    QString root_;
    std::unique_ptr<LocalHlsServer> server_;
    QByteArray prefix_;
    quint16 port_ = 0;
};

TEST_F(LocalHlsServerTest, PathsStayInsideTheServedFolder) {
    const QByteArray absoluteSecret = QUrl::toPercentEncoding(base_ + "/secret.bin", "/");
    const QByteArray encodedSecret = QUrl::toPercentEncoding(base_ + "/secret.bin");
    struct Case { QByteArray target; int status; };
    const QList<Case> cases = {
        {target("/seg1000.m4s"), 200},
        {target("/seg1000.m4s?v=1"), 200},
        {target("/sub/inner.ts"), 200},
        {target("/a%20b.ts"), 200},
        {target("/rel_in.ts"), 200},
        {target("/abs_in.ts"), 200},          // an absolute symlink that stays inside
        {target("/out_and_back.ts"), 200},    // leaves and comes back: its canonical path is inside
        {target(""), 404},
        {target("/"), 404},
        {"/", 404},
        {"/hls_AAAAAAAAAAAAAAAAAAAAAA/seg1000.m4s", 404},
        {"/seg1000.m4s", 404},
        {target("/missing.ts"), 404},
        {target("/subdir"), 404},
        {target("/fifo.ts"), 404},
        {target("/%252e%252e/secret.bin"), 404},
        {target("/sub/"), 403},
        {target("//seg1000.m4s"), 403},
        {target("/sub/./inner.ts"), 403},
        {target("/../secret.bin"), 403},
        {target("/%2e%2e/secret.bin"), 403},
        {target("/..%2Fsecret.bin"), 403},
        {target("/") + "/" + absoluteSecret, 403},
        {target("/") + encodedSecret, 403},
        {target("/a%5Cb"), 403},
        {target("/a\\b"), 403},
        {target("/seg%00.ts"), 403},
        {target("/%20..%20/secret.bin"), 403},
        {target("/out.ts"), 403},
        {target("/abs_out.ts"), 403},
        {target("/case_out.ts"), 403},       // another folder that differs only in case
        {target("/dirlink/secret.bin"), 403},
        {target("/%c0%ae%c0%ae/secret.bin"), 400},
        {target("/%zz"), 400},
        {target("/%2"), 400},
        {"http://127.0.0.1:" + QByteArray::number(port_) + target("/seg1000.m4s"), 400},
        {"*", 400},
    };
    const QList<std::optional<ProbeResponse>> responses = offThread([&] {
        QList<std::optional<ProbeResponse>> got;
        for (const Case& c : cases) got.append(HttpProbe(port_).get(c.target));
        return got;
    });
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].target.toStdString());
        ASSERT_TRUE(responses[i]);
        const ProbeResponse& response = *responses[i];
        EXPECT_EQ(response.status, cases[i].status);
        EXPECT_EQ(response.header("cache-control"), "no-store");
        EXPECT_FALSE(response.body.contains(kSecret));
        if (response.status >= 400) {
            EXPECT_EQ(response.header("content-length"), "0");
            EXPECT_TRUE(response.body.isEmpty());
        }
    }
}

TEST_F(LocalHlsServerTest, AnswersOnlyGetAndHead) {
    const auto responses = offThread([&] {
        QList<std::optional<ProbeResponse>> got;
        HttpProbe probe(port_);
        for (const char* method : {"POST", "PUT", "DELETE", "OPTIONS", "get", "Head"}) {
            probe.send(QByteArray(method) + " " + target("/seg1000.m4s") + " HTTP/1.1\r\n\r\n");
            got.append(probe.read());
        }
        got.append(probe.get(target("/seg1000.m4s")));  // the connection is still good
        return got;
    });
    ASSERT_EQ(responses.size(), 7);
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(responses[i]);
        EXPECT_EQ(responses[i]->status, 405);
        EXPECT_EQ(responses[i]->header("allow"), "GET, HEAD");
        EXPECT_EQ(responses[i]->header("content-length"), "0");
        EXPECT_EQ(responses[i]->header("cache-control"), "no-store");
    }
    ASSERT_TRUE(responses[6]);
    EXPECT_EQ(responses[6]->status, 200);
}

TEST_F(LocalHlsServerTest, ServesExactRangesAndHeadWithoutBody) {
    const QByteArray file = pattern(1000);
    struct Case { const char* range; int status; const char* contentRange; qint64 start; qint64 length; };
    const Case cases[] = {
        {nullptr, 200, nullptr, 0, 1000},
        {"bytes=0-", 206, "bytes 0-999/1000", 0, 1000},
        {"bytes=-100", 206, "bytes 900-999/1000", 900, 100},
        {"bytes=100-199", 206, "bytes 100-199/1000", 100, 100},
        {"bytes=990-5000", 206, "bytes 990-999/1000", 990, 10},
        {"bytes=999-999", 206, "bytes 999-999/1000", 999, 1},
        {"Bytes=0-10", 200, nullptr, 0, 1000},
        {"bytes=0-10,20-30", 200, nullptr, 0, 1000},
        {"bytes= 0-1", 200, nullptr, 0, 1000},
        // Kept inside the file: never a 416.
        {"bytes=500-100", 206, "bytes 500-500/1000", 500, 1},
        {"bytes=5000-6000", 206, "bytes 999-999/1000", 999, 1},
        {"bytes=1000-", 206, "bytes 999-999/1000", 999, 1},
        {"bytes=-0", 200, nullptr, 0, 1000},
        {"bytes=99999999999999999999-", 206, "bytes 0-999/1000", 0, 1000},
    };
    struct Got { std::optional<ProbeResponse> get, head; };
    const auto responses = offThread([&] {
        QList<Got> got;
        HttpProbe probe(port_);  // one connection throughout: HEAD must leave no body behind
        for (const Case& c : cases) {
            const QByteArray field = c.range ? QByteArray("Range: ") + c.range + "\r\n" : QByteArray();
            Got pair;
            pair.get = probe.get(target("/seg1000.m4s"), field);
            probe.send("HEAD " + target("/seg1000.m4s") + " HTTP/1.1\r\n" + field + "\r\n");
            pair.head = probe.read(true);
            got.append(pair);
        }
        return got;
    });
    ASSERT_EQ(responses.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < responses.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.range ? c.range : "(none)");
        ASSERT_TRUE(responses[i].get);
        ASSERT_TRUE(responses[i].head);
        const ProbeResponse& get = *responses[i].get;
        EXPECT_EQ(get.status, c.status);
        EXPECT_EQ(get.header("content-range"), c.contentRange ? c.contentRange : "");
        EXPECT_EQ(get.header("content-length"), std::to_string(c.length));
        EXPECT_EQ(get.body, file.mid(c.start, c.length));
        EXPECT_EQ(get.header("cache-control"), "no-store");
        EXPECT_EQ(get.header("content-type"), "video/mp4");
        EXPECT_EQ(get.header("accept-ranges"), "bytes");
        EXPECT_EQ(responses[i].head->status, get.status);
        EXPECT_EQ(responses[i].head->headers, get.headers);
    }
}

TEST_F(LocalHlsServerTest, EmptyFilesAreWholeWhateverTheRange) {
    const auto responses = offThread([&] {
        HttpProbe probe(port_);
        return QList<std::optional<ProbeResponse>>{probe.get(target("/empty.ts")),
                                                   probe.get(target("/empty.ts"), "Range: bytes=0-\r\n"),
                                                   probe.get(target("/empty.ts"), "Range: bytes=-0\r\n")};
    });
    for (const auto& response : responses) {
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, 200);
        EXPECT_EQ(response->header("content-length"), "0");
        EXPECT_EQ(response->header("content-type"), "video/mp2t");
        EXPECT_FALSE(response->has("content-range"));
    }
}

TEST_F(LocalHlsServerTest, PlaylistsAreRewrittenWholeWithAFinalLineFeed) {
    const QString base = server_->serverUrlFor({});
    const auto responses = offThread([&] {
        HttpProbe probe(port_);
        QList<std::optional<ProbeResponse>> got{probe.get(target("/index.m3u8"), "Range: bytes=0-10\r\n"),
                                                probe.get(target("/empty.m3u8")), probe.get(target("/UP.M3U8"))};
        probe.send("HEAD " + target("/index.m3u8") + " HTTP/1.1\r\n\r\n");
        got.append(probe.read(true));
        got.append(probe.get(target("/empty.ts")));
        return got;
    });
    ASSERT_EQ(responses.size(), 5);
    for (const auto& response : responses) ASSERT_TRUE(response);
    const ProbeResponse& index = *responses[0];
    EXPECT_EQ(index.status, 200);
    EXPECT_EQ(index.header("content-type"), "application/vnd.apple.mpegurl; charset=utf-8");
    EXPECT_EQ(index.header("accept-ranges"), "none");
    EXPECT_EQ(index.header("cache-control"), "no-store");
    EXPECT_FALSE(index.has("content-range"));
    EXPECT_EQ(QString::fromUtf8(index.body), "#EXTM3U\n#EXT-X-MAP:URI=\"" + base + "/init.mp4\"\n#EXTINF:1,\n" + base +
                                                 "/sub/seg1.m4s\n#EXT-X-ENDLIST\n");
    EXPECT_EQ(responses[1]->body, "\n");
    EXPECT_EQ(QString::fromUtf8(responses[2]->body), base + "/a.ts\n");
    EXPECT_EQ(responses[3]->headers, index.headers);
    EXPECT_EQ(responses[4]->status, 200);
}

TEST_F(LocalHlsServerTest, ServerUrlsEncodeEachSegment) {
    const QString url = server_->serverUrlFor("a b.ts");
    EXPECT_EQ(url, server_->serverUrlFor({}) + "/a%20b.ts");
    EXPECT_EQ(server_->serverUrlFor("sub\\x#y?.ts"), server_->serverUrlFor({}) + "/sub/x%23y%3F.ts");
    EXPECT_EQ(server_->playbackUrl(),
              "http://127.0.0.1:" + QString::number(port_) + "/" + server_->token() + "/index.m3u8");
    const auto response = offThread([&] { return HttpProbe(port_).get(QUrl(url).path(QUrl::FullyEncoded).toLatin1()); });
    ASSERT_TRUE(response);
    EXPECT_EQ(response->body, "spaced");
}

TEST_F(LocalHlsServerTest, KeepsConnectionsAliveAndAnswersPipelinedRequestsInOrder) {
    const auto responses = offThread([&] {
        HttpProbe probe(port_);
        probe.send("GET " + target("/seg1000.m4s") + " HTTP/1.1\r\nRange: bytes=0-9\r\n\r\n" +
                   "HEAD " + target("/sub/inner.ts") + " HTTP/1.1\r\n\r\n" +
                   "GET " + target("/missing") + " HTTP/1.1\r\n\r\n" +
                   "GET " + target("/sub/inner.ts") + " HTTP/1.1\r\n\r\n");
        QList<std::optional<ProbeResponse>> got;
        got.append(probe.read());
        got.append(probe.read(true));
        got.append(probe.read());
        got.append(probe.read());
        return got;
    });
    ASSERT_EQ(responses.size(), 4);
    for (const auto& response : responses) ASSERT_TRUE(response);
    EXPECT_EQ(responses[0]->body, pattern(1000).left(10));
    EXPECT_EQ(responses[1]->header("content-length"), "5");
    EXPECT_EQ(responses[2]->status, 404);
    EXPECT_EQ(responses[3]->body, "inner");

    // More than one turn's worth of answers: the rest follow on later turns.
    const int answered = offThread([&] {
        HttpProbe probe(port_);
        QByteArray requests;
        for (int i = 0; i < 100; ++i) requests += "GET " + target("/sub/inner.ts") + " HTTP/1.1\r\n\r\n";
        probe.send(requests);
        int count = 0;
        for (int i = 0; i < 100; ++i) {
            const auto response = probe.read();
            if (response && response->body == "inner") ++count;
        }
        return count;
    });
    EXPECT_EQ(answered, 100);
}

TEST_F(LocalHlsServerTest, BadHeadsAreRefusedAndTheirConnectionsClosed) {
    struct Case { QByteArray request; int status; };
    const QList<Case> cases = {
        {"GET " + target("/seg1000.m4s") + " HTTP/1.1\r\nX: " + QByteArray(kLocalHttpMaxHead, 'a') + "\r\n\r\n", 431},
        {QByteArray(kLocalHttpMaxHead + 10, 'a'), 431},
        {"GET " + target("/seg1000.m4s") + "\r\n\r\n", 400},
        {"GET " + target("/seg1000.m4s") + " HTTP/2.0\r\n\r\n", 505},
        {"GET " + target("/seg1000.m4s") + " HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc", 400},
        {"POST " + target("/seg1000.m4s") + " HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc", 405},
        {"GET " + target("/seg1000.m4s") + " HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400},
        {"GET " + target("/seg1000.m4s") + " HTTP/1.0\r\n\r\n", 200},
        {"GET " + target("/seg1000.m4s") + " HTTP/1.1\r\nConnection: close\r\n\r\n", 200},
    };
    struct Got { std::optional<ProbeResponse> response; qint64 trailing; };
    const auto results = offThread([&] {
        QList<Got> got;
        for (const Case& c : cases) {
            HttpProbe probe(port_);
            probe.send(c.request);
            Got one;
            one.response = probe.read();
            one.trailing = probe.readUntilClosed();
            got.append(one);
        }
        return got;
    });
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].request.left(60).toStdString());
        ASSERT_TRUE(results[i].response);
        EXPECT_EQ(results[i].response->status, cases[i].status);
        EXPECT_EQ(results[i].response->header("connection"), "close");
        EXPECT_EQ(results[i].trailing, 0) << "the server closes after the answer";
    }
}

TEST_F(LocalHlsServerTest, HttpOneZeroKeepAliveIsHonoured) {
    const auto responses = offThread([&] {
        HttpProbe probe(port_);
        const QByteArray request = "GET " + target("/sub/inner.ts") + " HTTP/1.0\r\nConnection: keep-alive\r\n\r\n";
        probe.send(request);
        auto first = probe.read();
        probe.send(request);
        return QList<std::optional<ProbeResponse>>{first, probe.read()};
    });
    for (const auto& response : responses) {
        ASSERT_TRUE(response);
        EXPECT_EQ(response->header("connection"), "keep-alive");
        EXPECT_EQ(response->body, "inner");
    }
}

TEST_F(LocalHlsServerTest, StartGivesNoneWithoutAPlaylistFile) {
    for (const QString& path : {QString(), QString("   "), root_ + "/nothing.m3u8", root_ + "/subdir"}) {
        EXPECT_FALSE(LocalHlsServer::start(path)) << path.toStdString();
    }
}

TEST_F(LocalHlsServerTest, EachStartHasItsOwnTokenAndPortAndItsStopClosesIt) {
    const auto first = LocalHlsServer::start("  " + root_ + "/index.m3u8  ");
    const auto second = LocalHlsServer::start(root_ + "/index.m3u8");
    ASSERT_TRUE(first && second);
    const QUrl one(first->url);
    const QUrl two(second->url);
    EXPECT_EQ(one.scheme(), "http");
    EXPECT_EQ(one.host(), "127.0.0.1");
    EXPECT_NE(one.port(), two.port());
    EXPECT_NE(one.path().section('/', 1, 1), two.path().section('/', 1, 1));
    EXPECT_EQ(one.path().section('/', 2), "index.m3u8");

    const quint16 port = quint16(one.port());
    const QByteArray path = one.path().toLatin1();
    const auto before = offThread([&] { return HttpProbe(port).get(path); });
    ASSERT_TRUE(before);
    EXPECT_EQ(before->status, 200);

    first->stop();
    first->stop();  // a second stop does nothing
    EXPECT_TRUE(test::portRefuses(port));
    const auto other = offThread([&] { return HttpProbe(quint16(two.port())).get(two.path().toLatin1()); });
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 200);
    second->stop();
    EXPECT_TRUE(test::portRefuses(quint16(two.port())));
}

TEST_F(LocalHlsServerTest, StopCutsATransferInTheMiddle) {
    constexpr qint64 kSize = 64 << 20;
    QFile big(root_ + "/big.mp4");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(kSize));
    big.close();
    std::atomic<bool> started{false};
    std::atomic<bool> stopped{false};
    auto client = std::async(std::launch::async, [&] {
        HttpProbe probe(port_);
        probe.send("GET " + target("/big.mp4") + " HTTP/1.1\r\n\r\n");
        const auto head = probe.read(true);
        qint64 received = probe.readSome(65536).size();
        started = true;
        while (!stopped) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const qint64 rest = probe.readUntilClosed();
        return std::make_pair(head ? head->status : 0, rest < 0 ? -1 : received + rest);
    });
    ASSERT_TRUE(spinUntil([&] { return started.load(); }));
    server_->stop();
    server_->stop();
    stopped = true;
    const auto [status, received] = client.get();
    EXPECT_EQ(status, 200);
    EXPECT_GE(received, 0) << "the connection was closed";
    EXPECT_LT(received, kSize);
    EXPECT_TRUE(test::portRefuses(port_));
    EXPECT_EQ(server_->connectionCount(), 0);
}

TEST_F(LocalHlsServerTest, AClientGoneMidBodyEndsOnlyItsOwnConnection) {
    QFile big(root_ + "/big.mp4");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(64 << 20));
    big.close();
    HttpProbe stays(port_);
    const auto responses = offThread([&] {
        auto first = stays.get(target("/sub/inner.ts"));
        {
            HttpProbe leaves(port_);
            leaves.send("GET " + target("/big.mp4") + " HTTP/1.1\r\n\r\n");
            leaves.readSome(65536);
        }  // closed with the body still coming
        return std::make_pair(first, stays.get(target("/seg1000.m4s"), "Range: bytes=10-19\r\n"));
    });
    ASSERT_TRUE(responses.first && responses.second);
    EXPECT_EQ(responses.second->body, pattern(1000).mid(10, 10));
    EXPECT_TRUE(spinUntil([&] { return server_->connectionCount() == 1; }));
    const auto again = offThread([&] { return stays.get(target("/sub/inner.ts")); });
    ASSERT_TRUE(again);
    EXPECT_EQ(again->body, "inner");
}

TEST_F(LocalHlsServerTest, FiftyConcurrentClientsGetExactBytes) {
    constexpr qint64 kSize = 3 << 20;
    const QByteArray file = pattern(kSize, 11);
    writeServedFile(root_ + "/media.m4s", file);
    int most = 0;
    QObject watcher;  // ends the connection with this test, before the fixture stops the server
    QObject::connect(server_.get(), &LocalHlsServer::connectionCountChanged, &watcher, [&most](int count) {
        most = std::max(most, count);
    });

    std::vector<std::future<int>> clients;
    for (unsigned client = 0; client < 50; ++client) {
        clients.push_back(std::async(std::launch::async, [&, client] {
            std::mt19937 random(client);
            HttpProbe probe(port_);
            int exact = 0;
            for (int request = 0; request < 4; ++request) {
                const qint64 start = random() % kSize;
                const qint64 length = 1 + qint64(random() % (request % 2 ? 4096 : 1 << 20));
                const auto response = probe.get(
                    target("/media.m4s"),
                    "Range: bytes=" + QByteArray::number(start) + "-" + QByteArray::number(start + length - 1) + "\r\n");
                const qint64 sent = std::min(length, kSize - start);
                if (response && response->status == 206 && response->body == file.mid(start, sent)) ++exact;
            }
            const auto whole = probe.get(target("/media.m4s"));
            if (whole && whole->status == 200 && whole->body == file) ++exact;
            return exact;
        }));
    }
    ASSERT_TRUE(spinUntil(
        [&] {
            return std::all_of(clients.begin(), clients.end(), [](std::future<int>& f) {
                return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
            });
        },
        std::chrono::seconds(60)));
    for (auto& client : clients) EXPECT_EQ(client.get(), 5);
    EXPECT_LE(most, 32);
    EXPECT_GE(most, 2);
}

// A paused player stops reading in the middle of a segment and leaves its
// other connection waiting for the next request. However long it rests, the
// server keeps both, and the body goes on where it stopped.
TEST_F(LocalHlsServerTest, ConnectionsStayOpenHoweverLongThePlayerRests) {
    test::FakeClock clock;
    startServer({});
    constexpr qint64 kSize = 64 << 20;
    QFile big(root_ + "/big.mp4");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(kSize));
    big.close();
    HttpProbe waiting(port_);
    HttpProbe paused(port_);
    const qint64 received = offThread([&] {
        if (!waiting.get(target("/sub/inner.ts"))) return qint64(-1);
        paused.send("GET " + target("/big.mp4") + " HTTP/1.1\r\n\r\n");
        if (!paused.read(true)) return qint64(-1);
        return qint64(paused.readSome(65536).size());
    });
    ASSERT_GT(received, 0);
    ASSERT_TRUE(spinUntil([&] { return server_->connectionCount() == 2; }));

    clock.advance(std::chrono::minutes(10));
    EXPECT_EQ(server_->connectionCount(), 2);
    const auto resumed = offThread([&] {
        qint64 total = received;
        while (total < kSize) {
            const QByteArray got = paused.readSome(1 << 20);
            if (got.isEmpty()) break;
            total += got.size();
        }
        return std::make_pair(total, waiting.get(target("/sub/inner.ts")));
    });
    EXPECT_EQ(resumed.first, kSize) << "the paused body was cut";
    ASSERT_TRUE(resumed.second) << "the waiting connection was closed";
    EXPECT_EQ(resumed.second->body, "inner");
}

TEST_F(LocalHlsServerTest, IdleConnectionsAreClosed) {
    startServer({std::chrono::milliseconds(500), 32});
    const auto results = offThread([&] {
        HttpProbe answered(port_);
        const auto response = answered.get(target("/sub/inner.ts"));
        HttpProbe silent(port_);
        HttpProbe halfHead(port_);
        halfHead.send("GET " + target("/sub/inner.ts") + " HTTP/1.1\r\nHost:");
        return std::make_tuple(response.has_value(), answered.readUntilClosed(), silent.readUntilClosed(),
                               halfHead.readUntilClosed());
    });
    EXPECT_TRUE(std::get<0>(results));
    EXPECT_EQ(std::get<1>(results), 0);
    EXPECT_EQ(std::get<2>(results), 0);
    EXPECT_EQ(std::get<3>(results), 0);
    EXPECT_TRUE(spinUntil([&] { return server_->connectionCount() == 0; }));
}

TEST_F(LocalHlsServerTest, AcceptingPausesAtTheConnectionLimitUntilOneCloses) {
    startServer({std::chrono::seconds(30), 3});
    int most = 0;
    QObject watcher;  // ends the connection with this test, before the fixture stops the server
    QObject::connect(server_.get(), &LocalHlsServer::connectionCountChanged, &watcher, [&most](int count) {
        most = std::max(most, count);
    });
    std::vector<std::unique_ptr<HttpProbe>> open;
    for (int i = 0; i < 3; ++i) open.push_back(std::make_unique<HttpProbe>(port_));
    const bool allAnswered = offThread([&] {
        bool ok = true;
        for (auto& probe : open) ok = ok && probe->get(target("/sub/inner.ts")).has_value();
        return ok;
    });
    ASSERT_TRUE(allAnswered);
    ASSERT_TRUE(spinUntil([&] { return server_->isAcceptingPaused(); }));
    EXPECT_EQ(server_->connectionCount(), 3);

    HttpProbe waiting(port_);  // the kernel completes the handshake; the server has not accepted it
    auto answer = std::async(std::launch::async, [&] { return waiting.get(target("/sub/inner.ts")); });
    open.front()->close();
    ASSERT_TRUE(spinUntil([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    const auto response = answer.get();
    ASSERT_TRUE(response);
    EXPECT_EQ(response->body, "inner");
    EXPECT_EQ(most, 3);
}

}  // namespace
}  // namespace quorvinel
