// The settings' sync section against the stand-in: signed out, and signed in
// as demo with sync on.
#include "core/app_language.h"
#include "core/net/connectivity_probe.h"
#include "core/progress/kodik_watch_progress_store.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/ui/app_colors.h"
#include "core/ui/quick_test_window.h"
#include "core/users/user_account.h"
#include "core/values/json_value_readers.h"
#include "settings/device_sync_section.h"
#include "stand_in_client_test.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"
#include "support/mouse_clicks.h"
#include "sync/device_sync_controller.h"
#include "sync/device_sync_recovery_snapshots.h"

#include <QDateTime>
#include <QQmlProperty>
#include <QQuickItem>
#include <QTest>

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

DeviceSyncDevice device(const char* id, bool current, bool online, bool active, qint64 seen, const char* name = "",
                        const char* platform = "") {
    DeviceSyncDevice d;
    d.id = QString::fromUtf8(id);
    d.isCurrent = current;
    d.isOnline = online;
    d.sessionActive = active;
    d.lastSeenAtMs = seen;
    d.deviceName = QString::fromUtf8(name);
    d.platform = QString::fromUtf8(platform);
    return d;
}

TEST(DeviceSyncSectionRules, DevicesOrderTitlesIconsAndStatus) {
    std::vector<DeviceSyncDevice> devices{device("old", true, true, true, 10), device("off", false, false, true, 99),
                                          device("new", true, true, true, 20), device("gone", false, false, false, 500),
                                          device("web", false, true, true, 1)};
    std::stable_sort(devices.begin(), devices.end(), compareDeviceSyncDevices);
    QStringList order;
    for (const auto& d : devices) order << d.id;
    EXPECT_EQ(order, (QStringList{"new", "old", "web", "off", "gone"}));

    EXPECT_EQ(deviceSyncDeviceTitle(device("a", false, false, true, 0, "  ", "Windows")), "Windows");
    EXPECT_EQ(deviceSyncDeviceIcon(device("a", false, false, true, 0, "", "Windows")), "desktop_windows");
    EXPECT_EQ(deviceSyncDeviceTitle(device("a", false, false, true, 0)), "Устройство");
    EXPECT_EQ(deviceSyncDeviceIcon(device("a", false, false, true, 0)), "devices_other");
    EXPECT_EQ(deviceSyncDeviceTitle(device("a", false, false, true, 0, "<b>Мой</b>")), "<b>Мой</b>");  // shown as plain text

    DeviceSyncDevice waiting = device("w", false, false, true, 0);
    waiting.willReceiveOnNextConnection = true;
    const struct {
        DeviceSyncDevice d;
        const char* status;
        const char* tone;
    } statuses[] = {{device("x", false, true, false, 0), "Сессия неактивна · нужно заново войти", "error"},
                    {device("x", false, true, true, 0), "Online сейчас", "online"},
                    {waiting, "Offline · получит при следующем подключении", "pending"},
                    {device("x", false, false, true, 0), "Offline", "muted"}};
    for (const auto& s : statuses) {
        EXPECT_EQ(deviceSyncDeviceStatus(s.d).first, s.status);
        EXPECT_EQ(deviceSyncDeviceStatus(s.d).second, s.tone);
    }
    EXPECT_TRUE(describeLastSeen(1'709'640'000'000).startsWith("Offline · был в сети "));

    using A = DeviceSyncActivity;
    EXPECT_EQ(deviceSyncStatusChip(A::Idle, true).label, "Всё синхронизировано");
    EXPECT_EQ(deviceSyncStatusChip(A::Idle, false).label, "Синхронизация выключена");
    EXPECT_EQ(deviceSyncStatusChip(A::Loading, true).label, "Обновляем состояние");
    EXPECT_EQ(deviceSyncStatusChip(A::Syncing, true).label, "Синхронизируем данные");
    EXPECT_EQ(deviceSyncStatusChip(A::Offline, true).label, "Нет подключения");
    EXPECT_EQ(deviceSyncStatusChip(A::Error, true).label, "Нужна проверка");
}

class SettingsSyncStandInTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        StandInClientTest::SetUp();
        ConnectivityProbe::instance().resetForTesting();
        DeviceSyncController::resetForTesting();
        runTask(AppSettings::instance().load());
        connectAppLanguage();
    }
    void TearDown() override {
        DeviceSyncController::resetForTesting();
        StandInClientTest::TearDown();
    }
    QQuickItem* item(test::UiTestWindow& ui, const QString& name) { return test::findItem(ui.window.contentItem(), name); }
    static bool signInAsDemo() {
        Json account = Json::object();
        account["user_id"] = 1;
        account["name"] = "demo";
        account["hash"] = "stand-in-session-1";
        return runTask(UserSession::instance().save(UserAccount::fromJson(account)));
    }
};

TEST_F(SettingsSyncStandInTest, ASignedInAccountShowsItsStateDevicesAndBackup) {
    ASSERT_TRUE(signInAsDemo());
    test::useSoftwareRendering();
    test::UiTestWindow ui(QSize(1280, 1400), "import QtQuick\nimport Quorvinel.Settings\nSettingsScreen { anchors.fill: parent; initialSection: \"sync\" }");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    // Opening the section brings the engine up and reads the account; the
    // read schedules an automatic pass 250 ms on, and the chip already says
    // synced in between. The section has settled once that pass has run.
    const DeviceSyncController& engine = DeviceSyncController::instance();
    ASSERT_TRUE(spinUntil([&] {
        return item(ui, "device-sync-chip") && item(ui, "device-sync-chip")->property("text") == "Всё синхронизировано" &&
               engine.hasRecoverySnapshot() && !engine.isPassTimerActive();
    }));
    EXPECT_TRUE(item(ui, "device-sync-ready")->isVisible());
    EXPECT_FALSE(item(ui, "device-sync-signed-out")->isVisible());
    EXPECT_TRUE(item(ui, "device-sync-now-button")->isEnabled());
    EXPECT_TRUE(item(ui, "device-sync-auto-switch")->property("checked").toBool());
    EXPECT_TRUE(item(ui, "device-sync-restore-button")->isVisible());
    // The backup's date in the app's language, whatever the machine's locale.
    const QString backupDate = QDateTime::fromMSecsSinceEpoch(engine.recoverySnapshotCreatedAtMs()).toLocalTime().date().toString("dd.MM.yyyy");
    EXPECT_TRUE(item(ui, "device-sync-recovery-text")->property("text").toString().contains(backupDate))
        << item(ui, "device-sync-recovery-text")->property("text").toString().toStdString();
    // This computer first, then the demo account's phone.
    ASSERT_EQ(DeviceSyncController::instance().devices().size(), 2u);
    EXPECT_TRUE(DeviceSyncController::instance().devices()[0].isCurrent || DeviceSyncController::instance().devices()[1].isCurrent);
    EXPECT_TRUE(item(ui, "device-sync-device-demo-phone"));
    test::saveViewShot(ui.window, "sync-section-ready");

    // A manual sync asks first: the preview dialog.
    QMetaObject::invokeMethod(item(ui, "device-sync-now-button"), "clicked");
    // Popups live in the window's overlay, beside the content.
    QQuickItem* rootItem = ui.window.contentItem()->parentItem() ? ui.window.contentItem()->parentItem() : ui.window.contentItem();
    ASSERT_TRUE(spinUntil([&] { return test::findItem(rootItem, "device-sync-preview-confirm") != nullptr; }));
    test::saveViewShot(ui.window, "sync-preview");

    // The restore asks first too, its confirm button under the restore icon.
    QMetaObject::invokeMethod(item(ui, "device-sync-restore-button"), "clicked");
    QQuickItem* restoreConfirm = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (restoreConfirm = test::findItem(rootItem, "device-sync-restore-confirm")) != nullptr; }));
    EXPECT_EQ(QQmlProperty::read(restoreConfirm, "icon.name").toString(), QStringLiteral("restore"));
    EXPECT_EQ(restoreConfirm->property("text").toString(), QStringLiteral("Восстановить"));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The overview, import and recovery cards run from a faint tint of their
