#include "core/service_reset.h"
#include "image_fixtures.h"
#include "image_scene.h"
#include "support/temp_app_data.h"
#include "support/test_http_server.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdlib>
#include <vector>

namespace quorvinel {
namespace {

using test::Scene;
using test::spinUntil;

// A wide PNG in three upright bands, blue, red and yellow: a box taller than
// it is wide crops it to its red middle.
QByteArray bandedPng() {
    QImage image(300, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 100, 100, Qt::blue);
    painter.fillRect(100, 0, 100, 100, Qt::red);
    painter.fillRect(200, 0, 100, 100, Qt::yellow);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

const QColor kPage(0, 160, 0);
const QColor kFill(200, 0, 200);

// A 100 × 150 picture at (10, 10) with corners of 16 over a green page.
const QByteArray kScene = R"(
import QtQuick
import Quorvinel.Core.Images
Rectangle {
    anchors.fill: parent
    color: "#00a000"
    RoundedImage {
        objectName: "image"
        x: 10; y: 10; width: 100; height: 150
        radius: 16
        fillColor: "#c800c8"
    }
})";

bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
           std::abs(a.blue() - b.blue()) <= 8;
}

struct Point {
    const char* where;
    QPoint at;
    QColor expected;
};

class RoundedImageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        ASSERT_TRUE(server.listen());
        server.route("/bands.png", {200, bandedPng(), "image/png"});
        server.route("/missing.png", {404, "not here", "text/plain"});
    }
    void TearDown() override { resetServicesForTesting(); }
    QString url(const char* path) const { return server.baseUrl() + QLatin1String(path); }

    // Shows the picture from `path` (topCornersOnly as asked) once it has
    // loaded or failed, and checks each point of the window's picture.
    void check(const char* path, bool topCornersOnly, bool software, const std::vector<Point>& points,
               double opacity = 1) {
        Scene scene(kScene);
        QQuickItem* image = scene.item("image");
        ASSERT_TRUE(image);
        ASSERT_EQ(image->property("masked").toBool(), !software) << "the renderer the suite asks for";
        image->setProperty("topCornersOnly", topCornersOnly);
        image->setOpacity(opacity);
        image->setProperty("source", url(path));
        ASSERT_TRUE(spinUntil([&] { return image->property("ready").toBool() || image->property("failed").toBool(); }));
        QImage shot;
        // The picture reaches the window a frame or two after it is ready.
        for (const Point& p : points) {
            SCOPED_TRACE(p.where);
            EXPECT_TRUE(spinUntil([&] {
                shot = scene.window.grabWindow();
                return near(shot.pixelColor(p.at), p.expected);
            })) << "saw " << shot.pixelColor(p.at).name().toStdString() << ", not "
                << p.expected.name().toStdString();
        }
        test::saveViewShot(scene.window, QStringLiteral("rounded-image-%1%2%3%4")
                                             .arg(QString::fromLatin1(path + 1).section('.', 0, 0),
                                                  topCornersOnly ? QStringLiteral("-top") : QString(),
                                                  software ? QStringLiteral("-software") : QString(),
                                                  opacity < 1 ? QStringLiteral("-faded") : QString()));
        EXPECT_TRUE(scene.unexpectedWarnings().isEmpty()) << scene.unexpectedWarnings().toStdString();
    }

    test::TempAppData appData;
    test::TestHttpServer server;
};

// The corners' pixels are the page's; the picture is the view's crop of its
// middle, down to the edges; the fill shows where no picture is.
class RoundedImageTest : public RoundedImageFixture {};

TEST_F(RoundedImageTest, CornersShowThePageAndTheRestThePictureOrItsFill) {
    const QPoint topLeft(11, 11), topRight(108, 11), bottomLeft(11, 158), bottomRight(108, 158);
    const QPoint leftEdge(11, 85), rightEdge(108, 85), middle(60, 85), upper(30, 30);
    const QColor red(Qt::red);
    struct Case {
        const char* name;
        const char* path;
        bool topCornersOnly;
        std::vector<Point> points;
    };
    const Case cases[] = {
        {"a picture, four corners", "/bands.png", false,
         {{"top left", topLeft, kPage}, {"top right", topRight, kPage}, {"bottom left", bottomLeft, kPage},
          {"bottom right", bottomRight, kPage}, {"left edge", leftEdge, red}, {"right edge", rightEdge, red},
          {"middle", middle, red}}},
        {"a picture, the top corners", "/bands.png", true,
         {{"top left", topLeft, kPage}, {"top right", topRight, kPage}, {"bottom left", bottomLeft, red},
          {"bottom right", bottomRight, red}}},
        {"no picture", "/missing.png", false,
         {{"top left", topLeft, kPage}, {"bottom right", bottomRight, kPage}, {"upper part", upper, kFill},
          {"left edge", leftEdge, kFill}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        check(c.path, c.topCornersOnly, false, c.points);
    }
}

// Its opaque body is drawn without blending, but not under a fading parent:
// there the picture and its fill fade over the page like the corners.
TEST_F(RoundedImageTest, AFadedPictureShowsThePageThrough) {
    const QColor halfRed(128, 80, 0), halfFill(100, 80, 100);
    check("/bands.png", false, false, {{"middle", {60, 85}, halfRed}, {"corner", {11, 11}, kPage}}, 0.5);
    check("/missing.png", false, false, {{"upper part", {30, 30}, halfFill}, {"corner", {11, 11}, kPage}}, 0.5);
}

// The software renderer draws no shaders: the picture and its fill stay
// rectangular, whole to the corners.
class RoundedImageSoftwareTest : public RoundedImageFixture {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
};

TEST_F(RoundedImageSoftwareTest, ThePictureAndItsFillReachTheCorners) {
    check("/bands.png", false, true, {{"top left", {11, 11}, Qt::red}, {"bottom right", {108, 158}, Qt::red}});
    check("/missing.png", false, true, {{"top left", {11, 11}, kFill}, {"bottom right", {108, 158}, kFill}});
}

}  // namespace
}  // namespace quorvinel
