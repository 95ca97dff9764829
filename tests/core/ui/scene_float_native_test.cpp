// A lone floating part at rest on an X11 window drawn through OpenGL: it
// turns in a small window of its own over the same pixels the main window
// showed, the main window draws nothing meanwhile, and the part comes back
// into the main window for whatever would lie over it or move it.
#include "core/ui/render_turns.h"
#include "core/ui/scene_float.h"
#include "core/ui/scene_float_native.h"
#include "quick_test_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScopeGuard>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace quorvinel {
namespace {

using test::largestDifference;
using test::spinUntil;

const QByteArray kScene = R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
Item {
    id: scene
    anchors.fill: parent
    property real partX: 60
    property bool turning: false
    property bool pulsing: false
    property bool second: false
    property real secondX: 140
    property real secondY: 90
    property alias popup: popup
    property alias aside: aside
    Item {
        objectName: "content"
        anchors.fill: parent
        layer.enabled: SceneFloatLayer.layered
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: "#203040" }
                GradientStop { position: 1; color: "#a06030" }
            }
        }
        Rectangle {
            x: 70; y: 50; width: 30; height: 60; color: "#30c060"
            SequentialAnimation on color {
                running: scene.pulsing
                loops: Animation.Infinite
                ColorAnimation { to: "#c03060"; duration: 400 }
                ColorAnimation { to: "#30c060"; duration: 400 }
            }
        }
        Item {
            x: 20; y: 20; width: 220; height: 160
            clip: true
            SceneFloat {
                objectName: "slot"
                x: scene.partX; y: 40; width: 40; height: 40
                floating: true
                bleed: 6
                Rectangle {
                    objectName: "part"
                    x: -6; y: -6; width: 52; height: 52; radius: 26
                    color: "#80e08a2c"
                    RotationAnimation on rotation {
                        running: scene.turning
                        from: 0; to: 360; duration: 900; loops: Animation.Infinite
                    }
                    Rectangle { x: 10; y: 10; width: 12; height: 12; color: "#f0f0f0" }
                }
            }
            Loader {
                active: scene.second
                sourceComponent: SceneFloat {
                    objectName: "second"
                    x: scene.secondX; y: scene.secondY; width: 30; height: 30
                    floating: true
                    Rectangle { anchors.fill: parent; color: "#c04080" }
                }
            }
        }
    }
    Item {
        id: floats
        anchors.fill: parent
        Component.onCompleted: SceneFloatLayer.layer = floats
    }
    // Over the part.
    Popup { id: popup; x: 80; y: 60; width: 60; height: 40 }
    // Far from it, as a tooltip where the pointer rests.
    Popup { id: aside; x: 250; y: 190; width: 50; height: 30 }
}
)";

class SceneFloatNativeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_TRUE(ui.root);
        ui.window.setPosition(0, 0);
        ASSERT_TRUE(ui.show());
        ASSERT_TRUE(spinUntil([&] { return ui.window.isExposed(); }));
        connect();
    }
    void TearDown() override { layer().setNativeAllowed(true); }

    static SceneFloatLayer& layer() { return SceneFloatLayer::instance(); }
    static SceneFloatNativeWindow* nativeWindow() { return layer().nativeWindows().value(0); }
    QQuickItem* part() { return ui.root->findChild<QQuickItem*>(QStringLiteral("part")); }
    bool inOwnWindow() {
        return layer().native() && nativeWindow() && nativeWindow()->isExposed() &&
               part()->window() == nativeWindow() && ownFrames_ > 0;
    }
    bool backInMainWindow() { return !layer().native() && part()->window() == &ui.window; }
    // What the screen shows of the window, child windows included.
    QImage onScreen() {
        return ui.window.screen()->grabWindow(0, 0, 0, ui.window.width(), ui.window.height()).toImage();
    }
    void connect() {
        QObject::connect(&ui.window, &QQuickWindow::frameSwapped, &ui.window, [this] { ++mainFrames_; },
                         Qt::QueuedConnection);
        QObject::connect(&layer(), &SceneFloatLayer::nativeChanged, &ui.window, [this] {
            if (nativeWindow() && !watched_) {
                watched_ = true;
                QObject::connect(nativeWindow(), &QQuickWindow::frameSwapped, &ui.window,
                                 [this] { ++ownFrames_; }, Qt::QueuedConnection);
            }
        });
    }
    // Lets both windows show what they were given.
    void settle() {
        const int main = mainFrames_;
        ui.window.update();
        ASSERT_TRUE(spinUntil([&] { return mainFrames_ > main; }));
        const int own = ownFrames_;
        if (nativeWindow() && nativeWindow()->isVisible()) {
            nativeWindow()->update();
            ASSERT_TRUE(spinUntil([&] { return ownFrames_ > own; }));
        }
    }

    test::UiTestWindow ui{QSize(320, 240), kScene};
    int mainFrames_ = 0;
    int ownFrames_ = 0;
    bool watched_ = false;
};

