#include "core/images/app_image_cache.h"
#include "core/images/app_images.h"
#include "core/service_reset.h"
#include "image_fixtures.h"
#include "image_scene.h"
#include "support/fake_clock.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace quorvinel {
namespace {

using test::Scene;
using test::spinUntil;

class AppImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        ASSERT_TRUE(server.listen());
        server.route("/pic.png", {200, test::pngBytes(400, 200), "image/png"});
        server.route("/blue.png", {200, test::pngBytes(400, 200, Qt::blue), "image/png"});
    }
    void TearDown() override { resetServicesForTesting(); }
    QString url(const char* path) const { return server.baseUrl() + QLatin1String(path); }

    test::TempAppData appData;
    test::TestHttpServer server;
};

const QByteArray kStillScene = R"(
import QtQuick
import Quorvinel.Core.Images
Item {
    anchors.fill: parent
    AppImage { objectName: "image"; width: 100; height: 50 }
})";

TEST_F(AppImageTest, AStillPictureIsDecodedAtTheDrawnWidthAndKeptInMemory) {
    Scene scene(kStillScene);
    QQuickItem* image = scene.item("image");
    ASSERT_TRUE(image);
    image->setProperty("source", QStringLiteral("  ") + url("/pic.png") + QStringLiteral(" "));
    ASSERT_TRUE(spinUntil([&] { return image->property("ready").toBool(); }));
    EXPECT_FALSE(image->property("failed").toBool());
    EXPECT_EQ(image->property("resolvedSource").toString(), url("/pic.png"));
    QQuickItem* slot = Scene::shown(image, "appImageSlotA");
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->implicitWidth(), 100) << "decoded 100 wide, not 400";
    EXPECT_EQ(slot->implicitHeight(), 50);
    EXPECT_FALSE(Scene::shown(image, "appImageLoading"));
    EXPECT_EQ(image->size(), QSizeF(100, 50));
    EXPECT_TRUE(AppImageCache::instance().contains(url("/pic.png"), QSize(100, 0)));
    EXPECT_EQ(server.requestCount("/pic.png"), 1);

    // The memory copy goes for the source, whatever size it was decoded at.
    evictCachedImageForSource(QStringLiteral(" ") + url("/pic.png"));
    EXPECT_FALSE(AppImageCache::instance().contains(url("/pic.png"), QSize(100, 0)));
    EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().toStdString();
}

// A picture once downloaded shows again from its file in the media cache
// when its server no longer answers, as the offline library's posters do;
// an address never downloaded still fails.
TEST_F(AppImageTest, APictureOnceDownloadedShowsFromDiskWhenTheServerFails) {
    const struct {
        const char* name;
        std::function<void(test::TestHttpServer&)> fail;
    } cases[] = {
        {"the server gone", [](test::TestHttpServer& s) { s.close(); }},
        {"the server failing", [](test::TestHttpServer& s) { s.route("/held.png", {500, "down", "text/plain"}); }},
        {"the connection dropped",
         [](test::TestHttpServer& s) {
             test::TestHttpReply dropped;
             dropped.drop = true;
             s.route("/held.png", dropped);
         }},
    };
    for (const auto& c : cases) {
        // A server of its own: another address, another cache entry.
        test::TestHttpServer origin;
        ASSERT_TRUE(origin.listen()) << c.name;
        origin.route("/held.png", {200, test::pngBytes(400, 200, Qt::blue), "image/png"});
        const QString held = origin.baseUrl() + QStringLiteral("/held.png");
        const QString never = origin.baseUrl() + QStringLiteral("/never.png");
        {
            Scene scene(kStillScene);
            QQuickItem* image = scene.item("image");
            ASSERT_TRUE(image) << c.name;
            image->setProperty("source", held);
            ASSERT_TRUE(spinUntil([&] { return image->property("ready").toBool(); })) << c.name;
        }
        c.fail(origin);
        // Only the disk copy is left to show it.
        AppImageCache::instance().clear();
        Scene scene(R"(
import QtQuick
import Quorvinel.Core.Images
Item {
    anchors.fill: parent
    AppImage { objectName: "image"; width: 100; height: 50 }
    AppImage { objectName: "never"; width: 100; height: 50 }
})");
        QQuickItem* image = scene.item("image");
        QQuickItem* other = scene.item("never");
        ASSERT_TRUE(image && other) << c.name;
        image->setProperty("source", held);
        other->setProperty("source", never);
        EXPECT_TRUE(spinUntil([&] { return image->property("ready").toBool() || image->property("failed").toBool(); }))
            << c.name;
        EXPECT_TRUE(image->property("ready").toBool())
            << c.name << ": " << image->property("errorString").toString().toStdString();
        QQuickItem* slot = Scene::shown(image, "appImageSlotA");
        ASSERT_TRUE(slot) << c.name;
        EXPECT_EQ(slot->implicitWidth(), 100) << c.name << ": decoded from the file at the drawn size";
        EXPECT_TRUE(spinUntil([&] { return Scene::shown(other, "appImageError") != nullptr; })) << c.name;
        EXPECT_TRUE(scene.unexpectedWarnings().isEmpty()) << c.name << scene.unexpectedWarnings().toStdString();
    }
}

