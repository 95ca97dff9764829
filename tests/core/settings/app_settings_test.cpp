#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "settings_test_support.h"

#include <gtest/gtest.h>

#include <QMetaProperty>

#include <cmath>
#include <functional>
#include <limits>

using quorvinel::AppSettings;
using quorvinel::AppUiMode;
using quorvinel::MessageException;
using quorvinel::PreferencesStore;
using quorvinel::PreferenceValue;
using quorvinel::test::runTask;

namespace {

QVariant mode(AppUiMode value) { return QVariant::fromValue(value); }
QVariant ids(QList<int> list) { return QVariant::fromValue(list); }

bool sameValue(const std::optional<PreferenceValue>& a, const PreferenceValue& b) {
    if (!a) return false;
    if (a->asDouble() && b.asDouble() && std::isnan(*a->asDouble())) return std::isnan(*b.asDouble());
    return *a == b;
}

class AppSettingsTest : public quorvinel::test::SettingsTestBase {
protected:
    AppSettings& settings() { return AppSettings::instance(); }
    void load() { runTask(settings().load()); }
    // Read through the meta-object, as QML reads it.
    QVariant property(const char* name) { return settings().property(name); }
};

// Every option: its default before and after loading an empty store, and how
// the load normalises stored values. A stored value of the wrong type falls
// back to the default.
TEST_F(AppSettingsTest, DefaultsAndNormalisation) {
    struct Case {
        PreferenceValue stored;
        QVariant expected;
    };
    struct Row {
        const char* property;
        const char* key;
        QVariant fallback;
        std::vector<Case> cases;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> onOff = {{true, true}, {false, false}};
    const Row rows[] = {
        {"localeCode", "app_locale_code", "ru", {{" UK ", "uk"}, {"en", "en"}, {"de", "ru"}, {3, "ru"}}},
        {"pmMuteExceptAdmin", "pm_mute_except_admin", false, onOff},
        {"chatMessageOrder", "chat_message_order", "bottom", {{"Top", "top"}, {"middle", "bottom"}}},
        {"defaultPlayerMode", "default_player_mode", "internal", {{"VOICE", "voice"}, {"kodik", "internal"}}},
        {"tvPlayerMode", "tv_player_mode", "auto", {{" native", "native"}, {"internal", "internal"}, {"x", "auto"}}},
        {"autoplayNextEpisode", "autoplay_next_episode", true, {{false, false}, {"no", true}}},
        {"defaultQuality", "default_quality", "720", {{"1080", "1080"}, {"AUTO", "auto"}, {"240", "720"}}},
        {"tvDefaultQuality", "tv_default_quality", "auto", {{"360", "360"}, {"4k", "auto"}}},
        {"downloadQuality", "download_quality", "720", {{"480", "480"}, {"auto", "720"}}},
        {"trafficSaverEnabled", "traffic_saver_enabled", false, onOff},
        {"offlineContentCacheEnabled", "offline_content_cache_enabled", true, onOff},
        {"showRecentlyViewedOnHome", "show_recently_viewed_on_home", true, onOff},
        {"showAnimeDescriptionBlock", "show_anime_description_block", true, onOff},
        {"showAnimeCharactersBlock", "show_anime_characters_block", true, onOff},
        {"showAnimeScreenshotsBlock", "show_anime_screenshots_block", true, onOff},
        {"showHomeSectionHome", "show_home_section_home", true, onOff},
        {"showHomeSectionChina", "show_home_section_china", true, onOff},
        {"showHomeSectionNews", "show_home_section_news", true, onOff},
        {"showHomeSectionAnnouncements", "show_home_section_announcements", true, onOff},
        {"showHomeSectionPreview", "show_home_section_preview_v1", true, onOff},
        {"mixChinaWithHome", "mix_china_with_home_v1", false, onOff},
        {"tvSidebarMode", "tv_sidebar_mode", "icons", {{"Icons_Only", "icons_only"}, {"standard", "standard"}, {"wide", "icons"}}},
        {"pushQuietHoursEnabled", "push_quiet_hours_enabled", false, onOff},
        {"forceLandscapeInternalPlayerFromEpisodeList", "force_landscape_internal_player_from_episode_list", false, onOff},
        {"forceLandscapeVoicePlayer", "force_landscape_voice_player", false, onOff},
        {"forceLandscapeWatchRooms", "force_landscape_watch_rooms", false, onOff},
        {"watchRoomsAnimationsDisabled", "watch_rooms_animations_disabled_v1", false, onOff},
        {"dailyWheelAnimationsEnabled", "daily_wheel_animations_enabled_v1", true, {{false, false}, {1, true}}},
        {"fontScale", "app_font_scale", 1.0, {{7.5, 3.0}, {0.2, 0.5}, {1.25, 1.25}, {nan, 1.0}, {2, 1.0}}},
        {"interfaceScale", "app_interface_scale", 1.0, {{3.5, 3.0}, {0.49, 0.5}, {0.75, 0.75}, {"1.5", 1.0}}},
        {"homeLayoutMode", "anime_home_layout_mode_v1", "grid2", {{"GRID6", "grid6"}, {"description", "description"}, {"grid5", "grid2"}}},
        {"myListLayoutMode", "my_list_layout_mode_v1", "list", {{"grid3", "grid3"}, {"grid4", "list"}}},
        {"homeExtraCategoryTabs", "home_extra_category_tabs_v1", ids({}),
         {{" 12 , x, 12 ,-4, 338 , 7,9 , 11, 15 ", ids({12, 7, 9, 11})},
          {"3,1,2", ids({3, 1, 2})},
          {"", ids({})},
          {QStringList{"12"}, ids({})}}},
        {"showHomeUserFeedTab", "show_home_user_feed_tab_v1", true, onOff},
        // This build fixes the mode: whatever is stored, it is desktop.
        {"uiMode", "preferred_ui_mode", mode(AppUiMode::Auto), {{"tv", mode(AppUiMode::Desktop)}, {"auto", mode(AppUiMode::Desktop)}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.property);
        reset();
        EXPECT_EQ(property(row.property), row.fallback) << "before the load";
        load();
        if (QByteArray(row.property) != "uiMode") {
            EXPECT_EQ(property(row.property), row.fallback) << "nothing stored";
        }
        for (const Case& c : row.cases) {
            SCOPED_TRACE(c.stored.debugText().toStdString());
            reset();
            stored(row.key, c.stored);
            load();
            EXPECT_TRUE(settings().loaded()) << "one odd value never fails the load";
            EXPECT_EQ(property(row.property), c.expected);
            if (QByteArray(row.property) != "uiMode") {
                EXPECT_TRUE(sameValue(platformValue(row.key), c.stored)) << "a normalised value is not written back";
            }
        }
    }
}

TEST_F(AppSettingsTest, EveryOptionIsAPropertyWithItsOwnNotifySignal) {
    const QMetaObject* meta = settings().metaObject();
    const QMetaMethod changed = QMetaMethod::fromSignal(&AppSettings::changed);
    int options = 0;
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        SCOPED_TRACE(p.name());
        ASSERT_TRUE(p.hasNotifySignal());
        EXPECT_NE(p.notifySignal(), changed);
        EXPECT_EQ(p.notifySignal().name(), QByteArray(p.name()) + "Changed");
        const bool readOnly = QByteArray(p.name()) == "loaded" || QByteArray(p.name()) == "buildUiMode";
        EXPECT_EQ(p.isWritable(), !readOnly);
        ++options;
    }
    EXPECT_EQ(options, 37) << "loaded and the 36 options";
}

// Records the name of every signal that reaches hear().
class SignalRecorder : public QObject {
    Q_OBJECT
public:
    QStringList heard;
public slots:
    void hear() { heard << QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name()); }
};

// A binding re-evaluates only for its own option: a change emits that
// option's signal and the general one, no other option's.
TEST_F(AppSettingsTest, AChangeSignalsOnlyItsOwnOption) {
    load();
    const QMetaObject* meta = settings().metaObject();
    struct Change { const char* property; QVariant value; };
    const Change changes[] = {
        {"localeCode", "en"}, {"autoplayNextEpisode", false}, {"fontScale", 2.0},
        {"homeLayoutMode", "list"}, {"uiMode", mode(AppUiMode::Tv)}, {"homeExtraCategoryTabs", ids({4})},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.property);
        SignalRecorder recorder;
        const QMetaMethod hear = recorder.metaObject()->method(recorder.metaObject()->indexOfSlot("hear()"));
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            QObject::connect(&settings(), meta->property(i).notifySignal(), &recorder, hear);
        }
        QObject::connect(&settings(), QMetaMethod::fromSignal(&AppSettings::changed), &recorder, hear);
        settings().setProperty(change.property, change.value);
        EXPECT_EQ(recorder.heard, QStringList({QString::fromLatin1(change.property) + "Changed", "changed"}));
    }
}