TEST_F(SceneFloatNativeTest, APartAtRestTurnsInItsOwnWindowOverTheSamePixels) {
    layer().setNativeAllowed(false);
    ASSERT_TRUE(spinUntil([&] { return backInMainWindow(); }));
    settle();
    const QImage inMainWindow = onScreen();

    layer().setNativeAllowed(true);
    ASSERT_TRUE(spinUntil([&] { return inOwnWindow(); }));
    settle();
    // The slot's box grown by its bleed, in the window.
    EXPECT_EQ(nativeWindow()->geometry(), QRect(74, 54, 52, 52));
    EXPECT_LE(largestDifference(onScreen(), inMainWindow), 2);

    // Turning, it draws in its own window only.
    ui.root->setProperty("turning", true);
    const int started = ownFrames_;
    ASSERT_TRUE(spinUntil([&] { return ownFrames_ >= started + 5; }));
    const int main = mainFrames_;
    const int own = ownFrames_;
    ASSERT_TRUE(spinUntil([&] { return ownFrames_ >= own + 30; }));
    EXPECT_EQ(mainFrames_, main);
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// Each brings the part back at once, and it goes again once all stands still.
TEST_F(SceneFloatNativeTest, ThePartComesBackForACoverAPopupAMoveOrAHiddenWindow) {
    struct Case {
        const char* name;
        std::function<void()> begin;
        std::function<void()> end;
        QRect after;
    };
    const QRect place(74, 54, 52, 52);
    QObject* popup = ui.root->property("popup").value<QObject*>();
    const std::vector<Case> cases = {
        {"a cover", [] { layer().changeCoverCount(1); }, [] { layer().changeCoverCount(-1); }, place},
        {"a popup", [popup] { QMetaObject::invokeMethod(popup, "open"); },
         [popup] { QMetaObject::invokeMethod(popup, "close"); }, place},
        {"a move", [this] { ui.root->setProperty("partX", 90); }, [] {}, place.translated(30, 0)},
        {"a hidden window", [this] { ui.window.hide(); }, [this] { ui.window.show(); }, place.translated(30, 0)},
    };
    ui.root->setProperty("turning", true);
    ASSERT_TRUE(spinUntil([&] { return inOwnWindow(); }));
    for (const Case& c : cases) {
        c.begin();
        EXPECT_TRUE(spinUntil([&] { return backInMainWindow(); })) << c.name;
        c.end();
        EXPECT_TRUE(spinUntil([&] { return inOwnWindow(); })) << c.name;
        EXPECT_EQ(nativeWindow()->geometry(), c.after) << c.name;
    }
}

// A popup far from the part (a tooltip where the pointer rests) leaves it
// turning in its own window; one moved over it brings it back until it
// moves away again.
TEST_F(SceneFloatNativeTest, APopupAwayFromThePartLeavesItInItsOwnWindow) {
    QObject* aside = ui.root->property("aside").value<QObject*>();
    ui.root->setProperty("turning", true);
    ASSERT_TRUE(spinUntil([&] { return inOwnWindow(); }));
    int cameBack = 0;
    const QMetaObject::Connection counting = QObject::connect(&layer(), &SceneFloatLayer::nativeChanged, &ui.window,
                                                              [&] { cameBack += !layer().native(); });
    const auto stopCounting = qScopeGuard([&] { QObject::disconnect(counting); });

    QMetaObject::invokeMethod(aside, "open");
    ASSERT_TRUE(spinUntil([&] { return aside->property("opened").toBool(); }));
    // Long past the moment it would take to come back and go again.
    const int own = ownFrames_;
    ASSERT_TRUE(spinUntil([&] { return ownFrames_ >= own + 40; }));
    EXPECT_EQ(cameBack, 0);
    EXPECT_TRUE(inOwnWindow());

    aside->setProperty("x", 90);
    aside->setProperty("y", 70);
    EXPECT_TRUE(spinUntil([&] { return backInMainWindow(); })) << "a popup moved over the part";
    aside->setProperty("x", 250);
    aside->setProperty("y", 190);
    EXPECT_TRUE(spinUntil([&] { return inOwnWindow(); })) << "the popup moved away again";

    const int before = cameBack;
    QMetaObject::invokeMethod(aside, "close");
    ASSERT_TRUE(spinUntil([&] { return !aside->property("visible").toBool(); }));
    const int after = ownFrames_;
    ASSERT_TRUE(spinUntil([&] { return ownFrames_ >= after + 20; }));
    EXPECT_EQ(cameBack, before) << "the part came back as the popup elsewhere closed";
    EXPECT_TRUE(inOwnWindow());
}

// Mesa's software rasteriser walks every context's scenes on each upload
// without their owners' lock, so a part's window never draws while the main
// one does: with the turn held elsewhere, both windows' next frames wait
// for it, and both draw once it is given back.
TEST_F(SceneFloatNativeTest, ThePartsWindowAndTheMainWindowTakeTurnsAtTheirFrames) {
    ui.root->setProperty("turning", true);
    ASSERT_TRUE(spinUntil([&] { return inOwnWindow(); }));
    RenderTurns& turns = RenderTurns::instance();
    EXPECT_TRUE(turns.follows(&ui.window));
    EXPECT_TRUE(turns.follows(nativeWindow()));
    const int token = 0;
    ASSERT_TRUE(spinUntil([&] { return turns.tryTake(&token); }));
    ui.window.update();
    // Both render threads stand at the turn: neither can draw past it.
    EXPECT_TRUE(spinUntil([&] { return turns.waiting() == 2; }));
    EXPECT_EQ(turns.holder(), &token);
    // A frame the interface thread asks of the part's window meanwhile does
    // not hold it behind the frame stood at the turn (which would have been
    // taken over by the time it went on).
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(nativeWindow(), &request);
    EXPECT_EQ(turns.holder(), &token);
    const int main = mainFrames_;
    const int own = ownFrames_;
    turns.give(&token);
    // Both draw on (the part keeps turning, so one of them may stand at the
    // turn at any moment after).
    EXPECT_TRUE(spinUntil([&] { return mainFrames_ > main && ownFrames_ > own; }));
}

// The part comes back into the main window at once while a frame stands at
// the turn: its window leaves the main one's bounds without waiting for its
// render thread, which waits for that turn, and is put back where the part
// floats next.
TEST_F(SceneFloatNativeTest, ThePartComesBackWithoutWaitingForAFrameStoodAtTheTurn) {
    ui.root->setProperty("turning", true);
    ASSERT_TRUE(spinUntil([&] { return inOwnWindow(); }));
    SceneFloatNativeWindow* own = nativeWindow();
    RenderTurns& turns = RenderTurns::instance();
    const int token = 0;
    ASSERT_TRUE(spinUntil([&] { return turns.tryTake(&token); }));
    // The part's next frame stands at the turn.
    ASSERT_TRUE(spinUntil([&] { return turns.waiting() > 0; }));
    layer().changeCoverCount(1);
    EXPECT_EQ(turns.holder(), &token) << "the interface thread waited for the turn until it was taken over";
    EXPECT_TRUE(backInMainWindow());
    EXPECT_FALSE(QRect(QPoint(0, 0), ui.window.size()).intersects(own->geometry()))
        << "the part's window still stands over the main one";
    turns.give(&token);
    layer().changeCoverCount(-1);
    EXPECT_TRUE(spinUntil([&] { return inOwnWindow(); }));
    EXPECT_EQ(nativeWindow(), own) << "a window of its own made anew";
    EXPECT_EQ(nativeWindow()->geometry(), QRect(74, 54, 52, 52));
}

// The main window draws under the turning part: it reads the part's
// backdrop at each frame and the part's window shows each one it is sent,
// both at once.
TEST_F(SceneFloatNativeTest, BothWindowsDrawOnWhileTheMainOneChangesUnderThePart) {
    ui.root->setProperty("turning", true);
    ASSERT_TRUE(spinUntil([&] { return inOwnWindow(); }));
    ui.root->setProperty("pulsing", true);
    const int main = mainFrames_;
    const int own = ownFrames_;
    EXPECT_TRUE(spinUntil([&] { return mainFrames_ >= main + 60 && ownFrames_ >= own + 60; }));
    EXPECT_TRUE(inOwnWindow());
}

// A grab of the main window (the theme's cross-fade) while the part turns:
// the grab waits for the part's frame, and the part's frames go on after it.
TEST_F(SceneFloatNativeTest, AGrabOfTheMainWindowTakesATurnAndGivesItBack) {
    ui.root->setProperty("turning", true);
    ASSERT_TRUE(spinUntil([&] { return inOwnWindow(); }));
    for (int i = 0; i < 20; ++i) {
        ASSERT_FALSE(ui.window.grabWindow().isNull()) << i;
        RenderTurns::instance().giveAfterGrab(&ui.window);
        const int own = ownFrames_;
        ASSERT_TRUE(spinUntil([&] { return ownFrames_ > own; })) << i;
    }
    EXPECT_TRUE(inOwnWindow());
}

// A window made ahead waits out of the main window's bounds, drawn once and
// showing nothing on screen, and the part turns in that one when it goes.
TEST_F(SceneFloatNativeTest, AWindowMadeAheadWaitsOutOfSightForThePart) {
    const auto ownWindows = [this] {
        return ui.window.findChildren<SceneFloatNativeWindow*>(Qt::FindDirectChildrenOnly);
    };
    layer().setNativeAllowed(false);
    ASSERT_TRUE(spinUntil([&] { return backInMainWindow(); }));
    qDeleteAll(ownWindows());
    settle();
    const QImage before = onScreen();

    layer().setNativeAllowed(true);
    // Kept in the main window meanwhile.
    bool covered = true;
    layer().changeCoverCount(1);
    const auto uncover = qScopeGuard([&] {
        if (covered) layer().changeCoverCount(-1);
    });
    layer().prepareWindow();
    ASSERT_EQ(ownWindows().size(), 1);
    SceneFloatNativeWindow* ahead = ownWindows().first();
    int drawn = 0;
    const QMetaObject::Connection counting =
        QObject::connect(ahead, &QQuickWindow::frameSwapped, &ui.window, [&] { ++drawn; }, Qt::QueuedConnection);
    const auto stopCounting = qScopeGuard([&] { QObject::disconnect(counting); });
    ASSERT_TRUE(spinUntil([&] { return ahead->isExposed() && drawn > 0; }));
    EXPECT_FALSE(QRect(QPoint(0, 0), ui.window.size()).intersects(ahead->geometry()));
    settle();
    EXPECT_LE(largestDifference(onScreen(), before), 2);
    layer().prepareWindow();
    EXPECT_EQ(ownWindows().size(), 1) << "a second window made ahead";

    covered = false;
    layer().changeCoverCount(-1);
    ASSERT_TRUE(spinUntil([&] { return inOwnWindow(); }));
    EXPECT_EQ(nativeWindow(), ahead);
    EXPECT_EQ(ownWindows().size(), 1);
    EXPECT_EQ(ahead->geometry(), QRect(74, 54, 52, 52));
}

// Each floating part turns in its own window, unless their windows would lie
// over each other.
TEST_F(SceneFloatNativeTest, EachPartHasItsOwnWindowUnlessTheyWouldOverlap) {
    ui.root->setProperty("second", true);
    ASSERT_TRUE(spinUntil([&] { return layer().native() && layer().nativeWindows().size() == 2; }));
    QList<QRect> places;
    for (SceneFloatNativeWindow* window : layer().nativeWindows()) places << window->geometry();
    std::sort(places.begin(), places.end(), [](QRect a, QRect b) { return a.x() < b.x(); });
    EXPECT_EQ(places, (QList<QRect>{QRect(74, 54, 52, 52), QRect(160, 110, 30, 30)}));

    ui.root->setProperty("secondX", 70);
    ui.root->setProperty("secondY", 50);
    ASSERT_TRUE(spinUntil([&] { return backInMainWindow(); }));
    // Long past the moment it would take to go.
    const int main = mainFrames_;
    ui.root->setProperty("turning", true);
    ASSERT_TRUE(spinUntil([&] { return mainFrames_ >= main + 80; }));
    EXPECT_FALSE(layer().native());
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
