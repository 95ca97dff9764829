// The watch tab's video surface over a real libmpv output: a portrait clip
// is fitted whole and centred on black, inline and on the full-screen page
// with fill on (the libmpv HLS controller's picture is never cropped).

#include "player/engine/episode_video_controller.h"
#include "player/mpv/mpv_module_loader.h"
#include "player/mpv/mpv_player.h"
#include "shell/watch/anime_watch_tab_state.h"
#include "shell/watch/watch_test_titles.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

using namespace std::chrono_literals;

namespace quorvinel::watch {
namespace {

using player::PlayerValue;

// The libmpv HLS controller as the surface sees it: its kind, a portrait
// value and the player's video output.
class PortraitController final : public player::EpisodeVideoController {
public:
    explicit PortraitController(mpv::MpvPlayer* player) : player_(player) {}
    player::VideoControllerKind kindShown = player::VideoControllerKind::WindowsHls;
    QSizeF sizeShown{1080, 1920};
    PlayerValue value() const override {
        PlayerValue value;
        value.isInitialized = true;
        value.size = sizeShown;
        value.duration = 4s;
        value.position = 1s;
        return value;
    }
    Task<void> play() override { return Task<void>::ready(); }
    Task<void> pause() override { return Task<void>::ready(); }
    Task<void> seekTo(player::Micros) override { return Task<void>::ready(); }
    Task<void> setVolume(double) override { return Task<void>::ready(); }
    Task<void> setPlaybackSpeed(double) override { return Task<void>::ready(); }
    Task<void> dispose() override { return Task<void>::ready(); }
    bool isHlsStream() const override { return true; }
    player::VideoControllerKind kind() const override { return kindShown; }
    QObject* videoOutput() const override { return player_ ? player_->videoOutput() : nullptr; }

private:
    QPointer<mpv::MpvPlayer> player_;
};

bool isRed(QColor c) { return c.red() >= 150 && c.green() <= 100 && c.blue() <= 100; }
bool isBlack(QColor c) { return c.red() <= 24 && c.green() <= 24 && c.blue() <= 24; }

// A 4 s clip of one colour (an ffmpeg "color" source, "c=…:s=WxH") in `dir`.
::testing::AssertionResult makeColourClip(const QTemporaryDir& dir, const QString& colour, const QString& name) {
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-y", "-f", "lavfi", "-i", QStringLiteral("color=%1:r=25:d=4").arg(colour), "-c:v",
                  "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", dir.filePath(name)});
    if (ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ffmpeg.readAll().toStdString();
}

TEST(WatchVideoSurfaceMpvTest, APortraitClipIsFittedAndCentredOnBlack) {
    mpv::MpvBackend* backend = mpv::MpvModuleLoader::instance().load();
    ASSERT_NE(backend, nullptr) << mpv::MpvModuleLoader::instance().error().toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(makeColourClip(dir, QStringLiteral("c=red:s=1080x1920"), QStringLiteral("portrait.mp4")));

    {
        auto player = std::make_unique<mpv::MpvPlayer>(*backend, true, QList<std::pair<QString, QString>>{{"ao", "null"}});
        test::runTask(player->loadFile(dir.filePath("portrait.mp4"), 1s));

        AnimeWatchTabState tab;
        tab.setAnime(test_titles::plainTitle(2));
        auto controller = std::make_shared<PortraitController>(player.get());
        tab.mutableFields().controller = controller;

        test::QmlTestLoader loader;
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        QQuickWindow window;
        window.resize(800, 600);
        window.show();
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Watch/WatchVideoSurface.qml")));
        std::unique_ptr<QQuickItem> surface(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{QStringLiteral("tabState"), QVariant::fromValue(&tab)}})));
        ASSERT_TRUE(surface) << component.errorString().toStdString();
        surface->setParentItem(window.contentItem());
        surface->setSize(QSizeF(800, 600));

        // The untrusted portrait aspect keeps a 16:9 box (800 x 450); the frame
        // fits inside it: 253 x 450, centred.
        const auto fitted = [&](QImage& shot) {
            shot = window.grabWindow();
            return shot.size() == QSize(800, 600) && isRed(shot.pixelColor(400, 300)) && isRed(shot.pixelColor(400, 90)) &&
                   isBlack(shot.pixelColor(400, 60)) && isBlack(shot.pixelColor(240, 300)) &&
                   isBlack(shot.pixelColor(560, 300)) && isBlack(shot.pixelColor(20, 20));
        };
        QImage shot;
        EXPECT_TRUE(test::spinUntil([&] { return fitted(shot); }, 20s)) << "inline";
        ASSERT_TRUE(test::findItem(surface.get(), QStringLiteral("libmpv-hls-video-surface-0-false")));

        // The full-screen page with fill on: this controller's picture stays fitted.
        surface->setProperty("fullscreenPage", true);
        tab._toggleFillScreen();
        EXPECT_TRUE(test::findItem(surface.get(), QStringLiteral("libmpv-hls-video-surface-0-true")));
        EXPECT_FALSE(tab.videoSurface(true).value(QStringLiteral("cover")).toBool());
        EXPECT_TRUE(test::spinUntil([&] { return fitted(shot); }, 10s)) << "on the full-screen page";
        test::saveViewShot(window, QStringLiteral("watch-video-surface-portrait"));

        // The platform player's view under the surface generation's key covers
        // the page: the 16:9 box grows to the full height, the frame with it.
        controller->kindShown = player::VideoControllerKind::Platform;
        tab.bumpPlayerViewRevision();
        EXPECT_TRUE(tab.videoSurface(true).value(QStringLiteral("cover")).toBool());
        EXPECT_EQ(tab.videoSurface(true).value(QStringLiteral("key")).toString(), "windows-video-surface-0-true");
        EXPECT_EQ(surface->property("surfaceSetup").toMap().value(QStringLiteral("key")).toString(), "windows-video-surface-0-true");
        EXPECT_TRUE(test::findItem(surface.get(), QStringLiteral("windows-video-surface-0-true")));
        EXPECT_TRUE(test::spinUntil(
            [&] {
                shot = window.grabWindow();
                return isRed(shot.pixelColor(400, 8)) && isRed(shot.pixelColor(400, 592)) &&
                       isBlack(shot.pixelColor(150, 300)) && isBlack(shot.pixelColor(650, 300));
            },
            10s))
            << "covered";
        EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();

        // The view and its window go before the player they show.
        surface.reset();
        window.close();
    }
    EXPECT_TRUE(test::spinUntil([&] { return backend->liveHandles() == 0 && backend->liveRenderContexts() == 0; }, 5s));
}


