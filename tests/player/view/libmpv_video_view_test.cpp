#include "player/view/libmpv_video_view.h"

#include "player/engine/episode_video_controller.h"
#include "player/mpv/mpv_module_loader.h"
#include "player/mpv/mpv_player.h"
#include "support/hls_fixture.h"
#include "support/media_fixture_server.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>
#include <limits>

using namespace std::chrono_literals;
using quorvinel::Task;
using quorvinel::mpv::MpvBackend;
using quorvinel::mpv::MpvModuleLoader;
using quorvinel::mpv::MpvPlayer;
using quorvinel::player::EpisodeVideoController;
using quorvinel::player::fitVideoRect;
using quorvinel::player::PlayerValue;
using quorvinel::test::HlsFixture;
using quorvinel::test::MediaFixtureServer;
using quorvinel::test::runTask;
using quorvinel::test::spinFor;
using quorvinel::test::spinUntil;

namespace {

const QList<std::pair<QString, QString>> kSilent = {{"ao", "null"}};

// Only the video output of a player; the controller over libmpv comes later.
class OutputController final : public EpisodeVideoController {
public:
    explicit OutputController(MpvPlayer* player) : player_(player) {}
    PlayerValue value() const override { return {}; }
    Task<void> play() override { return Task<void>::ready(); }
    Task<void> pause() override { return Task<void>::ready(); }
    Task<void> seekTo(quorvinel::player::Micros) override { return Task<void>::ready(); }
    Task<void> setVolume(double) override { return Task<void>::ready(); }
    Task<void> setPlaybackSpeed(double) override { return Task<void>::ready(); }
    Task<void> dispose() override { return Task<void>::ready(); }
    bool isHlsStream() const override { return true; }
    QObject* videoOutput() const override { return player_ ? player_->videoOutput() : nullptr; }

private:
    QPointer<MpvPlayer> player_;
};

// A window filled by a LibmpvVideoView made from QML.
class ViewWindow {
public:
    explicit ViewWindow(QSize size) {
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Quorvinel.Player\nLibmpvVideoView { objectName: \"videoView\" }",
                          QUrl(QStringLiteral("qrc:/test/View.qml")));
        view.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!view) {
            ADD_FAILURE() << component.errorString().toStdString();
            return;
        }
        view->setParentItem(window.contentItem());
        view->setSize(QSizeF(size));
        window.resize(size);
    }
    ~ViewWindow() { view.reset(); }
    void show(EpisodeVideoController* controller) {
        if (view) view->setProperty("controller", QVariant::fromValue<QObject*>(controller));
        window.show();
    }

    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;
};

bool red(QColor c) { return c.red() >= 150 && c.green() <= 100 && c.blue() <= 100; }
bool blue(QColor c) { return c.blue() >= 150 && c.red() <= 100 && c.green() <= 100; }
bool black(QColor c) { return c.red() <= 24 && c.green() <= 24 && c.blue() <= 24; }

std::string pixels(const QImage& image, const QList<QPoint>& points) {
    std::string out = "grab " + std::to_string(image.width()) + "x" + std::to_string(image.height()) + ":";
    for (const QPoint& p : points) {
        const QColor c = image.pixelColor(p);
        out += " (" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")=" + std::to_string(c.red()) + "/" +
               std::to_string(c.green()) + "/" + std::to_string(c.blue());
    }
    return out;
}

class LibmpvVideoViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend_ = MpvModuleLoader::instance().load();
        ASSERT_NE(backend_, nullptr) << MpvModuleLoader::instance().error().toStdString();
        ASSERT_TRUE(server_.listen());
    }
    void TearDown() override {
        // The render context is freed on its thread, then the handle on a
        // worker, within the teardown bound.
        EXPECT_TRUE(spinUntil([this] { return backend_->liveHandles() == 0 && backend_->liveRenderContexts() == 0; },
                              3s))
            << backend_->liveHandles() << " handles, " << backend_->liveRenderContexts() << " render contexts";
        // Frame buffers go once no view shows them any more.
        EXPECT_TRUE(spinUntil([this] { return backend_->liveFrameBuffers() == 0; }, 5s))
            << backend_->liveFrameBuffers() << " frame buffers";
    }
    std::unique_ptr<MpvPlayer> player() { return std::make_unique<MpvPlayer>(*backend_, true, kSilent); }

    MpvBackend* backend_ = nullptr;
    MediaFixtureServer server_;
};

}  // namespace

