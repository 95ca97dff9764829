#include "core/boot/app_lifecycle.h"
#include "core/images/app_image_cache.h"
#include "core/images/pausable_image_state.h"
#include "core/images/retrying_image_state.h"
#include "core/images/sized_animated_image.h"
#include "core/service_reset.h"
#include "core/ui/ticker_scope.h"
#include "image_fixtures.h"
#include "image_scene.h"
#include "support/fake_clock.h"
#include "support/temp_app_data.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QImageReader>
#include <QBuffer>
#include <QSGRendererInterface>

#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

using test::Scene;
using test::spinUntil;

class PausableImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        ASSERT_TRUE(server.listen());
        server.route("/anim.gif", {200, test::twoFrameGif(), "image/gif"});
        server.route("/gone.gif", {404, "no", "text/plain"});
        server.route("/wide.gif", {200, test::twoFrameGif(200, 100), "image/gif"});
    }
    void TearDown() override { resetServicesForTesting(); }
    QString url(const char* path) const { return server.baseUrl() + QLatin1String(path); }

    test::TempAppData appData;
    test::TestHttpServer server;
};

const QByteArray kPausableScene = R"(
import QtQuick
import Quorvinel.Core.Images
Item {
    anchors.fill: parent
    PausableImage { objectName: "anim"; width: 50; height: 50 }
})";

PausableImageState* stateOf(QQuickItem* view) {
    return view ? view->property("pausableState").value<PausableImageState*>() : nullptr;
}

TEST_F(PausableImageTest, TheFixtureIsAnAnimation) {
    QByteArray gif = test::twoFrameGif();
    QBuffer buffer(&gif);
    QImageReader reader(&buffer, "gif");
    EXPECT_TRUE(reader.supportsAnimation());
    EXPECT_EQ(reader.imageCount(), 2);
}

TEST_F(PausableImageTest, PlaysWithinTheMarginBelowTheWindowAndPausesBeyondIt) {
    Scene scene(kPausableScene, QSize(400, 300));
    QQuickItem* view = scene.item("anim");
    PausableImageState* state = stateOf(view);
    ASSERT_TRUE(view && state);
    view->setProperty("keepFrameWhenPaused", false);
    view->setProperty("source", url("/anim.gif"));
    ASSERT_TRUE(spinUntil([&] { return state->playing() && state->hasFrame(); }));
    EXPECT_TRUE(view->property("showsFrame").toBool());

    view->setY(300 + 100);  // 100 px below the window, margin 120
    scene.runVisibilityChecks();
    EXPECT_TRUE(state->onScreen());
    EXPECT_TRUE(state->playing());

    view->setY(300 + 200);
    scene.runVisibilityChecks();
    EXPECT_FALSE(state->playing());
    EXPECT_FALSE(state->onScreen());
    EXPECT_TRUE(state->frameSource().isEmpty()) << "keep-frame off: the paused view lets its frame go";
    EXPECT_FALSE(state->hasFrame());

    view->setY(0);
    ASSERT_TRUE(spinUntil([&] { return state->playing() && state->hasFrame(); }));
    EXPECT_EQ(server.requestCount("/anim.gif"), 1) << "the file is fetched once";
    EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().toStdString();
}

TEST_F(PausableImageTest, PausesWhileTheAppIsNotResumedOrItsTickersAreOff) {
    Scene scene(kPausableScene);
    QQuickItem* view = scene.item("anim");
    PausableImageState* state = stateOf(view);
    ASSERT_TRUE(view && state);
    view->setProperty("source", url("/anim.gif"));
    ASSERT_TRUE(spinUntil([&] { return state->playing() && state->hasFrame(); }));

    AppLifecycle::instance().setState(AppLifecycleState::Hidden);  // minimised
    EXPECT_FALSE(state->playing());
    EXPECT_FALSE(state->frameSource().isEmpty()) << "keep-frame on: the frame stays";
    AppLifecycle::instance().setState(AppLifecycleState::Resumed);
    EXPECT_TRUE(state->playing());

    TickerScope::of(view)->setActive(false);
    ASSERT_TRUE(spinUntil([&] { return !state->playing(); }));
    TickerScope::of(view)->setActive(true);
    ASSERT_TRUE(spinUntil([&] { return state->playing(); }));
    EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().toStdString();
}

