#include "core/async/task.h"
#include "core/auth/current_profile_refresher.h"
#include "core/boot/app_lifecycle.h"
#include "core/startup/start_routines.h"
#include "core/ui/app_toast.h"
#include "core/ui/soft_keyboard.h"
#include "desktop/updater/update_prompt_flow.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"
#include "core/images/app_image_cache.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/session/user_session.h"
#include "support/fake_clock.h"
#include "support/fresh_services.h"
#include "support/local_mirrors.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/test_http_server.h"
#include "tv/tv_root_shell_hooks.h"
#include "tv/tv_root_shell_state.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickWindow>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::runTask;

class TvRootShellTest : public ::testing::Test {
protected:
    void SetUp() override { test::resetServicesWithKeyring(keyring); }
    void TearDown() override {
        shell.reset();
        tv::tvRootShellHooks() = {};
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }
    void signIn(qint64 id) {
        UserAccount account;
        account.id = id;
        account.name = QStringLiteral("demo");
        account.userHash = QStringLiteral("hash");
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    TvRootShellState& make() {
        shell = std::make_unique<TvRootShellState>();
        shell->setFocusHandlerForTesting([this](const QString& name) {
            events << "focus " + name;
            return true;
        });
        QObject::connect(shell.get(), &TvRootShellState::signInSheetRequested, [this] { events << "sheet"; });
        return *shell;
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::FakeClock clock;
    std::unique_ptr<TvRootShellState> shell;
    QStringList events;
};

TEST_F(TvRootShellTest, StartFocusesHomeTwiceThenChecksForUpdatesThenPromptsTheGuest) {
    std::optional<Completer<void>> check;
    tv::tvRootShellHooks().checkForUpdate = [&](QPointer<QQuickItem>, bool, auto) -> Task<void> {
        events << "update check";
        check.emplace();
        co_await check->task();
    };
    setSoftKeyboardHiderForTesting([this] { events << "keyboard hidden"; });
    TvRootShellState& s = make();
    s.start();
    EXPECT_TRUE(events.isEmpty()) << "nothing before the first frame";
    clock.advance(0ms);
    EXPECT_EQ(events, (QStringList{"focus tvNavHome", "update check"}));
    clock.advance(119ms);
    EXPECT_EQ(events.count("focus tvNavHome"), 1);
    clock.advance(1ms);
    EXPECT_EQ(events.count("focus tvNavHome"), 2) << "again 120 ms later";
    EXPECT_FALSE(events.contains("sheet")) << "the sign-in prompt waits for the update check";

    // A failing check still leads to the prompt.
    check->completeError(std::make_exception_ptr(std::runtime_error("no mirror")));
    test::spinUntil([&] { return events.contains("sheet"); });
    EXPECT_EQ(events.last(), "sheet");
    ASSERT_GE(events.size(), 2);
    EXPECT_EQ(events.at(events.size() - 2), "keyboard hidden") << "the keyboard goes before the sheet shows";
    setSoftKeyboardHiderForTesting({});
    EXPECT_TRUE(s.sheetOpen());
    EXPECT_TRUE(s.backHold()) << "the back key is held while the sheet shows";
    EXPECT_FALSE(s.allowsBackNavigation());

    // The press that closed the sheet cannot also leave: 450 ms more.
    events.clear();
    s.signInSheetClosed();
    EXPECT_FALSE(s.sheetOpen());
    clock.advance(0ms);
    EXPECT_EQ(events, (QStringList{"focus tvNavLogin"}));
    clock.advance(449ms);
    EXPECT_TRUE(s.backHold());
    clock.advance(1ms);
    EXPECT_FALSE(s.backHold());
    EXPECT_TRUE(s.allowsBackNavigation());
}

void returnToForeground() {
    AppLifecycle::instance().setState(AppLifecycleState::Paused);
    AppLifecycle::instance().setState(AppLifecycleState::Resumed);
}

TEST_F(TvRootShellTest, UpdateChecksStartWithTheShellAndOnEachReturnExceptTheOneAfterADownload) {
    tv::TvRootShellHooks::DownloadStarted downloadStarted;
    std::optional<Completer<void>> check;
    tv::tvRootShellHooks().startPendingCheck = [&](QPointer<QQuickItem>, tv::TvRootShellHooks::DownloadStarted) {
        events << "look started";
    };
    tv::tvRootShellHooks().checkForUpdate = [&](QPointer<QQuickItem>, bool pending,
                                                tv::TvRootShellHooks::DownloadStarted started) -> Task<void> {
        events << (pending ? "check of the pending look" : "fresh check");
        downloadStarted = std::move(started);
        check.emplace();
        co_await check->task();
    };
    TvRootShellState& s = make();
    s.start();
    EXPECT_EQ(events, (QStringList{"look started"})) << "the look starts when the shell is made";
    clock.advance(0ms);
    EXPECT_TRUE(events.contains("check of the pending look"));
    check->complete();
    ASSERT_TRUE(test::spinUntil([&] { return events.contains("sheet"); }));
    EXPECT_FALSE(s.updateCheckRunning());

    events.clear();
    returnToForeground();
    EXPECT_EQ(events, (QStringList{"fresh check"})) << "at once on the return";
    EXPECT_TRUE(s.updateCheckRunning());
    returnToForeground();
    EXPECT_EQ(events.count("fresh check"), 1) << "a return during a check adds none";

    // The user starts a download from this check's dialog.
    downloadStarted();
    EXPECT_TRUE(s.updateStarted());
    check->complete();
    ASSERT_TRUE(test::spinUntil([&] { return !s.updateCheckRunning(); }));
    events.clear();
    returnToForeground();
    EXPECT_TRUE(events.isEmpty()) << "the return from the installer checks nothing";
    EXPECT_FALSE(s.updateStarted());
    returnToForeground();
    EXPECT_EQ(events, (QStringList{"fresh check"})) << "the one after checks again";
    check->complete();
    ASSERT_TRUE(test::spinUntil([&] { return !s.updateCheckRunning(); }));

    events.clear();
    s.dispose();
    returnToForeground();
    EXPECT_TRUE(events.isEmpty()) << "a disposed shell checks nothing";
}

TEST_F(TvRootShellTest, EachReturnRefreshesTheAccountAtMostEveryFiveSeconds) {
    test::TestHttpServer server;
    ASSERT_TRUE(server.listen());
    server.route("/rest", test::TestHttpReply::json(
                              R"({"status":"success","result":{"user_id":57,"name":"demo","hash":"hash"}})"));
    const test::LocalMirrors mirrors(server.baseUrl());
    test::resetServicesWithKeyring(keyring);
    signIn(57);
    tv::tvRootShellHooks().checkForUpdate = [](QPointer<QQuickItem>, bool, auto) { return Task<void>::ready(); };
    TvRootShellState& s = make();
    s.start();
    clock.advance(0ms);

    // Time since the previous return, and whether this one asks the server.
    const struct {
        std::chrono::milliseconds after;
        bool asks;
    } returns[] = {{0ms, true}, {4999ms, false}, {1ms, true}, {6s, true}, {2s, false}};
    int asked = 0;
    for (const auto& r : returns) {
        clock.advance(r.after);
        returnToForeground();
        if (r.asks) ++asked;
        SCOPED_TRACE(testing::Message() << "return after " << r.after.count() << " ms");
        ASSERT_TRUE(test::spinUntil([&] { return !CurrentProfileRefresher::instance().isRefreshing(); }));
        EXPECT_EQ(server.requestCount("/rest"), asked);
    }
}

TEST_F(TvRootShellTest, TheShellsLookIsTheFirstChecksAndADownloadMarksTheShell) {
    for (const StartRoutine& routine : StartRoutines::instance().inPhase(StartPhase::BeforeFirstFrame)) {
        if (routine.name == u"TvRootShell.registerUpdateCheck") runTask(routine.run());
    }
    ASSERT_TRUE(tv::tvRootShellHooks().startPendingCheck);
    test::QmlTestLoader loader;
    loader.engine().addImportPath(QStringLiteral("qrc:/"));
    QQuickWindow window;
    QQmlComponent component(&loader.engine());
    component.setData("import QtQuick\nItem { anchors.fill: parent }", QUrl(QStringLiteral("qrc:/test/TvShell.qml")));
    std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(view);
    view->setParentItem(window.contentItem());
    window.resize(960, 540);
    window.show();

    int looks = 0;
    Completer<UpdateCheckResult> answer;
    UpdatePromptFlow::setCheckerForTesting([&] {
        ++looks;
        return answer.task();
    });
    UpdatePromptFlow::setInstallerForTesting([](ReleaseManifestEntry, UpdateCancelToken, UpdateProgressCallback)
                                                 -> Task<InstallOutcome> { throw MessageException("HTTP 404"); });
    AppUpdater::setInstalledVersionForTesting(InstalledVersion{"1.0.0", "1"});

    {
        TvRootShellState& s = make();
        s.setView(view.get());
        s.start();
        EXPECT_EQ(looks, 1) << "started with the shell, before its first frame";
        // After the first frame (a fresh turn when the window is not exposed yet).
        ASSERT_TRUE(test::spinUntil([&] {
            clock.advance(0ms);
            return s.updateCheckRunning();
        }));
        EXPECT_EQ(looks, 1) << "the first check takes the look already under way";
        ReleaseManifestEntry release;
        release.versionName = "1.5.0";
        release.versionCode = 15;
        answer.complete(UpdateCheckResult{InstalledVersion{"1.0.0", "1"}, release});
        ASSERT_TRUE(test::spinUntil([&] { return test::findItem(window.contentItem(), "tvUpdateDownloadButton"); }));
        test::click(window, test::findItem(window.contentItem(), "tvUpdateDownloadButton"));
        ASSERT_TRUE(test::spinUntil([&] { return currentAppToastCard() != nullptr; }));
        EXPECT_TRUE(s.updateStarted());
        ASSERT_TRUE(test::spinUntil([&] { return !s.updateCheckRunning(); }));
        hideAppToast();
        returnToForeground();
        EXPECT_EQ(looks, 1) << "the return from the download looks for nothing";
        returnToForeground();
        EXPECT_EQ(looks, 2);
        s.dispose();
        shell.reset();
    }
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(TvRootShellTest, ASignedInUserIsNotPromptedAndLandsOnProfileAfterTheSheet) {
    signIn(57);
    TvRootShellState& s = make();
    s.start();
    clock.advance(200ms);
    EXPECT_FALSE(events.contains("sheet"));
    EXPECT_EQ(s.pageScope(), "57_true");
    s.showGuestSignInSheet();
    EXPECT_FALSE(s.sheetOpen()) << "only guests get the sheet";
    events.clear();
    s.signInSheetClosed();
    clock.advance(0ms);
    EXPECT_EQ(events, (QStringList{"focus tvNavProfile"}));
}

TEST_F(TvRootShellTest, PagesKeysAndSignOut) {
    signIn(57);
    TvRootShellState& s = make();
    s.start();
    EXPECT_EQ(s.pageKey(0), "tv_root_home_page");
    EXPECT_EQ(s.pageKey(1), "tv_root_voice_history_page");
    EXPECT_EQ(s.pageKey(3), "tv_root_my_list_57_true");
    EXPECT_EQ(s.pageKey(4), "tv_root_profile_57_true");
    EXPECT_EQ(s.pageKey(9), "");

    // The schedule renews on every press, also while shown; a refresh of
    // another page counts for nothing.
    s.selectPage(2, true);
    EXPECT_EQ(s.pageKey(2), "tv_root_schedule_1");
    s.selectPage(2, true);
    EXPECT_EQ(s.pageKey(2), "tv_root_schedule_2");
    s.selectPage(3, true);
    EXPECT_EQ(s.scheduleGeneration(), 2);
    EXPECT_EQ(s.selectedPage(), 3);

    s.selectPage(4);
    int rebuilds = 0;
    QObject::connect(&s, &TvRootShellState::changed, [&] { ++rebuilds; });
    runTask(UserSession::instance().logout());
    EXPECT_GE(rebuilds, 1);
    EXPECT_EQ(s.selectedPage(), 0) << "signing out on the profile page goes home";
    EXPECT_FALSE(s.signedIn());
    EXPECT_EQ(s.pageScope(), "0_false");
    EXPECT_EQ(s.pageKey(3), "tv_root_my_list_0_false");
}

TEST_F(TvRootShellTest, ANewHoldReplacesTheReleaseTimerAndNothingRunsAfterDispose) {
    TvRootShellState& s = make();
    s.start();
    s.releaseBackNavigationSoon();
    clock.advance(300ms);
    s.holdBackNavigation();  // held again, without a release
    clock.advance(1000ms);
    EXPECT_TRUE(s.backHold());
    s.releaseBackNavigationSoon();
    s.dispose();
    clock.advance(1000ms);
    EXPECT_TRUE(s.backHold()) << "a disposed shell changes nothing";
    s.selectPage(3);
    EXPECT_EQ(s.selectedPage(), 0);
}

TEST(TvRootShellStartTest, TheImageCacheIsCappedLimitByLimitAndRestored) {
    constexpr qint64 kMiB = 1024 * 1024;
    const struct {
        int count;
        qint64 bytes;
        int countAfter;
        qint64 bytesAfter;
    } rows[] = {
        {100, 64 * kMiB, 100, 64 * kMiB},
        {120, 96 * kMiB, 120, 96 * kMiB},
        {500, 64 * kMiB, 120, 64 * kMiB},
        {100, 256 * kMiB, 100, 96 * kMiB},
        {1000, 512 * kMiB, 120, 96 * kMiB},
    };
    for (const auto& row : rows) {
        AppImageCache cache;
        cache.setLimits(row.count, row.bytes);
        std::optional<ImageCacheLimits> remembered;
        capImageCacheForTv(cache, remembered);
        EXPECT_EQ(cache.maxCount(), row.countAfter) << row.count;
        EXPECT_EQ(cache.maxBytes(), row.bytesAfter) << row.bytes;
        ASSERT_TRUE(remembered);
        EXPECT_EQ(*remembered, (ImageCacheLimits{row.count, row.bytes}));
        capImageCacheForTv(cache, remembered);
        EXPECT_EQ(*remembered, (ImageCacheLimits{row.count, row.bytes})) << "kept from the first time only";
    }
    AppImageCache& shared = AppImageCache::instance();
    shared.setLimits(400, 300 * kMiB);
    {
        TvRootShellState tv;
        tv.start();
        EXPECT_EQ(shared.maxCount(), 120);
    }
    EXPECT_EQ(shared.maxCount(), 400) << "put back when the TV root goes";
    EXPECT_EQ(shared.maxBytes(), 300 * kMiB);
}


}  // namespace
}  // namespace quorvinel
