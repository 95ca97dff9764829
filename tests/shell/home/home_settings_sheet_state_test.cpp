// The home section settings: the last visible section stays, the extra
// tabs keep their rules, and the quick settings sheet's handlers.

#include "core/errors.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "shell/home/home_settings_sheet_state.h"
#include "support/fresh_services.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

namespace quorvinel::home {
namespace {

class HomeSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        test::runTask(AppSettings::instance().load());
    }
    void TearDown() override {
        // Writes keep their order: once this one is done, every setter's is.
        auto store = test::runTask(PreferencesStore::instance());
        test::runTask(store->setBool(QStringLiteral("home_settings_test_drain"), true));
        setAppLanguageSource({});
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }
    static void onlyHome() {
        AppSettings& s = AppSettings::instance();
        s.setShowHomeSectionChina(false);
        s.setShowHomeSectionNews(false);
        s.setShowHomeSectionAnnouncements(false);
        s.setShowHomeSectionPreview(false);
        s.setShowHomeUserFeedTab(false);
    }
    std::optional<QString> stored(const QString& key) {
        auto store = test::runTask(PreferencesStore::instance());
        // Writes queue behind each other: one more read after them.
        test::spinUntil([&] { return store->getString(key) || key.isEmpty(); }, std::chrono::milliseconds(500));
        return store->getString(key);
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
};

TEST_F(HomeSettingsTest, TheLastVisibleSectionStays) {
    AppSettings& s = AppSettings::instance();
    EXPECT_EQ(s.visibleHomeSectionCount(), 6);
    onlyHome();
    ASSERT_EQ(s.visibleHomeSectionCount(), 1);
    int notices = 0;
    QObject listening;  // the settings outlive the test
    QObject::connect(&s, &AppSettings::showHomeSectionHomeChanged, &listening, [&] { ++notices; });
    s.setShowHomeSectionHome(false);
    EXPECT_TRUE(s.showHomeSectionHome()) << "the only section";
    EXPECT_EQ(notices, 0);

    s.setHomeExtraCategoryTabs({17});
    s.setShowHomeSectionHome(false);
    EXPECT_FALSE(s.showHomeSectionHome()) << "an extra tab keeps the count at 2";
    EXPECT_EQ(notices, 1);

    // Clearing the tabs would leave nothing: Главная comes back.
    s.clearExtraCategoryTabs();
    EXPECT_TRUE(s.homeExtraCategoryTabs().isEmpty());
    EXPECT_TRUE(s.showHomeSectionHome());
    EXPECT_EQ(s.visibleHomeSectionCount(), 1);
}

TEST_F(HomeSettingsTest, ExtraTabsSkip338RepeatsAndStopAtFive) {
    AppSettings& s = AppSettings::instance();
    int notices = 0;
    QObject listening;  // the settings outlive the test
    QObject::connect(&s, &AppSettings::homeExtraCategoryTabsChanged, &listening, [&] { ++notices; });
    s.setHomeExtraCategoryTabs({338, 0, 17, 17, 9, 10, 6, 84, 5});
    EXPECT_EQ(s.homeExtraCategoryTabs(), QList<int>({17, 9, 10, 6, 84}));
    EXPECT_EQ(stored("home_extra_category_tabs_v1"), "17,9,10,6,84");
    s.setHomeExtraCategoryTabs({17, 9, 10, 6, 84});
    EXPECT_EQ(notices, 1) << "the same list changes nothing";
    s.setHomeExtraCategoryTabs({9, 17});
    EXPECT_EQ(s.homeExtraCategoryTabs(), QList<int>({9, 17})) << "another order is stored";
    s.clearExtraCategoryTabs();
    auto store = test::runTask(PreferencesStore::instance());
    EXPECT_TRUE(test::spinUntil([&] { return !store->getString("home_extra_category_tabs_v1"); }));
}

TEST_F(HomeSettingsTest, SheetHandlers) {
    HomeSettingsSheetState sheet;
    QStringList toasts;
    QObject::connect(&sheet, &HomeSettingsSheetState::toastRequested, [&](const QString& text) { toasts << text; });
    AppSettings& s = AppSettings::instance();

    // A sixth extra tab is refused.
    s.setHomeExtraCategoryTabs({1, 2, 3, 4, 5});
    sheet.toggleExtraCategoryTab(6, true);
    EXPECT_EQ(s.homeExtraCategoryTabs().size(), 5);
    EXPECT_EQ(toasts.value(0), "Можно добавить максимум 5 категорий.");
    sheet.toggleExtraCategoryTab(3, false);
    EXPECT_EQ(s.homeExtraCategoryTabs(), QList<int>({1, 2, 4, 5}));
    sheet.toggleExtraCategoryTab(3, false);  // absent: nothing
    EXPECT_EQ(toasts.size(), 1);

    // The last tab is kept, with the keyed text.
    s.clearExtraCategoryTabs();
    onlyHome();
    s.setHomeExtraCategoryTabs({17});
    sheet.setSectionHidden("home", true);
    EXPECT_FALSE(s.showHomeSectionHome());
    EXPECT_FALSE(sheet.canResetExtraTabs()) << "the extra tab is the only one left";
    sheet.toggleExtraCategoryTab(17, false);
    EXPECT_EQ(s.homeExtraCategoryTabs(), QList<int>({17}));
    EXPECT_EQ(toasts.last(), "Оставьте включённой хотя бы одну вкладку.");
    sheet.setSectionHidden("china", false);
    EXPECT_TRUE(sheet.canResetExtraTabs());

    // China twice in a row.
    test::runTask(sheet.onMixChinaChanged(true));
    test::runTask(sheet.onMixChinaChanged(false));
    EXPECT_EQ(toasts.mid(toasts.size() - 2),
              QStringList({"Китай теперь показывается на Главной.", "Китай снова скрыт из Главной."}));
    sheet.close();
    test::runTask(sheet.onMixChinaChanged(true));
    EXPECT_NE(toasts.last(), "Китай теперь показывается на Главной.") << "a closed sheet shows nothing";

    // The word waits for the stored choice: closed before that, nothing.
    sheet.open();
    const qsizetype before = toasts.size();
    Task<void> mixing = sheet.onMixChinaChanged(false);
    EXPECT_FALSE(s.mixChinaWithHome()) << "the choice is kept at once";
    EXPECT_EQ(toasts.size(), before) << "not yet stored";
    sheet.close();
    test::runTask(mixing);
    EXPECT_EQ(toasts.size(), before);
}

TEST_F(HomeSettingsTest, OneLayoutChangeAtATime) {
    HomeSettingsSheetState sheet;
    sheet.setCurrentMode("grid2");
    Completer<void> pending;
    QStringList asked;
    sheet.setLayoutChange([&](QString mode) {
        asked << mode;
        return pending.task();
    });
    Task<void> first = sheet.selectLayout("list");
    EXPECT_TRUE(sheet.applyingMode());
    EXPECT_EQ(sheet.selectedMode(), "list");
    (void)sheet.selectLayout("grid3");
    (void)sheet.selectLayout("list");
    EXPECT_EQ(asked, QStringList({"list"}));
    pending.completeError(MessageException(QStringLiteral("диск")));
    EXPECT_THROW(test::runTask(first), MessageException);
    EXPECT_FALSE(sheet.applyingMode());
}

// A layout change that ends while the sheet is hidden leaves its flag (the
// hidden sheet is not repainted), but the next showing is not held by it.
TEST_F(HomeSettingsTest, AShowingAfterAHiddenLayoutChangeTakesTiles) {
    HomeSettingsSheetState sheet;
    sheet.open();
    sheet.setCurrentMode("grid2");
    Completer<void> pending;
    QStringList asked;
    sheet.setLayoutChange([&](QString mode) {
        asked << mode;
        return pending.task();
    });
    Task<void> first = sheet.selectLayout("list");
    sheet.close();
    sheet.open();
    EXPECT_TRUE(sheet.applyingMode()) << "still running";
    sheet.close();
    pending.complete();
    test::runTask(first);
    sheet.open();
    EXPECT_FALSE(sheet.applyingMode());
    sheet.setLayoutChange([&](QString mode) -> Task<void> {
        asked << mode;
        co_return;
    });
    test::runTask(sheet.selectLayout("grid3"));
    EXPECT_EQ(asked, QStringList({"list", "grid3"}));
    EXPECT_FALSE(sheet.applyingMode());
}

// The sheet's section titles under their keys, in Russian.
TEST_F(HomeSettingsTest, KeyedSectionTexts) {
    HomeSettingsSheetState sheet;
    const std::pair<const char*, const char*> rows[] = {
        {"home_page", "Главная"},
        {"hide_home_sections", "Скрывать вкладки на главной"},
        {"hide_home_sections_sub", "Оставьте включённой хотя бы одну вкладку."},
        {"show_recently_viewed_home", "Показывать недавно просмотренные на главной"},
        {"show_recently_viewed_home_sub", "Если выключить, блок будет скрыт, но история продолжит сохраняться."},
    };
    for (const auto& [key, text] : rows) EXPECT_EQ(sheet.keyedText(QLatin1String(key)), QString::fromUtf8(text)) << key;
}

}  // namespace
}  // namespace quorvinel::home
