// How long libmpv takes to answer the commands the HLS controller sends
// around a file's start (open, then speed, volume and play, as the watch tab
// sends them), with the app's own player: a real video output and, unless
// --ao says otherwise, the platform's audio outputs. Run by hand on a display;
// beside busy loops pinned to its cores it shows a starved CPU:
//
//   xvfb-run -a taskset -c 2,3 build/bench/bench_hls_commands [--rounds 10] [--ao null]
//
// Each line is one round: the time from sending each command to its answer
// on the UI thread, in milliseconds; the summary gives medians and maxima.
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
#include <QMap>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace std::chrono_literals;
using namespace quorvinel;
using namespace quorvinel::player::hls;
using Micros = std::chrono::microseconds;

namespace {

mpv::MpvBackend* backend = nullptr;
bool trace = false;
QList<std::pair<QString, QString>> overrides;

// The app's player, each command timed to its answer.
class TimedPlayer final : public WindowsHlsPlayer {
public:
    explicit TimedPlayer(QMap<QString, std::vector<double>>& times)
        : inner_(*backend, true, overrides), times_(times) {
        using P = WindowsHlsPlayer;
        for (auto signal : {&P::playingChanged, &P::bufferingChanged, &P::completedChanged}) {
            connect(&inner_, signal, this, signal);
        }
        for (auto signal : {&P::positionChanged, &P::durationChanged, &P::bufferChanged}) {
            connect(&inner_, signal, this, signal);
        }
        for (auto signal : {&P::rateChanged, &P::volumeChanged}) connect(&inner_, signal, this, signal);
        for (auto signal : {&P::widthChanged, &P::heightChanged}) connect(&inner_, signal, this, signal);
        connect(&inner_, &P::errorOccurred, this, &P::errorOccurred);
    }
    Task<void> setProperty(const QString& n, const QString& v) override { return inner_.setProperty(n, v); }
    Task<void> playerOpenDirect(const WindowsHlsMedia& m) override { return timed("open", inner_.playerOpenDirect(m)); }
    Task<void> playerPlayDirect() override { return timed("play", inner_.playerPlayDirect()); }
    Task<void> playerPauseDirect() override { return timed("pause", inner_.playerPauseDirect()); }
    Task<void> playerSeekDirect(Micros p) override { return timed("seek", inner_.playerSeekDirect(p)); }
    Task<void> playerSetRateDirect(double r) override { return timed("rate", inner_.playerSetRateDirect(r)); }
    Task<void> playerSetVolumeDirect(double v) override { return timed("volume", inner_.playerSetVolumeDirect(v)); }
    Task<void> playerDisposeDirect() override { return inner_.playerDisposeDirect(); }
    const WindowsHlsPlayerState& state() const override { return inner_.state(); }
    QObject* videoOutput() const override { return inner_.videoOutput(); }

private:
    Task<void> timed(QString name, Task<void> command) {
        QElapsedTimer timer;
        timer.start();
        if (trace) qInfo().noquote() << "command" << name << "sent";
        std::exception_ptr failure;
        try {
            co_await command;
        } catch (...) {
            failure = std::current_exception();
        }
        times_[name].push_back(timer.nsecsElapsed() / 1e6);
        if (trace) qInfo().noquote() << "command" << name << "answered after" << timer.elapsed() << "ms";
        if (failure) std::rethrow_exception(failure);
    }

    MpvWindowsHlsPlayer inner_;
    QMap<QString, std::vector<double>>& times_;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// One open with the watch tab's start commands; false when it broke.
bool round(const QString& url, std::optional<Micros> start, QMap<QString, std::vector<double>>& times,
           QString& error) {
    WindowsHlsVideoController::OpenOptions options;
    options.createPlayer = [&times] {
        return std::shared_ptr<WindowsHlsPlayer>(new TimedPlayer(times), [](WindowsHlsPlayer* p) { p->deleteLater(); });
    };
    std::shared_ptr<WindowsHlsVideoController> controller;
    bool ok = true;
    try {
        controller = test::runTask(WindowsHlsVideoController::open({}, start, url, {}, options), 60s);
        test::runTask(controller->setPlaybackSpeed(1.0), 30s);
        test::runTask(controller->setVolume(1.0), 30s);
        test::runTask(controller->play(), 30s);
        const Micros from = controller->value().position;
        test::spinUntil([&] { return controller->value().position >= from + 1s || controller->value().hasError(); }, 30s);
        if (controller->value().hasError()) {
            error = controller->value().errorDescription.value_or(QString());
            ok = false;
        }
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        ok = false;
    }
    if (controller) test::runTask(controller->dispose(), 30s);
    controller.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    test::spinUntil([] { return backend->liveHandles() == 0 && backend->liveRenderContexts() == 0; }, 20s);
    return ok;
}

}  // namespace

int main(int argc, char* argv[]) {
    player::prepareVideoOutputGraphics();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"rounds", "Rounds.", "n", "10"});
    parser.addOption({"start", "Open at this position in seconds (0: from the start).", "s", "0"});
    parser.addOption({"ao", "An audio output for mpv instead of its own choice.", "ao"});
    parser.addOption({"hwdec", "A hwdec value instead of the player's.", "hwdec"});
    parser.addOption({"trace", "Logs each command's sending and answer beside the app's log."});
    parser.process(app);
    const int rounds = std::max(1, parser.value("rounds").toInt());
    const double startSeconds = parser.value("start").toDouble();
    const std::optional<Micros> start =
        startSeconds > 0 ? std::optional<Micros>(Micros(qint64(startSeconds * 1e6))) : std::nullopt;
    trace = parser.isSet("trace");
    if (parser.isSet("ao")) overrides.append({"ao", parser.value("ao")});
    if (parser.isSet("hwdec")) overrides.append({"hwdec", parser.value("hwdec")});

    try {
        backend = &loadMpvBackend();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const QString root = test::HlsFixture::instance().root();
    test::TestHttpServer server;
    server.setHandler([root](const test::TestHttpRequest& request) {
        const QString relative = QString::fromUtf8(request.path).mid(1);
        QFile file(root + '/' + relative);
        if (relative.contains("..") || !file.open(QIODevice::ReadOnly)) return test::TestHttpReply{404, "", "text/plain"};
        return test::TestHttpReply{200, file.readAll(),
                                   relative.endsWith(".m3u8") ? "application/vnd.apple.mpegurl" : "video/mp2t"};
    });
    if (!server.listen()) return 1;
    const QString url = server.baseUrl() + "/" + test::HlsFixture::master();

    QMap<QString, std::vector<double>> all;
    int broken = 0;
    for (int i = 0; i <= rounds; ++i) {
        QMap<QString, std::vector<double>> times;
        QString error;
        const bool ok = round(url, start, times, error);
        if (i == 0) continue;  // warm-up: the module, the network path, the disk cache
        if (!ok) ++broken;
        std::printf("round %2d:", i);
        for (auto it = times.begin(); it != times.end(); ++it) {
            for (double t : it.value()) std::printf(" %s %.0f", qPrintable(it.key()), t);
            all[it.key()].insert(all[it.key()].end(), it.value().begin(), it.value().end());
        }
        if (!ok) std::printf("  BROKE: %s", qPrintable(error));
        std::printf("\n");
        std::fflush(stdout);
    }
    std::printf("answers in ms (median / max of %d rounds):", rounds);
    for (auto it = all.begin(); it != all.end(); ++it) {
        std::printf(" %s %.0f / %.0f", qPrintable(it.key()), median(it.value()),
                    *std::max_element(it.value().begin(), it.value().end()));
    }
    std::printf("; %d rounds broke\n", broken);
    return 0;
}
