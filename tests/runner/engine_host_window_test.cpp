#include "engine_host_window.h"

#include "core/channels/method_channel.h"
#include "support/run_task.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QGuiApplication>
#include <QProcess>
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
        EXPECT_FALSE(window.icon().isNull()) << "the program's icon in the taskbar and the switcher";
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

        // Hidden to the tray maximised or full screen, the window manager
        // dropping the state meanwhile: it comes back as it was hidden.
        for (const Qt::WindowState hiddenIn : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
            window.setWindowStates(hiddenIn);
            window.setVisible(true);
            window.hide();
            window.setWindowStates(Qt::WindowNoState);
            window.raiseHostWindow();
            EXPECT_TRUE(window.isVisible());
            EXPECT_EQ(window.windowStates(), Qt::WindowStates(hiddenIn));
        }
        // Hidden in its normal state, it stays normal.
        window.showNormal();
        window.hide();
        window.raiseHostWindow();
        EXPECT_EQ(window.windowStates(), Qt::WindowStates(Qt::WindowNoState));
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

namespace {

// The desktop portal's settings: answers Read with the scheme it holds.
class FakePortalSettings : public QDBusVirtualObject {
public:
    uint scheme = 1;
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != u"Read") return false;
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(scheme))));
        return true;
    }
};

}  // namespace

TEST(EngineHostWindowTest, TheTitleBarFollowsTheDesktopsColourSchemeAsItChanges) {
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    ASSERT_TRUE(daemon.waitForStarted()) << "dbus-daemon (scripts/deps.sh installs it)";
    ASSERT_TRUE(quorvinel::test::spinUntil([&] { return daemon.canReadLine(); }));
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
    {
        QDBusConnection portal = QDBusConnection::connectToBus(address, QStringLiteral("portal-fake"));
        QDBusConnection client = QDBusConnection::connectToBus(address, QStringLiteral("portal-client"));
        FakePortalSettings settings;
        ASSERT_TRUE(portal.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        ASSERT_TRUE(portal.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"), &settings));

        EngineHostWindow window;
        window.followColourScheme(client);
        ASSERT_TRUE(quorvinel::test::spinUntil([&] { return window.titleBarDark().has_value(); }));
        EXPECT_EQ(window.titleBarDark(), true) << "dark at start";

        const auto change = [&](const QString& group, const QString& key, uint scheme) {
            QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                             QStringLiteral("org.freedesktop.portal.Settings"),
                                                             QStringLiteral("SettingChanged"));
            signal << group << key << QVariant::fromValue(QDBusVariant(scheme));
            ASSERT_TRUE(portal.send(signal));
        };
        change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 2);
        ASSERT_TRUE(quorvinel::test::spinUntil([&] { return window.titleBarDark() == false; }));
        change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 1);
        ASSERT_TRUE(quorvinel::test::spinUntil([&] { return window.titleBarDark() == true; }));
        portal.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("portal-fake"));
    QDBusConnection::disconnectFromBus(QStringLiteral("portal-client"));
    daemon.kill();
    daemon.waitForFinished();
}
