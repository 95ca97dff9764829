// The controller with its libmpv video output, drawn by the video view under
// a display of the tests' own.
#include "player/hls/mpv_windows_hls_player.h"
#include "player/hls/windows_hls_video_controller.h"
#include "player/mpv/mpv_player.h"

#include "support/hls_fixture.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

using namespace std::chrono_literals;
using namespace quorvinel::player::hls;

namespace quorvinel::test {
namespace {

int threadCount() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("Threads:")) return line.mid(8).trimmed().toInt();
    }
    return -1;
}

class WindowsHlsViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend_ = &loadMpvBackend();
        const QString root = HlsFixture::instance().root();
        server_.setHandler([root](const TestHttpRequest& request) {
            const QString relative = QString::fromUtf8(request.path).mid(1);
            QFile file(root + '/' + relative);
            if (relative.contains("..") || !file.open(QIODevice::ReadOnly)) return TestHttpReply{404, "", "text/plain"};
            return TestHttpReply{200, file.readAll(),
                                 relative.endsWith(".m3u8") ? "application/vnd.apple.mpegurl" : "video/mp2t"};
        });
        ASSERT_TRUE(server_.listen());
        engine_.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine_);
        component.setData("import QtQuick\nimport Quorvinel.Player\nLibmpvVideoView {}",
                          QUrl(QStringLiteral("qrc:/test/HlsView.qml")));
        view_.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(view_) << component.errorString().toStdString();
        view_->setParentItem(window_.contentItem());
        view_->setSize(QSizeF(640, 360));
        window_.resize(640, 360);
        window_.show();
    }
    void TearDown() override {
        show(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(spinUntil([this] { return backend_->liveHandles() == 0 && backend_->liveRenderContexts() == 0; }, 5s));
        // Frame buffers go once no view shows them any more.
        view_->update();
        EXPECT_TRUE(spinUntil([this] { return backend_->liveFrameBuffers() == 0; }, 5s))
            << backend_->liveFrameBuffers() << " frame buffers";
        view_.reset();
    }
    void show(QObject* controller) { view_->setProperty("controller", QVariant::fromValue(controller)); }

    Task<std::shared_ptr<WindowsHlsVideoController>> open(const QString& source) {
        WindowsHlsVideoController::OpenOptions options;
        options.createPlayer = [this] {
            return std::shared_ptr<WindowsHlsPlayer>(new MpvWindowsHlsPlayer(*backend_, true, {{"ao", "null"}}),
                                                     [](WindowsHlsPlayer* p) { p->deleteLater(); });
        };
        return WindowsHlsVideoController::open({{"Referer", "https://site.example/"}}, std::nullopt, source, {}, options);
    }
    // Waits for a frame drawn after playback started.
    bool playsIntoItsOutput(WindowsHlsVideoController& controller) {
        auto* output = qobject_cast<mpv::MpvVideoOutput*>(controller.videoOutput());
        if (!output) return false;
        bool armed = false, shown = false;
        // The guard ends the connection with this call: frames keep coming after it returns.
        QObject guard;
        QObject::connect(output, &mpv::MpvVideoOutput::frameReady, &guard, [&] { shown |= armed; });
        armed = true;
        runTask(controller.play());
        return spinUntil([&] { return shown && output->latestFrame(); }, 15s);
    }

    mpv::MpvBackend* backend_ = nullptr;
    TestHttpServer server_;
    QQmlEngine engine_;
    QQuickWindow window_;
    std::unique_ptr<QQuickItem> view_;
};

TEST_F(WindowsHlsViewTest, TheFirstFrameReachesTheView) {
    auto controller = runTask(open(HlsFixture::instance().path(HlsFixture::colourBars())), 30s);
    show(controller.get());
    ASSERT_TRUE(playsIntoItsOutput(*controller));
    QImage shot;
    const auto colour = [&](double x) { return shot.pixelColor(int(shot.width() * x), shot.height() / 2); };
    // The left half of the bars is red, the right half blue.
    EXPECT_TRUE(spinUntil([&] {
        shot = window_.grabWindow();
        return !shot.isNull() && colour(0.25).red() > 150 && colour(0.25).blue() < 100 &&
               colour(0.75).blue() > 150 && colour(0.75).red() < 100;
    }, 10s));
    runTask(controller->dispose());
}

TEST_F(WindowsHlsViewTest, FiftySwitchesOnOneViewLeaveNothingBehind) {
    int threadsAfterFirst = 0;
    for (int i = 0; i < 50; ++i) {
        const QString source =
            server_.baseUrl() + '/' + (i % 2 ? HlsFixture::variant360() : HlsFixture::master());
        auto controller = runTask(open(source), 30s);
        show(controller.get());
        ASSERT_TRUE(playsIntoItsOutput(*controller)) << i;
        runTask(controller->dispose());
        EXPECT_EQ(controller->openPlaylistClients(), 0);
        show(nullptr);
        controller.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(spinUntil([&] { return backend_->liveHandles() == 0 && backend_->liveRenderContexts() == 0; }, 5s))
            << i;
        if (i == 0) threadsAfterFirst = threadCount();
    }
    // A leak per switch would show as dozens of threads; Qt's worker pools
    // may keep a spare worker or two alive for their 30 s idle expiry.
    EXPECT_TRUE(spinUntil([&] { return threadCount() <= threadsAfterFirst + 2; }, 5s))
        << threadCount() << " threads, " << threadsAfterFirst << " after the first";
}

}  // namespace
}  // namespace quorvinel::test
