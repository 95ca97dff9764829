#include "settings/settings_screen_state.h"

#include "core/app_language.h"
#include "core/downloads/byte_size_text.h"
#include "core/downloads/offline_download_store.h"
#include "core/external_url_launcher.h"
#include "support/mouse_clicks.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/ui/quick_test_window.h"
#include "core/users/user_account.h"
#include "support/fresh_services.h"
#include "support/qml_test_loader.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"
#include "sync/device_sync_controller.h"

#include <QEasingCurve>
#include <QTest>
#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

class SettingsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(std::make_shared<InMemorySecureStore>());
        DeviceSyncController::resetForTesting();
        runTask(AppSettings::instance().load());
        connectAppLanguage();  // the keyed texts of the views, as in the app
        // The sync section's reload, counted.
        DeviceSyncController::instance().setOperations(
            {nullptr,
             [this](DeviceSyncSession) -> Task<std::optional<DeviceSyncServerState>> {
                 ++reloads;
                 co_return std::nullopt;
             },
             nullptr});
    }
    void TearDown() override { DeviceSyncController::resetForTesting(); }

    void signIn() {
        Json map = Json::object();
        map["user_id"] = 7;
        map["name"] = "demo";
        map["hash"] = "hash-7";
        ASSERT_TRUE(runTask(UserSession::instance().save(UserAccount::fromJson(map))));
    }
    static QVariantMap tile(const SettingsScreenState& state, const QString& id) {
        for (const QVariant& entry : state.startTiles()) {
            if (entry.toMap().value("id") == id) return entry.toMap();
        }
        return {};
    }
    static bool loaded(const SettingsScreenState& state) {
        return !state.downloadsLoading() && !state.storageSizesLoading();
    }

    test::TempAppData appData;
    int reloads = 0;
};

TEST_F(SettingsScreenTest, StartTakesOnlyKnownSectionsAndLoadsOnce) {
    SettingsScreenState state;
    EXPECT_EQ(tile(state, "data").value("value"), "Подсчёт…");
    state.start(" Playback ", "SETTINGS");
    state.start("sync", "all");  // once only
    EXPECT_EQ(state.selectedSection(), "playback");
    EXPECT_EQ(state.downloadsTab(), "settings");
    ASSERT_TRUE(spinUntil([&] { return loaded(state); }));
    EXPECT_EQ(tile(state, "downloads").value("value"), "Пока пусто");
    EXPECT_EQ(tile(state, "downloads").value("badge"), "");
    EXPECT_EQ(tile(state, "data").value("value").toString(), formatByteSize(state.storageTotalBytes()));
    EXPECT_TRUE(state.returnToStart());
    EXPECT_FALSE(state.returnToStart());
    EXPECT_EQ(state.selectedSection(), "home");

    SettingsScreenState unknown;
    unknown.start("wheel");
    EXPECT_EQ(unknown.selectedSection(), "home");
    EXPECT_EQ(unknown.downloadsTab(), "all");
}

TEST_F(SettingsScreenTest, TilesFollowTheirSettings) {
    SettingsScreenState state;
    state.start();
    int changes = 0;
    QObject::connect(&state, &SettingsScreenState::changed, [&] { ++changes; });
    AppSettings::instance().setDefaultQuality("1080");
    AppSettings::instance().setInterfaceScale(1.1);
    AppSettings::instance().setFontScale(1.25);
    AppSettings::instance().setHomeLayoutMode("list");
    EXPECT_GE(changes, 4);
    EXPECT_EQ(tile(state, "playback").value("value"), "1080p");
    EXPECT_EQ(tile(state, "screen").value("value"), "110% · 125%");
    EXPECT_EQ(tile(state, "appearance").value("value"), "Списком");
    EXPECT_EQ(tile(state, "sync").value("value"), "Требуется вход");
    EXPECT_EQ(tile(state, "sync").value("badge"), "");
    EXPECT_EQ(state.syncStatusText(), "Нужен вход");
    signIn();
    EXPECT_EQ(tile(state, "sync").value("value"), "Выключена");
    EXPECT_EQ(state.navEntries().size(), 9);
    EXPECT_EQ(state.startTiles().size(), 9);
}

