// The phone's bottom navigation: the signed-in bar's measures, the profile
// button's account data, and both bars in the root screen at a phone's size.

#include "core/app_language.h"
#include "core/net/connectivity_probe.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/users/user_account.h"
#include "shell/legacy_root_screen_state.h"
#include "shell/root/root_phone_nav_bar.h"
#include "support/fake_clock.h"
#include "support/fresh_services.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <tuple>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace quorvinel {
namespace {

using test::findItem;
using test::runTask;
using test::spinUntil;

TEST(PhoneNavBarRules, LayoutAndGuestSelection) {
    FloatingNavBarMetrics roomy = FloatingNavBarMetrics::resolve({{390, 844}, 0, 0, 1}, true);
    FloatingNavBarMetrics compact = FloatingNavBarMetrics::resolve({{300, 600}, 0, 0, 1}, true);
    struct Case {
        const FloatingNavBarMetrics* metrics;
        double width;
        FloatingNavBarLayout want;
    };
    const Case cases[] = {
        {&roomy, 300, {54, 92, 0.58 * 54, 98, 60}},
        {&roomy, 600, {54, 92, 0.58 * 54, 98, 96}},
        {&roomy, 200, {54, 92, 0.58 * 54, 98, 58}},
        {&compact, 272, {48, 78, 0.58 * 48, 85, 58}},
        {&compact, std::numeric_limits<double>::quiet_NaN(), {48, 78, 0.58 * 48, 85, 58}},
    };
    for (const Case& c : cases) {
        const FloatingNavBarLayout got = floatingNavBarLayout(*c.metrics, c.width);
        EXPECT_EQ(got.buttonSize, c.want.buttonSize) << c.width;
        EXPECT_EQ(got.notchWidth, c.want.notchWidth) << c.width;
        EXPECT_NEAR(got.notchDepth, c.want.notchDepth, 1e-9) << c.width;
        EXPECT_EQ(got.totalHeight, c.want.totalHeight) << c.width;
        EXPECT_EQ(got.profileSlotWidth, c.want.profileSlotWidth) << c.width;
    }
    const std::pair<int, int> selections[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {5, 0}, {-1, 0}};
    for (auto [tab, shown] : selections) EXPECT_EQ(guestNavBarSelection(tab), shown) << tab;
}

TEST(PhoneNavBarRules, ProfileButtonData) {
    UserAccount plain;
    plain.name = QStringLiteral("Аня");
    NavBarProfile p = navBarProfileOf(plain);
    EXPECT_EQ(p.level, 1) << "no rank: level 1";
    EXPECT_EQ(p.levelTitle, "") << "the view shows its default title";
    EXPECT_EQ(p.userName, "Аня");
    EXPECT_EQ(p.photoUrl, "");
    UserAccount ranked = plain;
    ranked.currentRank = RankLevel{};
    ranked.currentRank->id = 7;
    ranked.currentRank->name = QStringLiteral("  Мастер  ");
    p = navBarProfileOf(ranked);
    EXPECT_EQ(p.level, 7) << "the id without a level";
    EXPECT_EQ(p.levelTitle, "Мастер");
    ranked.currentRank->level = 12;
    EXPECT_EQ(navBarProfileOf(ranked).level, 12);
    ranked.currentRank = RankLevel{};
    EXPECT_EQ(navBarProfileOf(ranked).level, 1) << "at least 1";
}

class PhoneNavBar : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        AppReachability::instance().publish(AppReachabilityStatus::Offline);
        RootScreenHooks::instance().refreshDecorCatalog = []() -> Task<void> { co_return; };
        followAppLanguage(loader.engine());
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override {
        screen.reset();
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }
    void signIn() {
        UserAccount account;
        account.id = 7;
        account.name = QStringLiteral("Аня");
        account.userHash = QStringLiteral("hash");
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    void open(QSize size) {
        AppSettings::instance().setUiMode(AppUiMode::Mobile);
        window.resize(size);
        window.show();
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/LegacyRootScreen.qml")));
        screen.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(screen) << component.errorString().toStdString();
        screen->setParentItem(window.contentItem());
        screen->setSize(QSizeF(size));
        state = screen->findChild<LegacyRootScreenState*>(QStringLiteral("legacyRootScreenState"));
        ASSERT_TRUE(state);
    }
    QQuickItem* item(const QString& name) { return findItem(window.contentItem(), name); }
    bool shown(const QString& name) {
        QQuickItem* found = item(name);
        return found && found->isVisible();
    }
    // The visible panel carrying the bar's key.
    QQuickItem* panel() { return visibleNamed(window.contentItem(), QStringLiteral("mobile-root-navigation-panel")); }
    static QQuickItem* visibleNamed(QQuickItem* root, const QString& name) {
        if (!root || !root->isVisible()) return nullptr;
        if (root->objectName() == name) return root;
        for (QQuickItem* child : root->childItems())
            if (QQuickItem* found = visibleNamed(child, name)) return found;
        return nullptr;
    }
    QString warnings() const { return loader.warnings().join(QLatin1Char('\n')); }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::FakeClock clock;
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> screen;
    LegacyRootScreenState* state = nullptr;
};

TEST_F(PhoneNavBar, GuestAndSignedInBarsFloatAboveThePages) {
    open({390, 844});
    ASSERT_TRUE(spinUntil([&] { return panel() != nullptr; }));
    // The guest: four destinations on a 74-high panel 18 from the edges, 12 up.
    QQuickItem* guest = panel();
    const QRectF guestBox = guest->mapRectToScene(QRectF(0, 0, guest->width(), guest->height()));
    EXPECT_EQ(guestBox, QRectF(18, 844 - 12 - 74, 390 - 36, 74));
    EXPECT_TRUE(shown("guestNavDestination3"));
    EXPECT_FALSE(item("guestNavDestination4"));
    EXPECT_TRUE(shown("guestNavLabel0")) << "labels when not compact";
    // Each bar lies on a blur of the pages behind it, cut to its own outline.
    QQuickItem* pages = item("rootTabPages");
    const auto blurOf = [&](const char* name) {
        QQuickItem* blur = item(QLatin1String(name));
        return std::tuple(blur && blur->isVisible() && blur->property("source").value<QQuickItem*>() == pages,
                          blur ? blur->property("blurRadius").toDouble() : 0,
                          blur ? blur->mapRectToScene(QRectF(0, 0, blur->width(), blur->height())) : QRectF());
    };
    EXPECT_EQ(blurOf("guestNavBarBlur"), std::tuple(true, 54.0, guestBox));
    EXPECT_EQ(item("guestNavBarBlur")->property("radius").toDouble(), 28);
    const auto indicatorAlpha = [&](int i) {
        return item(QStringLiteral("guestNavIndicator%1").arg(i))->property("color").value<QColor>().alpha();
    };
    state->selectTab(5);
    EXPECT_TRUE(spinUntil([&] { return indicatorAlpha(0) > 30; })) << "tournaments show home selected";
    EXPECT_EQ(indicatorAlpha(2), 0);
    QMetaObject::invokeMethod(item("phoneNavBar"), "tabTapped", Q_ARG(int, 2));
    EXPECT_EQ(state->selectedTab(), 2);
    test::spinFor(std::chrono::milliseconds(250));  // the indicator's colour animation
    const QImage guestPicture = window.grabWindow();

    // Signed in: the notched bar, 98 high, the profile slot clamp(354 / 5, 58, 96).
    signIn();
    ASSERT_TRUE(spinUntil([&] { return shown("floatingNavBarPainter"); }));
    QQuickItem* bar = panel();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->height(), 98);
    QQuickItem* painter = item("floatingNavBarPainter");
    EXPECT_EQ(painter->height(), 74);
    EXPECT_EQ(painter->property("notchWidth").toDouble(), 92);
    EXPECT_NEAR(painter->property("notchDepth").toDouble(), 31.32, 1e-9);
    EXPECT_EQ(blurOf("floatingNavBarBlur"),
              std::tuple(true, 60.0, painter->mapRectToScene(QRectF(0, 0, painter->width(), painter->height()))));
    EXPECT_FALSE(std::get<0>(blurOf("guestNavBarBlur"))) << "the hidden guest bar blurs nothing";
    QQuickItem* profile = item("floatingNavProfile");
    EXPECT_NEAR(profile->width(), 354.0 / 5, 1e-9);
    EXPECT_EQ(profile->property("level").toInt(), 1);
    EXPECT_EQ(profile->property("levelTitle").toString(), "Уровень профиля");
    for (int tab : {0, 1, 2, 4}) EXPECT_TRUE(shown(QStringLiteral("floatingNavEntry%1").arg(tab))) << tab;
    EXPECT_FALSE(item("floatingNavEntry4")->findChild<QQuickItem*>("navBarItemBadge")->isVisible()) << "no unread";
    state->setUnreadTotal(3);
    EXPECT_TRUE(spinUntil([&] { return item("floatingNavEntry4")->findChild<QQuickItem*>("navBarItemBadge")->isVisible(); }));
    QMetaObject::invokeMethod(profile, "tapped");
    EXPECT_EQ(state->selectedTab(), 3);
    EXPECT_TRUE(profile->property("selected").toBool());
    test::spinFor(std::chrono::milliseconds(250));  // the entries' colour animations
    const QImage signedInPicture = window.grabWindow();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();

