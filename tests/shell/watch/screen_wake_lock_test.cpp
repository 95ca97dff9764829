// The screen wake lock over a private session bus with a stand-in screen
// saver, and without any bus.

#include "core/errors.h"
#include "core/media/screen_wake_lock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QObject>
#include <QProcess>

namespace quorvinel {
namespace {

using test::runTask;

class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList calls;

public slots:
    Q_SCRIPTABLE uint Inhibit(const QString& application, const QString& reason) {
        calls << QStringLiteral("Inhibit %1 (%2)").arg(application, reason);
        return 41;
    }
    Q_SCRIPTABLE void UnInhibit(uint cookie) { calls << QStringLiteral("UnInhibit %1").arg(cookie); }
};

class ScreenWakeLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address"});
        ASSERT_TRUE(daemon.waitForStarted());
        ASSERT_TRUE(daemon.waitForReadyRead(10000));
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty());
        QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("fake-screen-saver"));
        ASSERT_TRUE(service.isConnected());
        ASSERT_TRUE(service.registerService(ScreenWakeLock::kService));
        ASSERT_TRUE(service.registerObject(ScreenWakeLock::kPath, &saver, QDBusConnection::ExportScriptableSlots));
    }
    void TearDown() override {
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-screen-saver"));
        QDBusConnection::disconnectFromBus(QStringLiteral("quorvinel-wake-lock"));
        daemon.kill();
        daemon.waitForFinished();
    }

    QProcess daemon;
    QString address;
    FakeScreenSaver saver;
};

TEST_F(ScreenWakeLockTest, InhibitsOnceAndLetsGoWithItsCookie) {
    FreedesktopScreenWakeLock lock(address);
    runTask(lock.apply(true));
    runTask(lock.apply(true));
    EXPECT_TRUE(lock.isHeld());
    runTask(lock.apply(false));
    EXPECT_FALSE(lock.isHeld());
    ASSERT_EQ(saver.calls.size(), 2) << saver.calls.join(", ").toStdString();
    EXPECT_TRUE(saver.calls[0].startsWith(QStringLiteral("Inhibit ")));
    EXPECT_EQ(saver.calls[1], "UnInhibit 41");
}

TEST(ScreenWakeLockWithoutBus, FailsAndHoldsNothing) {
    FreedesktopScreenWakeLock lock(QStringLiteral("unix:path=/nonexistent/quorvinel-bus"));
    EXPECT_THROW(runTask(lock.apply(true)), StateException);
    EXPECT_FALSE(lock.isHeld());
    runTask(lock.apply(false));  // nothing held: nothing to do
}

}  // namespace
}  // namespace quorvinel

#include "screen_wake_lock_test.moc"
