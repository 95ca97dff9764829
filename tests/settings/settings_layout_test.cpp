#include "settings/settings_layout.h"
#include "settings/settings_storage_sizes.h"

#include "core/prefs/preferences_store.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace quorvinel::settings {
namespace {

using FF = AppFormFactor;

TEST(SettingsLayout, SectionsAndDownloadsTabsNormalise) {
    const struct {
        const char* in;
        const char* section;
        const char* tab;
    } cases[] = {{" SYNC ", "sync", "all"},   {"Playback", "playback", "all"}, {"wheel", "home", "all"},
                 {"", "home", "all"},         {" SETTINGS", "home", "settings"}, {"all", "home", "all"}};
    for (const auto& c : cases) {
        EXPECT_EQ(normalizeSection(c.in), c.section) << c.in;
        EXPECT_EQ(normalizeDownloadsTab(c.in), c.tab) << c.in;
    }
    EXPECT_EQ(sectionTitle("screen"), "Экран и масштаб");
    EXPECT_EQ(sectionTitle("playback"), "Плеер");
    EXPECT_EQ(sectionTitle("nowhere"), "Настройки");
}

TEST(SettingsLayout, CompactWidthsPanesAndColumns) {
    const struct {
        FF formFactor;
        double width, height;
        bool compact;
    } compactCases[] = {
        {FF::Tv, 600, 400, false},          {FF::Phone, 1400, 800, true},      {FF::Desktop, 919, 800, true},
        {FF::Desktop, 920, 800, true},      {FF::Desktop, 921, 800, false},    {FF::Tablet, 1000, 1400, true},
        {FF::Tablet, 1000, 700, false},     {FF::Desktop, 1281, 1400, false},
    };
    for (const auto& c : compactCases) {
        EXPECT_EQ(isCompactLayout(c.formFactor, c.width, c.height), c.compact) << c.width << "x" << c.height;
    }
    EXPECT_EQ(maxContentWidth(FF::Desktop, false), 1160.0);
    EXPECT_EQ(maxContentWidth(FF::Tablet, false), 980.0);
    EXPECT_EQ(maxContentWidth(FF::Desktop, true), std::nullopt);
    EXPECT_FALSE(usesTwoPane(true, 979));
    EXPECT_TRUE(usesTwoPane(true, 980));
    EXPECT_FALSE(usesTwoPane(false, 1400));
    EXPECT_EQ(sidebarWidth(1079), 244);
    EXPECT_EQ(sidebarWidth(1080), 286);
    EXPECT_EQ(shownSection("home", true), "general");
    EXPECT_EQ(shownSection("home", false), "home");
    EXPECT_EQ(shownSection("sync", true), "sync");
    EXPECT_EQ(sectionGridColumns(false, FF::Desktop, 759), 1);
    EXPECT_EQ(sectionGridColumns(false, FF::Desktop, 760), 2);
    EXPECT_EQ(sectionGridColumns(true, FF::Tablet, 800), 1);
    EXPECT_EQ(sectionGridColumns(false, FF::Phone, 800), 1);
    EXPECT_EQ(startTileColumns(false, 760), 2);
    EXPECT_EQ(startTileColumns(true, 1000), 1);
}

TEST(SettingsLayout, ValueLines) {
    EXPECT_EQ(qualityLabel("auto"), "Качество: авто");
    EXPECT_EQ(qualityLabel("1080"), "1080p");
    EXPECT_EQ(scaleLabel(1.1, 1.0), "110%");
    EXPECT_EQ(scaleLabel(1.1, 1.25), "110% · 125%");
    EXPECT_EQ(scaleLabel(1.125, 1.0), "113%");  // half away from zero
    EXPECT_EQ(themeLabel(true, true), "Автотема");
    EXPECT_EQ(themeLabel(false, true), "Тёмная");
    EXPECT_EQ(themeLabel(false, false), "Светлая");
    for (const auto& [mode, label] : std::initializer_list<std::pair<const char*, const char*>>{
             {"grid3", "3 в ряд"}, {"list", "Списком"}, {"description", "С описанием"}, {"grid2", "Крупные карточки"},
             {"odd", "Крупные карточки"}}) {
        EXPECT_EQ(homeLayoutLabel(mode), label) << mode;
    }
    using A = DeviceSyncActivity;
    EXPECT_EQ(syncSummary(false, A::Syncing, 5, true, true), "Требуется вход");
    EXPECT_EQ(syncSummary(true, A::Loading, 5, true, true), "Проверяем…");
    EXPECT_EQ(syncSummary(true, A::Idle, 3, true, true), "Ожидают отправки: 3");
    EXPECT_EQ(syncSummary(true, A::Idle, 0, true, false), "Включена · вручную");
    EXPECT_EQ(syncSummary(true, A::Error, 0, false, false), "Выключена");
    EXPECT_EQ(syncStatus(false, A::Syncing, true), "Нужен вход");
    EXPECT_EQ(syncStatus(true, A::Syncing, false), "Синхронизация…");
    EXPECT_EQ(syncStatus(true, A::Idle, false), "Выключена");
    EXPECT_EQ(syncStatusIcon(false), "cloud_off");
}

TEST(SettingsStorage, HistoryKeysAndValueSizes) {
    EXPECT_TRUE(isWatchHistoryKey("last_position_scope_u7_12_1", "u7"));
    EXPECT_TRUE(isWatchHistoryKey("episode_completed_scope_guest_3_1", "guest"));
    EXPECT_FALSE(isWatchHistoryKey("last_position_scope_u71_12_1", "u7"));
    EXPECT_FALSE(isWatchHistoryKey("last_position_12_1", "u7"));
    // The message stores' keys match whoever is signed in.
    EXPECT_TRUE(isWatchHistoryKey("pm_recent_users_v1.u3", "u7"));
    EXPECT_TRUE(isWatchHistoryKey("dialog_pins_v1.u71", "u7"));
    EXPECT_TRUE(isWatchHistoryKey("dialog_pins_v1.u7", "guest"));
    EXPECT_TRUE(isWatchHistoryKey("pm_recent_users_v1.u7", "u7"));
    EXPECT_TRUE(isWatchHistoryKey("pm_recent_users_v1", "u7"));
    EXPECT_TRUE(isWatchHistoryKey("dialog_pins_v1.u0", "guest"));
    EXPECT_TRUE(isWatchHistoryKey("dialog_pins_x", "guest"));
    // Values count as the text they are stored as.
    EXPECT_EQ(storedValueText(PreferenceValue(true)), "true");
    EXPECT_EQ(storedValueText(PreferenceValue(qint64(5))), "5");
    EXPECT_EQ(storedValueText(PreferenceValue(2.0)), "2.0");
    EXPECT_EQ(storedValueText(PreferenceValue(0.25)), "0.25");
    EXPECT_EQ(storedValueText(PreferenceValue(QStringLiteral("ёж"))), "ёж");
    EXPECT_EQ(storedValueText(PreferenceValue(QStringList{"ab", "c"})), R"(["ab","c"])");
}

TEST(SettingsStorage, ValueBytesAndAFailedMeasurement) {
    const struct {
        std::optional<PreferenceValue> value;
        qint64 bytes;
    } values[] = {
        {std::nullopt, 0},
        {PreferenceValue(true), 4},
        {PreferenceValue(qint64(12345)), 5},
        {PreferenceValue(QStringLiteral("привет")), 12},
        {PreferenceValue(2.0), 3},
        {PreferenceValue(QStringList{"ab", "ё"}), 11},
    };
    for (const auto& c : values) EXPECT_EQ(storedValueByteSize(c.value), c.bytes) << c.bytes;

    StorageSizes measured;
    measured.imageCache = 9;
    measured.history = 7;
    measured.recentlyViewed = 5;
    measured.screenCache = 3;
    const SettingsStorageSizes whole = settingsStorageSizesFrom(measured);
    EXPECT_EQ((QList<qint64>{whole.imageCacheBytes, whole.historyBytes, whole.recentBytes, whole.screenCacheBytes}),
              (QList<qint64>{9, 7, 5, 3}));
    // One failed measurement: no partial set stands.
    measured.failed << QStringLiteral("historySize");
    measured.history = 0;
    const SettingsStorageSizes failed = settingsStorageSizesFrom(measured);
    EXPECT_EQ(failed.total(), 0);
}

}  // namespace
}  // namespace quorvinel::settings