TEST(LibmpvVideoViewFit, FramesAreFittedWholeAndCentred) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        QSizeF frame;
        QRectF box;
        QRectF expected;
    };
    const QList<Case> cases = {
        {{1280, 720}, {0, 0, 800, 600}, {0, 75, 800, 450}},
        {{640, 480}, {0, 0, 1600, 600}, {400, 0, 800, 600}},
        {{100, 100}, {10, 20, 50, 80}, {10, 35, 50, 50}},
        {{1920, 1080}, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
        {{0, 720}, {0, 0, 800, 600}, {}},
        {{1280, 720}, {0, 0, 0, 600}, {}},
        {{nan, 720}, {0, 0, 800, 600}, {}},
        {{1280, 720}, {0, 0, inf, 600}, {}},
        {{1280, -720}, {0, 0, 800, 600}, {}},
    };
    for (const Case& c : cases) {
        const QRectF r = fitVideoRect(c.frame, c.box);
        EXPECT_EQ(r, c.expected) << c.frame.width() << "x" << c.frame.height() << " in " << c.box.width() << "x"
                                 << c.box.height();
    }
}

TEST_F(LibmpvVideoViewTest, ShowsTheColourBarsFittedOnBlack) {
    auto mpv = player();
    ASSERT_NE(mpv->videoOutput(), nullptr);
    runTask(mpv->loadFile(server_.url(HlsFixture::colourBars()), 1s));
    OutputController controller(mpv.get());
    ViewWindow w(QSize(800, 600));
    w.show(&controller);

    const QList<QPoint> probes = {{200, 300}, {600, 300}, {400, 30}, {400, 570}};
    QImage shot;
    const bool shown = spinUntil(
        [&] {
            shot = w.window.grabWindow();
            // The sides too: under load a first frame may be drawn before
            // the view has its final size.
            return shot.size() == QSize(800, 600) && red(shot.pixelColor(200, 300)) &&
                   blue(shot.pixelColor(600, 300)) && black(shot.pixelColor(400, 30)) &&
                   black(shot.pixelColor(400, 570)) && red(shot.pixelColor(4, 300)) &&
                   blue(shot.pixelColor(795, 300)) && !black(shot.pixelColor(200, 80));
        },
        20s);
    const QString dir = qEnvironmentVariable("QUORVINEL_SHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        shot.save(dir + QStringLiteral("/mpv-video-view.png"));
    }
    EXPECT_TRUE(shown) << pixels(shot, probes);
    // The bars reach the sides of the fitted picture, and no further.
    EXPECT_TRUE(red(shot.pixelColor(4, 300)) && blue(shot.pixelColor(795, 300))) << pixels(shot, {{4, 300}, {795, 300}});
    EXPECT_TRUE(black(shot.pixelColor(400, 70)) && !black(shot.pixelColor(200, 80))) << pixels(shot, {{400, 70}, {200, 80}});
}

