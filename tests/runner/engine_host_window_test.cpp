#include "engine_host_window.h"

#include "core/channels/method_channel.h"
#include "support/run_task.h"

#include <QDBusVariant>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

using quorvinel::runner::EngineHostWindow;
using quorvinel::runner::portalPrefersDark;

TEST(EngineHostWindowTest, CreatedHiddenWithItsChannelsAndRaisedForASecondStart) {
    {
        EngineHostWindow window;
        ASSERT_TRUE(window.createNativeWindow());
        EXPECT_FALSE(window.isVisible()) << "the app decides the first show";
        EXPECT_EQ(window.title(), "Quorvinel");
        EXPECT_EQ(window.size(), QSize(1280, 720));
        quorvinel::MethodChannel safety("quorvinel/window_safety");
        EXPECT_EQ(quorvinel::test::runTask(safety.invokeMethod("fitToWorkArea")), QVariant(true));

        // Hidden to the tray and far off the screen: back, inside the work area.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        window.setPosition(area.right() + 500, area.top() + 10);
        window.raiseHostWindow();
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(area.contains(window.frameGeometry().topLeft())) << window.x() << "," << window.y();
        window.showMaximized();
        window.raiseHostWindow();
        EXPECT_TRUE(window.windowStates().testFlag(Qt::WindowMaximized)) << "shown in the state it had";
    }
    quorvinel::MethodChannel safety("quorvinel/window_safety");
    EXPECT_THROW(quorvinel::test::runTask(safety.invokeMethod("fitToWorkArea")), quorvinel::MethodChannelError)
        << "removed with the window";
}

TEST(EngineHostWindowTest, PortalColourScheme) {
    struct Case { QVariant reply; std::optional<bool> dark; };
    const Case cases[] = {
        {QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(1u)))), true},
        {QVariant::fromValue(QDBusVariant(2u)), false},
        {QVariant(0u), false},
        {QVariant(7u), std::nullopt},
        {QVariant(QStringLiteral("1")), std::nullopt},
        {QVariant(), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(portalPrefersDark(c.reply), c.dark) << c.reply.typeName();
}
