#include "core/media/media_fullscreen_registry.h"
#include "core/notices/root_shell_shown.h"
#include "core/service_reset.h"
#include "core/settings/app_theme_controller.h"
#include "core/startup/first_frame_gate.h"
#include "core/ui/desktop_navigation_controller.h"
#include "shell/app_boot_state.h"
#include "shell/rootview/root_view_rules.h"
#include "shell/rootview/theme_cross_fade.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/screen_state_probe.h"
#include "support/stepped_incubation.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"
#include "support/key_presses.h"
#include "support/mouse_clicks.h"

#include <gtest/gtest.h>

#include <QQmlAbstractUrlInterceptor>
#include <QQmlComponent>
#include <QScopeGuard>
#include <QSet>
#include <QQuickItem>
#include <QQuickWindow>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <atomic>
#include <memory>

namespace quorvinel {
namespace {

using test::spinUntil;

void hoverAt(QWindow* window, QPoint at) {
    QMouseEvent event(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QGuiApplication::sendEvent(window, &event);
}

// The root view in a shown 1280 × 820 window; the boot waits on the test.
class RootViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        resetServicesForTesting();
        qputenv("QUORVINEL_API_MIRRORS", "http://127.0.0.1:9,http://127.0.0.1:9,http://127.0.0.1:9,http://127.0.0.1:9");
        Completer<void> never = gate;
        AppBootState::setStepsForTesting({[never]() -> Task<void> { co_await never.task(); }, {}, {}});
    }
    void TearDown() override {
        root.reset();
        gate.complete();
        resetServicesForTesting();
        qunsetenv("QUORVINEL_API_MIRRORS");
    }
    void show(const QByteArray& qml = {}) {
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&loader.engine());
        if (qml.isEmpty())
            component.loadUrl(QUrl(QStringLiteral("qrc:/Quorvinel/Shell/AppRoot.qml")));
        else
            component.setData(qml, QUrl(QStringLiteral("qrc:/test/Scene.qml")));
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        root->setParentItem(window.contentItem());
        root->setSize(QSizeF(1280, 820));
        window.resize(1280, 820);
        window.show();
        ASSERT_TRUE(spinUntil([&] { return window.contentItem()->width() == 1280; }));
    }
    QQuickItem* item(const char* name) const { return root->findChild<QQuickItem*>(QLatin1String(name)); }
    QImage grab() {
        int frames = 0;
        const auto counter = QObject::connect(&window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
        window.update();
        spinUntil([&frames] { return frames > 0; });
        QObject::disconnect(counter);
        return window.grabWindow();
    }
    QPoint centreOf(QQuickItem* item) const { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint(); }

    test::TempAppData appData;
    Completer<void> gate;
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

TEST_F(RootViewTest, DarkRootViewWithTheDesktopTopBar) {
    AppThemeController::instance().setDark(true);
    show();
    QQuickItem* bar = item("desktopTopBar");
    ASSERT_TRUE(bar);
    for (const char* name : {"desktopTopBarHome", "desktopTopBarBack", "desktopTopBarRefresh", "desktopTopBarForward",
                             "desktopCaptionBar", "desktopCaptionBarClose", "desktopTopBarTitle", "desktopTopBarLogo"})
        EXPECT_TRUE(item(name) && item(name)->isVisible()) << name;
    EXPECT_DOUBLE_EQ(item("desktopTopBarHeader")->height(), 44);
    EXPECT_DOUBLE_EQ(item("desktopTopBarContent")->y(), 44);
    EXPECT_EQ(item("desktopTopBarTitle")->property("text").toString(), "Quorvinel");
    EXPECT_DOUBLE_EQ(item("desktopTopBarLogoClip")->property("radius").toDouble(), 7) << "the logo's corners";
    EXPECT_DOUBLE_EQ(item("desktopTopBarLogo")->width(), 23);
    EXPECT_TRUE(item("startupLoaderScreen")) << "the boot screen is the first page";
    EXPECT_EQ(RootViewRules::instance().navigator(), item("appNavigator"));
    EXPECT_EQ(RootViewRules::instance().imageCacheProfile(), false);

    // Back and forward follow the controller's state.
    EXPECT_FALSE(item("desktopTopBarBack")->isEnabled());
    EXPECT_TRUE(item("desktopTopBarHome")->isEnabled());
    DesktopNavigationController::RootActions actions;
    actions.canGoBack = [] { return true; };
    DesktopNavigationController::instance().registerRoot(actions);
    EXPECT_TRUE(item("desktopTopBarBack")->isEnabled());
    EXPECT_FALSE(item("desktopTopBarForward")->isEnabled());

    const QImage shot = grab();
    test::saveViewShot(window, QStringLiteral("root-view-dark"));
    EXPECT_EQ(shot.size() / shot.devicePixelRatio(), QSize(1280, 820));
    // The bar's empty area shows the page background of the dark theme.
    const QPoint empty = item("desktopCaptionBar")->mapToScene(QPointF(-60, 4)).toPoint();
    EXPECT_EQ(QColor(shot.pixel(empty)).name(), "#081221");

    // Hovering the close button turns it red.
    QQuickItem* close = item("desktopCaptionBarClose");
    hoverAt(&window, centreOf(close));
    ASSERT_TRUE(spinUntil([&] { return close->property("color").value<QColor>() == QColor("#E81123"); }));
    const QImage hovered = grab();
    const QPoint corner = close->mapToScene(QPointF(3, 3)).toPoint();
    EXPECT_EQ(QColor(hovered.pixel(corner)).name(), "#e81123");
    hoverAt(&window, QPoint(640, 400));
    EXPECT_TRUE(spinUntil([&] { return close->property("color").value<QColor>().alpha() == 0; }));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// A switch from dark to light lays the dark picture over the light theme
// and fades it out, then lets it go.
TEST_F(RootViewTest, ASwitchOfTheThemeFadesTheOldPictureOut) {
    AppThemeController::instance().setDark(true);
    show();
    QQuickItem* fade = item("themeCrossFade");
    ASSERT_TRUE(fade);
    EXPECT_FALSE(fade->isVisible());
    ASSERT_EQ(fade->window(), &window);
    const QPoint empty = item("desktopCaptionBar")->mapToScene(QPointF(-60, 4)).toPoint();
    ASSERT_EQ(QColor(grab().pixel(empty)).name(), "#081221");

    AppThemeController::instance().setDark(false);
    EXPECT_TRUE(fade->property("holding").toBool());
    EXPECT_DOUBLE_EQ(fade->opacity(), 1);
    EXPECT_EQ(QColor(window.grabWindow().pixel(empty)).name(), "#081221") << "the dark picture over the light theme";
    EXPECT_TRUE(spinUntil([&] { return !fade->property("holding").toBool() && !fade->isVisible(); }));
    EXPECT_NE(QColor(grab().pixel(empty)).name(), "#081221");
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// Counts the pictures the cross fade paints.
class CountingCrossFade : public ThemeCrossFade {
public:
    void paint(QPainter* painter) override {
        ++paints;
        ThemeCrossFade::paint(painter);
    }
    std::atomic<int> paints{0};
};

// Hidden between fades, the window-sized cross fade paints nothing, resized
// or not; a switch of the theme shows and paints the old picture once.
TEST_F(RootViewTest, TheCrossFadePaintsOnlyWhileItShowsAPicture) {
    AppThemeController::instance().setDark(true);
    show("import QtQuick\nRectangle { color: \"#123456\" }");
    CountingCrossFade fade;
    fade.setVisible(false);
    // As the root view shows it.
    QObject::connect(&fade, &ThemeCrossFade::holdingChanged, &fade, [&fade] { fade.setVisible(fade.holding()); });
    fade.setParentItem(window.contentItem());
    fade.setSize(QSizeF(1280, 820));
    grab();
    fade.setSize(QSizeF(1200, 800));
    grab();
    EXPECT_EQ(fade.paints, 0) << "hidden, no picture of the window is made";

    AppThemeController::instance().setDark(false);
    ASSERT_TRUE(fade.holding());
    EXPECT_EQ(QColor(grab().pixel(640, 400)).name(), "#123456");
    EXPECT_EQ(fade.paints, 1) << "shown, the old theme's picture is painted once";

    fade.release();
    EXPECT_FALSE(fade.isVisible());
    grab();
    EXPECT_EQ(fade.paints, 1) << "let go, nothing more is painted";
}

TEST_F(RootViewTest, LightBackgroundAndNoHeaderInMediaFullScreen) {
    AppThemeController::instance().setDark(false);
    show();
    EXPECT_EQ(root->property("color").value<QColor>(), QColor("#F4F8FD"));
    const int token = MediaFullscreenRegistry::instance().acquire();
    EXPECT_FALSE(item("desktopTopBarHeader")->isVisible());
    EXPECT_DOUBLE_EQ(item("desktopTopBarContent")->y(), 0);
    MediaFullscreenRegistry::instance().release(token);
    EXPECT_TRUE(item("desktopTopBarHeader")->isVisible());
}

TEST_F(RootViewTest, ANestedTopBarShowsOnlyItsContent) {
    show(R"(
import QtQuick
import Quorvinel.Shell.RootView
DesktopTopBar {
    objectName: "outer"
    DesktopTopBar {
        objectName: "inner"
        anchors.fill: parent
        Rectangle { objectName: "page"; anchors.fill: parent; color: "green" }
    }
})");
    QQuickItem* inner = item("inner");
    ASSERT_TRUE(inner);
    EXPECT_TRUE(inner->property("nested").toBool());
    QQuickItem* page = item("page");
    EXPECT_DOUBLE_EQ(page->mapToScene(QPointF(0, 0)).y(), 44) << "one header only";
    int headers = 0;
    for (QQuickItem* header : root->findChildren<QQuickItem*>(QStringLiteral("desktopTopBarHeader")))
        headers += header->isVisible();
    EXPECT_EQ(headers, 1);
}

TEST_F(RootViewTest, TheMaximiseButtonFollowsTheWindow) {
    show();
    QQuickItem* maximise = item("desktopCaptionBarMaximize");
    ASSERT_TRUE(maximise);
    EXPECT_EQ(maximise->property("icon").toString(), "crop_square");
    window.showMaximized();  // from outside: keyboard, snapping
    ASSERT_TRUE(spinUntil([&] { return maximise->property("icon").toString() == "filter_none"; }));
    QQuickItem* bar = item("desktopCaptionBar");
    // From full screen: out of it first, then the maximised state beneath it toggles.
    const struct {
        QWindow::Visibility beneath, after;
    } fromFullScreen[] = {{QWindow::Maximized, QWindow::Windowed}, {QWindow::Windowed, QWindow::Maximized}};
    for (const auto& c : fromFullScreen) {
        SCOPED_TRACE(int(c.beneath));
        window.setVisibility(c.beneath);
        ASSERT_TRUE(spinUntil([&] { return window.visibility() == c.beneath; }));
        window.showFullScreen();
        ASSERT_TRUE(spinUntil([&] { return window.visibility() == QWindow::FullScreen; }));
        QMetaObject::invokeMethod(bar, "toggleMaximised");
        EXPECT_TRUE(spinUntil([&] { return window.visibility() == c.after; })) << int(window.visibility());
    }
}

// A double click on a button of the header is that button's two clicks
// alone; on the header's empty area it maximises or restores the window.
TEST_F(RootViewTest, ADoubleClickOnAHeaderButtonIsOnlyItsOwnTwoClicks) {
    show();
    const struct {
        const char* where;
        std::optional<QPointF> local;  // none: the centre
        QWindow::Visibility after;
    } cases[] = {
        {"desktopCaptionBarMaximize", std::nullopt, QWindow::Windowed},  // maximised and restored by its clicks
        {"desktopTopBarRefresh", std::nullopt, QWindow::Windowed},
        {"desktopCaptionBar", QPointF(-60, 4), QWindow::Maximized},  // the empty area beside the buttons
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        window.showNormal();
        ASSERT_TRUE(spinUntil([&] { return window.visibility() == QWindow::Windowed; }));
        QQuickItem* target = item(c.where);
        ASSERT_TRUE(target);
        const QPoint at = target->mapToScene(c.local ? *c.local : QPointF(target->width() / 2, target->height() / 2))
                              .toPoint();
        QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier, at);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(test::nextFrame(window));
        EXPECT_EQ(window.visibility(), c.after);
    }
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// An open modal sheet leaves the window's own buttons usable, as a system
// title bar would be: a press there neither meets the barrier nor closes
// the sheet. Elsewhere the barrier still holds.
TEST_F(RootViewTest, AModalSheetLeavesTheCaptionButtonsUsable) {
    show(R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Shell.RootView
DesktopTopBar {
    id: bar
    property int behindPresses: 0
    MouseArea { anchors.fill: parent; onPressed: bar.behindPresses++ }
    Popup {
        objectName: "sheet"
        modal: true
        x: 400; y: 300; width: 300; height: 200
    }
})");
    QObject* sheet = root->findChild<QObject*>(QStringLiteral("sheet"));
    ASSERT_TRUE(sheet);
    QMetaObject::invokeMethod(sheet, "open");
    ASSERT_TRUE(spinUntil([&] { return sheet->property("opened").toBool(); }));
    QQuickItem* maximise = item("desktopCaptionBarMaximize");
    ASSERT_TRUE(maximise);
    QCoreApplication::processEvents();  // the turn of the event loop before any click
    ASSERT_TRUE(test::clickStamped(window, maximise));
    EXPECT_TRUE(spinUntil([&] { return window.visibility() == QWindow::Maximized; })) << "the press reached the button";
    EXPECT_TRUE(sheet->property("visible").toBool()) << "and did not close the sheet";

    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(200, 600));
    EXPECT_EQ(root->property("behindPresses").toInt(), 0) << "the barrier blocks the rest of the window";
    EXPECT_TRUE(spinUntil([&] { return !sheet->property("visible").toBool(); })) << "a press outside closes the sheet";
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// The header's buttons are Tab stops left to right, each with a mark, and
// Enter or Space presses them.
TEST_F(RootViewTest, TheHeadersButtonsTakeTabWithAMarkAndEnterPressesThem) {
    show();
    const auto press = [&](Qt::Key which, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        test::pressKey(window, which, modifiers);
    };
    QQuickItem* home = item("desktopTopBarHome");
    ASSERT_TRUE(home);
    const QImage rest = grab();
    home->forceActiveFocus(Qt::TabFocusReason);
    // Back and forward have no action here: Tab passes them by.
    const QStringList order{"desktopTopBarHome", "desktopTopBarRefresh", "desktopCaptionBarMinimize",
                            "desktopCaptionBarMaximize", "desktopCaptionBarClose"};
    for (int i = 0; i < order.size(); ++i) {
        if (i > 0) press(Qt::Key_Tab);
        QQuickItem* button = item(order.at(i).toLatin1().constData());
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->hasActiveFocus()) << "Tab did not reach " << order.at(i).toStdString();
        const QRect around = button->mapRectToScene(QRectF(0, 0, button->width(), button->height())).toAlignedRect();
        EXPECT_NE(grab().copy(around), rest.copy(around)) << "no mark on " << order.at(i).toStdString();
    }
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(item("desktopCaptionBarMaximize")->hasActiveFocus()) << "Shift+Tab does not walk back";
    press(Qt::Key_Return);
    EXPECT_TRUE(spinUntil([&] { return window.visibility() == QWindow::Maximized; })) << "Enter did not maximise";
    press(Qt::Key_Space);
    EXPECT_TRUE(spinUntil([&] { return window.visibility() != QWindow::Maximized; })) << "Space did not restore";
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// The QML files an engine has been asked for, by file name.
class RequestedQmlFiles : public QQmlAbstractUrlInterceptor {
public:
    QUrl intercept(const QUrl& url, DataType type) override {
        if (type == QmlFile) names_.insert(url.fileName());
        return url;
    }
    bool has(const QString& name) const { return names_.contains(name); }

private:
    QSet<QString> names_;
};

// The boot screen's views come with the root view; the root shell's (most of
// the app's) are not compiled before the first frame, and are ready by the
// time the boot ends, which here never comes.
TEST_F(RootViewTest, TheRootShellsViewsLoadAfterTheFirstFrame) {
    RequestedQmlFiles files;
    loader.engine().addUrlInterceptor(&files);
    const auto unhook = qScopeGuard([&] { loader.engine().removeUrlInterceptor(&files); });
    loader.engine().addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/AppRoot.qml")));
    root.reset(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(root) << component.errorString().toStdString();
    for (const char* name : {"AppRoot.qml", "StartupLoaderScreen.qml", "DesktopTopBar.qml"})
        EXPECT_TRUE(files.has(QLatin1String(name))) << name << " is drawn in the first frame";
    for (const char* name : {"RootShellSwitch.qml", "DesktopRootShell.qml", "LegacyRootScreen.qml"})
        EXPECT_FALSE(files.has(QLatin1String(name))) << name << " was compiled before the first frame";

    root->setParentItem(window.contentItem());
    root->setSize(QSizeF(1280, 820));
    window.resize(1280, 820);
    window.show();
    ASSERT_TRUE(spinUntil([&] {
        const QVariant shell = root->property("rootShell");
        auto* loaded = shell.value<QQmlComponent*>();
        return loaded && loaded->isReady();
    })) << "the root shell's views did not load after the first frame";
    for (const char* name : {"RootShellSwitch.qml", "DesktopRootShell.qml", "LegacyRootScreen.qml"})
        EXPECT_TRUE(files.has(QLatin1String(name))) << name;
    EXPECT_TRUE(item("startupLoaderScreen")) << "the boot screen stays until the boot ends";
    EXPECT_FALSE(item("rootShellSwitch"));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// A boot over before start-up's first frame is drawn leaves the root shell's
// compile to that frame: begun at the boot's end, it shared the cores with
// the render thread drawing the boot screen. The view is in no window, so no
// frame of its own loads the shell; the gate stands for the start's frame.
TEST_F(RootViewTest, ABootOverBeforeTheFirstFrameLeavesTheRootShellsCompileToIt) {
    RequestedQmlFiles files;
    loader.engine().addUrlInterceptor(&files);
    const auto unhook = qScopeGuard([&] { loader.engine().removeUrlInterceptor(&files); });
    FirstFrameGate::hold();
    const auto open = qScopeGuard([] { FirstFrameGate::release(); });
    gate.complete();
    loader.engine().addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/AppRoot.qml")));
    root.reset(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(root) << component.errorString().toStdString();
    const auto shellLoaded = [&] {
        auto* shell = root->property("rootShell").value<QQmlComponent*>();
        return shell && shell->isReady();
    };

    ASSERT_TRUE(spinUntil([&] { return root->property("bootFinished").toBool(); }));
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(root->property("rootShell").value<QQmlComponent*>()) << "compiled before the first frame";
    EXPECT_FALSE(files.has(QStringLiteral("RootShellSwitch.qml")));
    EXPECT_TRUE(item("startupLoaderScreen"));

    FirstFrameGate::release();
    EXPECT_TRUE(spinUntil(shellLoaded)) << "the root shell's views did not load once the first frame was drawn";
    EXPECT_TRUE(files.has(QStringLiteral("RootShellSwitch.qml")));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// The root shell is made by incubation once the boot ends, out of sight:
// the boot screen stays the page while it is made, and the shell, hidden
// until whole, then replaces it and takes the keys. The engine's controller
// here hands out no slices of its own (a window between slow frames).
TEST_F(RootViewTest, TheRootShellIsMadeOutOfSightThenReplacesTheBootScreenAndTakesTheKeys) {
    test::SteppedIncubation incubation;
    loader.engine().setIncubationController(&incubation);
    show();
    ASSERT_TRUE(spinUntil([&] {
        auto* shell = root->property("rootShell").value<QQmlComponent*>();
        return shell && shell->isReady();
    }));
    // One slice of a millisecond a turn: the shell takes many turns.
    QObject* pump = root->findChild<QObject*>(QStringLiteral("rootShellPump"));
    ASSERT_TRUE(pump);
    pump->setProperty("slice", 1);
    gate.complete();
    QQuickItem* navigator = item("appNavigator");
    ASSERT_TRUE(navigator);
    const auto current = [&] { return navigator->property("currentItem").value<QQuickItem*>(); };
    int hiddenTurns = 0;
    for (int turn = 0; turn < 200000 && !(current() && current()->objectName() == u"rootShellSwitch"); ++turn) {
        QCoreApplication::processEvents();
        QQuickItem* shell = item("rootShellSwitch");
        if (!shell || current() == shell) continue;
        ++hiddenTurns;
        ASSERT_FALSE(shell->isVisible()) << "the shell showed while it was made";
        ASSERT_EQ(current(), item("startupLoaderScreen")) << "the boot screen left before the shell was whole";
    }
    QQuickItem* shell = current();
    ASSERT_TRUE(shell && shell->objectName() == u"rootShellSwitch") << "the shell never replaced the boot screen";
    // The keys reach it from the turn it shows: the focus lies inside it.
    const QQuickItem* focused = window.activeFocusItem();
    while (focused && focused != shell) focused = focused->parentItem();
    EXPECT_EQ(focused, shell) << "the focus is not in the shell";
    EXPECT_GT(hiddenTurns, 0) << "it was made in one go";
    EXPECT_TRUE(shell->isVisible());
    EXPECT_DOUBLE_EQ(shell->width(), navigator->width());
    EXPECT_DOUBLE_EQ(shell->height(), navigator->height());
    EXPECT_TRUE(item("legacyRootScreen"));
    // Laid out as one made in one go: the home's section bar on its card
    // over the app's backdrop.
    QQuickItem* barCard = item("home-section-bar-card");
    ASSERT_TRUE(barCard);
    EXPECT_TRUE(spinUntil([&] { return barCard->property("backdrop").toBool(); }))
        << "the home's section bar took the layout of a screen without the app's backdrop";
    EXPECT_TRUE(spinUntil([&] { return item("startupLoaderScreen") == nullptr; })) << "the boot screen stayed";
    EXPECT_TRUE(spinUntil([&] { return !pump->property("pumping").toBool(); }));

    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// The shell notes its first frame once, and only while it is still there.
using RootShellFirstFrame = RootViewTest;

TEST_F(RootShellFirstFrame, OneCallAfterTheFirstFrame) {
    resetRootShellShownForTesting();
    show("import QtQuick\nimport Quorvinel.Shell\nItem { RootShellSwitch { anchors.fill: parent } }");
    ASSERT_TRUE(spinUntil([] { return rootShellShown(); }));
    grab();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(rootShellShownCallsForTesting(), 1);
}

TEST_F(RootShellFirstFrame, NoCallForAShellRemovedFirst) {
    resetRootShellShownForTesting();
    loader.engine().addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&loader.engine());
    component.setData("import QtQuick\nimport Quorvinel.Shell\nRootShellSwitch {}", QUrl(QStringLiteral("qrc:/test/Gone.qml")));
    std::unique_ptr<QObject> shell(component.create());
    ASSERT_TRUE(shell) << component.errorString().toStdString();
    shell.reset();
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(rootShellShownCallsForTesting(), 0);
}

// The shell's views that keep their state in QML start as their rows say:
// the switch picks the shell of the form factor, the caption bar starts
// unmaximised, a toast card starts above its place until it slides in.
using RootViewScreenStateConstruction = RootViewTest;

TEST_F(RootViewScreenStateConstruction, QmlOnlyShellViews) {
    test::ScreenStateProbe probe;
    probe.checkAll({
        {"RootShellSwitch", nullptr, {{"shellKind", "desktop"}, {"tvShell", false}},
         {QUrl(QStringLiteral("qrc:/Quorvinel/Shell/RootShellSwitch.qml"))}, {"rootShellLoader"}},
        {"DesktopCaptionBar", nullptr, {{"maximised", false}},
         {QUrl(QStringLiteral("qrc:/Quorvinel/Shell/RootView/DesktopCaptionBar.qml"))},
         {"desktopCaptionBarMinimize"}},
        {"AppToastCard", nullptr, {{"shown", 0.0}},
         {QUrl(QStringLiteral("qrc:/Quorvinel/Core/Ui/AppToastCard.qml")), {{"message", QStringLiteral("Готово")}}}},
    });
}

// A page that names its exit (a conversation switched to from the rail)
// leaves by it when the navigator goes back: a fade with the page's length,
// kept while the page beneath becomes current, or none at all; the page
// beneath shows as it rests, not as the zoom of its push left it. Any other
// page leaves by the platform's zoom.
TEST_F(RootViewTest, GoingBackFromAPageLeavesByTheExitItNames) {
    show();
    QQuickItem* navigator = item("appNavigator");
    ASSERT_TRUE(navigator);
    QQuickItem* beneath = navigator->property("currentItem").value<QQuickItem*>();
    ASSERT_TRUE(beneath);
    struct Case {
        const char* page;
        const char* exit;  // the popExit's objectName, "" for the platform's
        bool reveal;       // the page beneath is set at rest
        double leftOpacity, leftScale;
    } cases[] = {
        {"Item { property int backFadeMs: 170 }", "appNavigatorBackFade", true, 0, 1},
        {"Item { property int backFadeMs: 0 }", "appNavigatorBackCut", true, 1, 1},
        {"Item { property int backFadeMs: -1 }", "", false, 0, 0.92},
        {"Item {}", "", false, 0, 0.92},
    };
    QJSValue view = loader.engine().toScriptValue(navigator);
    const QMetaEnum operations =
        navigator->metaObject()->enumerator(navigator->metaObject()->indexOfEnumerator("Operation"));
    const QJSValue immediate(operations.keyToValue("Immediate"));
    for (const Case& c : cases) {
        QQmlComponent component(&loader.engine());
        component.setData(QByteArray("import QtQuick\n") + c.page, QUrl(QStringLiteral("qrc:/test/Page.qml")));
        std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(page) << component.errorString().toStdString();
        view.property(QStringLiteral("push")).callWithInstance(
            view, {loader.engine().toScriptValue(page.get()), QJSValue(QJSValue::NullValue), immediate});
        ASSERT_EQ(navigator->property("currentItem").value<QQuickItem*>(), page.get()) << c.page;
        const auto* exit = navigator->property("popExit").value<QObject*>();
        const auto* enter = navigator->property("popEnter").value<QObject*>();
        ASSERT_TRUE(exit && enter) << c.page;
        if (*c.exit) EXPECT_EQ(exit->objectName(), QString::fromLatin1(c.exit)) << c.page;
        else EXPECT_FALSE(exit->objectName().startsWith(u"appNavigatorBack")) << c.page;
        EXPECT_EQ(enter->objectName() == u"appNavigatorBackReveal", c.reveal) << c.page;

        // The zoom of a push leaves the page beneath faded out and enlarged.
        beneath->setOpacity(0);
        beneath->setScale(1.05);
        view.property(QStringLiteral("pop")).callWithInstance(view, {});
        if (QByteArray(c.exit) == "appNavigatorBackFade")
            EXPECT_EQ(navigator->property("backFadeLength").toInt(), 170) << "the length held through the pop";
        ASSERT_TRUE(spinUntil([&] { return !navigator->property("busy").toBool(); })) << c.page;
        EXPECT_EQ(navigator->property("currentItem").value<QQuickItem*>(), beneath);
        EXPECT_DOUBLE_EQ(page->opacity(), c.leftOpacity) << c.page;
        EXPECT_DOUBLE_EQ(page->scale(), c.leftScale) << c.page;
        if (c.reveal) {
            EXPECT_DOUBLE_EQ(beneath->opacity(), 1) << c.page;
            EXPECT_DOUBLE_EQ(beneath->scale(), 1) << c.page;
        }
        beneath->setOpacity(1);
        beneath->setScale(1);
    }
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST(PageTransitionTest, OneTransitionPerPlatformGroup) {
    const std::pair<TargetPlatform, const char*> cases[] = {
        {TargetPlatform::Windows, "zoom"},        {TargetPlatform::Linux, "zoom"},
        {TargetPlatform::Android, "fadeUpwards"}, {TargetPlatform::Fuchsia, "fadeUpwards"},
        {TargetPlatform::Ios, "slide"},           {TargetPlatform::MacOs, "slide"},
    };
    for (const auto& [platform, kind] : cases) EXPECT_EQ(pageTransitionFor(platform), QString::fromLatin1(kind));
}

}  // namespace
}  // namespace quorvinel