TEST_F(PausableImageTest, WithAnimateOffTheFirstFrameStaysAsAStillPicture) {
    Scene scene(kPausableScene);
    QQuickItem* view = scene.item("anim");
    PausableImageState* state = stateOf(view);
    ASSERT_TRUE(view && state);
    view->setProperty("animate", false);
    view->setProperty("source", url("/anim.gif"));
    ASSERT_TRUE(spinUntil([&] { return state->hasFrame(); }));
    EXPECT_FALSE(state->listening()) << "stops listening after the first frame";
    EXPECT_FALSE(state->playing());
    EXPECT_FALSE(state->frameSource().isEmpty());
    EXPECT_TRUE(view->property("showsFrame").toBool());

    // A new source still loads, although a frame is shown.
    server.route("/other.gif", {200, test::twoFrameGif(), "image/gif"});
    view->setProperty("source", url("/other.gif"));
    ASSERT_TRUE(spinUntil([&] { return state->hasFrame(); }));
    EXPECT_TRUE(state->frameSource().toString().size() > 0);
    EXPECT_EQ(server.requestCount("/other.gif"), 1);
    EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().toStdString();
}

TEST_F(PausableImageTest, AFailedDownloadShowsTheErrorContents) {
    Scene scene(R"(
import QtQuick
import Quorvinel.Core.Images
Item {
    anchors.fill: parent
    AppImage { objectName: "image"; width: 60; height: 60 }
})");
    QQuickItem* image = scene.item("image");
    ASSERT_TRUE(image);
    image->setProperty("source", url("/gone.gif"));
    ASSERT_TRUE(spinUntil([&] { return image->property("failed").toBool(); }));
    EXPECT_TRUE(image->property("animated").toBool());
    EXPECT_TRUE(spinUntil([&] { return Scene::shown(image, "appImageError") != nullptr; }));
    EXPECT_TRUE(image->property("errorString").toString().contains("404"));
    EXPECT_EQ(image->size(), QSizeF(60, 60));

    // An animated picture through AppImage plays once it is there.
    image->setProperty("source", url("/anim.gif"));
    ASSERT_TRUE(spinUntil([&] { return image->property("ready").toBool(); }));
    EXPECT_FALSE(image->property("failed").toBool());
    EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().toStdString();
}

TEST_F(PausableImageTest, ADeferredAnimatedPictureLoadsOnlyOnceVisible) {
    Scene scene(R"(
import QtQuick
import Quorvinel.Core.Images
Item {
    anchors.fill: parent
    AppImage { objectName: "image"; y: 1000; width: 60; height: 60; deferUntilVisible: true }
})");
    QQuickItem* image = scene.item("image");
    ASSERT_TRUE(image);
    image->setProperty("source", url("/anim.gif"));
    ASSERT_TRUE(spinUntil([&] { return image->findChild<QQuickItem*>("visibleOnlyContents") != nullptr; }));
    scene.runVisibilityChecks();
    EXPECT_EQ(server.requestCount("/anim.gif"), 0);
    image->setY(10);
    ASSERT_TRUE(spinUntil([&] { return image->property("ready").toBool(); }));
    EXPECT_EQ(server.requestCount("/anim.gif"), 1);
    EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().toStdString();
}

TEST_F(PausableImageTest, VisibleOnlyBuilderBuildsOnlyWhileOnScreen) {
    Scene scene(R"(
import QtQuick
import Quorvinel.Core.Images
Item {
    anchors.fill: parent
    VisibleOnlyBuilder {
        objectName: "gated"
        y: 500; width: 50; height: 50
        visibilityMargin: 100
        builder: Component { Item { objectName: "built" } }
        placeholder: Component { Item { objectName: "placeholder" } }
    }
})");
    QQuickItem* gated = scene.item("gated");
    ASSERT_TRUE(gated);
    ASSERT_TRUE(spinUntil([&] { return gated->findChild<QQuickItem*>("placeholder") != nullptr; }));
    gated->setY(350);  // 50 px below, within the margin
    ASSERT_TRUE(spinUntil([&] { return gated->findChild<QQuickItem*>("built") != nullptr; }));
    AppLifecycle::instance().setState(AppLifecycleState::Paused);
    ASSERT_TRUE(spinUntil([&] { return gated->findChild<QQuickItem*>("placeholder") != nullptr; }));
    gated->setProperty("buildWhenHidden", true);
    EXPECT_FALSE(gated->property("active").toBool()) << "still not while the app is paused";
    AppLifecycle::instance().setState(AppLifecycleState::Resumed);
    gated->setY(900);
    ASSERT_TRUE(spinUntil([&] { return gated->findChild<QQuickItem*>("built") != nullptr; }))
        << "build-when-hidden builds off screen";
    EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().toStdString();
}

