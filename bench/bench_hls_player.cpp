// First frame of the HLS controller against bare mpv, and what switching
// episodes leaves behind. Run by hand on a display with mpv installed:
//
//   xvfb-run -a build/bench/bench_hls_player [--rounds 7] [--switches 20] [--url U --url2 U2]
//
// Without --url it serves its own media on loopback.
#include "player/hls/mpv_windows_hls_player.h"
#include "player/hls/windows_hls_video_controller.h"
#include "player/mpv/mpv_player.h"
#include "player/view/video_output_graphics.h"

#include "support/hls_fixture.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>

using namespace std::chrono_literals;
using namespace quorvinel;
using namespace quorvinel::player::hls;

namespace {

// The controller's player renders into its video output, as in the app;
// no sound on either side.
const QList<std::pair<QString, QString>> kOutput = {{"ao", "null"}};

mpv::MpvBackend* backend = nullptr;

Task<std::shared_ptr<WindowsHlsVideoController>> openController(const QString& url) {
    WindowsHlsVideoController::OpenOptions options;
    options.createPlayer = [] {
        return std::shared_ptr<WindowsHlsPlayer>(new MpvWindowsHlsPlayer(*backend, true, kOutput),
                                                 [](WindowsHlsPlayer* p) { p->deleteLater(); });
    };
    return WindowsHlsVideoController::open({}, std::nullopt, url, {}, options);
}

void settleHandles() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    test::spinUntil([] { return backend->liveHandles() == 0 && backend->liveRenderContexts() == 0; }, 10s);
}

// open without headers → play → first frame in its output, in milliseconds.
std::optional<double> controllerFirstFrame(const QString& url) {
    QElapsedTimer timer;
    timer.start();
    std::shared_ptr<WindowsHlsVideoController> controller;
    try {
        controller = test::runTask(openController(url), 30s);
        auto* output = qobject_cast<mpv::MpvVideoOutput*>(controller->videoOutput());
        if (!output) throw std::runtime_error("no video output");
        // Frames drawn while paused (the still at the start) do not count.
        bool armed = false, shown = false;
        QObject::connect(output, &mpv::MpvVideoOutput::frameReady, [&] { shown |= armed; });
        armed = true;
        test::runTask(controller->play(), 10s);
        if (!test::spinUntil([&] { return shown; }, 20s)) throw std::runtime_error("no frame");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "controller round failed: %s\n", e.what());
        if (controller) test::runTask(controller->dispose());
        settleHandles();
        return std::nullopt;
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    test::runTask(controller->dispose());
    controller.reset();
    settleHandles();
    return ms;
}

// Bare mpv: from its log's first line naming the URL to the first frame shown.
std::optional<double> bareMpvFirstFrame(const QString& url) {
    QTemporaryDir dir;
    const QString log = dir.filePath("mpv.log");
    QProcess mpvProcess;
    mpvProcess.start("mpv", {"--no-config", "--vo=null", "--ao=null", "--frames=1", "--log-file=" + log, url});
    // The loop keeps running: the media may be served by this process.
    if (!mpvProcess.waitForStarted(5000) ||
        !test::spinUntil([&] { return mpvProcess.state() == QProcess::NotRunning; }, 60s)) {
        mpvProcess.kill();
        mpvProcess.waitForFinished(5000);
        return std::nullopt;
    }
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    static const QRegularExpression stamp(QStringLiteral("^\\[\\s*([0-9.]+)\\]"));
    std::optional<double> named, shown;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const auto match = stamp.match(line);
        if (!match.hasMatch()) continue;
        const double seconds = match.captured(1).toDouble();
        if (!named && line.contains(url)) named = seconds;
        if (named && line.contains("first video frame after restart shown")) {
            shown = seconds;
            break;
        }
    }
    if (!named || !shown) return std::nullopt;
    return (*shown - *named) * 1000.0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// VmRSS in MiB and Threads of this process.
