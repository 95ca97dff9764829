#include "../images/image_scene.h"
#include "core/boot/app_lifecycle.h"
#include "core/media_view/media_view_types.h"
#include "core/media_view/looping_video_state.h"
#include "core/media_view/preview_start_slots.h"
#include "core/media_view/preview_video_surfaces.h"
#include "core/service_reset.h"
#include "fake_preview_player.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <QQuickItem>

#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::Scene;
using test::spinUntil;

TEST(PreviewFrameRectTest, CoversOrFitsTheBoxAtItsAlignment) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr int kStretch = 0, kFit = 1, kCrop = 2;
    struct Case {
        QSizeF video;
        QSizeF box;
        int fillMode;
        double ax, ay;
        QRectF expected;
    };
    const Case cases[] = {
        {{160, 90}, {100, 100}, kCrop, 0, 0, {-38.888888888888886, 0, 177.77777777777777, 100}},
        {{160, 90}, {100, 100}, kCrop, -1, 0, {0, 0, 177.77777777777777, 100}},
        {{160, 90}, {100, 100}, kCrop, 1, 0, {-77.77777777777777, 0, 177.77777777777777, 100}},
        {{160, 90}, {100, 100}, kFit, 0, 0, {0, 21.875, 100, 56.25}},
        {{160, 90}, {100, 100}, kFit, 0, 1, {0, 43.75, 100, 56.25}},
        {{160, 90}, {100, 100}, kStretch, 0, -1, {0, 0, 100, 56.25}},
        // The size not known yet: the whole box, for the player's own fit.
        {{0, 0}, {100, 50}, kCrop, 0, 0, {0, 0, 100, 50}},
        {{nan, 90}, {100, 50}, kCrop, 0, 0, {0, 0, 100, 50}},
        // An alignment beyond the edges or not a number stays inside them.
        {{160, 90}, {100, 100}, kCrop, 7, nan, {-77.77777777777777, 0, 177.77777777777777, 100}},
        {{160, 90}, {0, 100}, kCrop, 0, 0, {}},
    };
    for (const Case& c : cases) {
        const QRectF r = previewFrameRect(c.video, c.box, c.fillMode, c.ax, c.ay);
        EXPECT_NEAR(r.x(), c.expected.x(), 1e-6);
        EXPECT_NEAR(r.y(), c.expected.y(), 1e-6);
        EXPECT_NEAR(r.width(), c.expected.width(), 1e-6);
        EXPECT_NEAR(r.height(), c.expected.height(), 1e-6);
    }
}

class PreviewViewsTest : public ::testing::Test {
protected:
    void SetUp() override { resetServicesForTesting(); }
    void TearDown() override { resetServicesForTesting(); }

    static QByteArray gridOf(const char* view, int count) {
        // Four columns of 95 x 60 cells: all of them inside the 400 x 300 window.
        return QByteArray(R"(
import QtQuick
import Quorvinel.Core.MediaView
Item {
    anchors.fill: parent
    Repeater {
        model: )") + QByteArray::number(count) + R"(
        )" + view + R"( {
            objectName: "cell" + index
            x: (index % 4) * 100; y: Math.floor(index / 4) * 60
            width: 95; height: 55
            source: "file:///clips/" + index + ".mp4"
        }
    }
})";
    }
    // The Repeater's cells, which are child items of the scene's root.
    static QList<QQuickItem*> cells(const Scene& scene, int count) {
        QList<QQuickItem*> out;
        for (QQuickItem* child : scene.root->childItems()) {
            if (child->objectName().startsWith(QLatin1String("cell"))) out << child;
        }
        EXPECT_EQ(out.size(), count);
        return out;
    }
    static int withController(const QList<QQuickItem*>& views) {
        int n = 0;
        for (QQuickItem* v : views) {
            auto* state = v->property("previewState").value<QObject*>();
            n += state && state->property("controller").value<QObject*>() ? 1 : 0;
        }
        return n;
    }
    int outstanding() const { return PreviewStartSlots::instance().outstanding(); }

    test::FakePreviewPlayers players;
};

TEST_F(PreviewViewsTest, APageOfTwentyInlinePreviewsLoadsEveryClipOnScreenWithoutStartSlots) {
    Scene scene(gridOf("InlineVideoPreview", 20));
    const QList<QQuickItem*> views = cells(scene, 20);
    ASSERT_TRUE(spinUntil([&] { return players.made() == 20; }));
    for (int i = 0; i < 20; ++i) players.at(i)->succeed();
    ASSERT_TRUE(spinUntil([&] { return withController(views) == 20; }));
    EXPECT_EQ(outstanding(), 0) << "start slots are the still previews'";

    // One preview scrolls away: its player goes, no other is made.
    QQuickItem* first = views.value(0);
    ASSERT_TRUE(first);
    first->setY(2000);
    scene.runVisibilityChecks();
    ASSERT_TRUE(spinUntil([&] { return players.log->alive == 19; }));
    EXPECT_EQ(players.made(), 20);
    EXPECT_FALSE(first->property("previewState").value<QObject*>()->property("controller").value<QObject*>());
}

