#include "core/boot/app_lifecycle.h"
#include "core/boot/app_version.h"
#include "core/boot/memory_pressure_watch.h"
#include "core/boot/mute_settings.h"
#include "core/boot/push_message_router.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QWindow>

namespace quorvinel {
namespace {

using test::runTask;

TEST(AppVersionTest, ComparesTheNumericCoreOfEachVersion) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    for (const Case& c : {Case{"1.0.4+17", "1.0.5", -1}, Case{"v1.0.5-beta", "1.0.5", 0}, Case{"1.0", "1.0.0", 0},
                          Case{"1.10", "1.9", 1}, Case{" 2 ", "1.99.99", 1}, Case{"", "0.0", 0},
                          Case{"1.0.5-rc+3", "1.0.5", 0}, Case{"1.a.2", "1.0.2", 0}}) {
        EXPECT_EQ(compareAppVersions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(compareAppVersions(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(AppVersionTest, TheLegacyCutoffLetsTheCodeDecide) {
    EXPECT_FALSE(isBeforeLegacyCutoff("", 0));
    EXPECT_TRUE(isBeforeLegacyCutoff("1.0.4", 0));
    EXPECT_FALSE(isBeforeLegacyCutoff("0.9", 7));
    EXPECT_TRUE(isBeforeLegacyCutoff("9.9", 4));
    EXPECT_FALSE(isBeforeLegacyCutoff(" 1.0.5 ", -1));
}

TEST(IdSetTest, KeepsPositiveIntegersOfAJsonArray) {
    EXPECT_EQ(parseIdSet(QString(R"([5,"7",-3,"x",5])")), (QSet<qint64>{5, 7}));
    for (const char* text : {R"({"a":1})", "", "not json", "[", "7"}) EXPECT_TRUE(parseIdSet(QString(text)).isEmpty()) << text;
    EXPECT_TRUE(parseIdSet(std::optional<QString>()).isEmpty());
}

TEST(IdSetTest, MuteListsLoadFromThePreferences) {
    test::TempAppData appData;
    resetServicesForTesting();
    PreferencesStore::resetInstanceForTesting();
    auto store = runTask(PreferencesStore::instance());
    runTask(store->setBool(PmMuteSettings::kGlobalMutedKey, true));
    runTask(store->setString(PmMuteSettings::kMutedPeersKey, "[3,4]"));
    runTask(store->setString(ChatMuteSettings::kMutedChatIdsKey, "[9]"));
    runTask(store->setInt(EveningChatRegistry::kDefaultIdsKey, 5));  // wrong type: empty
    runTask(store->setString(EveningChatRegistry::kOptInIdsKey, R"(["11"])"));

    int muted = 0;
    QObject guard;
    QObject::connect(&PmMuteSettings::instance(), &PmMuteSettings::globalMutedChanged, &guard, [&] { ++muted; });
    PmMuteSettings::instance().loadFrom(*store);
    loadChatIdSets(*store);
    EXPECT_TRUE(PmMuteSettings::instance().globalMuted());
    EXPECT_EQ(muted, 1);
    EXPECT_EQ(PmMuteSettings::instance().mutedPeers(), (QSet<qint64>{3, 4}));
    EXPECT_EQ(ChatMuteSettings::mutedChatIds(), (QSet<qint64>{9}));
    EXPECT_TRUE(EveningChatRegistry::defaultIds().isEmpty());
    EXPECT_EQ(EveningChatRegistry::optInIds(), (QSet<qint64>{11}));
    PmMuteSettings::instance().loadFrom(*store);
    EXPECT_EQ(muted, 1);
    resetServicesForTesting();
    PreferencesStore::resetInstanceForTesting();
}

TEST(PushMessageRouterTest, BindsTheNavigatorOnlyOnce) {
    PushMessageRouter& router = PushMessageRouter::instance();
    router.resetForTesting();
    QObject first;
    QObject second;
    router.setReady();
    router.bindNavigator(&first);
    EXPECT_FALSE(router.isReady());
    router.setReady();
    router.bindNavigator(&second);
    EXPECT_EQ(router.navigator(), &first);
    EXPECT_TRUE(router.isReady());
    EXPECT_TRUE(router.isInstalled());
    router.resetForTesting();
}

TEST(AppLifecycleTest, FollowsTheWindowsVisibilityNotItsFocus) {
    EXPECT_EQ(lifecycleStateForVisibility(QWindow::Hidden), AppLifecycleState::Paused);
    EXPECT_EQ(lifecycleStateForVisibility(QWindow::Minimized), AppLifecycleState::Hidden);
    for (auto v : {QWindow::Windowed, QWindow::Maximized, QWindow::FullScreen, QWindow::AutomaticVisibility}) {
        EXPECT_EQ(lifecycleStateForVisibility(v), AppLifecycleState::Resumed);
    }
    AppLifecycle& lifecycle = AppLifecycle::instance();
    lifecycle.resetForTesting();
    int changes = 0;
    QMetaObject::Connection counting =
        QObject::connect(&lifecycle, &AppLifecycle::stateChanged, [&] { ++changes; });
    lifecycle.setState(AppLifecycleState::Resumed);
    EXPECT_EQ(changes, 0);
    lifecycle.setState(AppLifecycleState::Paused);
    lifecycle.setState(AppLifecycleState::Resumed);
    EXPECT_EQ(changes, 2);
    QObject::disconnect(counting);
    lifecycle.resetForTesting();
}


// The system's low-memory notices: the kernel's stall trigger is set on the
// pressure file, and each portal warning above 0 is one notice.
TEST(MemoryPressureWatchTest, SetsTheKernelTriggerAndPassesPortalWarnings) {
    test::TempAppData data;
    const QString file = data.root() + QStringLiteral("/memory");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    MemoryPressureWatch watch(file);
    EXPECT_TRUE(watch.watchesStalls());
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), MemoryPressureWatch::stallTrigger() + '\0');
    }
    EXPECT_EQ(MemoryPressureWatch::stallTrigger(), QByteArray("some 100000 2000000"));
    EXPECT_FALSE(MemoryPressureWatch(data.root() + QStringLiteral("/missing")).watchesStalls());

    int notices = 0;
    QObject::connect(&watch, &MemoryPressureWatch::pressure, [&] { ++notices; });
    struct Case {
        uchar level;
        int notices;
    };
    for (const Case& c : {Case{0, 0}, Case{50, 1}, Case{100, 1}, Case{255, 1}}) {
        notices = 0;
        watch.onLowMemoryWarning(c.level);
        EXPECT_EQ(notices, c.notices) << int(c.level);
    }
}

// Started for the app, every notice reaches the lifecycle's listeners.
TEST(MemoryPressureWatchTest, TheAppsWatchRaisesTheLifecyclesNotice) {
    MemoryPressureWatch* watch = MemoryPressureWatch::start();
    ASSERT_TRUE(watch);
    EXPECT_EQ(MemoryPressureWatch::start(), watch) << "one watch";
    int raised = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&AppLifecycle::instance(), &AppLifecycle::memoryPressure, [&] { ++raised; });
    watch->onLowMemoryWarning(100);
    QObject::disconnect(counting);
    EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace quorvinel
