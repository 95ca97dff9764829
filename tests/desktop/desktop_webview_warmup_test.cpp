#include "core/log/app_log_service.h"
#include "core/startup/start_routines.h"
#include "desktop/desktop_webview_warmup_service.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWindow>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>
#include <QtWebEngineQuick/QQuickWebEngineProfile>

#include <optional>

using namespace std::chrono_literals;
using quorvinel::DesktopWebViewWarmupService;
using quorvinel::StartPhase;
using quorvinel::StartRoutines;

// The warm-up registers itself to run after the first frame: the web
// environment first, then 900 ms, then its hidden view loads once.
TEST(DesktopWebViewWarmupServiceTest, RunsAfterTheFirstFrameAndLoadsItsViewOnce) {
    quorvinel::test::TempAppData appData;
    quorvinel::test::FakeClock clock;
    const auto routines = StartRoutines::instance().inPhase(StartPhase::AfterFirstFrame);
    const auto routine = std::find_if(routines.begin(), routines.end(),
                                      [](const auto& r) { return r.name == "DesktopWebViewWarmupService.warmUp"; });
    ASSERT_NE(routine, routines.end());

    auto& service = DesktopWebViewWarmupService::instance();
    const auto windowsBefore = QGuiApplication::allWindows().size();
    testing::internal::CaptureStderr();
    auto run = routine->run();
    // The profile is made on the next turn of the loop, after queued input.
    ASSERT_TRUE(quorvinel::test::spinUntil([&] { return service.profile() != nullptr; }))
        << "the environment comes first";
    EXPECT_EQ(service.profile()->persistentStoragePath(), service.userDataFolder());
    clock.advance(899ms);
    EXPECT_FALSE(service.isWarmedUp());
    EXPECT_EQ(clock.pendingTimers(), 1);
    clock.advance(1ms);
    ASSERT_TRUE(quorvinel::test::spinUntil([&] { return run.isReady(); }, 60s));
    run.result();
    const QString console = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_TRUE(service.isWarmedUp()) << "the blank page loaded in the hidden view";
    EXPECT_EQ(service.webViewVersion(), QString::fromLatin1(qWebEngineChromiumVersion()));
    EXPECT_EQ(QGuiApplication::allWindows().size(), windowsBefore) << "the view is gone when the warm-up returns";
    EXPECT_EQ(console.count("[WEBVIEW] WebView2 warmup completed"), 1) << console.toStdString();
    EXPECT_FALSE(console.contains("[ERROR]")) << console.toStdString();

    auto again = service.warmUp();
    EXPECT_TRUE(again.isReady()) << "once per process";
}

// Without a web engine the warm-up says so once and makes no view.
TEST(DesktopWebViewWarmupServiceTest, WithoutAnEngineVersionItLogsOnceAndMakesNoView) {
    quorvinel::test::TempAppData appData;
    auto& service = DesktopWebViewWarmupService::instance();
    int asked = 0;
    service.resetWarmUpForTesting([&]() -> std::optional<QString> {
        ++asked;
        return std::nullopt;
    });
    const auto windowsBefore = QGuiApplication::allWindows().size();
    testing::internal::CaptureStderr();
    quorvinel::test::runTask(service.warmUp());
    quorvinel::test::runTask(service.warmUp());
    EXPECT_EQ(service.webViewVersion(), std::nullopt);
    const QString console = QString::fromStdString(testing::internal::GetCapturedStderr());

    EXPECT_EQ(console.count("WebView2 Runtime not installed"), 1) << console.toStdString();
    EXPECT_TRUE(console.contains("[WEBVIEW] WebView2 Runtime not installed")) << console.toStdString();
    EXPECT_FALSE(console.contains("[ERROR]")) << console.toStdString();
    EXPECT_EQ(asked, 1) << "asked once per process";
    EXPECT_FALSE(service.isWarmedUp());
    EXPECT_EQ(QGuiApplication::allWindows().size(), windowsBefore);
    service.resetWarmUpForTesting();
}

// A data folder that cannot be made is logged once; web views still get a
// profile, one that keeps nothing.
TEST(DesktopWebViewWarmupServiceTest, AFolderThatCannotBeMadeIsLoggedOnceAndLeavesAProfile) {
    quorvinel::test::TempAppData appData;
    auto& service = DesktopWebViewWarmupService::instance();
    service.resetEnvironmentForTesting();
    const QString folder = service.userDataFolder();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).path()));
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)) << "a file where the folder would be";
    blocker.close();

    testing::internal::CaptureStderr();
    auto first = service.ensureEnvironment();
    auto second = service.ensureEnvironment();
    quorvinel::test::runTask(first);
    quorvinel::test::runTask(second);
    quorvinel::test::runTask(service.ensureEnvironment());
    quorvinel::test::runTask(quorvinel::AppLogService::instance().flush());
    const QString console = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_EQ(console.count("[ERROR] DesktopWebViewWarmupService.initializeEnvironment"), 1) << console.toStdString();
    EXPECT_FALSE(console.contains("WebView2 environment initialized: ")) << console.toStdString();
    ASSERT_NE(service.profile(), nullptr);
    EXPECT_TRUE(service.profile()->isOffTheRecord());

    QFile::remove(folder);
    service.resetEnvironmentForTesting();
    quorvinel::test::runTask(service.ensureEnvironment());
    EXPECT_FALSE(service.profile()->isOffTheRecord());
    EXPECT_TRUE(QFileInfo(folder).isDir()) << "made on the first call";
}