// One output, several views; a window that is not shown stalls nothing, and
// the shown one moves with the stream.
TEST_F(LibmpvVideoViewTest, SeveralViewsFollowOnePlayingOutputAndHiddenOnesStallNothing) {
    auto mpv = player();
    double position = 0;
    QObject::connect(mpv.get(), &MpvPlayer::timePosChanged, [&](double s) { position = s; });
    OutputController controller(mpv.get());
    ViewWindow first(QSize(640, 360));
    ViewWindow second(QSize(320, 180));
    first.view->setProperty("controller", QVariant::fromValue<QObject*>(&controller));
    second.view->setProperty("controller", QVariant::fromValue<QObject*>(&controller));

    runTask(mpv->loadFile(server_.url(HlsFixture::variant720())));
    runTask(mpv->setPaused(false));
    ASSERT_TRUE(spinUntil([&] { return position > 1.5; }, 15s)) << position;

    first.window.show();
    second.window.show();
    auto picture = [](const QImage& image) { return !image.isNull() && !black(image.pixelColor(image.width() / 2, image.height() / 2)); };
    QImage a;
    QImage other;
    ASSERT_TRUE(spinUntil([&] {
        a = first.window.grabWindow();
        other = second.window.grabWindow();
        return picture(a) && picture(other);
    }, 15s));
    // Upright: the test picture's time stamp box sits in its top left corner.
    EXPECT_TRUE(!red(a.pixelColor(2, 2)) && red(a.pixelColor(20, 340))) << pixels(a, {{2, 2}, {20, 340}});
    spinFor(500ms);
    QImage b;
    EXPECT_TRUE(spinUntil([&] {
        b = first.window.grabWindow();
        return picture(b) && b != a;
    }, 10s));
    EXPECT_GT(position, 2.0);
}

// A frame that something still shows keeps its buffer: newer frames are drawn
// elsewhere until it is let go, and then its buffer is used again.
TEST_F(LibmpvVideoViewTest, AFrameStillShownKeepsItsBuffer) {
    auto mpv = player();
    quorvinel::mpv::MpvVideoOutput* output = mpv->videoOutput();
    runTask(mpv->loadFile(server_.url(HlsFixture::variant360())));
    // The first frame may be drawn small before the video's size is known; its
    // buffer is of no more use once frames come at full size, so hold a full one.
    const QSize full(640, 360);
    ASSERT_TRUE(spinUntil([&] { return output->latestFrame() && output->latestFrame()->size == full; }, 15s));
    quorvinel::mpv::MpvVideoFramePtr held = output->latestFrame();
    const unsigned texture = held->texture;
    int newer = 0;
    bool reused = false;
    QObject listening;  // goes before the counters do
    QObject::connect(output, &quorvinel::mpv::MpvVideoOutput::frameReady, &listening, [&] {
        const quorvinel::mpv::MpvVideoFramePtr frame = output->latestFrame();
        if (!frame || frame->serial <= held->serial) return;
        ++newer;
        reused |= frame->texture == texture;
    });
    runTask(mpv->setPaused(false));
    ASSERT_TRUE(spinUntil([&] { return newer >= 10; }, 15s));
    EXPECT_FALSE(reused);
    const quint64 heldSerial = held->serial;
    held = std::make_shared<const quorvinel::mpv::MpvVideoFrame>(quorvinel::mpv::MpvVideoFrame{0, {}, heldSerial});
    EXPECT_TRUE(spinUntil([&] { return reused; }, 15s));
}

// Disposal in every order with a view: while it renders, after it is gone,
// with a command in flight, and twice. TearDown checks that handles, render
// contexts and frame buffers all end.
TEST_F(LibmpvVideoViewTest, DisposeWhileAViewRendersAfterItIsGoneAndTwice) {
    enum Order { WhileShown, AfterTheView, CommandInFlight };
    for (Order order : {WhileShown, AfterTheView, CommandInFlight}) {
        auto mpv = player();
        OutputController controller(mpv.get());
        auto w = std::make_unique<ViewWindow>(QSize(400, 300));
        w->show(&controller);
        auto load = mpv->loadFile(server_.url(HlsFixture::variant360()));
        if (order == CommandInFlight) {
            mpv->dispose();
            EXPECT_THROW(runTask(load), quorvinel::mpv::MpvError);
        } else {
            runTask(load);
            runTask(mpv->setPaused(false));
            ASSERT_TRUE(spinUntil([&] { return !black(w->window.grabWindow().pixelColor(200, 150)); }, 15s)) << order;
            if (order == AfterTheView) w.reset();
            mpv->dispose();
        }
        mpv->dispose();
        if (w) {
            // The view lets go of the last frame.
            EXPECT_TRUE(spinUntil([&] { return black(w->window.grabWindow().pixelColor(200, 150)); }, 5s)) << order;
        }
        mpv.reset();
        spinFor(50ms);  // let posted frame notices find nobody
        w.reset();
    }
}
