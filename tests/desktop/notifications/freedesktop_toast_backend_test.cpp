// The freedesktop backend against a notification server of the test's own,
// on a private session bus started by the test.

#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "desktop/notifications/desktop_notification_service.h"
#include "desktop/notifications/freedesktop_toast_backend.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

// Records Notify calls and answers GetCapabilities.
class FakeNotificationServer : public QDBusVirtualObject {
public:
    struct Call {
        QString appName;
        QString title;
        QString body;
        QStringList actions;
    };

    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body")};
    QList<Call> calls;
    uint nextId = 1;

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString member = message.member();
        if (member == u"GetCapabilities") {
            connection.send(message.createReply(QVariant(capabilities)));
            return true;
        }
        if (member == u"Notify") {
            const QList<QVariant> args = message.arguments();
            calls.append({args.value(0).toString(), args.value(3).toString(), args.value(4).toString(),
                          args.value(5).toStringList()});
            connection.send(message.createReply(QVariant::fromValue(nextId++)));
            return true;
        }
        return false;
    }
};

class PrivateBusTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        daemon = new QProcess;
        daemon->start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        ASSERT_TRUE(daemon->waitForStarted()) << "dbus-daemon (scripts/deps.sh installs it)";
        ASSERT_TRUE(spinUntil([] { return daemon->canReadLine(); }));
        address = QString::fromUtf8(daemon->readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty());
    }
    static void TearDownTestSuite() {
        QDBusConnection::disconnectFromBus(QStringLiteral("notify-server"));
        QDBusConnection::disconnectFromBus(QStringLiteral("notify-client"));
        daemon->kill();
        daemon->waitForFinished();
        delete daemon;
        daemon = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(server.isConnected()) << server.lastError().message().toStdString();
        ASSERT_TRUE(client.isConnected());
    }
    void TearDown() override {
        server.unregisterObject(FreedesktopToastBackend::kPath);
        server.unregisterService(FreedesktopToastBackend::kService);
    }

    void startServer() {
        ASSERT_TRUE(server.registerService(FreedesktopToastBackend::kService));
        ASSERT_TRUE(server.registerVirtualObject(FreedesktopToastBackend::kPath, &fake));
    }

    void emitSignal(const char* name, const QList<QVariant>& args) {
        QDBusMessage signal = QDBusMessage::createSignal(FreedesktopToastBackend::kPath,
                                                         FreedesktopToastBackend::kInterface, QString::fromLatin1(name));
        signal.setArguments(args);
        ASSERT_TRUE(server.send(signal));
    }

    static inline QProcess* daemon = nullptr;
    static inline QString address;
    QDBusConnection server = QDBusConnection::connectToBus(address, QStringLiteral("notify-server"));
    QDBusConnection client = QDBusConnection::connectToBus(address, QStringLiteral("notify-client"));
    FakeNotificationServer fake;
};

TEST_F(PrivateBusTest, AToastIsNotifiedAndItsDefaultActionGivesThePayloadUntilItCloses) {
    startServer();
    std::shared_ptr<FreedesktopToastBackend> backend = runTask(FreedesktopToastBackend::connect(client, "Quorvinel"));
    EXPECT_EQ(backend->capabilities(), fake.capabilities);
    QStringList clicks;
    QObject::connect(backend.get(), &ToastBackend::activated, [&](const QString& p) { clicks << p; });

    runTask(backend->show({"id-1", "Новая серия", "Серия 5 <вышла> & ждёт", "anime:101"}));
    runTask(backend->show({"id-2", "Второй", "Текст", "pm:7"}));
    ASSERT_EQ(fake.calls.size(), 2);
    EXPECT_EQ(fake.calls[0].appName, "Quorvinel");
    EXPECT_EQ(fake.calls[0].title, "Новая серия");
    // No "body-markup": the body goes as it is.
    EXPECT_EQ(fake.calls[0].body, "Серия 5 <вышла> & ждёт");
    EXPECT_EQ(fake.calls[0].actions.value(0), "default");
    EXPECT_EQ(backend->openToastCount(), 2);

    emitSignal("ActionInvoked", {QVariant::fromValue(uint(2)), QStringLiteral("other")});
    emitSignal("ActionInvoked", {QVariant::fromValue(uint(1)), QStringLiteral("default")});
    ASSERT_TRUE(spinUntil([&] { return clicks.size() == 1; }));
    EXPECT_EQ(clicks[0], "anime:101");

    emitSignal("NotificationClosed", {QVariant::fromValue(uint(2)), QVariant::fromValue(uint(2))});
    ASSERT_TRUE(spinUntil([&] { return backend->openToastCount() == 1; }));
    emitSignal("ActionInvoked", {QVariant::fromValue(uint(2)), QStringLiteral("default")});
    emitSignal("ActionInvoked", {QVariant::fromValue(uint(99)), QStringLiteral("default")});
    emitSignal("ActionInvoked", {QVariant::fromValue(uint(1)), QStringLiteral("default")});
    ASSERT_TRUE(spinUntil([&] { return clicks.size() == 2; }));
    EXPECT_EQ(clicks[1], "anime:101") << "closed and unknown toasts give nothing";
}

TEST_F(PrivateBusTest, AServerThatRendersMarkupGetsTheBodyEscaped) {
    fake.capabilities << QStringLiteral("body-markup");
    startServer();
    std::shared_ptr<FreedesktopToastBackend> backend = runTask(FreedesktopToastBackend::connect(client, "Quorvinel"));
    runTask(backend->show({"id", "T", "<b>x</b> & y", "pm:1"}));
    ASSERT_EQ(fake.calls.size(), 1);
    EXPECT_EQ(fake.calls[0].body, "&lt;b&gt;x&lt;/b&gt; &amp; y");
}

TEST_F(PrivateBusTest, WithoutAServiceSetUpFails) {
    EXPECT_THROW(runTask(FreedesktopToastBackend::connect(client, "Quorvinel")), AppException);
}

// The service over the bus: defaults for blank texts, a click reaches a
// listener on a later turn of the event loop.
TEST_F(PrivateBusTest, TheServiceShowsThroughTheBusAndDeliversClicks) {
    test::TempAppData appData;
    resetServicesForTesting();
    PreferencesStore::resetInstanceForTesting();
    startServer();
    QDBusConnection bus = client;
    DesktopNotificationService service([bus]() -> Task<std::shared_ptr<ToastBackend>> {
        co_return co_await FreedesktopToastBackend::connect(bus, DesktopNotificationService::kAppName);
    });
    QStringList received;
    QObject::connect(&service, &DesktopNotificationService::clicked, [&](const QString& p) { received << p; });
    runTask(service.show("  ", " chat:40 ", "  "));
    ASSERT_EQ(fake.calls.size(), 1);
    EXPECT_EQ(fake.calls[0].title, "Quorvinel");
    EXPECT_EQ(fake.calls[0].body, "Новое уведомление");
    emitSignal("ActionInvoked", {QVariant::fromValue(uint(1)), QStringLiteral("default")});
    ASSERT_TRUE(spinUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received[0], "chat:40");
    EXPECT_TRUE(service.takePendingClicks().isEmpty()) << "someone listened";
    PreferencesStore::resetInstanceForTesting();
}

}  // namespace
}  // namespace quorvinel