// Mipmaps only where the picture is drawn smaller than it was decoded:
// anywhere else they cannot change a pixel and cost every upload.
TEST_F(AppImageTest, MipmapsOnlyForAPictureDrawnSmallerThanDecoded) {
    struct Case {
        const char* name;
        int filterQuality;
        int decodeWidth;
        bool mipmap;
    };
    for (const Case& c : {Case{"decoded at the drawn size", 1, 0, false}, Case{"decoded 400 wide, drawn 100", 1, 400, true},
                          Case{"low quality", 0, 400, false}}) {
        SCOPED_TRACE(c.name);
        Scene scene(kStillScene);
        QQuickItem* image = scene.item("image");
        ASSERT_TRUE(image);
        image->setProperty("filterQuality", c.filterQuality);
        image->setProperty("decodeWidth", c.decodeWidth);
        image->setProperty("source", url("/pic.png"));
        ASSERT_TRUE(spinUntil([&] { return image->property("ready").toBool(); }));
        QQuickItem* slot = Scene::shown(image, "appImageSlotA");
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->implicitWidth(), c.decodeWidth ? c.decodeWidth : 100);
        EXPECT_EQ(slot->property("mipmap").toBool(), c.mipmap);
        EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().toStdString();
    }
}

TEST_F(AppImageTest, TheMemoryCacheHoldsNoMoreThanItsPictureCount) {
    for (const char* path : {"/a.png", "/b.png", "/c.png", "/d.png"})
        server.route(path, {200, test::pngBytes(8, 8), "image/png"});
    AppImageCache cache;
    cache.setLimits(3, 128LL * 1024 * 1024);
    EXPECT_EQ(cache.maxCount(), 3);
    EXPECT_EQ(cache.maxBytes(), 128LL * 1024 * 1024);
    for (const char* path : {"/a.png", "/b.png", "/c.png", "/d.png"}) test::runTask(cache.load(url(path), QSize(8, 8)));
    EXPECT_EQ(cache.count(), 3) << "small pictures still count one each";

    // Lowered limits drop pictures at once.
    cache.setLimits(1, 72LL * 1024 * 1024);
    EXPECT_LE(cache.count(), 1);
}

TEST_F(AppImageTest, APurgeByOneOwnerIsThrottledToOneIn4s) {
    server.route("/a.png", {200, test::pngBytes(8, 8), "image/png"});
    AppImageCache cache;
    test::runTask(cache.load(url("/a.png"), QSize(8, 8)));
    ASSERT_EQ(cache.count(), 1);
    // Loads schedule the media cache's own timers: none run on this clock.
    test::FakeClock clock;
    EXPECT_TRUE(cache.purgeThrottled("watch"));
    EXPECT_EQ(cache.count(), 0);
    clock.advance(std::chrono::milliseconds(3999));
    EXPECT_FALSE(cache.purgeThrottled("watch")) << "3.999 s after its last purge";
    // Another owner keeps its own time.
    EXPECT_TRUE(cache.purgeThrottled("tv"));
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(cache.purgeThrottled("watch")) << "4 s after its last purge";
    EXPECT_FALSE(cache.purgeThrottled("tv"));
}