TEST_F(PausableImageTest, RoundAppImageIsACircleWithThePictureInsideTheBorder) {
    server.route("/face.png", {200, test::pngBytes(64, 64), "image/png"});
    Scene scene(R"(
import QtQuick
import Quorvinel.Core.Images
Item {
    anchors.fill: parent
    RoundAppImage {
        objectName: "round"
        radius: 20
        borderWidth: 2
        borderColor: "#ff8800"
        fallback: Component { Text { objectName: "initials"; text: "AB" } }
    }
})");
    QQuickItem* round = scene.item("round");
    ASSERT_TRUE(round);
    EXPECT_EQ(round->size(), QSizeF(40, 40));
    ASSERT_TRUE(spinUntil([&] { return round->findChild<QQuickItem*>("initials") != nullptr; }))
        << "no source: the fallback over the background";
    round->setProperty("source", url("/face.png"));
    QQuickItem* picture = round->findChild<QQuickItem*>("roundAppImagePicture");
    ASSERT_TRUE(picture);
    ASSERT_TRUE(spinUntil([&] { return picture->property("ready").toBool(); }));
    EXPECT_EQ(picture->size(), QSizeF(36, 36));
    EXPECT_TRUE(round->findChild<QQuickItem*>("roundAppImageBorder")->isVisible());
    // Drawn: the picture in the middle, the border ring at the edge's middle,
    // nothing in the corner outside the circle.
    QImage shot;
    ASSERT_TRUE(spinUntil([&] {
        shot = scene.window.grabWindow();
        return !shot.isNull() && QColor(shot.pixel(20, 20)) == QColor(Qt::red);
    })) << scene.warnings().toStdString();
    EXPECT_EQ(QColor(shot.pixel(20, 1)), QColor("#ff8800"));
    EXPECT_NE(QColor(shot.pixel(1, 1)), QColor(Qt::red));
    // The software renderer (headless runs) has no shaders and keeps the square.
    if (scene.window.rendererInterface()->graphicsApi() != QSGRendererInterface::Software) {
        EXPECT_NE(QColor(shot.pixel(4, 4)), QColor(Qt::red)) << "the square picture is cut to a circle";
    }
    EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().toStdString();
}

class RetryingNetworkImageTest : public PausableImageTest {};

TEST_F(RetryingNetworkImageTest, ALastingFailureLoadsThreeTimesThenShowsTheError) {
    server.route("/broken.png", {500, "oops", "text/plain"});
    test::FakeClock clock;
    Scene scene(R"(
import QtQuick
import Quorvinel.Core.Images
Item {
    anchors.fill: parent
    RetryingNetworkImage { objectName: "retrying"; width: 70; height: 70 }
})");
    QQuickItem* view = scene.item("retrying");
    ASSERT_TRUE(view);
    auto* retry = view->property("retryState").value<RetryingNetworkImageState*>();
    ASSERT_TRUE(retry);
    view->setProperty("source", url("/broken.png"));
    ASSERT_TRUE(spinUntil([&] { return retry->retryPending(); }));
    EXPECT_EQ(server.requestCount("/broken.png"), 1);
    clock.advance(std::chrono::milliseconds(349));
    EXPECT_EQ(retry->attempt(), 0);
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(retry->attempt(), 1);
    ASSERT_TRUE(spinUntil([&] { return retry->retryPending(); }));
    EXPECT_EQ(server.requestCount("/broken.png"), 2);
    clock.advance(std::chrono::milliseconds(1199));
    EXPECT_EQ(retry->attempt(), 1);
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(retry->attempt(), 2);
    QQuickItem* attempt = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        attempt = Scene::shown(view, "retryingNetworkImageAttempt");
        return attempt && attempt->property("failed").toBool() && server.requestCount("/broken.png") == 3;
    }));
    clock.advance(std::chrono::seconds(10));
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(retry->retryPending());
    EXPECT_EQ(server.requestCount("/broken.png"), 3);
    attempt = Scene::shown(view, "retryingNetworkImageAttempt");
    EXPECT_TRUE(Scene::shown(attempt, "appImageError"));
    EXPECT_TRUE(scene.unexpectedWarnings().isEmpty()) << scene.unexpectedWarnings().toStdString();
}