TEST_F(SettingsScreenTest, ChoosingTheSyncSectionReloadsEachTimeShowingItOnce) {
    signIn();
    // The engine already up: its own binding reloaded once.
    runTask(DeviceSyncController::instance().ensureInitialized());
    ASSERT_TRUE(spinUntil([&] { return reloads == 1; }));
    reloads = 0;
    SettingsScreenState state;
    state.start();
    state.selectSection("sync");
    ASSERT_TRUE(spinUntil([&] { return reloads == 1; }));
    // Rebuilds that show it start nothing more.
    state.sectionShown("sync");
    state.sectionShown("sync");
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(reloads, 1);
    // Chosen again, from the start page or while shown: a reload each time.
    state.returnToStart();
    state.selectSection("sync");
    ASSERT_TRUE(spinUntil([&] { return reloads == 2; }));
    state.selectSection("sync");
    ASSERT_TRUE(spinUntil([&] { return reloads == 3; }));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(reloads, 3);

    // Left before the frame: the engine comes up, nothing is reloaded.
    SettingsScreenState other;
    other.start();
    other.selectSection("sync");
    other.selectSection("data");
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(reloads, 3);
}

class SettingsScreenViewTest : public SettingsScreenTest {
protected:
    QQuickItem* item(test::UiTestWindow& ui, const QString& name) { return test::findItem(ui.window.contentItem(), name); }
};

TEST_F(SettingsScreenViewTest, DesktopShowsTwoPanesWithTheGeneralSectionFirst) {
    test::useSoftwareRendering();
    test::UiTestWindow ui(QSize(1280, 820), "import QtQuick\nimport Quorvinel.Settings\nSettingsScreen { anchors.fill: parent }");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    ASSERT_TRUE(spinUntil([&] { return item(ui, "windows-settings-sidebar") != nullptr; }));
    for (const QString& id : SettingsScreenState::sectionIds()) EXPECT_TRUE(item(ui, "windows-settings-nav-" + id)) << id.toStdString();
    EXPECT_TRUE(item(ui, "windows-settings-active-header-general"));
    EXPECT_EQ(item(ui, "windows-settings-status")->property("label").toString(), "Активна");
    EXPECT_TRUE(item(ui, "windows-settings-version")->property("text").toString().contains("Версия приложения: "));
    EXPECT_EQ(SettingsScreenState::sidebarWidth(1260), item(ui, "windows-settings-sidebar")->width());
    for (const char* tint : {"windows-settings-sidebar-tint", "windows-settings-header-tint"}) {
        ASSERT_TRUE(item(ui, tint)) << tint;
        EXPECT_TRUE(item(ui, tint)->inherits("quorvinel::DiagonalGradientPainter")) << tint;
    }
    test::saveViewShot(ui.window, "settings-desktop");

    QMetaObject::invokeMethod(item(ui, "windows-settings-nav-sync"), "clicked");
    ASSERT_TRUE(spinUntil([&] { return item(ui, "windows-settings-active-header-sync") != nullptr; }));
    EXPECT_EQ(item(ui, "windows-settings-status")->property("label").toString(), "Нужен вход");
    // The switch: the new section eases out into place (quick at first), the
    // old one eases in on its way out (slow at first).
    QQuickItem* gone = item(ui, "windows-settings-scroll-general");
    QQuickItem* come = item(ui, "windows-settings-scroll-sync");
    ASSERT_TRUE(gone && come);
    const auto halfway = [](QQuickItem* pane, const char* name) {
        QObject* animation = pane->findChild<QObject*>(QString::fromLatin1(name));
        if (!animation) return -1.0;
        EXPECT_EQ(animation->property("duration").toInt(), 220) << name;
        return animation->property("easing").value<QEasingCurve>().valueForProgress(0.5);
    };
    for (const char* name : {"windows-settings-content-fade", "windows-settings-content-slide"}) {
        EXPECT_GT(halfway(come, name), 0.8) << name;
        const double out = halfway(gone, name);
        EXPECT_GE(out, 0) << name;
        EXPECT_LT(out, 0.2) << name;
    }
    ASSERT_TRUE(spinUntil([&] { return !gone->isVisible(); }));
    EXPECT_DOUBLE_EQ(come->opacity(), 1);
    EXPECT_DOUBLE_EQ(come->x(), 0);
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST_F(SettingsScreenViewTest, NarrowWindowShowsTheStartPageAndASectionWithBack) {
    test::useSoftwareRendering();
    test::UiTestWindow ui(QSize(900, 820), "import QtQuick\nimport Quorvinel.Settings\nSettingsScreen { anchors.fill: parent }");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    ASSERT_TRUE(spinUntil([&] { return item(ui, "settings-tile-support") != nullptr; }));
    EXPECT_FALSE(item(ui, "windows-settings-sidebar"));
    QQuickItem* general = item(ui, "settings-tile-general");
    QQuickItem* playback = item(ui, "settings-tile-playback");
    EXPECT_EQ(general->width(), playback->width());
    EXPECT_LT(general->y(), playback->y());  // one column
    // The header's tint runs diagonally (Qt Quick's own gradients cannot).
    ASSERT_TRUE(item(ui, "settings-compact-home-tint"));
    EXPECT_TRUE(item(ui, "settings-compact-home-tint")->inherits("quorvinel::DiagonalGradientPainter"));
    // Each tile casts its accent's soft shadow.
    QQuickItem* tileShadow = item(ui, "settings-tile-shadow-playback");
    ASSERT_TRUE(tileShadow);
    EXPECT_DOUBLE_EQ(tileShadow->property("shadowOpacity").toDouble(), 0.06);
    EXPECT_EQ(tileShadow->property("color").value<QColor>(), QColor("#E85D75"));
    ASSERT_TRUE(spinUntil([&] {
        return item(ui, "settings-tile-value-data")->property("text").toString() != "Подсчёт…";
    }));
    test::saveViewShot(ui.window, "settings-start");

    QMetaObject::invokeMethod(item(ui, "settings-tile-data"), "clicked");
    auto* state = ui.root->property("settings").value<SettingsScreenState*>();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->selectedSection(), "data");
    ASSERT_TRUE(spinUntil([&] { return item(ui, "clear_posters") && item(ui, "clear_posters")->isVisible(); }));
    EXPECT_TRUE(item(ui, "offline_cache"));
    ASSERT_TRUE(spinUntil([&] { return item(ui, "clear_history")->property("subtitle").toString().startsWith("Занято: "); }));
    test::saveViewShot(ui.window, "settings-data");
    EXPECT_EQ(item(ui, "settings-title")->property("text").toString(), "Данные");
    QMetaObject::invokeMethod(item(ui, "settings-back"), "clicked");
    EXPECT_EQ(state->selectedSection(), "home");
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}


