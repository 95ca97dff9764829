// The root screen's navigation actions and lifecycle listeners, on a fake
// clock with recording hooks in place of the later areas.

#include "core/images/app_image_cache.h"
#include "core/net/connectivity_probe.h"
#include "core/prefs/preferences_store.h"
#include "core/progress/daily_wheel_state_bus.h"
#include "core/progress/desktop_sidebar_refresh_bus.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "shell/legacy_root_screen_state.h"
#include "support/fake_clock.h"
#include "support/fresh_services.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::runTask;
using test::spinUntil;

enum class Form { Phone, Tablet, Desktop, Wide, Tv };

FormFactorContext contextOf(Form form) {
    switch (form) {
    case Form::Wide: return FormFactorContext(QSizeF(1280, 820), 1, TargetPlatform::Linux, AppUiMode::Desktop);
    case Form::Desktop: return FormFactorContext(QSizeF(1000, 700), 1, TargetPlatform::Linux, AppUiMode::Desktop);
    case Form::Tablet: return FormFactorContext(QSizeF(1000, 700), 1, TargetPlatform::Linux, AppUiMode::Tablet);
    case Form::Tv: return FormFactorContext(QSizeF(1920, 1080), 1, TargetPlatform::Linux, AppUiMode::Tv);
    case Form::Phone: break;
    }
    return FormFactorContext(QSizeF(390, 844), 1, TargetPlatform::Linux, AppUiMode::Mobile);
}

class RootNavigationActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        AppReachability::instance().publish(AppReachabilityStatus::Offline);
        RootScreenHooks& hooks = RootScreenHooks::instance();
        hooks.refreshPmUnread = [this](LegacyRootScreenState&) { record("unread"); };
        hooks.pumpAppNotices = [this](LegacyRootScreenState&) { record("notices"); };
        hooks.loadContinueWatching = [this](LegacyRootScreenState&, bool queue, bool silent) -> Task<void> {
            record(QStringLiteral("continue%1%2").arg(queue ? " queued" : "", silent ? " silent" : ""));
            co_return;
        };
        hooks.continueWatchingIdleAndEmpty = [this](LegacyRootScreenState&) { return listsEmpty; };
        hooks.loadWideDailyWheelSummary = [this](LegacyRootScreenState&, bool force) {
            record(force ? "wheel silent" : "wheel");
        };
        hooks.pushPage = [this](LegacyRootScreenState&, QString name, QString, QVariantMap) -> Task<QVariant> {
            record("page " + name);
            pageOpen.emplace();
            const Task<QVariant> closed = pageOpen->task();
            co_return co_await closed;
        };
        hooks.refreshDecorCatalog = []() -> Task<void> { co_return; };
        hooks.wheelSummaryStreamed = [this](LegacyRootScreenState&) { record("wheel streamed"); };
    }
    void TearDown() override {
        closePage(QVariant());
        state.reset();
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }

    void record(const QString& event) { events.append(event); }
    int count(const QString& event) const { return int(events.count(event)); }
    void closePage(const QVariant& result) {
        if (!pageOpen) return;
        const Completer<QVariant> done = *pageOpen;
        pageOpen.reset();
        done.complete(result);
    }
    void signIn(qint64 id) {
        UserAccount account;
        account.id = id;
        account.name = QStringLiteral("Аня");
        account.userHash = QStringLiteral("hash");
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    LegacyRootScreenState& make(Form form) {
        form_ = form;
        state = std::make_unique<LegacyRootScreenState>();
        state->setContextSourceForTesting([this] { return contextOf(form_); });
        QObject::connect(state.get(), &LegacyRootScreenState::signInSheetRequested, [this] { record("sheet"); });
        QObject::connect(state.get(), &LegacyRootScreenState::changed, [this] { ++rebuilds; });
        return *state;
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::FakeClock clock;
    std::unique_ptr<LegacyRootScreenState> state;
    std::optional<Completer<QVariant>> pageOpen;
    Form form_ = Form::Phone;
    QStringList events;
    int rebuilds = 0;
    bool listsEmpty = true;
};

TEST_F(RootNavigationActionsTest, TheWheelPageAnswerBecomesARootTab) {
    signIn(1);
    LegacyRootScreenState& s = make(Form::Phone);
    s.start();
    const struct {
        QVariant answer;
        int tab;
    } rows[] = {
        {QVariant(3), 3}, {QVariant(), 3}, {QVariant(1), 1}, {QVariant(9), 4}, {QVariant(0), 0},
    };
    for (const auto& row : rows) {
        events.clear();
        Task<void> opening = s.openDailyWheel();
        EXPECT_EQ(events, QStringList{"page dailyWheelPage"});
        closePage(row.answer);
        runTask(opening);
        EXPECT_EQ(s.selectedTab(), row.tab) << row.answer.toString().toStdString();
    }
}

TEST_F(RootNavigationActionsTest, AGuestTappingTheWheelSeesTheSheetFirstAndNothingElse) {
    LegacyRootScreenState& s = make(Form::Phone);
    s.start();
    Task<void> opening = s.openDailyWheel();
    EXPECT_EQ(events, QStringList{"sheet"});
    s.signInSheetClosed();
    runTask(opening);
    EXPECT_EQ(events, QStringList{"sheet"}) << "closed without signing in: no page";
}

TEST_F(RootNavigationActionsTest, TheMessagesActionByFormFactor) {
    signIn(1);
    const struct {
        Form form;
        bool barShown;
        QStringList events;
        int tab;
    } rows[] = {
        {Form::Phone, true, {"unread"}, 4},
        {Form::Phone, false, {"page messagesHubScreen", "unread"}, 0},
        {Form::Tablet, false, {"unread"}, 4},
        {Form::Desktop, false, {"unread"}, 4},
        {Form::Wide, false, {"unread"}, 4},
        {Form::Tv, true, {"page messagesHubScreen", "unread"}, 0},
    };
    for (const auto& row : rows) {
        LegacyRootScreenState& s = make(row.form);
        s.start();
        events.clear();
        Task<void> opening = s.openMessagesTabAwaited(row.barShown);
        closePage(QVariant());
        runTask(opening);
        EXPECT_EQ(events, row.events) << int(row.form);
        EXPECT_EQ(s.selectedTab(), row.tab) << int(row.form);
    }
}

TEST_F(RootNavigationActionsTest, SignInPromptsAndTheKeepShownRule) {
    LegacyRootScreenState& s = make(Form::Wide);
    s.start();
    s.onFirstFrame();
    clock.advance(250ms);
    ASSERT_EQ(count("sheet"), 1);
    s.signInSheetClosed();
    // Automatic prompts stay quiet after the dismissed start-up prompt.
    runTask(s.openMessagesTabAwaited());
    EXPECT_EQ(count("sheet"), 1);
    // The rail's login button shows it; no unread refresh follows.
    events.clear();
    s.promptSignIn();
    EXPECT_EQ(count("sheet"), 1);
    s.signInSheetClosed();
    EXPECT_EQ(count("unread"), 0);
    // A tab's request rebuilds and refreshes after the sheet.
    events.clear();
    s.promptSignInFromTab();
    const int before = rebuilds;
    s.signInSheetClosed();
    EXPECT_EQ(count("sheet"), 1);
    EXPECT_EQ(count("unread"), 1);
    EXPECT_GT(rebuilds, before);
}

TEST_F(RootNavigationActionsTest, SettingsAndProfileSettingsRebuildAfterTheyClose) {
    LegacyRootScreenState& s = make(Form::Desktop);
    s.start();
    runTask(s.openProfileSettings());
    EXPECT_TRUE(events.isEmpty()) << "a guest has no profile settings";
    Task<void> settings = s.openSettings();
    EXPECT_EQ(events, QStringList{"page settingsRouteView"});
    const int before = rebuilds;
    closePage(QVariant());
    runTask(settings);
    EXPECT_GT(rebuilds, before);
    signIn(1);
    events.clear();
    Task<void> profile = s.openProfileSettings();
    EXPECT_EQ(events, QStringList{"page profileSettingsScreen"});
    closePage(QVariant());
    runTask(profile);
}

TEST_F(RootNavigationActionsTest, TheRailFlagIsReadAtStartAndEveryToggleIsWritten) {
    auto store = runTask(PreferencesStore::instance());
    const struct {
        std::optional<bool> stored;
        bool expanded;
    } rows[] = {{std::nullopt, true}, {false, false}, {true, true}};
    for (const auto& row : rows) {
        if (row.stored) {
            runTask(store->setBool(LegacyRootScreenState::kRailExpandedKey, *row.stored));
        } else {
            runTask(store->remove(LegacyRootScreenState::kRailExpandedKey));
        }
        LegacyRootScreenState& s = make(Form::Tablet);
        s.start();
        ASSERT_TRUE(spinUntil([&] { return s.railExpanded() == row.expanded; }));
    }
    runTask(store->remove(LegacyRootScreenState::kRailExpandedKey));
    state->setRailExpanded(true);  // the same value is still written
    ASSERT_TRUE(spinUntil([&] { return store->getBool(LegacyRootScreenState::kRailExpandedKey).has_value(); }));
    EXPECT_EQ(store->getBool(LegacyRootScreenState::kRailExpandedKey), true);
}

class RootLifecycleTest : public RootNavigationActionsTest {};

TEST_F(RootLifecycleTest, TheDashboardTimersStartAfterSignInAndStopOnLogout) {
    LegacyRootScreenState& s = make(Form::Wide);
    s.start();
    EXPECT_FALSE(s.isWheelSummaryTimerActive());
    events.clear();
    signIn(1);
    EXPECT_TRUE(s.isRecentCommentsTimerActive());
    EXPECT_TRUE(s.isWheelSummaryTimerActive());
    EXPECT_GE(count("wheel"), 1) << "loaded at once";
    events.clear();
    clock.advance(119s);
    EXPECT_EQ(count("wheel silent"), 0);
    clock.advance(1s);
    EXPECT_EQ(count("wheel silent"), 1) << "every 120 s, silently";
    s.applyWheelSummary(QVariant(5));
    UserSession::instance().clearCurrent();
    EXPECT_FALSE(s.isRecentCommentsTimerActive());
    EXPECT_FALSE(s.isWheelSummaryTimerActive());
    EXPECT_FALSE(s.hasWheelSummary());
    events.clear();
    clock.advance(240s);
    EXPECT_EQ(count("wheel silent"), 0);
}

TEST_F(RootLifecycleTest, SidebarRefreshesSettingsAndWheelStates) {
    LegacyRootScreenState& s = make(Form::Wide);
    s.start();
    events.clear();
    DesktopSidebarRefreshBus::instance().request({DesktopSidebarRefreshTarget::All});
    EXPECT_EQ(events, QStringList{"continue queued silent"}) << "a guest reloads only the lists";
    signIn(1);
    events.clear();
    DesktopSidebarRefreshBus::instance().request({DesktopSidebarRefreshTarget::DailyWheel});
    EXPECT_EQ(events, QStringList{"wheel silent"});

    // The setting off empties the lists; on again on a wide window reloads them.
    events.clear();
    AppSettings::instance().setShowRecentlyViewedOnHome(false);
    EXPECT_EQ(count("continue silent"), 1);
    events.clear();
    listsEmpty = false;
    AppSettings::instance().setShowRecentlyViewedOnHome(true);
    EXPECT_EQ(count("continue silent"), 0) << "lists still held: nothing to reload";
    AppSettings::instance().setShowRecentlyViewedOnHome(false);
    listsEmpty = true;
    events.clear();
    AppSettings::instance().setShowRecentlyViewedOnHome(true);
    EXPECT_EQ(count("continue silent"), 1);

    events.clear();
    DailyWheelStateBus::instance().publish(QVariant(42));
    EXPECT_EQ(s.wheelSummary(), QVariant(42));
    EXPECT_EQ(count("wheel streamed"), 1) << "the dashboard's wheel load waits no more";
    form_ = Form::Phone;
    DailyWheelStateBus::instance().publish(QVariant(43));
    EXPECT_EQ(s.wheelSummary(), QVariant(42)) << "phones keep no summary";
    EXPECT_EQ(count("wheel streamed"), 1);
}

}  // namespace
}  // namespace quorvinel
