#include "core/errors.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "desktop/notifications/desktop_notification_service.h"
#include "desktop/notifications/tray_balloon_toast_backend.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <QSystemTrayIcon>
#include <QUuid>

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

class RecordingBackend : public ToastBackend {
public:
    QString name() const override { return QStringLiteral("recording"); }
    Task<void> show(ToastRequest toast) override {
        if (failShows) throw StateException(QStringLiteral("refused"));
        shown << toast;
        co_return;
    }
    void click(const QString& payload) { emit activated(payload); }

    QList<ToastRequest> shown;
    bool failShows = false;
};

class DesktopNotificationServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        PreferencesStore::resetInstanceForTesting();
    }
    void TearDown() override { PreferencesStore::resetInstanceForTesting(); }

    // A service whose set-up fails `failures` times before the backend serves.
    std::unique_ptr<DesktopNotificationService> makeService(int failures = 0) {
        return std::make_unique<DesktopNotificationService>([this, failures]() -> Task<std::shared_ptr<ToastBackend>> {
            ++setUps;
            if (setUps <= failures) throw StateException(QStringLiteral("no notifier"));
            auto backend = std::make_shared<RecordingBackend>();
            last = backend.get();
            co_return std::move(backend);
        });
    }

    test::TempAppData appData;
    int setUps = 0;
    RecordingBackend* last = nullptr;
};

TEST_F(DesktopNotificationServiceTest, AFailedSetUpShowsNothingAndIsRetriedAtTheNextToast) {
    auto service = makeService(1);
    runTask(service->ensureInitialized());
    EXPECT_FALSE(service->isInitialized());
    EXPECT_FALSE(service->isAvailable());
    EXPECT_FALSE(service->isInitializing());
    runTask(service->ensureInitialized());
    EXPECT_EQ(setUps, 2) << "ensureInitialized retries after a failure";
    EXPECT_TRUE(service->isInitialized());
    runTask(service->show(" Текст ", "pm:1", " Имя "));
    ASSERT_EQ(last->shown.size(), 1);
    EXPECT_EQ(last->shown[0].title, "Имя");
    EXPECT_EQ(last->shown[0].body, "Текст");
    EXPECT_EQ(QUuid::fromString(last->shown[0].id).version(), QUuid::Random);
}

TEST_F(DesktopNotificationServiceTest, TheFirstShowSetsUpAndAFailingToastStaysInside) {
    auto service = makeService(1);
    runTask(service->show("a", "pm:1", "t"));  // set-up fails: nothing shown
    EXPECT_EQ(setUps, 1);
    runTask(service->show("b", "pm:2", "t"));
    EXPECT_EQ(setUps, 2);
    ASSERT_EQ(last->shown.size(), 1);
    EXPECT_EQ(last->shown[0].payload, "pm:2");
    last->failShows = true;
    EXPECT_NO_THROW(runTask(service->show("c", "pm:3", "t")));
}

TEST_F(DesktopNotificationServiceTest, OnceKeysShowOnceEvenAfterARestart) {
    auto store = runTask(PreferencesStore::instance());
    runTask(store->setBool(DesktopNotificationService::kShownKeyPrefix + "server_notice_5", true));
    // Keys an earlier version kept in one list still count as shown.
    const QStringList legacy{"server_notice_8"};
    runTask(store->setStringList(DesktopNotificationService::kLegacyShownKeysKey, legacy));
    {
        auto service = makeService();
        runTask(service->showOnce("b", "notice:5", "t", "server_notice_5"));
        runTask(service->showOnce("b", "notice:8", "t", "server_notice_8"));
        runTask(service->showOnce("b", "notice:6", "t", "server_notice_6"));
        runTask(service->showOnce("b", "notice:6", "t", "server_notice_6"));
        ASSERT_EQ(last->shown.size(), 1);
        EXPECT_EQ(last->shown[0].payload, "notice:6");
    }
    EXPECT_EQ(store->getBool(DesktopNotificationService::kShownKeyPrefix + "server_notice_6"), true)
        << "one stored flag per toast";
    EXPECT_EQ(store->getStringList(DesktopNotificationService::kLegacyShownKeysKey), legacy);
    // A failing toast is not repeated: the key was stored first.
    auto service = makeService();
    runTask(service->ensureInitialized());
    last->failShows = true;
    runTask(service->showOnce("b", "notice:7", "t", "server_notice_7"));
    last->failShows = false;
    runTask(service->showOnce("b", "notice:7", "t", "server_notice_7"));
    runTask(service->showOnce("b", "notice:6", "t", "server_notice_6"));
    EXPECT_TRUE(last->shown.isEmpty());
    EXPECT_EQ(store->getBool(DesktopNotificationService::kShownKeyPrefix + "server_notice_7"), true);
}

TEST_F(DesktopNotificationServiceTest, ClicksBeforeAnyoneListensAreHeldSixteenAtMost) {
    auto service = makeService();
    runTask(service->ensureInitialized());
    for (int i = 1; i <= 17; ++i) last->click(QStringLiteral("pm:%1").arg(i));
    last->click(QStringLiteral("   "));
    QStringList expected;
    for (int i = 2; i <= 17; ++i) expected << QStringLiteral("pm:%1").arg(i);
    EXPECT_EQ(service->takePendingClicks(), expected);
    EXPECT_TRUE(service->takePendingClicks().isEmpty());

    QStringList heard;
    QObject::connect(service.get(), &DesktopNotificationService::clicked, [&](const QString& p) { heard << p; });
    last->click(QStringLiteral(" chat:3 "));
    EXPECT_TRUE(heard.isEmpty()) << "delivered on a later turn";
    ASSERT_TRUE(spinUntil([&] { return heard.size() == 1; }));
    EXPECT_EQ(heard[0], "chat:3");
    EXPECT_TRUE(service->takePendingClicks().isEmpty());
}

TEST_F(DesktopNotificationServiceTest, WithNeitherNotifierNorTrayNothingIsShown) {
    // Offscreen there is no tray; no bus service answers for a broken address.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quorvinel-bus");
    DesktopNotificationService service;
    runTask(service.ensureInitialized());
    EXPECT_FALSE(service.isAvailable());
    EXPECT_NO_THROW(runTask(service.show("b", "p", "t")));
    EXPECT_FALSE(service.isInitialized());
}

// The tray's balloon: a click belongs to the last balloon shown.
TEST(TrayBalloonToastBackendTest, AClickGivesTheLastBalloonsPayload) {
    QSystemTrayIcon tray;
    TrayBalloonToastBackend backend(&tray);
    QStringList clicks;
    QObject::connect(&backend, &ToastBackend::activated, [&](const QString& p) { clicks << p; });
    emit tray.messageClicked();
    EXPECT_TRUE(clicks.isEmpty()) << "no balloon yet";
    runTask(backend.show({"1", "A", "a", "pm:1"}));
    runTask(backend.show({"2", "B", "b", "chat:2"}));
    emit tray.messageClicked();
    EXPECT_EQ(clicks, QStringList{"chat:2"});
}

}  // namespace
}  // namespace quorvinel