TEST_F(SettingsScreenViewTest, SectionBlocksArrangeCardsAndOfferOneChoice) {
    test::UiTestWindow ui(QSize(800, 900), R"(
import QtQuick
import Quorvinel.Settings
Column {
    width: 800
    property string picked
    SettingsSectionGrid {
        objectName: "grid"
        width: 800
        columns: 2
        SettingsCard { objectName: "card1"; title: "Первая"; subtitle: "   " }
        SettingsCard { objectName: "card2"; title: "Вторая"; SettingsGroupBox { SettingsNavRow { title: "Ряд" } } }
        SettingsCard { objectName: "card3"; title: "Третья" }
    }
    SettingsSegmentedChoice {
        objectName: "choice"
        width: 800
        label: "Качество"
        subtitle: "  "
        value: "720"
        options: [{ value: "auto", label: "Авто" }, { value: "720", label: "720p" }]
        onChosen: function(value) { parent.picked = value; }
    }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* grid = item(ui, "grid");
    const auto column = [&](const char* name) { return item(ui, name)->parentItem()->objectName(); };
    EXPECT_EQ(column("card1"), "settings-grid-left");
    EXPECT_EQ(column("card2"), "settings-grid-right");
    EXPECT_EQ(column("card3"), "settings-grid-left");
    grid->setProperty("columns", 1);
    EXPECT_EQ(column("card2"), "settings-grid-left");
    // A subtitle of spaces is not shown.
    QQuickItem* auto_ = item(ui, "settings-segment-auto");
    ASSERT_TRUE(auto_);
    EXPECT_TRUE(item(ui, "settings-segment-720")->property("checked").toBool());
    QMetaObject::invokeMethod(auto_, "clicked");
    EXPECT_EQ(ui.root->property("picked").toString(), "auto");
    QMetaObject::invokeMethod(item(ui, "settings-segment-720"), "clicked");  // the current one: nothing
    EXPECT_EQ(ui.root->property("picked").toString(), "auto");
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}


TEST_F(SettingsScreenViewTest, DownloadsAndSupportSectionsReachTheirActions) {
    DownloadedEpisodeEntry entry;
    entry.animeId = 5;
    entry.animeTitle = "Клинок";
    entry.episodeTitle = "Серия 1";
    entry.localPath = "/nonexistent/5/0/index.m3u8";
    entry.bytes = 3 * 1024 * 1024;
    entry.downloadSchemaVersion = kCurrentDownloadSchemaVersion;
    DownloadedEpisodeEntry second = entry;
    second.episodeIndex = 1;
    second.episodeTitle = "Серия 2";
    ASSERT_NO_THROW(runTask(OfflineDownloadStore::saveDownloadedEpisodes({entry, second})));
    test::useSoftwareRendering();
    test::UiTestWindow ui(QSize(900, 900), "import QtQuick\nimport Quorvinel.Settings\n"
                                           "SettingsScreen { anchors.fill: parent; initialSection: \"downloads\" }");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* state = ui.root->property("settings").value<SettingsScreenState*>();
    ASSERT_TRUE(state);
    ASSERT_TRUE(spinUntil([&] { return item(ui, "downloads-group-header-5") != nullptr; }));
    test::click(ui.window, item(ui, "downloads-group-header-5"));
    ASSERT_TRUE(spinUntil([&] { return item(ui, "downloads-delete-episode-5-1") != nullptr; }));
    EXPECT_TRUE(state->expandedDownloadGroups().contains(5));
    test::saveViewShot(ui.window, "settings-downloads");

    // A delete asks first; "Отмена" keeps the episode.
    test::click(ui.window, item(ui, "downloads-delete-episode-5-1"));
    ASSERT_TRUE(spinUntil([&] { return item(ui, "appConfirmNo") && item(ui, "appConfirmNo")->isVisible(); }));
    test::click(ui.window, item(ui, "appConfirmNo"));
    ASSERT_TRUE(spinUntil([&] { return !item(ui, "appConfirmNo") || !item(ui, "appConfirmNo")->isVisible(); }));
    EXPECT_EQ(state->downloadGroups()[0].episodes.size(), 2);

    QMetaObject::invokeMethod(item(ui, "settings-segment-settings"), "clicked");
    ASSERT_TRUE(spinUntil([&] { return item(ui, "downloads-clear-all") && item(ui, "downloads-clear-all")->isVisible(); }));
    EXPECT_TRUE(item(ui, "downloads-clear-all")->isEnabled());
    EXPECT_EQ(item(ui, "downloads-player-cache-size")->property("text").toString(), "Занято: " + formatByteSize(6 * 1024 * 1024));

    state->selectSection("support");
    ASSERT_TRUE(spinUntil([&] { return item(ui, "donate") && item(ui, "donate")->isVisible(); }));
    test::click(ui.window, item(ui, "donate"));
    ASSERT_TRUE(spinUntil([&] { return item(ui, "donation-tile-boosty") && item(ui, "donation-tile-boosty")->isVisible(); }));
    EXPECT_EQ(item(ui, "donation-login")->property("text").toString(), "Логин: —");
    EXPECT_FALSE(item(ui, "copy_login")->isEnabled());
    test::saveViewShot(ui.window, "settings-support");
    QTest::keyClick(&ui.window, Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return !item(ui, "donation-tile-boosty") || !item(ui, "donation-tile-boosty")->isVisible(); }));
    EXPECT_EQ(state->selectedSection(), "support") << "Escape closed only the sheet";

    // The keyboard reaches the tiles: Tab takes the first, Enter opens its
    // page and the sheet stays. Then the handle drags the sheet away.
    QList<QUrl> opened;
    setExternalUrlLauncherForTesting([&](const QUrl& url) {
        opened << url;
        return true;
    });
    test::click(ui.window, item(ui, "donate"));
    ASSERT_TRUE(spinUntil([&] { return item(ui, "donation-tile-vk") && item(ui, "donation-tile-vk")->isVisible(); }));
    QTest::keyClick(&ui.window, Qt::Key_Tab);
    ASSERT_TRUE(spinUntil([&] { return item(ui, "donation-tile-vk")->hasActiveFocus(); }));
    QTest::keyClick(&ui.window, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return opened.size() == 1; }));
    EXPECT_EQ(opened[0], QUrl(SettingsScreenState::supportLink("vk")));
    EXPECT_TRUE(item(ui, "donation-tile-vk")->isVisible());
    QQuickItem* handle = item(ui, "donation-sheet-handle");
    ASSERT_TRUE(handle);
    const QPointF grip = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2));
    test::dragAt(ui.window, grip, QPointF(grip.x(), ui.window.height() - 2), 16);
    ASSERT_TRUE(spinUntil([&] { return !item(ui, "donation-tile-vk") || !item(ui, "donation-tile-vk")->isVisible(); }));
    setExternalUrlLauncherForTesting({});
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
