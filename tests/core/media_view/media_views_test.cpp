#include "../images/image_fixtures.h"
#include "../images/image_scene.h"
#include "fake_preview_player.h"
#include "core/media_view/media_view_types.h"
#include "core/service_reset.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QQuickItem>

namespace quorvinel {
namespace {

using test::Scene;
using test::spinUntil;

class MediaViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        ASSERT_TRUE(server.listen());
    }
    void TearDown() override { resetServicesForTesting(); }
    QString url(const char* path) const { return server.baseUrl() + QLatin1String(path); }

    test::TempAppData appData;
    test::TestHttpServer server;
};

QByteArray sceneOf(const char* view) {
    return QByteArray(R"(
import QtQuick
import Quorvinel.Core.MediaView
Item {
    anchors.fill: parent
    )") + view + "\n}";
}

// A loader child of `view` with that name whose contents are built.
QQuickItem* builtChild(QQuickItem* view, const char* name) {
    QQuickItem* loader = view ? view->findChild<QQuickItem*>(QLatin1String(name)) : nullptr;
    if (!loader || !loader->property("active").toBool()) return nullptr;
    return loader->property("item").value<QQuickItem*>();
}

using VideoPosterViewTest = MediaViewsTest;

TEST_F(VideoPosterViewTest, TwoMissingStillsGiveWayToTheThird) {
    server.route("/clips/a_thumb.webp", {200, test::pngBytes(40, 20), "image/png"});
    Scene scene(sceneOf(R"(VideoPosterView { objectName: "poster"; width: 80; height: 40 })"));
    QQuickItem* poster = scene.item("poster");
    ASSERT_TRUE(poster);
    poster->setProperty("source", url("/clips/a.mp4?v=2"));
    auto* state = poster->property("posterState").value<VideoPosterViewState*>();
    ASSERT_TRUE(state);
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* still = builtChild(poster, "videoPosterStill");
        return still && still->property("ready").toBool();
    }));
    EXPECT_EQ(state->index(), 2);
    EXPECT_EQ(builtChild(poster, "videoPosterStill")->property("resolvedSource").toString(),
              url("/clips/a_thumb.webp?v=2"));
    EXPECT_EQ(server.requestCount("/clips/a_poster.webp"), 1);
    EXPECT_EQ(server.requestCount("/clips/a_preview.webp"), 1);
    EXPECT_EQ(server.requestCount("/clips/a_thumb.webp"), 1);
    EXPECT_EQ(server.requestCount("/clips/a-poster.webp"), 0) << "candidates after the shown one are not tried";
    EXPECT_FALSE(builtChild(poster, "videoPosterPreview"));

    // A new source starts over at its first candidate.
    poster->setProperty("source", url("/clips/b.mov"));
    EXPECT_EQ(state->index(), 0);
    EXPECT_EQ(state->candidate(), url("/clips/b_poster.webp"));
}

TEST_F(VideoPosterViewTest, AnEmptySourceShowsThePreviewAtOnce) {
    Scene scene(sceneOf(R"(VideoPosterView { objectName: "poster"; width: 80; height: 40 })"));
    QQuickItem* poster = scene.item("poster");
    ASSERT_TRUE(poster);
    auto* state = poster->property("posterState").value<VideoPosterViewState*>();
    EXPECT_TRUE(state->candidates().isEmpty());
    EXPECT_EQ(state->index(), 0);
    EXPECT_FALSE(builtChild(poster, "videoPosterStill"));
    EXPECT_TRUE(builtChild(poster, "videoPosterPreview")) << "no still to wait for";
    EXPECT_EQ(server.requestCount("/clips/gone.png"), 0);
}

TEST_F(VideoPosterViewTest, WithEveryStillMissingTheClipItselfIsShown) {
    Scene scene(sceneOf(R"(VideoPosterView { objectName: "poster"; width: 80; height: 40 })"));
    QQuickItem* poster = scene.item("poster");
    ASSERT_TRUE(poster);
    poster->setProperty("source", url("/clips/gone.mp4"));
    ASSERT_TRUE(spinUntil([&] { return builtChild(poster, "videoPosterPreview") != nullptr; }));
    auto* state = poster->property("posterState").value<VideoPosterViewState*>();
    EXPECT_EQ(state->index(), 18);
    EXPECT_EQ(server.requestCount("/clips/gone.png"), 1) << "the last candidate was tried";
    EXPECT_FALSE(builtChild(poster, "videoPosterStill"));
    EXPECT_EQ(builtChild(poster, "videoPosterPreview")->property("source").toString(), url("/clips/gone.mp4"));
}