TEST_F(AppImageTest, BadPicturesEndInTheErrorContentsAtTheViewsSize) {
    QByteArray truncated = test::pngBytes(300, 300);
    truncated.truncate(truncated.size() / 2);
    server.route("/missing.png", {404, "not here", "text/plain"});
    server.route("/page.png", {200, "<!doctype html><html><body>login</body></html>", "text/html"});
    server.route("/cut.png", {200, truncated, "image/png"});
    server.route("/huge.png", {200, test::hugePngHeader(60000), "image/png"});
    // The error contents read why the load failed; only a source with
    // nothing to load has no reason but "image_error".
    const struct {
        const char* name;
        QString source;
        const char* error;
    } cases[] = {
        {"404", url("/missing.png"), "HttpException: Invalid statusCode: 404"},
        {"an HTML page", url("/page.png"), "Unsupported image format"},
        {"a truncated file", url("/cut.png"), "Unable to read image data"},
        {"a huge picture", url("/huge.png"), "Unable to read image data"},
        {"a blank source", QStringLiteral("   "), "image_error"},
    };
    for (const auto& c : cases) {
        Scene scene(R"(
import QtQuick
import Quorvinel.Core.Images
Item {
    anchors.fill: parent
    AppImage { objectName: "image"; width: 80; height: 60 }
})");
        QQuickItem* image = scene.item("image");
        ASSERT_TRUE(image) << c.name;
        image->setProperty("source", c.source);
        EXPECT_TRUE(spinUntil([&] { return Scene::shown(image, "appImageError") != nullptr; })) << c.name;
        EXPECT_TRUE(image->property("failed").toBool()) << c.name;
        EXPECT_TRUE(image->property("errorString").toString().startsWith(QLatin1String(c.error)))
            << c.name << ": " << image->property("errorString").toString().toStdString();
        EXPECT_EQ(image->size(), QSizeF(80, 60)) << c.name;
        EXPECT_TRUE(scene.unexpectedWarnings().isEmpty()) << c.name << scene.unexpectedWarnings().toStdString();
    }
}

TEST_F(AppImageTest, CallersErrorAndLoadingContentsReplaceTheDefaults) {
    server.route("/slow.png", [] {
        test::TestHttpReply reply{200, test::pngBytes(10, 10), "image/png"};
        reply.delayMs = 1500;
        return reply;
    }());
    Scene scene(R"(
import QtQuick
import Quorvinel.Core.Images
Item {
    anchors.fill: parent
    AppImage {
        id: image
        objectName: "image"
        width: 40; height: 40
        loading: Component { Text { objectName: "customLoading"; text: image.resolvedSource } }
        error: Component { Text { objectName: "customError"; text: image.errorString } }
    }
})");
    QQuickItem* image = scene.item("image");
    ASSERT_TRUE(image);
    QQuickItem* error = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (error = Scene::shown(image, "customError")) != nullptr; }))
        << "an empty source shows the error contents at once";
    EXPECT_EQ(error->property("text").toString(), "image_error");
    image->setProperty("source", url("/slow.png"));
    QQuickItem* loading = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (loading = Scene::shown(image, "customLoading")) != nullptr; }));
    EXPECT_EQ(loading->property("text").toString(), url("/slow.png"));
    ASSERT_TRUE(spinUntil([&] { return image->property("ready").toBool(); }));
    EXPECT_FALSE(Scene::shown(image, "customLoading"));
    EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().toStdString();
}

