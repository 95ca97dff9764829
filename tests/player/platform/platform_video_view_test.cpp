// The platform controller's picture in the libmpv video view, under a
// display of the test's own (the video output needs OpenGL shared with Qt
// Quick).
#include "player/mpv/mpv_module_loader.h"
#include "player/platform/mpv_platform_video_player.h"
#include "player/platform/platform_video_controller.h"
#include "player/routing/media_request_headers.h"

#include "support/hls_fixture.h"
#include "support/media_fixture_server.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

using namespace std::chrono_literals;

namespace quorvinel::player {
namespace {

using test::HlsFixture;
using test::MediaFixtureServer;
using test::runTask;
using test::spinUntil;

bool red(QColor c) { return c.red() >= 150 && c.green() <= 100 && c.blue() <= 100; }
bool blue(QColor c) { return c.blue() >= 150 && c.red() <= 100 && c.green() <= 100; }

TEST(PlatformVideoView, TheControllersPictureReachesTheLibmpvVideoView) {
    mpv::MpvBackend* backend = mpv::MpvModuleLoader::instance().load();
    ASSERT_NE(backend, nullptr) << mpv::MpvModuleLoader::instance().error().toStdString();
    MediaFixtureServer server;
    ASSERT_TRUE(server.listen());
    const QString link = server.url(HlsFixture::colourBars());
    auto player = std::make_unique<MpvPlatformVideoPlayer>(
        *backend, PlatformVideoSource::network(link, mediaRequestHeadersFor(QUrl(link))), true,
        QList<std::pair<QString, QString>>{{"ao", "null"}});
    runTask(player->initialize(), 20s);
    auto controller = std::make_unique<PlatformVideoController>(std::move(player));
    ASSERT_NE(controller->videoOutput(), nullptr);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Quorvinel.Player\nLibmpvVideoView {}", QUrl("qrc:/test/View.qml"));
    std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(view) << component.errorString().toStdString();
    QQuickWindow window;
    view->setParentItem(window.contentItem());
    view->setSize(QSizeF(800, 450));
    window.resize(800, 450);
    view->setProperty("controller", QVariant::fromValue<QObject*>(controller.get()));
    window.show();

    QImage shot;
    EXPECT_TRUE(spinUntil(
        [&] {
            shot = window.grabWindow();
            return shot.size() == QSize(800, 450) && red(shot.pixelColor(200, 225)) && blue(shot.pixelColor(600, 225));
        },
        20s));
    view.reset();
    runTask(controller->dispose());
    EXPECT_TRUE(spinUntil([&] { return backend->liveHandles() == 0 && backend->liveRenderContexts() == 0; }, 5s));
}

}  // namespace
}  // namespace quorvinel::player