TEST_F(VideoPosterViewTest, ADecorationClipPlaysMutedInsteadOfAPoster) {
    Scene scene(sceneOf(R"(VideoPosterView {
        objectName: "poster"; width: 80; height: 40; decorationClipsPlay: true })"));
    QQuickItem* poster = scene.item("poster");
    ASSERT_TRUE(poster);
    poster->setProperty("source", url("/app_assets/profile_headers/h1.webm"));
    QQuickItem* clip = builtChild(poster, "videoPosterDecorationClip");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->property("muted").toBool());
    EXPECT_EQ(clip->property("volume").toDouble(), 0);
    EXPECT_EQ(clip->property("visibilityMargin").toDouble(), 180);
    EXPECT_TRUE(clip->property("autoplay").toBool());
    EXPECT_TRUE(clip->property("looping").toBool());
    EXPECT_FALSE(builtChild(poster, "videoPosterStill"));
    EXPECT_FALSE(builtChild(poster, "videoPosterPreview"));

    poster->setProperty("decorationClipsPlay", false);
    EXPECT_FALSE(clip->property("autoplay").toBool());
    EXPECT_FALSE(clip->property("looping").toBool());
}

using AppMediaViewTest = MediaViewsTest;

TEST_F(AppMediaViewTest, PicksTheViewForTheReference) {
    struct Case {
        const char* path;
        const char* settings;
        const char* shown;  // the loader that builds
    };
    const Case cases[] = {
        {"/m/a.png", "", "appMediaImage"},
        {"/m/a.mp4", "", "appMediaClip"},
        {"/m/a.webm", "", "appMediaWebm"},
        {"/m/A.WEBM?v=2", "", "appMediaWebm"},
        {"/m/a.webm", "stillPosterForClips: true", "appMediaPoster"},
        {"/m/a.mp4", "stillPosterForClips: true", "appMediaPoster"},
        {"/m/a.mp4", "placeholderForClips: true; stillPosterForClips: true", "appMediaPlaceholder"},
        {"/m/a.jpg", "deferUntilVisible: true; y: 2000", "appMediaImage"},
    };
    const char* loaders[] = {"appMediaImage", "appMediaClip", "appMediaWebm", "appMediaPoster", "appMediaPlaceholder"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.settings);
        const QByteArray view =
            QByteArray("AppMediaView { objectName: \"media\"; width: 60; height: 40; ") + c.settings + " }";
        Scene scene(sceneOf(view.constData()));
        QQuickItem* media = scene.item("media");
        ASSERT_TRUE(media);
        media->setProperty("source", url(c.path));
        for (const char* loader : loaders) {
            EXPECT_EQ(builtChild(media, loader) != nullptr, qstrcmp(loader, c.shown) == 0) << loader;
        }
    }
}

TEST_F(AppMediaViewTest, APlaceholderForAClipLoadsNothing) {
    Scene scene(sceneOf(R"(AppMediaView {
        objectName: "media"; width: 60; height: 40; placeholderForClips: true; source: "assets/intro/a.mp4" })"));
    QQuickItem* box = builtChild(scene.item("media"), "appMediaPlaceholder");
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->property("loading").toBool());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AppMediaViewTest, ADeferredAnimatedPictureIsBuiltOnlyOnScreen) {
    server.route("/m/a.gif", {200, test::twoFrameGif(), "image/gif"});
    Scene scene(sceneOf(R"(AppMediaView {
        objectName: "media"; y: 2000; width: 60; height: 40; deferUntilVisible: true })"));
    QQuickItem* media = scene.item("media");
    ASSERT_TRUE(media);
    media->setProperty("source", url("/m/a.gif"));
    scene.runVisibilityChecks();
    EXPECT_FALSE(builtChild(media, "appMediaImage"));
    EXPECT_EQ(media->width(), 60);
    EXPECT_EQ(server.requestCount("/m/a.gif"), 0);

    media->setY(0);
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* image = builtChild(media, "appMediaImage");
        return image && image->property("ready").toBool();
    }));
}

TEST_F(AppMediaViewTest, AnAppAssetReferenceResolvesBelowTheAssetsBase) {
    Scene scene(sceneOf(R"(AppMediaView { objectName: "media"; width: 60; height: 40 })"));
    QQuickItem* media = scene.item("media");
    ASSERT_TRUE(media);
    media->setProperty("source", QStringLiteral("/assets/notice_characters/rank.webp"));
    const QString resolved = media->property("address").toString();
    EXPECT_TRUE(resolved.endsWith(QLatin1String("/app_assets/notice_characters/rank.webp"))) << resolved.toStdString();
    EXPECT_EQ(builtChild(media, "appMediaImage")->property("source").toString(), resolved);
}