TEST_F(RetryingNetworkImageTest, ANewSourceCancelsThePendingRetry) {
    test::FakeClock clock;
    RetryingNetworkImageState retry;
    retry.setSource(QStringLiteral(" https://a.example/x.png "));
    EXPECT_EQ(retry.source(), "https://a.example/x.png");
    EXPECT_EQ(retry.viewKey(), "retrying-image:https://a.example/x.png:0");
    retry.scheduleRetry();
    retry.scheduleRetry();  // one pending at a time
    EXPECT_EQ(clock.pendingTimers(), 1);
    retry.setSource(QStringLiteral("https://a.example/y.png"));
    EXPECT_FALSE(retry.retryPending());
    EXPECT_EQ(clock.pendingTimers(), 0);
    clock.advance(std::chrono::seconds(2));
    EXPECT_EQ(retry.attempt(), 0);
    // The new source may retry in its turn.
    retry.scheduleRetry();
    EXPECT_TRUE(retry.retryPending());
    clock.advance(std::chrono::milliseconds(350));
    EXPECT_EQ(retry.attempt(), 1);
    // White space around the same address keeps the attempt and its retry.
    retry.scheduleRetry();
    retry.setSource(QStringLiteral("  https://a.example/y.png\t"));
    EXPECT_EQ(retry.attempt(), 1);
    EXPECT_TRUE(retry.retryPending());
    clock.advance(std::chrono::milliseconds(1200));
    EXPECT_EQ(retry.attempt(), 2);
    // Another address starts again at attempt 0, with both retries.
    retry.setSource(QStringLiteral("https://a.example/z.png"));
    EXPECT_EQ(retry.attempt(), 0);
    EXPECT_EQ(retry.viewKey(), "retrying-image:https://a.example/z.png:0");
    retry.scheduleRetry();
    EXPECT_TRUE(retry.retryPending()) << "the new address has its own retries";

    RetryingNetworkImageState blank;
    blank.scheduleRetry();
    EXPECT_FALSE(blank.retryPending()) << "nothing to retry for an empty source";
}

}  // namespace
}  // namespace quorvinel