TEST_F(AppImageTest, ANewPictureReplacesTheOldOneWithoutAGap) {
    server.route("/slow-blue.png", [] {
        test::TestHttpReply reply{200, test::pngBytes(400, 200, Qt::blue), "image/png"};
        reply.delayMs = 1500;
        return reply;
    }());
    Scene scene(kStillScene);
    QQuickItem* image = scene.item("image");
    ASSERT_TRUE(image);
    image->setProperty("source", url("/pic.png"));
    ASSERT_TRUE(spinUntil([&] { return image->property("ready").toBool(); }));
    QQuickItem* first = Scene::shown(image, "appImageSlotA");
    ASSERT_TRUE(first);

    image->setProperty("source", url("/slow-blue.png"));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    // Still loading: the old picture stays, with no loading contents over it.
    EXPECT_EQ(Scene::shown(image, "appImageSlotA"), first);
    EXPECT_EQ(first->property("status").toInt(), 1 /* Image.Ready */);
    EXPECT_FALSE(Scene::shown(image, "appImageLoading"));
    EXPECT_TRUE(image->property("ready").toBool());

    ASSERT_TRUE(spinUntil([&] { return Scene::shown(image, "appImageSlotB") != nullptr; }));
    QQuickItem* second = Scene::shown(image, "appImageSlotB");
    EXPECT_EQ(second->property("status").toInt(), 1);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(first->property("source").toUrl().isEmpty()) << "the old slot lets its picture go";
    EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().toStdString();
}

TEST(MediaPlaceholderBoxTest, ShowsARingWhileLoadingElseAPlayIcon) {
    Scene scene(R"(
import QtQuick
import Quorvinel.Core.Images
Item {
    anchors.fill: parent
    MediaPlaceholderBox { objectName: "box"; width: 120; height: 80 }
})");
    QQuickItem* box = scene.item("box");
    ASSERT_TRUE(box);
    EXPECT_TRUE(Scene::shown(box, "mediaPlaceholderPlay"));
    EXPECT_FALSE(Scene::shown(box, "mediaPlaceholderRing"));
    box->setProperty("loading", true);
    QQuickItem* ring = Scene::shown(box, "mediaPlaceholderRing");
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->size(), QSizeF(22, 22));
    EXPECT_FALSE(Scene::shown(box, "mediaPlaceholderPlay"));
    EXPECT_EQ(box->size(), QSizeF(120, 80));
    EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().toStdString();
}

TEST(AppImageDecodeTest, DecodesByContentScaledDownAndRefusesWhatIsNoPicture) {
    QTemporaryDir dir;
    auto write = [&](const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    };
    QString error;
    // No extension: the content decides.
    const QString png = write("a1b2c3", test::pngBytes(400, 200));
    EXPECT_EQ(decodeImageFile(png, QSize(64, 0), &error).size(), QSize(64, 32));
    EXPECT_EQ(decodeImageFile(png, QSize(0, 50), &error).size(), QSize(100, 50));
    EXPECT_EQ(decodeImageFile(png, QSize(100, 100), &error).size(), QSize(100, 50)) << "fits the box";
    EXPECT_EQ(decodeImageFile(png, QSize(800, 0), &error).size(), QSize(400, 200)) << "never enlarged";
    EXPECT_EQ(decodeImageFile(png, QSize(), &error).size(), QSize(400, 200));

    const QString html = write("page", "<html><body>not a picture</body></html>");
    error.clear();
    EXPECT_TRUE(decodeImageFile(html, QSize(64, 0), &error).isNull());
    EXPECT_FALSE(error.isEmpty());
    const QString huge = write("huge", test::hugePngHeader(60000));
    error.clear();
    EXPECT_TRUE(decodeImageFile(huge, QSize(64, 0), &error).isNull());
    EXPECT_FALSE(error.isEmpty());
}

TEST(AppImageProviderUrlTest, AddressesRoundTripThroughTheProviderId) {
    for (const QString& address : {QStringLiteral("https://h.example/a b/ü.png?x=1&y=%2F#f"), QStringLiteral("x")}) {
        const QUrl url = appImageProviderUrl(address);
        EXPECT_EQ(url.scheme(), "image");
        EXPECT_EQ(url.host(), kAppImageProviderId);
        EXPECT_EQ(addressOfAppImageId(url.path().mid(1)), address);
    }
    EXPECT_TRUE(appImageProviderUrl(QString()).isEmpty());
    EXPECT_TRUE(addressOfAppImageId(QStringLiteral("***")).isEmpty());
}

}  // namespace
}  // namespace quorvinel