TEST_F(AppMediaViewTest, ReportsFailureAndReadinessOfTheShownView) {
    server.route("/m/ok.png", {200, test::pngBytes(20, 20), "image/png"});
    server.route("/m/gone.png", {404, "no", "text/plain"});
    server.route("/m/gone.mp4", {404, "no", "text/plain"});
    struct Case {
        const char* source;  // "" for none; a path is served by the loopback server
        const char* settings;
        bool failed;
        bool ready;
    };
    const Case cases[] = {
        {"/m/ok.png", "", false, true},
        {"/m/gone.png", "", true, false},
        {"", "", true, false},  // nothing to show fails at once, so callers fall back
        {"/m/gone.mp4", "", true, false},
        {"/m/gone.mp4", "placeholderForClips: true", false, true},
        {"/m/gone.mp4", "stillPosterForClips: true", true, false},  // every still, then the clip, missing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " " + c.settings);
        const QByteArray view =
            QByteArray("AppMediaView { objectName: \"media\"; width: 60; height: 40; ") + c.settings + " }";
        Scene scene(sceneOf(view.constData()));
        QQuickItem* media = scene.item("media");
        ASSERT_TRUE(media);
        media->setProperty("source", *c.source ? url(c.source) : QString());
        EXPECT_TRUE(spinUntil([&] {
            return media->property("failed").toBool() == c.failed && media->property("ready").toBool() == c.ready;
        })) << "failed " << media->property("failed").toBool() << " ready " << media->property("ready").toBool();
        if (c.failed) EXPECT_FALSE(media->property("ready").toBool());
    }

    // A deferred clip off screen is not built: neither failed nor ready.
    Scene scene(sceneOf(R"(AppMediaView { objectName: "media"; y: 2000; width: 60; height: 40; deferUntilVisible: true })"));
    QQuickItem* media = scene.item("media");
    media->setProperty("source", url("/m/gone.mp4"));
    scene.runVisibilityChecks();
    EXPECT_FALSE(media->property("failed").toBool());
    EXPECT_FALSE(media->property("ready").toBool());
}

using InlineVideoPreviewTest = MediaViewsTest;

TEST_F(InlineVideoPreviewTest, FetchesTheClipThroughTheMediaCacheAndPlaysOnlyOnScreen) {
    test::FakePreviewPlayers players;
    server.route("/m/clip.mp4", {200, QByteArray(64, 'x'), "video/mp4"});
    Scene scene(sceneOf(R"(InlineVideoPreviewState { id: st; objectName: "state"; target: box }
    Item { id: box; objectName: "box"; width: 50; height: 50 })"));
    auto* state = scene.root->findChild<InlineVideoPreviewState*>(QStringLiteral("state"));
    QQuickItem* box = scene.item("box");
    ASSERT_TRUE(state && box);
    state->setSource(url("/m/clip.mp4"));
    ASSERT_TRUE(spinUntil([&] { return state->shouldPlay(); }));
    ASSERT_TRUE(state->fileSource().isLocalFile());
    EXPECT_EQ(QFileInfo(state->fileSource().toLocalFile()).size(), 64);

    box->setY(300 + 200);  // beyond the 120 px margin
    scene.runVisibilityChecks();
    EXPECT_FALSE(state->shouldPlay());
    state->setPlayRegardlessOfVisibility(true);
    EXPECT_TRUE(state->shouldPlay());
    state->setAutoplay(false);
    EXPECT_FALSE(state->shouldPlay());

    state->setAutoplay(true);
    state->playbackFailed(QStringLiteral("decode"));
    EXPECT_FALSE(state->shouldPlay());
    EXPECT_EQ(state->errorString(), QStringLiteral("decode"));
    EXPECT_EQ(server.requestCount("/m/clip.mp4"), 1);
}

TEST_F(InlineVideoPreviewTest, AClipThatCannotBeFetchedFails) {
    server.route("/m/gone.mp4", {404, "no", "text/plain"});
    Scene scene(sceneOf(R"(InlineVideoPreview { objectName: "clip"; width: 50; height: 50 })"));
    QQuickItem* clip = scene.item("clip");
    ASSERT_TRUE(clip);
    clip->setProperty("source", url("/m/gone.mp4"));
    ASSERT_TRUE(spinUntil([&] { return clip->property("failed").toBool(); }));
    EXPECT_FALSE(clip->property("playing").toBool());
    EXPECT_TRUE(builtChild(clip, "inlineVideoError"));
}

}  // namespace
}  // namespace quorvinel