// accent to the surface, the others are plain; a tap anywhere on a switch row
// asks the engine, as its switch does.
TEST_F(SettingsSyncStandInTest, TheCardsCarryTheirTintsAndASwitchRowTakesATap) {
    ASSERT_TRUE(signInAsDemo());
    test::useSoftwareRendering();
    test::UiTestWindow ui(QSize(1280, 1400), "import QtQuick\nimport Quorvinel.Settings\nSettingsScreen { anchors.fill: parent; initialSection: \"sync\" }");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    DeviceSyncController& engine = DeviceSyncController::instance();
    const auto settled = [&] {
        return item(ui, "device-sync-chip") && item(ui, "device-sync-chip")->property("text") == "Всё синхронизировано" &&
               engine.hasRecoverySnapshot() && engine.isQuiet();
    };
    ASSERT_TRUE(spinUntil(settled));

    const auto distance = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    for (const bool dark : {false, true}) {
        AppThemeController::instance().setDark(dark);
        const QColor surface = AppColors().surface();
        const QImage shot = ui.window.grabWindow();
        // Probed in the cards' side margins, at half height, where no text is.
        for (const auto& [name, tinted] : {std::pair{"device-sync-overview", true}, std::pair{"device-sync-legacy-import", true},
                                           std::pair{"device-sync-recovery", true}, std::pair{"device-sync-devices", false}}) {
            QQuickItem* card = item(ui, name);
            ASSERT_TRUE(card) << name;
            const QColor start = shot.pixelColor(card->mapToScene({5, card->height() / 2}).toPoint());
            const QColor end = shot.pixelColor(card->mapToScene({card->width() - 5, card->height() / 2}).toPoint());
            EXPECT_LE(distance(end, surface), 6) << name << (dark ? " dark" : " light");
            if (tinted) {
                EXPECT_GE(distance(start, surface), 18) << name << (dark ? " dark" : " light") << ": no tint";
            } else {
                EXPECT_LE(distance(start, surface), 6) << name << (dark ? " dark" : " light");
            }
        }
    }
    AppThemeController::instance().setDark(false);

    // Beside the automatic sync switch, on its row's text, once the engine is
    // quiet again: a row takes no tap while a pass runs, and a capture of local
    // changes still waiting runs a pass of its own.
    ASSERT_TRUE(spinUntil([&] { return settled() && item(ui, "device-sync-auto-switch")->isEnabled(); }));
    QQuickItem* toggle = test::itemThatStays(ui.window, [&] { return item(ui, "device-sync-auto-switch"); });
    ASSERT_TRUE(toggle);
    const qsizetype asked = service.bodiesOf("setDeviceSyncPreferences").size();
    ASSERT_TRUE(test::clickStamped(ui.window, toggle, QPointF(-80, toggle->height() / 2)));
    ASSERT_TRUE(spinUntil([&] { return service.bodiesOf("setDeviceSyncPreferences").size() == asked + 1; }));
    const Json sent = service.bodiesOf("setDeviceSyncPreferences").last();
    EXPECT_EQ(jsonTextForm(sent["auto_sync"]), "0");
    EXPECT_EQ(jsonTextForm(sent["enabled"]), "1");
    EXPECT_TRUE(spinUntil([&] { return !engine.autoSync() && !engine.isPassTimerActive() && engine.activity() == DeviceSyncActivity::Idle; }));
    // The switch follows the engine's answer, in the row it was pressed in.
    EXPECT_EQ(item(ui, "device-sync-auto-switch"), toggle);
    EXPECT_FALSE(toggle->property("checked").toBool());
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// Under 520 wide the sync button leaves the status row for a full-width
// place below it, still the sync button with its icon.
TEST_F(SettingsSyncStandInTest, ANarrowOverviewPutsTheSyncButtonBelowItsStatus) {
    ASSERT_TRUE(signInAsDemo());
    test::useSoftwareRendering();
    for (const int width : {320, 480, 900}) {
        test::UiTestWindow ui(QSize(width, 1600), "import QtQuick\nimport Quorvinel.Settings\nItem {\n  anchors.fill: parent\n  DeviceSyncView { width: parent.width }\n}");
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        QQuickItem* button = item(ui, "device-sync-now-button");
        QQuickItem* chip = item(ui, "device-sync-chip");
        ASSERT_TRUE(button && chip);
        EXPECT_TRUE(button->isVisible()) << width;
        EXPECT_EQ(QQmlProperty::read(button, "icon.name").toString(), QStringLiteral("sync")) << width;
        const QRectF place = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
        const QRectF status = chip->mapRectToScene(QRectF(0, 0, chip->width(), chip->height()));
        // Before the first sync the devices note stays inside its box.
        QQuickItem* empty = item(ui, "device-sync-devices-empty");
        QQuickItem* note = item(ui, "device-sync-devices-empty-text");
        ASSERT_TRUE(empty && note);
        ASSERT_TRUE(empty->isVisible());
        const QRectF box = empty->mapRectToScene(QRectF(0, 0, empty->width(), empty->height()));
        const QRectF ink = note->mapRectToScene(QRectF(0, 0, note->width(), note->height()));
        EXPECT_TRUE(box.contains(ink)) << width << ": " << ink.left() << ".." << ink.right() << " in " << box.left() << ".."
                                       << box.right();
        EXPECT_LE(QQmlProperty::read(note, "contentWidth").toReal(), note->width() + 0.5) << width;
        if (width < 520) {
            EXPECT_GE(place.top(), status.bottom()) << "below the status";
            EXPECT_NEAR(place.width(), width - 36, 1) << "the card's whole inner width";
        } else {
            EXPECT_GT(place.left(), status.right()) << "at the row's end";
            EXPECT_LT(place.width(), width / 2);
        }
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << width << ui.loader.warnings().join('\n').toStdString();
    }
}

TEST_F(SettingsSyncStandInTest, TheRestoreToastCountsWhatCameBackAndSaysWhenNothingDid) {
    ASSERT_TRUE(signInAsDemo());
    DeviceSyncController& engine = DeviceSyncController::instance();
    runTask(engine.onSessionChanged(true));
    engine.setForegroundForTesting(false);
    SettingsScreenState screen;
    auto section = std::make_unique<DeviceSyncSectionState>();
    section->setScreen(&screen);
    QStringList toasts;
    QObject::connect(&screen, &SettingsScreenState::noticeRequested, [&toasts](const QString& text) { toasts << text; });

    ASSERT_FALSE(engine.hasRecoverySnapshot());
    section->restoreBackup();
    ASSERT_TRUE(spinUntil([&toasts] { return toasts.size() == 1; }));
    EXPECT_EQ(toasts[0], "Резервную копию не удалось восстановить") << "nothing to put back is no success";

    KodikWatchProgressStore::ProgressUpdate watched;
    watched.animeId = 1100;
    watched.positionSeconds = 300;
    watched.durationSeconds = 1440;
    watched.episode = 1;
    watched.title = QStringLiteral("Title");
    runTask(KodikWatchProgressStore::instance().saveProgress(watched));
    ASSERT_TRUE(runTask(captureRecoverySnapshot(QStringLiteral("startup"), 1)));
    // In one column, stepping back while the restore runs takes the
    // section's view and its state away; the screen still tells the end.
    const Task<std::optional<DeviceSyncServerState>> reload = engine.reloadState();  // the service's answer is awaited
    section->restoreBackup();
    ASSERT_EQ(toasts.size(), 1) << "the restore waits behind the reload";
    section.reset();
    ASSERT_TRUE(spinUntil([&toasts] { return toasts.size() == 2; }));
    EXPECT_TRUE(toasts[1].startsWith("Восстановлено записей прогресса: ")) << toasts[1].toStdString();
    EXPECT_TRUE(spinUntil([&engine] { return !engine.isPassTimerActive() && engine.activity() == DeviceSyncActivity::Idle; }));
}

TEST_F(SettingsSyncStandInTest, AGuestSeesTheWayIn) {
    test::useSoftwareRendering();
    test::UiTestWindow ui(QSize(900, 820), "import QtQuick\nimport Quorvinel.Settings\nSettingsScreen { anchors.fill: parent; initialSection: \"sync\" }");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    ASSERT_TRUE(spinUntil([&] { return item(ui, "device-sync-signed-out") && item(ui, "device-sync-signed-out")->isVisible(); }));
    EXPECT_FALSE(item(ui, "device-sync-ready")) << "a guest's account cards are not built at all";
    EXPECT_FALSE(item(ui, "device-sync-now-button"));
    test::saveViewShot(ui.window, "sync-section-signed-out");
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
