// tools/hls_serve: the URL first, serving until terminated, and --stop-after-ms.
#include "player/downloads/http_probe.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

namespace quorvinel {
namespace {

class HlsServeProcess {
public:
    explicit HlsServeProcess(const QStringList& arguments) {
        process_.start(QStringLiteral(QUORVINEL_HLS_SERVE), arguments);
    }
    ~HlsServeProcess() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    QString line() {
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(10000)) return {};
        }
        return QString::fromUtf8(process_.readLine()).trimmed();
    }
    bool running() const { return process_.state() == QProcess::Running; }

private:
    QProcess process_;
};

TEST(LocalHlsServerToolTest, PrintsTheUrlAndServesUntilTerminated) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile playlist(dir.filePath("index.m3u8"));
    ASSERT_TRUE(playlist.open(QIODevice::WriteOnly));
    playlist.write("#EXTM3U\nseg.ts\n");
    playlist.close();

    HlsServeProcess serving({dir.filePath("index.m3u8")});
    const QUrl url(serving.line());
    ASSERT_EQ(url.host(), "127.0.0.1");
    // The server lives in another process, so this thread may block.
    test::HttpProbe probe(quint16(url.port()));
    const auto response = probe.get(url.path().toLatin1());
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    EXPECT_TRUE(response->body.endsWith("/seg.ts\n"));

    HlsServeProcess stopping({dir.filePath("index.m3u8"), "--stop-after-ms", "0"});
    const QUrl stoppedUrl(stopping.line());
    ASSERT_TRUE(stoppedUrl.isValid());
    EXPECT_EQ(stopping.line(), "stopped");
    EXPECT_TRUE(test::portRefuses(quint16(stoppedUrl.port())));
    EXPECT_TRUE(stopping.running());

    HlsServeProcess missing({dir.filePath("missing.m3u8")});
    EXPECT_TRUE(missing.line().isEmpty());
}

}  // namespace
}  // namespace quorvinel
