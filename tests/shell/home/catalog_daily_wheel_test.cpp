// The home screen's wheel action: sign-in first, the root's wheel or a
// pushed screen, then the banner refresh and the root tab it closed with.

#include "core/session/user_session.h"
#include "shell/home/catalog_screen_fakes.h"

#include <gtest/gtest.h>

namespace quorvinel::home {
namespace {

using namespace test_fakes;

// Stands for the header's banner: counts refreshes.
class FakeBanner : public QObject {
    Q_OBJECT
public:
    int refreshes = 0;
    Q_INVOKABLE void refresh() { ++refreshes; }
};

class CatalogDailyWheelTest : public CatalogScreenTestBase {
protected:
    void SetUp() override {
        CatalogScreenTestBase::SetUp();
        state = std::make_unique<CatalogScreenState>();
        state->start();
        state->setDailyWheelBanner(&banner);
    }
    void signIn() {
        signInSucceeds = true;
        CatalogRootLinks l = links(std::nullopt);
        test::runTask(l.signIn());
        signIns = 0;
    }
    CatalogRootLinks links(std::optional<int> pushed) {
        CatalogRootLinks l;
        l.signIn = [this]() -> Task<void> {
            ++signIns;
            if (!signInSucceeds) co_return;
            UserAccount a;
            a.id = 5;
            a.name = QStringLiteral("demo");
            a.userHash = QStringLiteral("hash");
            co_await UserSession::instance().save(a);
        };
        l.pushDailyWheelScreen = [this, pushed]() -> Task<std::optional<int>> {
            ++pushes;
            co_return pushed;
        };
        l.selectTab = [this](int tab) { tabs << tab; };
        return l;
    }

    FakeBanner banner;
    int signIns = 0;
    int pushes = 0;
    bool signInSucceeds = true;
    QList<int> tabs;
};

TEST_F(CatalogDailyWheelTest, PushedWheelSelectsTheTabItClosedWith) {
    signIn();
    struct Case {
        std::optional<int> target;
        QList<int> tabs;
    } cases[] = {{3, {3}}, {0, {0}}, {9, {4}}, {std::nullopt, {}}, {-1, {}}};
    for (const Case& c : cases) {
        tabs.clear();
        banner.refreshes = 0;
        state->setRootLinks(links(c.target));
        test::runTask(state->openDailyWheel());
        EXPECT_EQ(tabs, c.tabs) << c.target.value_or(-100);
        EXPECT_EQ(banner.refreshes, 1);
    }
    EXPECT_EQ(signIns, 0);
}

TEST_F(CatalogDailyWheelTest, TheRootsOwnWheelBringsNoTarget) {
    signIn();
    CatalogRootLinks l = links(3);
    int rootOpens = 0;
    l.openDailyWheel = [&]() -> Task<void> {
        ++rootOpens;
        co_return;
    };
    state->setRootLinks(l);
    test::runTask(state->openDailyWheel());
    EXPECT_EQ(rootOpens, 1);
    EXPECT_EQ(pushes, 0);
    EXPECT_TRUE(tabs.isEmpty());
    EXPECT_EQ(banner.refreshes, 1);
}

TEST_F(CatalogDailyWheelTest, GuestSignsInFirstAndACancelDoesNothingElse) {
    signInSucceeds = false;
    state->setRootLinks(links(3));
    test::runTask(state->openDailyWheel());
    EXPECT_EQ(signIns, 1);
    EXPECT_EQ(pushes, 0);
    EXPECT_EQ(banner.refreshes, 0);

    signInSucceeds = true;
    test::runTask(state->openDailyWheel());
    EXPECT_EQ(signIns, 2);
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(tabs, QList<int>{3});
}

TEST_F(CatalogDailyWheelTest, ClosedScreenStopsAfterTheWheel) {
    signIn();
    Completer<std::optional<int>> closed;
    CatalogRootLinks l = links(3);
    l.pushDailyWheelScreen = [&]() -> Task<std::optional<int>> { co_return co_await closed.task(); };
    state->setRootLinks(l);
    Task<void> open = state->openDailyWheel();
    state->dispose();
    closed.complete(2);
    test::runTask(open);
    EXPECT_TRUE(tabs.isEmpty());
    EXPECT_EQ(banner.refreshes, 0);
}

}  // namespace
}  // namespace quorvinel::home

#include "catalog_daily_wheel_test.moc"