    // Both bars side by side in one picture.
    const QString dir = qEnvironmentVariable("QUORVINEL_SHOT_DIR");
    if (!dir.isEmpty()) {
        QImage both(guestPicture.width() * 2 + 8, guestPicture.height(), QImage::Format_ARGB32);
        both.fill(Qt::black);
        QPainter p(&both);
        p.drawImage(0, 0, guestPicture);
        p.drawImage(guestPicture.width() + 8, 0, signedInPicture);
        p.end();
        QDir().mkpath(dir);
        EXPECT_TRUE(both.save(QDir(dir).filePath(QStringLiteral("phone-nav-bar.png"))));
    }
}

// An on-screen keyboard over the bottom of the screen hides the bar, for the
// guest and the signed-in user; it comes back when the keyboard goes.
TEST_F(PhoneNavBar, TheBarGivesWayToTheOnScreenKeyboard) {
    open({390, 844});
    auto* bar = screen->findChild<RootPhoneNavBarState*>();
    ASSERT_TRUE(bar);
    for (const bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn ? "signed in" : "guest");
        if (signedIn) signIn();
        ASSERT_TRUE(spinUntil([&] { return shown("phoneNavBar") && panel() != nullptr; }));
        bar->setKeyboardInsetForTesting(300);
        EXPECT_TRUE(spinUntil([&] { return !shown("phoneNavBar"); })) << "the bar stays over the keyboard";
        bar->setKeyboardInsetForTesting(0);
        EXPECT_TRUE(spinUntil([&] { return shown("phoneNavBar"); }));
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(PhoneNavBar, CompactWidthHidesLabelsAndTheDesktopHasNoBar) {
    open({300, 640});
    ASSERT_TRUE(spinUntil([&] { return panel() != nullptr; }));
    EXPECT_EQ(panel()->height(), 66);
    EXPECT_FALSE(shown("guestNavLabel0"));
    EXPECT_EQ(panel()->mapToScene(QPointF(0, 0)).x(), 14);
    AppSettings::instance().setUiMode(AppUiMode::Desktop);
    EXPECT_TRUE(spinUntil([&] { return !shown("phoneNavBar"); }));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

}  // namespace
}  // namespace quorvinel