TEST_F(PreviewViewsTest, BackgroundUnloadsInlinePreviewsButOnlyPausesThoseThatIgnoreVisibility) {
    Scene scene(QByteArray(R"(
import QtQuick
import Quorvinel.Core.MediaView
Item {
    anchors.fill: parent
    InlineVideoPreview { objectName: "onScreen"; width: 80; height: 45; source: "file:///clips/a.mp4" }
    InlineVideoPreview { objectName: "always"; y: 60; width: 80; height: 45; source: "file:///clips/b.mp4"
                         playRegardlessOfVisibility: true }
})"));
    QQuickItem* onScreen = scene.item("onScreen");
    QQuickItem* always = scene.item("always");
    ASSERT_TRUE(spinUntil([&] { return players.made() == 2; }));
    players.at(0)->succeed();
    players.at(1)->succeed();
    ASSERT_TRUE(spinUntil([&] { return onScreen->property("ready").toBool() && always->property("ready").toBool(); }));

    AppLifecycle::instance().setState(AppLifecycleState::Paused);
    ASSERT_TRUE(spinUntil([&] { return players.log->alive == 1; }));
    EXPECT_FALSE(onScreen->property("ready").toBool());
    auto* kept = static_cast<test::FakePreviewPlayer*>(
        always->property("previewState").value<QObject*>()->property("controller").value<QObject*>());
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->playing);
    EXPECT_EQ(kept->volumes.back(), 0);
    EXPECT_EQ(outstanding(), 0);

    AppLifecycle::instance().setState(AppLifecycleState::Resumed);
    ASSERT_TRUE(spinUntil([&] { return players.made() == 3; }));
    EXPECT_TRUE(kept->playing);
}

TEST_F(PreviewViewsTest, StillPreviewsStaggerTakeFourSlotsAndAFailureStaysUntilAnotherLink) {
    test::FakeClock clock;
    Scene scene(gridOf("VideoPreview", 6));
    const QList<QQuickItem*> views = cells(scene, 6);
    scene.runVisibilityChecks();
    clock.advance(450ms);
    ASSERT_EQ(players.made(), 4);
    players.at(0)->fail(QStringLiteral("broken clip"));
    for (int i = 1; i < 4; ++i) players.at(i)->succeed();
    QQuickItem* failed = nullptr;
    for (QQuickItem* v : views) {
        if (v->property("failed").toBool()) failed = v;
    }
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->property("errorString").toString(), QStringLiteral("Exception: broken clip"));
    // Without failure contents the placeholder stands in, with its play icon.
    EXPECT_TRUE(test::Scene::shown(failed, "mediaPlaceholderPlay"));
    // The failed one's slot went to a fifth.
    clock.advance(450ms);
    ASSERT_EQ(players.made(), 5);
    EXPECT_LE(players.log->peakAlive, 4);

    // Away and back: still failed, no new player for it.
    failed->setY(2000);
    scene.runVisibilityChecks();
    failed->setY(0);
    scene.runVisibilityChecks();
    clock.advance(1s);
    EXPECT_TRUE(failed->property("failed").toBool());
    EXPECT_EQ(players.made(), 5);

    // Another link clears it and starts it again once a slot is free.
    players.at(4)->succeed();
    for (QQuickItem* v : views) {
        if (v != failed) v->setY(2000);
    }
    scene.runVisibilityChecks();
    EXPECT_EQ(outstanding(), 0);
    failed->setProperty("source", QStringLiteral("file:///clips/other.mp4"));
    EXPECT_FALSE(failed->property("failed").toBool());
    clock.advance(450ms);
    ASSERT_EQ(players.made(), 6);
    EXPECT_EQ(players.log->made.back().location, QStringLiteral("/clips/other.mp4"));
    EXPECT_LE(players.log->peakAlive, 4);
    EXPECT_EQ(scene.warnings(), QString());
}

