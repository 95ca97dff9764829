#include "window_safety.h"

#include "core/channels/method_channel.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

using quorvinel::runner::clampRectToWorkArea;

TEST(WindowSafetyTest, ClampsIntoWorkArea) {
    struct Case { const char* name; QRect window; QRect area; QRect expected; };
    const QRect screen(0, 0, 1920, 1040);
    const Case cases[] = {
        {"past the right edge", {1000, 100, 1020, 600}, screen, {900, 100, 1020, 600}},
        {"above the top", {100, -50, 800, 600}, screen, {100, 0, 800, 600}},
        {"wider than the area", {300, 100, 2500, 600}, screen, {0, 100, 1920, 600}},
        {"larger both ways", {-100, -100, 3000, 2000}, screen, {0, 0, 1920, 1040}},
        {"already inside", {10, 10, 1280, 720}, screen, {10, 10, 1280, 720}},
        {"taskbar on the left", {0, 200, 800, 600}, {48, 0, 1872, 1080}, {48, 200, 800, 600}},
        {"empty window", {5, 5, 0, 0}, screen, {5, 5, 1, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(clampRectToWorkArea(c.window, c.area), c.expected) << c.name;
}

TEST(WindowSafetyTest, ChannelRepliesTrueAndRejectsOtherMethods) {
    QWindow window;
    window.setGeometry(10, 10, 400, 300);
    quorvinel::runner::registerWindowSafetyChannel(&window);
    quorvinel::MethodChannel channel("quorvinel/window_safety");
    EXPECT_EQ(quorvinel::test::runTask(channel.invokeMethod("fitToWorkArea")), QVariant(true));
    EXPECT_THROW(quorvinel::test::runTask(channel.invokeMethod("maximize")), quorvinel::MethodChannelError);
    quorvinel::runner::unregisterWindowSafetyChannel();
}

// Only a normal window is moved; a maximised, minimised or full-screen one
// keeps its place, and every call is answered with true.
TEST(WindowSafetyTest, TheChannelMovesOnlyANormalWindow) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect offRight(area.right() - 100, area.top() + 10, 400, 300);
    struct Case { const char* name; Qt::WindowStates states; QRect expected; };
    const Case cases[] = {
        {"normal", Qt::WindowNoState, QRect(area.right() + 1 - 400, area.top() + 10, 400, 300)},
        {"maximised", Qt::WindowMaximized, offRight},
        {"minimised", Qt::WindowMinimized, offRight},
        {"full screen", Qt::WindowFullScreen, offRight},
    };
    for (const Case& c : cases) {
        QWindow window;
        window.setGeometry(offRight);
        window.setWindowStates(c.states);
        quorvinel::runner::registerWindowSafetyChannel(&window);
        quorvinel::MethodChannel channel("quorvinel/window_safety");
        EXPECT_EQ(quorvinel::test::runTask(channel.invokeMethod("fitToWorkArea", QVariantMap{{"ignored", 1}})),
                  QVariant(true))
            << c.name;
        EXPECT_EQ(window.frameGeometry(), c.expected) << c.name;
        quorvinel::runner::unregisterWindowSafetyChannel();
    }
}