std::pair<double, int> processFigures() {
    QFile status("/proc/self/status");
    double rss = -1;
    int threads = -1;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:")) rss = line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
            if (line.startsWith("Threads:")) threads = line.mid(8).trimmed().toInt();
        }
    }
    return {rss, threads};
}

}  // namespace

int main(int argc, char* argv[]) {
    player::prepareVideoOutputGraphics();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"rounds", "Alternated first-frame rounds.", "n", "7"});
    parser.addOption({"switches", "Episode switches on one view.", "n", "20"});
    parser.addOption({"url", "First stream (else a fixture on loopback).", "url"});
    parser.addOption({"url2", "Second stream for the switches.", "url"});
    parser.addOption({"smaps", "Copies /proc/self/smaps after the 5th and the last switch into this folder.", "dir"});
    parser.process(app);
    const int rounds = std::max(1, parser.value("rounds").toInt());
    const int switches = std::max(5, parser.value("switches").toInt());

    try {
        backend = &loadMpvBackend();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    test::TestHttpServer server;
    QString url = parser.value("url");
    QString url2 = parser.value("url2");
    if (url.isEmpty()) {
        const QString root = test::HlsFixture::instance().root();
        server.setHandler([root](const test::TestHttpRequest& request) {
            const QString relative = QString::fromUtf8(request.path).mid(1);
            QFile file(root + '/' + relative);
            if (relative.contains("..") || !file.open(QIODevice::ReadOnly)) {
                return test::TestHttpReply{404, "", "text/plain"};
            }
            return test::TestHttpReply{200, file.readAll(),
                                       relative.endsWith(".m3u8") ? "application/vnd.apple.mpegurl" : "video/mp2t"};
        });
        if (!server.listen()) return 1;
        url = server.baseUrl() + "/" + test::HlsFixture::master();
        if (url2.isEmpty()) url2 = server.baseUrl() + "/" + test::HlsFixture::variant360();
    }
    if (url2.isEmpty()) url2 = url;

    // Warm-up: the module, the network path and the disk cache.
    controllerFirstFrame(url);
    bareMpvFirstFrame(url);

    std::vector<double> controllerTimes, bareTimes;
    for (int i = 0; i < rounds; ++i) {
        const auto c = controllerFirstFrame(url);
        const auto b = bareMpvFirstFrame(url);
        if (c) controllerTimes.push_back(*c);
        if (b) bareTimes.push_back(*b);
    }
    if (controllerTimes.empty() || bareTimes.empty()) {
        std::fprintf(stderr, "no complete round (is mpv installed?)\n");
        return 1;
    }
    const double c = median(controllerTimes), b = median(bareTimes);
    std::printf("hls first frame: controller %.0f ms, bare mpv %.0f ms, difference %.0f ms (median of %d alternated rounds)\n",
                c, b, c - b, int(std::min(controllerTimes.size(), bareTimes.size())));

    double rssAfter5 = 0, rssLast = 0;
    int threadsFirst = 0, threadsLast = 0;
    for (int i = 1; i <= switches; ++i) {
        if (!controllerFirstFrame(i % 2 ? url : url2)) return 1;
        const auto [rss, threads] = processFigures();
        if (i == 1) threadsFirst = threads;
        if (i == 5) rssAfter5 = rss;
        rssLast = rss;
        if (parser.isSet("smaps") && (i == 5 || i == switches)) {
            QFile in("/proc/self/smaps"), out(parser.value("smaps") + QStringLiteral("/smaps-%1").arg(i));
            if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly)) out.write(in.readAll());
        }
        threadsLast = threads;
    }
    std::printf("episode switches: %d, rss after 5th %.1f MiB, after last %.1f MiB, growth %.1f MiB, threads after 1st %d, after last %d\n",
                switches, rssAfter5, rssLast, rssLast - rssAfter5, threadsFirst, threadsLast);
    std::fflush(stdout);
    return 0;
}