// The test seam returns the options to their defaults in place and keeps
// every connection: listeners hear the reset like any other change.
TEST_F(AppSettingsTest, ResetKeepsListenersAndAnnouncesWhatChanged) {
    stored("app_locale_code", "en");
    load();
    QObject scope;
    QStringList heard;
    QObject::connect(&settings(), &AppSettings::localeCodeChanged, &scope, [&] { heard << settings().localeCode(); });
    QObject::connect(&settings(), &AppSettings::loadedChanged, &scope, [&] { heard << "loaded"; });
    quorvinel::resetServicesForTesting();
    EXPECT_EQ(heard, QStringList({"ru", "loaded"}));
    EXPECT_FALSE(settings().loaded());
    settings().setLocaleCode("uk");
    EXPECT_EQ(heard.last(), "uk") << "the listener is still connected";
}

TEST_F(AppSettingsTest, WrongTypedKeysDefaultOnlyTheirOwnSetting) {
    stored("app_locale_code", true);
    stored("autoplay_next_episode", "false");
    stored("app_font_scale", "big");
    stored("preferred_ui_mode", 3);
    stored("chat_message_order", "top");
    stored("traffic_saver_enabled", true);
    stored("app_interface_scale", 1.5);
    stored("anime_home_layout_mode_v1", "list");
    load();
    EXPECT_TRUE(settings().loaded());
    EXPECT_EQ(settings().localeCode(), "ru");
    EXPECT_TRUE(settings().autoplayNextEpisode());
    EXPECT_EQ(settings().fontScale(), 1.0);
    EXPECT_EQ(settings().uiMode(), AppUiMode::Desktop);
    EXPECT_EQ(settings().chatMessageOrder(), "top");
    EXPECT_TRUE(settings().trafficSaverEnabled());
    EXPECT_EQ(settings().interfaceScale(), 1.5);
    EXPECT_EQ(settings().homeLayoutMode(), "list");
    EXPECT_EQ(platformValue("app_locale_code"), PreferenceValue(true)) << "the odd value itself is left alone";
}

