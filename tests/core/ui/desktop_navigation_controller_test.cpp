#include "core/service_reset.h"
#include "core/errors.h"
#include "core/ui/desktop_navigation_controller.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QObject>

#include <memory>
#include <stdexcept>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::runTask;

class DesktopNavigationControllerTest : public ::testing::Test {
protected:
    void SetUp() override { resetServicesForTesting(); }
    void TearDown() override { resetServicesForTesting(); }
    DesktopNavigationController& nav() { return DesktopNavigationController::instance(); }

    // Root actions that count their runs.
    DesktopNavigationController::RootActions counting() {
        DesktopNavigationController::RootActions actions;
        actions.refresh = [this]() -> Task<void> {
            ++rootRefreshes;
            co_return;
        };
        actions.back = [this]() -> Task<void> {
            ++backs;
            canBack = false;
            canForward = true;
            co_return;
        };
        actions.canGoBack = [this] { return canBack; };
        actions.canGoForward = [this] { return canForward; };
        return actions;
    }

    test::FakeClock clock;
    int rootRefreshes = 0, backs = 0;
    bool canBack = false, canForward = false;
};

TEST_F(DesktopNavigationControllerTest, PublishesOnlyChangesAndAFailingTestIsFalse) {
    int announced = 0;
    QObject scope;
    QObject::connect(&nav(), &DesktopNavigationController::stateChanged, &scope, [&] { ++announced; });
    canBack = true;
    nav().registerRoot(counting());
    EXPECT_TRUE(nav().canGoBack());
    EXPECT_EQ(announced, 1);
    nav().publishState();
    EXPECT_EQ(announced, 1) << "the same state is not announced again";

    // Back through the root's action: it republishes after the action.
    runTask(nav().goBack());
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(nav().canGoBack());
    EXPECT_TRUE(nav().canGoForward());
    EXPECT_EQ(announced, 2);

    DesktopNavigationController::RootActions throwing;
    throwing.canGoBack = []() -> bool { throw std::runtime_error("gone"); };
    throwing.canGoForward = [] { return true; };
    nav().registerRoot(throwing);
    EXPECT_FALSE(nav().canGoBack()) << "a throwing test counts as false";
    EXPECT_TRUE(nav().canGoForward());
    runTask(nav().goHome());  // no home action: nothing happens

    nav().clear();
    EXPECT_EQ(nav().state(), DesktopNavigationState{});
}

TEST_F(DesktopNavigationControllerTest, RefreshRunsOncePerFiveSeconds) {
    nav().registerRoot(counting());
    const struct {
        std::chrono::milliseconds after;  // since the previous press
        int refreshes;                    // total after this press
    } presses[] = {{0ms, 1}, {4900ms, 1}, {100ms, 2}, {5000ms, 3}, {4999ms, 3}};
    for (const auto& press : presses) {
        clock.advance(press.after);
        runTask(nav().refresh());
        EXPECT_EQ(rootRefreshes, press.refreshes) << press.after.count();
    }
}

TEST_F(DesktopNavigationControllerTest, NewestScreenHandlerWinsAndOneRefreshAtATime) {
    nav().registerRoot(counting());
    int first = 0, second = 0;
    auto screenA = std::make_unique<QObject>();
    QObject screenB;
    nav().setScreenRefreshHandler(screenA.get(), [&]() -> Task<void> {
        ++first;
        co_return;
    });
    nav().setScreenRefreshHandler(&screenB, [&]() -> Task<void> {
        ++second;
        co_return;
    });
    // Registering the same owner again keeps one entry, moved to the newest place.
    nav().setScreenRefreshHandler(screenA.get(), [&]() -> Task<void> {
        first += 10;
        co_return;
    });
    EXPECT_EQ(nav().screenRefreshHandlerCount(), 2);
    runTask(nav().refresh());
    EXPECT_EQ(first, 10);
    EXPECT_EQ(second, 0);

    screenA.reset();  // the screen leaves without removing its handler
    EXPECT_EQ(nav().screenRefreshHandlerCount(), 1);
    clock.advance(5s);
    runTask(nav().refresh());
    EXPECT_EQ(second, 1);
    nav().removeScreenRefreshHandler(&screenB);
    clock.advance(5s);
    runTask(nav().refresh());
    EXPECT_EQ(rootRefreshes, 1) << "with no screen handler the root refreshes";

    // A refresh that is still running blocks the next press, however late.
    Completer<void> gate;
    nav().setScreenRefreshHandler(&screenB, [&]() -> Task<void> { co_await gate.task(); });
    clock.advance(5s);
    Task<void> running = nav().refresh();
    EXPECT_TRUE(nav().refreshRunning());
    clock.advance(10s);
    runTask(nav().refresh());
    gate.complete();
    runTask(running);
    EXPECT_FALSE(nav().refreshRunning());
}

TEST_F(DesktopNavigationControllerTest, AFailingRefreshStillEndsAndRepublishes) {
    auto actions = counting();
    actions.refresh = [this]() -> Task<void> {
        canForward = true;
        throw MessageException("offline");
        co_return;
    };
    nav().registerRoot(actions);
    EXPECT_THROW(runTask(nav().refresh()), MessageException) << "the failure is passed on";
    EXPECT_FALSE(nav().refreshRunning());
    EXPECT_TRUE(nav().canGoForward()) << "republished after the failure";
    clock.advance(4999ms);
    runTask(nav().refresh());  // still within 5 s of the failed start: nothing
    clock.advance(1ms);
    EXPECT_THROW(runTask(nav().refresh()), MessageException);
}

}  // namespace
}  // namespace quorvinel
