// The root screen's actions reach the top bar's navigation bridge: registered
// after the first frame, republished on tab changes, cleared when it leaves.

#include "core/net/connectivity_probe.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/channels/method_channel.h"
#include "core/ui/desktop_navigation_controller.h"
#include "desktop/desktop_window_service.h"
#include "shell/root_screen_window_hooks.h"
#include "shell/legacy_root_screen_state.h"
#include "support/fake_clock.h"
#include "support/fake_window_manager.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::runTask;

class RootScreenWindowHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        AppReachability::instance().publish(AppReachabilityStatus::Offline);
        installRootScreenWindowHooks();
        RootScreenHooks& hooks = RootScreenHooks::instance();
        // The window and the catalogue stay out of it.
        hooks.isMessagesCompactMode = [] { return false; };
        hooks.listenWindowRevision = nullptr;
        hooks.useWideDesktopLayout = [] { return true; };
        hooks.refreshDecorCatalog = []() -> Task<void> { co_return; };
    }
    void TearDown() override {
        state.reset();
        resetServicesForTesting();
        PreferencesStore::resetInstanceForTesting();
    }

    test::TempAppData appData;
    test::FakeClock clock;
    std::unique_ptr<LegacyRootScreenState> state = std::make_unique<LegacyRootScreenState>();
    int depth = 1;
};

TEST_F(RootScreenWindowHooksTest, LeavingMessagesEndsTheCompactWindow) {
    test::FakeWindowManager window;
    DesktopWindowService& service = DesktopWindowService::instance();
    service.setWindowManager(&window);
    MethodChannel::setHandler("quorvinel/window_safety", [](const QString&, const QVariant&) -> Task<QVariant> {
        co_return QVariant(true);
    });
    installRootScreenWindowHooks();  // the window service's own compact mode this time
    LegacyRootScreenState& s = *state;
    s.start();
    runTask(service.enterMessagesCompactMode());
    ASSERT_TRUE(service.isMessagesCompactMode());
    QStringList order;
    RootScreenHooks& hooks = RootScreenHooks::instance();
    const std::function<void()> installed = hooks.exitMessagesCompactMode;
    ASSERT_TRUE(installed);
    hooks.exitMessagesCompactMode = [&] {
        order << "exit";
        installed();
    };
    const auto c2 = QObject::connect(&s, &LegacyRootScreenState::changed, [&] {
        const QString tab = QStringLiteral("tab %1").arg(s.selectedTab());
        if (!order.contains(tab)) order << tab;
    });

    s.selectTab(LegacyRootScreenState::kMessagesTab);
    EXPECT_TRUE(service.isMessagesCompactMode()) << "the messages tab keeps the compact window";
    order.clear();
    window.calls.clear();
    s.selectTab(2);
    EXPECT_EQ(order, (QStringList{"exit", "tab 2"})) << "the window is given back before the switch";
    EXPECT_TRUE(test::spinUntil([&] { return !service.isMessagesCompactMode() && window.calls.contains("min:720x480"); }))
        << window.calls.join(' ').toStdString();
    // Out of the compact mode another tab changes nothing of the window.
    window.calls.clear();
    s.selectTab(1);
    EXPECT_TRUE(window.calls.isEmpty()) << window.calls.join(' ').toStdString();

    QObject::disconnect(c2);
    MethodChannel::removeHandler("quorvinel/window_safety");
    service.setWindowManager(nullptr);
}

TEST_F(RootScreenWindowHooksTest, TheRootDrivesTheBridgeWhileItIsShown) {
    DesktopNavigationController& nav = DesktopNavigationController::instance();
    LegacyRootScreenState& s = *state;
    s.setNavigatorForTesting({[this] { return depth > 1; }, [this] { --depth; }, [this] { depth = 1; }});
    s.start();
    s.selectTab(2);
    EXPECT_FALSE(nav.canGoBack()) << "nothing is registered before the first frame";
    s.onFirstFrame();
    EXPECT_TRUE(nav.canGoBack());
    EXPECT_FALSE(nav.canGoForward());

    runTask(nav.goBack());
    EXPECT_EQ(s.selectedTab(), 0);
    EXPECT_FALSE(nav.canGoBack());
    EXPECT_TRUE(nav.canGoForward());
    runTask(nav.goForward());
    EXPECT_EQ(s.selectedTab(), 2);

    depth = 2;
    nav.publishState();
    runTask(nav.goHome());
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(s.selectedTab(), 0);

    // The root's refresh: the home page is dropped and built again.
    Task<void> refresh = nav.refresh();
    EXPECT_FALSE(s.isTabBuilt(0));
    clock.advance(24ms);
    runTask(refresh);
    EXPECT_TRUE(s.isTabBuilt(0));

    s.selectTab(1);
    ASSERT_TRUE(nav.canGoBack());
    state.reset();
    EXPECT_FALSE(nav.canGoBack()) << "leaving clears the bridge";
    EXPECT_FALSE(nav.canGoForward());
    runTask(nav.goBack());
}

}  // namespace
}  // namespace quorvinel
