// The home top bar's wheel banner against the stand-in: the demo user's
// spins on the badge and in the bubble.

#include "core/boot/app_lifecycle.h"
#include "core/net/connectivity_monitor.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "core/ui/app_colors.h"
#include "games/wheel/screen/daily_wheel_banner_state.h"
#include "shell/home/catalog_screen_hooks.h"
#include "shell/home/catalog_screen_state.h"
#include "stand_in_client_test.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace quorvinel::home {
namespace {

using test::spinUntil;

class HomeWheelBannerStandInTest : public test::StandInClientTest {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        test::StandInClientTest::SetUp();
        if (HasFatalFailure()) return;
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        ConnectivityMonitor::instance().onLifecycleChanged(AppLifecycleState::Hidden);
        test::runTask(AppSettings::instance().load());
        AppSettings::instance().setUiMode(AppUiMode::Mobile);
        CatalogScreenServices services;
        services.checkConnectivity = [](bool) { return Task<bool>::fromValue(true); };
        services.loadCategoryNames = [] { return Task<QHash<qint64, QString>>::fromValue({}); };
        CatalogScreenServices::setForTesting(services);
        CatalogScreenHooks::instance().dailyWheelBannerSource = dailyWheelBannerUrl();
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override {
        screen.reset();
        CatalogScreenHooks::resetForTesting();
        CatalogScreenServices::setForTesting(std::nullopt);
        setAppLanguageSource({});
        test::StandInClientTest::TearDown();
    }

    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> screen;
};

TEST_F(HomeWheelBannerStandInTest, TopBarShowsTheDemoUsersSpins) {
    UserAccount account;
    account.id = 1;
    account.name = QStringLiteral("demo");
    account.userHash = QStringLiteral("stand-in-session-1");
    ASSERT_TRUE(test::runTask(UserSession::instance().save(account)));

    const QSize size(412, 860);
    window.setColor(AppColors::palette().pageBackground);
    window.resize(size);
    window.show();
    QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Home/CatalogScreen.qml")));
    screen.reset(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(screen) << component.errorString().toStdString();
    screen->setParentItem(window.contentItem());
    screen->setSize(QSizeF(size));
    auto* state = screen->findChild<CatalogScreenState*>(QStringLiteral("catalogScreenState"));
    ASSERT_TRUE(state);

    QQuickItem* banner = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (banner = test::findItem(window.contentItem(), QStringLiteral("home-wheel-banner"))); },
                          std::chrono::seconds(10)));
    auto* wheel = banner->findChild<DailyWheelBannerState*>();
    ASSERT_TRUE(wheel);
    EXPECT_EQ(state->dailyWheelBanner(), wheel) << "the key the wheel action reloads";
    ASSERT_TRUE(spinUntil([&] { return wheel->loaded(); }, std::chrono::seconds(10)));
    EXPECT_EQ(wheel->remainingSpins(), 3);
    EXPECT_EQ(test::findItem(banner, QStringLiteral("home-wheel-banner-badge"))->property("text").toString(),
              QStringLiteral("3"));
    EXPECT_EQ(wheel->tooltipText(), QStringLiteral("Ежедневная карусель: 3 прокрутки из 3"));
    EXPECT_EQ(wheel->heroineLine(), QStringLiteral("У тебя 3 прокрутки. Испытаем удачу?"));
    ASSERT_TRUE(spinUntil([&] { return banner->property("bubble").value<QQuickItem*>() != nullptr; }));
    EXPECT_GE(service.bodiesOf("getDailyWheel").size(), 1);
    wheel->holdAnimationsAt(1300, DailyWheelBannerState::kEntranceMs);
    test::spinFor(std::chrono::milliseconds(300));
    test::saveViewShot(window, QStringLiteral("home-wheel-banner-top-bar"));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel::home