TEST_F(AppSettingsTest, AllHomeSectionsOffTurnsHomeBackOnAndStoresIt) {
    const char* sections[] = {"show_home_section_home", "show_home_section_china", "show_home_user_feed_tab_v1",
                              "show_home_section_news", "show_home_section_announcements", "show_home_section_preview_v1"};
    for (const char* key : sections) stored(key, false);
    load();
    EXPECT_TRUE(settings().showHomeSectionHome());
    EXPECT_FALSE(settings().showHomeSectionChina());
    EXPECT_EQ(platformValue("show_home_section_home"), PreferenceValue(true));

    reset();
    for (const char* key : sections) stored(key, false);
    stored("show_home_section_news", true);
    load();
    EXPECT_FALSE(settings().showHomeSectionHome()) << "one section on is enough";
    EXPECT_FALSE(writes().join(" ").contains("show_home_section_home"));
}

TEST_F(AppSettingsTest, DesktopBuildModeIsAppliedOnEveryStart) {
    struct Row {
        const char* name;
        std::map<QString, PreferenceValue> before;
        std::function<QString()> buildNumber;
        QStringList writes;
    };
    const Row rows[] = {
        {"first start", {}, nullptr,
         {"set preferred_ui_mode=String \"desktop\"", "set install_build_ui_mode=String \"desktop\"",
          "set applied_build_preferred_ui_mode_signature=String \"desktop\""}},
        {"a mode chosen earlier is replaced",
         {{"preferred_ui_mode", "tv"}, {"install_build_ui_mode", "desktop"}, {"applied_build_preferred_ui_mode_signature", "desktop"}},
         nullptr, {"set preferred_ui_mode=String \"desktop\""}},
        {"everything in place",
         {{"preferred_ui_mode", "desktop"}, {"install_build_ui_mode", "desktop"},
          {"applied_build_preferred_ui_mode_signature", "desktop@42"}},
         [] { return QStringLiteral(" 42 "); }, {}},
        {"new build number",
         {{"preferred_ui_mode", "desktop"}, {"install_build_ui_mode", "tablet"},
          {"applied_build_preferred_ui_mode_signature", "desktop@41"}},
         [] { return QStringLiteral("42"); },
         {"set install_build_ui_mode=String \"desktop\"", "set applied_build_preferred_ui_mode_signature=String \"desktop@42\""}},
        {"build number unreadable",
         {{"preferred_ui_mode", "desktop"}, {"install_build_ui_mode", "desktop"},
          {"applied_build_preferred_ui_mode_signature", "desktop@7"}},
         []() -> QString { throw MessageException("no package information"); },
         {"set applied_build_preferred_ui_mode_signature=String \"desktop\""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        reset(AppSettings::BuildInfo{QStringLiteral("desktop"), row.buildNumber});
        for (const auto& [key, value] : row.before) stored(key, value);
        load();
        EXPECT_EQ(settings().uiMode(), AppUiMode::Desktop);
        EXPECT_EQ(settings().buildUiMode(), AppUiMode::Desktop);
        EXPECT_EQ(property("buildUiMode"), mode(AppUiMode::Desktop));
        EXPECT_EQ(writes(), row.writes);
    }
}

TEST_F(AppSettingsTest, WithoutAFixedBuildModeAPinnedModeWins) {
    struct Row {
        std::optional<QString> install;
        std::optional<QString> preferred;
        AppUiMode uiMode;
        std::optional<AppUiMode> buildUiMode;
        QStringList writes;
    };
    const Row rows[] = {
        {"pad", "tv", AppUiMode::Tablet, AppUiMode::Tablet,
         {"set preferred_ui_mode=String \"tablet\"", "set install_build_ui_mode=String \"tablet\""}},
        {"auto", "phone", AppUiMode::Mobile, AppUiMode::Mobile,
         {"set preferred_ui_mode=String \"mobile\"", "set install_build_ui_mode=String \"mobile\""}},
        {std::nullopt, std::nullopt, AppUiMode::Auto, std::nullopt, {"set preferred_ui_mode=String \"auto\""}},
        {std::nullopt, "desktop", AppUiMode::Desktop, AppUiMode::Desktop,
         {"set install_build_ui_mode=String \"desktop\""}},
        {"tablet", "tablet", AppUiMode::Tablet, AppUiMode::Tablet, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.install.value_or("-").toStdString() + " / " + row.preferred.value_or("-").toStdString());
        reset(AppSettings::BuildInfo{QString(), nullptr});
        if (row.install) stored("install_build_ui_mode", *row.install);
        if (row.preferred) stored("preferred_ui_mode", *row.preferred);
        load();
        EXPECT_EQ(settings().uiMode(), row.uiMode);
        EXPECT_EQ(settings().buildUiMode(), row.buildUiMode);
        EXPECT_EQ(writes(), row.writes);
        EXPECT_FALSE(writes().join(" ").contains("signature"));
    }
}

TEST_F(AppSettingsTest, LoadRunsOnceAndNotifiesAfterIt) {
    int notified = 0;
    bool loadedWhenNotified = false;
    QObject scope;  // the listener goes with it
    QObject::connect(&settings(), &AppSettings::changed, &scope, [&] {
        ++notified;
        loadedWhenNotified = settings().loaded();
    });
    stored("app_locale_code", "en");
    auto first = settings().load();
    auto second = settings().load();
    runTask(first);
    runTask(second);
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(loadedWhenNotified);
    EXPECT_EQ(settings().localeCode(), "en");

    stored("app_locale_code", "uk");
    runTask(settings().load());
    EXPECT_EQ(notified, 1) << "no reload";
    EXPECT_EQ(settings().localeCode(), "en");
}

TEST_F(AppSettingsTest, UnopenableStoreFailsTheLoadAndKeepsTheDefaults) {
    platform->failingGetAlls = 1;
    stored("app_locale_code", "en");
    EXPECT_THROW(load(), MessageException);
    EXPECT_FALSE(settings().loaded());
    EXPECT_EQ(settings().localeCode(), "ru");
}

// Setters as QML calls them: through the property system.
TEST_F(AppSettingsTest, SettersIgnoreInvalidAndEqualValuesNotifyThenStore) {
    struct Row {
        const char* property;
        const char* key;
        std::vector<QVariant> ignored;  // invalid, or equal to the current value
        QVariant value;
        QVariant expected;
        PreferenceValue storedValue;
    };
    const Row rows[] = {
        {"localeCode", "app_locale_code", {"de", "", " RU "}, " EN ", "en", "en"},
        {"chatMessageOrder", "chat_message_order", {"middle", "bottom"}, "TOP", "top", "top"},
        {"downloadQuality", "download_quality", {"auto", "720"}, "1080", "1080", "1080"},
        {"tvSidebarMode", "tv_sidebar_mode", {"wide", " Icons "}, "icons_only", "icons_only", "icons_only"},
        {"tvDefaultQuality", "tv_default_quality", {"1440", "", " AUTO"}, " 1080 ", "1080", "1080"},
        {"tvPlayerMode", "tv_player_mode", {"external", "auto"}, "NATIVE", "native", "native"},
        {"homeLayoutMode", "anime_home_layout_mode_v1", {"grid5"}, "list", "list", "list"},
        {"autoplayNextEpisode", "autoplay_next_episode", {true}, false, false, false},
        {"mixChinaWithHome", "mix_china_with_home_v1", {false}, true, true, true},
        {"fontScale", "app_font_scale", {1.0005, std::nan("")}, 5.0, 3.0, 3.0},
        {"interfaceScale", "app_interface_scale", {0.9995}, 0.1, 0.5, 0.5},
        // Two decimals, half away from zero; within 0.001 of the current value is no change.
        {"interfaceScale", "app_interface_scale", {1.004}, 1.125, 1.13, 1.13},
        {"fontScale", "app_font_scale", {}, 0.2, 0.5, 0.5},
        {"homeExtraCategoryTabs", "home_extra_category_tabs_v1", {ids({338, -1})}, ids({12, 338, -1, 12, 7}),
         ids({12, 7}), "12,7"},
        {"uiMode", "preferred_ui_mode", {mode(AppUiMode::Auto)}, mode(AppUiMode::Tv), mode(AppUiMode::Tv), "tv"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.property);
        reset(AppSettings::BuildInfo{QString(), nullptr});
        load();
        auto store = PreferencesStore::existingInstance();
        const QStringList writesBefore = writes();
        const auto storedBefore = store->get(row.key);
        int notified = 0;
        std::optional<PreferenceValue> storedWhenNotified;
        QVariant seenWhenNotified;
        QObject scope;  // the listener goes with it
        QObject::connect(&settings(), &AppSettings::changed, &scope, [&] {
            ++notified;
            seenWhenNotified = property(row.property);
            storedWhenNotified = store->get(row.key);
        });
        for (const QVariant& value : row.ignored) settings().setProperty(row.property, value);
        EXPECT_EQ(notified, 0);
        EXPECT_EQ(writes(), writesBefore);

        settings().setProperty(row.property, row.value);
        EXPECT_EQ(notified, 1);
        EXPECT_EQ(seenWhenNotified, row.expected) << "listeners see the new value";
        EXPECT_EQ(storedWhenNotified, storedBefore) << "the key is stored only after the listeners ran";
        EXPECT_EQ(property(row.property), row.expected);
        EXPECT_EQ(store->get(row.key), row.storedValue);
        EXPECT_EQ(platformValue(row.key), row.storedValue);

        settings().setProperty(row.property, row.value);
        EXPECT_EQ(notified, 1) << "the same value again changes nothing";
    }
}

// A setter hands back its write: done at once when nothing changed, done once
// the store holds the value, failed when the store refused or failed it. The
// value in memory stands either way and whenStored() still never fails.
TEST_F(AppSettingsTest, ASetterReturnsItsWriteAndAFailedWriteFailsIt) {
    using Reply = quorvinel::test::FakePreferencesPlatform::Reply;
    auto& theme = quorvinel::AppThemeController::instance();
    const struct {
        const char* name;
        std::function<quorvinel::Task<void>()> set;
        std::function<bool()> applied;
    } rows[] = {
        {"scale", [&] { return settings().setFontScale(1.4); }, [&] { return settings().fontScale() == 1.4; }},
        {"choice", [&] { return settings().setLocaleCode(" EN "); }, [&] { return settings().localeCode() == "en"; }},
        {"flag", [&] { return settings().setAutoplayNextEpisode(false); },
         [&] { return !settings().autoplayNextEpisode(); }},
        {"accent", [&] { return theme.setAccentColor(QColor::fromRgba(0xFF112233)); },
         [&] { return theme.accentColor().rgba() == 0xFF112233; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        reset();
        load();
        platform->replies = {Reply::hold};
        quorvinel::Task<void> write = row.set();
        EXPECT_TRUE(row.applied()) << "the change is in effect before the write";
        EXPECT_FALSE(write.isReady()) << "the task is the write";
        platform->release();
        EXPECT_NO_THROW(runTask(write));
        EXPECT_TRUE(row.set().isReady()) << "nothing changed, nothing to wait for";

        for (Reply failure : {Reply::refuse, Reply::fail}) {
            reset();
            load();
            platform->replies = {failure};
            EXPECT_THROW(runTask(row.set()), std::exception);
            EXPECT_TRUE(row.applied());
            EXPECT_NO_THROW(runTask(settings().whenStored()));
        }
    }
}

TEST_F(AppSettingsTest, ResettingTheScalesWritesOnlyWhatChanged) {
    load();
    const QStringList before = writes();
    runTask(settings().resetScales());
    EXPECT_EQ(writes(), before);  // both at 1.0 already
    settings().setFontScale(1.4);
    settings().setInterfaceScale(0.8);
    runTask(settings().whenStored());
    runTask(settings().resetScales());
    EXPECT_EQ(settings().fontScale(), 1.0);
    EXPECT_EQ(settings().interfaceScale(), 1.0);
    EXPECT_EQ(platformValue("app_font_scale"), PreferenceValue(1.0));
    EXPECT_EQ(platformValue("app_interface_scale"), PreferenceValue(1.0));
}

TEST_F(AppSettingsTest, LanguageIsReadableForTheTranslateFunction) {
    stored("app_locale_code", "uk");
    EXPECT_EQ(settings().localeCode(), "ru");
    load();
    EXPECT_EQ(settings().localeCode(), "uk");
}

}  // namespace

#include "app_settings_test.moc"
