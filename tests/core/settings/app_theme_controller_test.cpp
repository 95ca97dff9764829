#include "core/settings/app_theme_controller.h"
#include "settings_test_support.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

using quorvinel::AppThemeController;
using quorvinel::PreferenceValue;
using quorvinel::test::runTask;

namespace {

class SettingsThemeControllerTest : public quorvinel::test::SettingsTestBase {
protected:
    AppThemeController& theme() { return AppThemeController::instance(); }
    void load() { runTask(theme().load()); }
    void at(int hour, int minute) { clock.setLocalTime(QDateTime(QDate(2024, 3, 10), QTime(hour, minute))); }

    // The theme reads the time of day from the app's clock.
    quorvinel::test::FakeClock clock{QDateTime(QDate(2024, 3, 10), QTime(12, 0))};
};

TEST_F(SettingsThemeControllerTest, LoadReadsTheThreeKeys) {
    struct Row {
        const char* name;
        std::map<QString, PreferenceValue> before;
        bool dark;
        bool autoByTime;
        quint32 accent;
    };
    const Row rows[] = {
        {"nothing stored", {}, true, false, 0xFF4699DF},
        {"light", {{"app_theme_mode", "light"}}, false, false, 0xFF4699DF},
        {"dark", {{"app_theme_mode", "dark"}}, true, false, 0xFF4699DF},
        {"capital Dark is light", {{"app_theme_mode", "Dark"}}, false, false, 0xFF4699DF},
        {"old value is light", {{"app_theme_mode", "system"}}, false, false, 0xFF4699DF},
        {"automatic", {{"app_theme_auto_by_time", true}}, true, true, 0xFF4699DF},
        {"accent stored positive", {{"app_theme_accent_color", qint64(0x80102030)}}, true, false, 0x80102030},
        {"accent stored as signed 32 bits", {{"app_theme_accent_color", -12150305}}, true, false, 0xFF4699DF},
        {"wrong types default their own key",
         {{"app_theme_mode", false}, {"app_theme_auto_by_time", "yes"}, {"app_theme_accent_color", qint64(0xFF00FF00)}},
         true, false, 0xFF00FF00},
        {"accent of another type", {{"app_theme_mode", "light"}, {"app_theme_accent_color", "#ff0000"}}, false, false,
         0xFF4699DF},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        reset();
        EXPECT_FALSE(theme().isDark()) << "light until loaded";
        for (const auto& [key, value] : row.before) stored(key, value);
        int notified = 0;
        QObject scope;  // the listener goes with it
        QObject::connect(&theme(), &AppThemeController::changed, &scope, [&] { ++notified; });
        load();
        EXPECT_EQ(notified, 1);
        EXPECT_EQ(theme().storedDark(), row.dark);
        EXPECT_EQ(theme().autoByTime(), row.autoByTime);
        EXPECT_EQ(theme().accentArgb(), row.accent);
        EXPECT_EQ(theme().property("accentColor").value<QColor>().rgba(), row.accent);
        EXPECT_TRUE(writes().isEmpty()) << "loading writes nothing";
    }
}

TEST_F(SettingsThemeControllerTest, AutomaticThemeFollowsTheClock) {
    stored("app_theme_mode", "light");
    stored("app_theme_auto_by_time", true);
    load();
    const std::pair<QTime, bool> rows[] = {
        {QTime(0, 0), true}, {QTime(6, 59), true}, {QTime(7, 0), false},
        {QTime(18, 59), false}, {QTime(19, 0), true}, {QTime(23, 59), true},
    };
    for (const auto& [time, dark] : rows) {
        SCOPED_TRACE(time.toString().toStdString());
        at(time.hour(), time.minute());
        EXPECT_EQ(theme().isDark(), dark);
        EXPECT_EQ(quorvinel::isAppDarkTheme(), dark);
        EXPECT_EQ(theme().property("darkMode").toBool(), dark);
    }
    theme().setAutoByTime(false);
    at(22, 0);
    EXPECT_FALSE(theme().isDark()) << "without the automatic switch the stored flag holds";
}

// The toggle turns the automatic switch off and stores the opposite of the
// theme in effect: with the clock deciding, one tap still changes the look.
TEST_F(SettingsThemeControllerTest, ToggleTurnsTheClockOffAndFlipsTheThemeInEffect) {
    struct Row {
        const char* stored;
        int hour;
        bool darkBefore;  // the theme in effect before the tap
        bool darkAfter;
        const char* writes;
    };
    const Row rows[] = {
        // 22:00 is dark by the clock: the tap makes it light, whatever was
        // stored; a flag that already holds is not written again.
        {"light", 22, true, false, "batch +app_theme_auto_by_time=Bool false"},
        {"dark", 22, true, false, "batch +app_theme_auto_by_time=Bool false +app_theme_mode=String \"light\""},
        // 12:00 is light by the clock: the tap makes it dark.
        {"dark", 12, false, true, "batch +app_theme_auto_by_time=Bool false"},
        {"light", 12, false, true, "batch +app_theme_auto_by_time=Bool false +app_theme_mode=String \"dark\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.stored) + " at " + std::to_string(row.hour));
        reset();
        stored("app_theme_mode", row.stored);
        stored("app_theme_auto_by_time", true);
        load();
        at(row.hour, 0);
        ASSERT_EQ(theme().isDark(), row.darkBefore);
        const qsizetype before = writes().size();
        int notified = 0;
        QObject scope;  // the listener goes with it
        QObject::connect(&theme(), &AppThemeController::changed, &scope, [&] { ++notified; });
        theme().toggleDark();
        EXPECT_EQ(notified, 1);
        EXPECT_FALSE(theme().autoByTime());
        EXPECT_EQ(theme().isDark(), row.darkAfter);
        EXPECT_EQ(theme().property("darkMode").toBool(), row.darkAfter) << "what the theme buttons read";
        ASSERT_TRUE(quorvinel::test::spinUntil([&] { return writes().size() > before; }));
        EXPECT_EQ(writes().mid(before), QStringList({row.writes}));
    }

    // Without the automatic switch it flips the stored flag.
    const qsizetype before = writes().size();
    theme().toggleDark();
    ASSERT_TRUE(quorvinel::test::spinUntil([&] { return writes().size() > before; }));
    EXPECT_EQ(writes().last(), "batch +app_theme_mode=String \"light\"");
    EXPECT_FALSE(theme().isDark());
}

TEST_F(SettingsThemeControllerTest, SettersNotifyAndStoreOnlyChanges) {
    load();
    int notified = 0;
    QObject scope;  // the listener goes with it
    QObject::connect(&theme(), &AppThemeController::changed, &scope, [&] { ++notified; });
    theme().setDark(true);  // already dark after loading nothing
    theme().setAccentColor(QColor::fromRgba(0xFF4699DF));
    theme().refreshAutoTheme();
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(writes().isEmpty());

    // Each property has its own signal; darkMode follows the effective theme.
    QStringList heard;
    for (auto [signal, name] : {std::pair{&AppThemeController::darkChanged, "dark"},
                                std::pair{&AppThemeController::autoByTimeChanged, "autoByTime"},
                                std::pair{&AppThemeController::accentColorChanged, "accentColor"},
                                std::pair{&AppThemeController::darkModeChanged, "darkMode"}}) {
        QObject::connect(&theme(), signal, &scope, [&heard, name = QString::fromLatin1(name)] { heard << name; });
    }
    theme().setProperty("dark", false);
    EXPECT_EQ(heard, QStringList({"dark", "darkMode"}));
    theme().setProperty("autoByTime", true);
    theme().setProperty("accentColor", QColor(10, 20, 30));
    theme().refreshAutoTheme();
    EXPECT_EQ(notified, 4);
    EXPECT_EQ(heard, QStringList({"dark", "darkMode", "autoByTime", "accentColor", "darkMode"}))
        << "at 12:00 the automatic theme is light, as the stored flag: only the refresh re-announces it";
    EXPECT_EQ(writes(), QStringList({"set app_theme_mode=String \"light\"", "set app_theme_auto_by_time=Bool true",
                                     "set app_theme_accent_color=Int 4278850590"}));
}

}  // namespace
