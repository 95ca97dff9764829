// A screen of twenty inline previews on the app's libmpv players: how long
// until the first four show a frame, and the process's peak memory and
// handle count. Run by hand on a display with mpv installed:
//
//   xvfb-run -a build/bench/bench_previews_grid [--rounds 5] [--clip FILE]
//
// Without --clip it plays the media fixture's MP4 from a file.
#include "core/media_view/preview_player.h"
#include "core/media_view/preview_video_surfaces.h"
#include "player/hls/mpv_windows_hls_player.h"
#include "player/mpv/mpv_player.h"
#include "player/platform/mpv_platform_video_player.h"
#include "player/previews/mpv_preview_player.h"
#include "player/view/video_output_graphics.h"

#include "support/hls_fixture.h"
#include "support/run_task.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

using namespace std::chrono_literals;
using namespace quorvinel;

namespace {

mpv::MpvBackend* backend = nullptr;

QByteArray gridPage(const QString& clip) {
    return QByteArray(R"(
import QtQuick
import Quorvinel.Core.MediaView
Grid {
    columns: 5
    spacing: 6
    Repeater {
        model: 20
        InlineVideoPreview {
            objectName: "preview"
            width: 248; height: 140
            muted: true; volume: 0; autoplay: true; looping: true
            source: ")") + clip.toUtf8() + R"("
        }
    }
})";
}

// Previews whose player's output has drawn a frame (a Repeater's items are
// child items of the grid, not child objects).
int withFrame(QQuickItem* page) {
    int n = 0;
    for (QQuickItem* preview : page->childItems()) {
        if (preview->objectName() != QLatin1String("preview")) continue;
        auto* state = preview->property("previewState").value<QObject*>();
        auto* player = state ? qobject_cast<PreviewPlayer*>(state->property("controller").value<QObject*>()) : nullptr;
        auto* output = player ? qobject_cast<mpv::MpvVideoOutput*>(player->videoOutput()) : nullptr;
        n += output && output->latestFrame() ? 1 : 0;
    }
    return n;
}

// VmHWM (peak resident) in MiB.
double peakMemory() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// Show → the first four previews with a frame, in milliseconds.
std::optional<double> oneRound(const QString& clip, int& peakHandles) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(gridPage(clip), QUrl(QStringLiteral("qrc:/bench/Grid.qml")));
    std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem*>(component.create()));
    if (!page) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return std::nullopt;
    }
    QQuickWindow window;
    page->setParentItem(window.contentItem());
    window.resize(1280, 740);
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { peakHandles = std::max(peakHandles, backend->liveHandles()); });
    sampler.start(5);
    QElapsedTimer timer;
    timer.start();
    window.show();
    const bool shown = test::spinUntil([&] { return withFrame(page.get()) >= 4; }, 60s);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    page.reset();
    test::spinUntil([] { return backend->liveHandles() == 0; }, 20s);
    if (!shown) return std::nullopt;
    return ms;
}

}  // namespace

int main(int argc, char* argv[]) {
    player::prepareVideoOutputGraphics();
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"rounds", "Rounds of the screen.", "n", "5"});
    parser.addOption({"clip", "The clip every preview plays (else the fixture's MP4).", "file"});
    parser.process(app);
    const int rounds = std::max(1, parser.value("rounds").toInt());

    try {
        backend = &player::hls::loadMpvBackend();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const QString file = parser.value("clip").isEmpty() ? test::HlsFixture::instance().path(test::HlsFixture::mp4())
                                                        : parser.value("clip");
    const QString clip = QUrl::fromLocalFile(file).toString();
    // The app's preview players, silent.
    installPreviewPlayerFactory([](const PreviewPlayerRequest& request) {
        return player::MpvPreviewPlayer::create(request, *backend, true, QList<std::pair<QString, QString>>{{"ao", "null"}});
    });
    PreviewVideoSurfaces::instance().setSurfaceSource(QUrl(QString::fromLatin1(player::MpvPreviewPlayer::kSurfaceSource)));

    std::vector<double> times;
    int peakHandles = 0;
    for (int i = 0; i < rounds; ++i) {
        const std::optional<double> ms = oneRound(clip, peakHandles);
        if (!ms) {
            std::fprintf(stderr, "round %d: the first four never showed a frame\n", i + 1);
            return 1;
        }
        std::printf("round %d: first frame of the first four %.1f ms\n", i + 1, *ms);
        times.push_back(*ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("20 previews, %d rounds: first four framed, median %.1f ms, best %.1f ms; peak handles %d; "
                "peak memory %.1f MiB\n",
                rounds, times[times.size() / 2], times.front(), peakHandles, peakMemory());
    installPreviewPlayerFactory({});
    return 0;
}
