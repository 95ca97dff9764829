#include "window_safety.h"

#include "core/channels/method_channel.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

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