// What each preview shows before its frame, after a failure and with its
// frame: the placeholder (ring while it may load, else play icon), the
// small ring, the broken-media icon or the host's failure contents.
TEST_F(PreviewViewsTest, EachPreviewStandsInForItsFrameUntilItComes) {
    const QByteArray views = R"(
import QtQuick
import Quorvinel.Core.MediaView
Item {
    anchors.fill: parent
    Component { id: hostError; Rectangle { objectName: "hostError" } }
    %1 { objectName: "plain"; width: 80; height: 45; source: "file:///clips/a.mp4" }
    %1 { objectName: "hosted"; y: 60; width: 80; height: 45; source: "file:///clips/b.mp4"; error: hostError }
    %1 { objectName: "playing"; y: 120; width: 80; height: 45; source: "file:///clips/c.mp4" }
})";
    struct Case {
        const char* view;
        const char* loading;  // shown until the player is ready
        const char* broken;   // shown on a failure without host contents
        const char* frame;
    };
    const Case cases[] = {
        {"VideoPreview", "mediaPlaceholderRing", "mediaPlaceholderPlay", "videoPreviewFrame"},
        {"InlineVideoPreview", "inlineVideoLoading", "inlineVideoBroken", "inlineVideoOutput"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        const int first = players.made();
        test::FakeClock clock;
        Scene scene(QString::fromUtf8(views).arg(QLatin1String(c.view)).toUtf8());
        scene.runVisibilityChecks();
        clock.advance(450ms);
        ASSERT_TRUE(spinUntil([&] { return players.made() == first + 3; }));
        for (const char* name : {"plain", "hosted", "playing"}) {
            EXPECT_TRUE(Scene::shown(scene.item(name), c.loading)) << name;
            EXPECT_FALSE(Scene::shown(scene.item(name), c.frame)) << name;
        }
        // The player of a clip by its file.
        auto playerOf = [&](const char* clip) {
            for (int i = first; i < players.made(); ++i)
                if (players.at(i)->request.location.endsWith(QLatin1String(clip))) return players.at(i);
            return static_cast<test::FakePreviewPlayer*>(nullptr);
        };
        ASSERT_TRUE(playerOf("/a.mp4") && playerOf("/b.mp4") && playerOf("/c.mp4"));
        playerOf("/a.mp4")->fail(QStringLiteral("broken"));
        playerOf("/b.mp4")->fail(QStringLiteral("broken"));
        playerOf("/c.mp4")->succeed();
        ASSERT_TRUE(spinUntil([&] { return scene.item("playing")->property("ready").toBool(); }));
        ASSERT_TRUE(spinUntil([&] { return scene.item("hosted")->property("failed").toBool(); }));
        EXPECT_TRUE(Scene::shown(scene.item("plain"), c.broken));
        EXPECT_FALSE(Scene::shown(scene.item("plain"), c.loading));
        EXPECT_TRUE(Scene::shown(scene.item("hosted"), "hostError"));
        EXPECT_FALSE(Scene::shown(scene.item("hosted"), c.broken));
        EXPECT_TRUE(Scene::shown(scene.item("playing"), c.frame));
        EXPECT_FALSE(Scene::shown(scene.item("playing"), c.loading));
        EXPECT_FALSE(Scene::shown(scene.item("playing"), c.broken));
        EXPECT_EQ(scene.warnings(), QString());
    }
}

TEST_F(PreviewViewsTest, TheLoaderIntroLoadsAnAssetOnceAndAFailureForgetsIt) {
    LoopingVideoState intro;
    QStringList ready, failed;
    QObject::connect(&intro, &LoopingVideoState::ready, [&](const QString& a) { ready << a; });
    QObject::connect(&intro, &LoopingVideoState::failed, [&](const QString& a) { failed << a; });
    const QString dark = QStringLiteral("assets/logo/loadd_full.webm");

    intro.loadSource(dark);
    intro.loadSource(dark);  // while the first runs
    ASSERT_EQ(players.made(), 1);
    const PreviewPlayerRequest expected{PreviewPlayerRequest::Kind::Asset, QStringLiteral("qrc:/") + dark, false};
    EXPECT_EQ(players.log->made.front(), expected);
    EXPECT_TRUE(intro.loading());
    EXPECT_EQ(intro.currentAsset(), dark);
    players.at(0)->succeed();
    EXPECT_TRUE(intro.initialised());
    EXPECT_FALSE(intro.loading());
    EXPECT_EQ(intro.controller(), players.at(0));
    EXPECT_TRUE(players.at(0)->looping);
    EXPECT_TRUE(players.at(0)->playing);
    EXPECT_EQ(players.at(0)->volumes, std::vector<double>{0.0});
    intro.loadSource(dark);  // playing already
    EXPECT_EQ(players.made(), 1);
    EXPECT_EQ(ready, QStringList{dark});

    // Another asset (the orientation flipped) replaces the player; it fails.
    const QString light = QStringLiteral("assets/logo/loadl.webm");
    intro.loadSource(light);
    ASSERT_EQ(players.made(), 2);
    EXPECT_EQ(players.log->alive, 1) << "the old player went first";
    EXPECT_EQ(intro.controller(), nullptr);
    players.at(1)->fail(QStringLiteral("no such asset"));
    EXPECT_EQ(failed, QStringList{light});
    EXPECT_TRUE(intro.currentAsset().isEmpty());
    EXPECT_FALSE(intro.initialised());
    EXPECT_FALSE(intro.loading());
    EXPECT_EQ(players.log->alive, 0);
    intro.loadSource(light);  // tried again
    EXPECT_EQ(players.made(), 3);
}

}  // namespace
}  // namespace quorvinel