TEST(WatchVideoSurfaceMpvTest, TheEndCardLiesOverTheLastFrame) {
    mpv::MpvBackend* backend = mpv::MpvModuleLoader::instance().load();
    ASSERT_NE(backend, nullptr) << mpv::MpvModuleLoader::instance().error().toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(makeColourClip(dir, QStringLiteral("c=0x2E7D32:s=1280x720"), QStringLiteral("ended.mp4")));
    {
        auto player = std::make_unique<mpv::MpvPlayer>(*backend, true, QList<std::pair<QString, QString>>{{"ao", "null"}});
        test::runTask(player->loadFile(dir.filePath("ended.mp4"), 3s));

        AnimeWatchTabState tab;
        tab.setAnime(test_titles::plainTitle(3));
        auto controller = std::make_shared<PortraitController>(player.get());
        controller->sizeShown = QSizeF(1280, 720);
        tab.mutableFields().controller = controller;
        tab._applyEpisodeSelection(tab.anime().episodes()[1], 1, 2);
        tab.mutableFields().episodeEnded = true;
        tab.bumpPlayerViewRevision();

        test::QmlTestLoader loader;
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        QQuickWindow window;
        window.setColor(QColor(0x0B, 0x0E, 0x14));
        window.resize(1280, 820);
        window.show();
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Watch/WatchPlayerCard.qml")));
        std::unique_ptr<QQuickItem> card(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{QStringLiteral("tabState"), QVariant::fromValue(&tab)}})));
        ASSERT_TRUE(card) << component.errorString().toStdString();
        card->setParentItem(window.contentItem());
        card->setSize(QSizeF(1280, 820));
        QQuickItem* panel = nullptr;
        ASSERT_TRUE(test::spinUntil([&] { return (panel = test::findItem(card.get(), QStringLiteral("watch-ended-panel"))) && panel->isVisible(); }));
        // Both neighbours of the middle episode, over the green frame.
        EXPECT_TRUE(test::findItem(card.get(), QStringLiteral("watch-ended-previous"))->isVisible());
        EXPECT_TRUE(test::findItem(card.get(), QStringLiteral("watch-ended-next"))->isVisible());
        const auto green = [](QColor c) { return c.green() >= 90 && c.red() <= 80 && c.blue() <= 80; };
        QImage shot;
        EXPECT_TRUE(test::spinUntil([&] {
            shot = window.grabWindow();
            return shot.size() == QSize(1280, 820) && green(shot.pixelColor(120, 410)) && !green(shot.pixelColor(640, 410));
        }, 20s)) << "the frame around the card";
        test::saveViewShot(window, QStringLiteral("watch-player-ended"));
        EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
        card.reset();
        window.close();
    }
    EXPECT_TRUE(test::spinUntil([&] { return backend->liveHandles() == 0 && backend->liveRenderContexts() == 0; }, 5s));
}

}  // namespace
}  // namespace quorvinel::watch