// The profile keeps its stores in its own folder and nowhere else: taken off
// the record before it was told where, it opened them in the engine's
// default folder under the application data first.
TEST(DesktopWebViewWarmupServiceTest, TheProfileKeepsItsStoresInItsOwnFolderOnly) {
    quorvinel::test::TempAppData appData;
    auto& service = DesktopWebViewWarmupService::instance();
    service.resetEnvironmentForTesting();
    quorvinel::test::runTask(service.ensureEnvironment());

    QQuickWebEngineProfile* profile = service.profile();
    ASSERT_NE(profile, nullptr);
    const QString folder = service.userDataFolder();
    EXPECT_FALSE(profile->isOffTheRecord());
    EXPECT_EQ(profile->storageName(), QStringLiteral("quorvinel"));
    EXPECT_EQ(profile->persistentStoragePath(), folder);
    EXPECT_EQ(profile->cachePath(), QDir(folder).filePath(QStringLiteral("cache")));
    EXPECT_EQ(profile->persistentCookiesPolicy(), QQuickWebEngineProfile::AllowPersistentCookies);
    EXPECT_EQ(profile->httpCacheType(), QQuickWebEngineProfile::DiskHttpCache);
    EXPECT_FALSE(QFileInfo::exists(QDir(appData.appDataPath()).filePath(QStringLiteral("QtWebEngine"))))
        << "nothing of the profile outside its folder";
    service.resetEnvironmentForTesting();
}

// The profile, which holds the interface thread while the engine starts, is
// made after what was queued while its turn came: an input or a frame's
// follow-up queued then would wait out the engine's start too.
TEST(DesktopWebViewWarmupServiceTest, WhatWasQueuedBeforeTheProfilesTurnGoesFirst) {
    quorvinel::test::TempAppData appData;
    auto& service = DesktopWebViewWarmupService::instance();
    service.resetEnvironmentForTesting();
    auto environment = service.ensureEnvironment();
    std::optional<bool> profileMadeBefore;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { profileMadeBefore = service.profile() != nullptr; }, Qt::QueuedConnection);
    quorvinel::test::runTask(environment);
    ASSERT_TRUE(profileMadeBefore.has_value());
    EXPECT_FALSE(*profileMadeBefore);
    ASSERT_NE(service.profile(), nullptr);
    service.resetEnvironmentForTesting();
}

// The engine's flags keep what a person gave, start no second zygote and
// turn the media session service off once: Chromium reads only the last
// --disable-features, so a second one would drop the person's list or the
// app's.
TEST(DesktopWebViewWarmupServiceTest, EngineFlagsKeepThePersonsAndDisableTheMediaSessionOnce) {
    const struct {
        QByteArray given;
        QByteArray expected;
    } cases[] = {
        {"", "--no-unsandboxed-zygote --disable-features=HardwareMediaKeyHandling"},
        {"  --no-sandbox  --enable-logging ",
         "--no-sandbox --enable-logging --no-unsandboxed-zygote --disable-features=HardwareMediaKeyHandling"},
        {"--disable-features=Foo,Bar --no-sandbox",
         "--disable-features=Foo,Bar,HardwareMediaKeyHandling --no-sandbox --no-unsandboxed-zygote"},
        {"--disable-features=Foo --disable-features=Baz",
         "--disable-features=Foo --disable-features=Baz,HardwareMediaKeyHandling --no-unsandboxed-zygote"},
        {"--disable-features=", "--disable-features=HardwareMediaKeyHandling --no-unsandboxed-zygote"},
        {"--disable-features=HardwareMediaKeyHandling,Foo",
         "--disable-features=HardwareMediaKeyHandling,Foo --no-unsandboxed-zygote"},
        {"--no-unsandboxed-zygote --enable-logging",
         "--no-unsandboxed-zygote --enable-logging --disable-features=HardwareMediaKeyHandling"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quorvinel::webEngineFlagsWithAppDefaults(c.given), c.expected) << c.given.constData();
        // Set up twice (a restarted start-up) it stays the same.
        EXPECT_EQ(quorvinel::webEngineFlagsWithAppDefaults(c.expected), c.expected) << c.given.constData();
    }
}

// The person's engine flags come from the variable when it is set (the web
// engine then reads none from the command line), else from after
// --webEngineArgs: setting the variable must not lose the latter.
TEST(DesktopWebViewWarmupServiceTest, EngineFlagsGivenComeFromTheVariableElseAfterTheMarker) {
    const struct {
        std::optional<QByteArray> environment;
        QList<QByteArray> arguments;
        QByteArray expected;
    } cases[] = {
        {std::nullopt, {}, ""},
        {std::nullopt, {"--background", "--webEngineArgs", "--enable-logging", "--disable-features=Foo"},
         "--enable-logging --disable-features=Foo"},
        {std::nullopt, {"--enable-logging"}, ""},
        {std::nullopt, {"--webEngineArgs"}, ""},
        {QByteArray("--no-sandbox"), {"--webEngineArgs", "--enable-logging"}, "--no-sandbox"},
        {QByteArray(""), {"--webEngineArgs", "--enable-logging"}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quorvinel::webEngineFlagsGiven(c.environment, c.arguments), c.expected)
            << c.environment.value_or("(unset)").constData() << " / " << c.arguments.join(' ').constData();
    }
}