namespace quorvinel {
namespace {

struct RequestSizeCase {
    const char* name;
    double width;
    double height;
    std::optional<QSizeF> expected;
};

TEST(LazyImageRequestSize, OnlyTwoFiniteSidesAboveZeroAreAsked) {
    const double none = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    const RequestSizeCase cases[] = {
        {"both given", 120, 80, QSizeF(120, 80)},
        {"no height", 120, none, std::nullopt},
        {"infinite width", inf, 80, std::nullopt},
        {"zero height", 120, 0, std::nullopt},
        {"negative width", -4, 80, std::nullopt},
        {"infinite height", 120, -inf, std::nullopt},
    };
    for (const RequestSizeCase& c : cases) {
        PausableImageState state;
        state.setViewWidth(c.width);
        state.setViewHeight(c.height);
        EXPECT_EQ(state.requestSize(), c.expected) << c.name;
        EXPECT_EQ(state.requestSizeForQml().isValid(), c.expected.has_value()) << c.name;
    }
    PausableImageState unsized;
    EXPECT_EQ(unsized.requestSize(), std::nullopt) << "a view given no size asks for none";
}

TEST_F(PausableImageTest, TheViewHandsItsSizeToItsState) {
    Scene scene(kPausableScene);
    PausableImageState* state = stateOf(scene.item("anim"));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->requestSize(), QSizeF(50, 50));
    scene.item("anim")->setHeight(0);
    EXPECT_EQ(state->requestSize(), std::nullopt);
}

TEST(AnimatedDecodeSize, FramesAreScaledDownToTheAskedSizeKeepingTheirAspect) {
    using Fill = AnimatedFill;
    const struct {
        const char* name;
        std::optional<QSizeF> request;
        double ratio;
        Fill fill;
        QSize expected;
    } cases[] = {
        {"crop covers the view", QSizeF(50, 50), 1, Fill::PreserveAspectCrop, QSize(100, 50)},
        {"fit stays inside", QSizeF(50, 50), 1, Fill::PreserveAspectFit, QSize(50, 25)},
        {"stretch keeps the aspect inside", QSizeF(50, 50), 1, Fill::Stretch, QSize(50, 25)},
        {"the pixel ratio counts", QSizeF(50, 50), 2, Fill::PreserveAspectCrop, QSize(200, 100)},
        {"the ratio is capped at 2", QSizeF(25, 25), 3, Fill::PreserveAspectCrop, QSize(100, 50)},
        {"never above the file", QSizeF(400, 400), 1, Fill::PreserveAspectCrop, QSize(200, 100)},
        {"no request", std::nullopt, 1, Fill::PreserveAspectCrop, QSize(200, 100)},
        {"padding draws the file's size", QSizeF(50, 50), 1, Fill::Pad, QSize(200, 100)},
        {"a tiny view keeps a pixel", QSizeF(0.1, 0.1), 1, Fill::PreserveAspectFit, QSize(1, 1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(animatedDecodeSize(QSize(200, 100), c.request, c.ratio, c.fill), c.expected) << c.name;
    EXPECT_EQ(animatedDecodeSize(QSize(), QSizeF(50, 50), 1, Fill::Stretch), QSize()) << "an unknown file size";
    const struct {
        QSize decoded, wanted;
        bool again;
    } redecodes[] = {
        {{100, 50}, {101, 50}, true}, {{100, 50}, {96, 48}, false}, {{100, 50}, {75, 38}, false},
        {{100, 50}, {74, 37}, true},  {{100, 50}, {100, 50}, false}, {{}, {100, 50}, true},
    };
    for (const auto& r : redecodes)
        EXPECT_EQ(needsRedecode(r.decoded, r.wanted), r.again) << r.wanted.width() << "x" << r.wanted.height();
}

TEST_F(PausableImageTest, FramesDecodeAtTheViewsSizeAndFollowItsResize) {
    Scene scene(kPausableScene);
    QQuickItem* view = scene.item("anim");
    PausableImageState* state = stateOf(view);
    ASSERT_TRUE(view && state);
    view->setProperty("source", url("/wide.gif"));
    ASSERT_TRUE(spinUntil([&] { return view->property("showsFrame").toBool(); }));
    auto* frame = view->findChild<QQuickItem*>(QStringLiteral("pausableImageFrame"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->property("frameSize").toSize(), QSize(100, 50)) << "a 200 × 100 picture cropped into 50 × 50";
    ASSERT_TRUE(spinUntil([&] { return state->playing(); }));

    view->setWidth(48);
    view->setHeight(48);
    EXPECT_EQ(frame->property("frameSize").toSize(), QSize(100, 50)) << "a slight shrink keeps the frames it has";
    view->setWidth(50);
    view->setHeight(50);
    view->setProperty("fillMode", 1);  // fit
    EXPECT_EQ(frame->property("frameSize").toSize(), QSize(50, 25));
    view->setWidth(400);
    view->setHeight(400);
    EXPECT_EQ(frame->property("frameSize").toSize(), QSize(200, 100)) << "never above the file's own size";
    EXPECT_TRUE(view->property("showsFrame").toBool());
    EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().toStdString();
}

// A caller's decode size (else its maxima) holds for animated pictures too,
// as for still ones: the frames fit that box, keeping their aspect, and are
// never read above the file's size; without one they follow the view.
TEST_F(PausableImageTest, AnAnimatedPictureTakesTheCallersDecodeSize) {
    const struct {
        const char* name;
        int decodeWidth, decodeHeight, maxWidth, maxHeight;
        QSize expected;
    } cases[] = {
        {"decode width", 64, 0, 0, 0, QSize(64, 32)},
        {"decode height", 0, 20, 0, 0, QSize(40, 20)},
        {"both sides: fitted inside", 64, 64, 0, 0, QSize(64, 32)},
        {"max width when no decode size", 0, 0, 64, 0, QSize(64, 32)},
        {"the decode size wins over the maxima", 160, 0, 64, 0, QSize(160, 80)},
        {"never above the file", 800, 0, 0, 0, QSize(200, 100)},
        {"none given: the view's size", 0, 0, 0, 0, QSize(100, 50)},
    };
    for (const auto& c : cases) {
        Scene scene(QByteArray(R"(
import QtQuick
import Quorvinel.Core.Images
Item {
    anchors.fill: parent
    AppImage { objectName: "image"; width: 50; height: 50 }
})"));
        QQuickItem* image = scene.item("image");
        ASSERT_TRUE(image) << c.name;
        image->setProperty("decodeWidth", c.decodeWidth);
        image->setProperty("decodeHeight", c.decodeHeight);
        image->setProperty("maxWidth", c.maxWidth);
        image->setProperty("maxHeight", c.maxHeight);
        image->setProperty("source", url("/wide.gif"));
        ASSERT_TRUE(spinUntil([&] { return image->property("ready").toBool(); })) << c.name;
        auto* frame = image->findChild<QQuickItem*>(QStringLiteral("pausableImageFrame"));
        ASSERT_NE(frame, nullptr) << c.name;
        EXPECT_EQ(frame->property("frameSize").toSize(), c.expected) << c.name;
        EXPECT_TRUE(scene.warnings().isEmpty()) << c.name << ": " << scene.warnings().toStdString();
    }
}

}  // namespace
}  // namespace quorvinel
