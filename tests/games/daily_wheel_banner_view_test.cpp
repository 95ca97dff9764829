// The home wheel banner's view: badge, ring and tooltip, the bubble in the
// window's overlay, closing it for today, and the tap that hides it before
// the open action runs.

#include "games/wheel/screen/daily_wheel_banner_state.h"

#include "core/prefs/preferences_store.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/user_session.h"
#include "core/settings/app_theme_controller.h"
#include "core/ui/app_colors.h"
#include "core/ui/quick_test_window.h"
#include "shell/home/home_top_bar_rules.h"
#include "support/fake_clock.h"
#include "support/fresh_services.h"
#include "support/mouse_clicks.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QImage>

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

const QByteArray kView = R"(import QtQuick
import Quorvinel.Games.Wheel
Rectangle {
    id: root
    anchors.fill: parent
    color: "#20242c"
    property int opened: 0
    property int tapsBelow: 0
    property bool guest: false
    property bool bubbleAtOpen: true
    MouseArea {
        objectName: "below"
        anchors.fill: parent
        onClicked: root.tapsBelow++
    }
    DailyWheelBanner {
        id: banner
        x: 24
        y: 16
        size: 40
        guest: root.guest
        openAction: function() {
            root.bubbleAtOpen = banner.bubble !== null;
            root.opened++;
        }
    }
})";

class DailyWheelBannerViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        DailyWheelBannerState::setLoaderForTesting([this]() -> Task<DailyWheelState> {
            DailyWheelState state;
            state.dayKey = 20260305;
            state.remainingSpins = remaining;
            state.maxSpins = 5;
            co_return state;
        });
    }
    void TearDown() override {
        DailyWheelBannerState::setLoaderForTesting(std::nullopt);
        resetServicesForTesting();
    }
    void signIn() {
        UserAccount account;
        account.id = 7;
        account.name = QStringLiteral("demo");
        account.userHash = QStringLiteral("hash");
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    static QQuickItem* find(test::UiTestWindow& ui, const char* name) {
        return test::findItem(ui.window.contentItem(), QString::fromLatin1(name));
    }
    static DailyWheelBannerState* state(test::UiTestWindow& ui) {
        return find(ui, "home-wheel-banner")->findChild<DailyWheelBannerState*>();
    }
    static QQuickItem* bubble(test::UiTestWindow& ui) {
        return qvariant_cast<QQuickItem*>(find(ui, "home-wheel-banner")->property("bubble"));
    }

    test::TempAppData appData;
    test::FakeClock clock{QDateTime(QDate(2026, 3, 5), QTime(12, 0))};
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    int remaining = 3;
};

TEST_F(DailyWheelBannerViewTest, SpinsShowTheBadgeRingAndBubbleUntilClosedForToday) {
    signIn();
    test::UiTestWindow ui(QSize(360, 240), kView);
    ui.window.setColor(AppColors::palette().pageBackground);
    ASSERT_TRUE(ui.show());
    DailyWheelBannerState* wheel = state(ui);
    ASSERT_TRUE(wheel);
    ASSERT_TRUE(spinUntil([&] { return wheel->loaded() && bubble(ui); }));
    EXPECT_EQ(find(ui, "home-wheel-banner-badge")->property("text").toString(), QStringLiteral("3"));
    EXPECT_TRUE(find(ui, "home-wheel-banner-ring")->isVisible());
    EXPECT_EQ(wheel->tooltipText(), QStringLiteral("Ежедневная карусель: 3 прокрутки из 5"));

    // The bubble sits in the overlay under the banner, its tail at the button.
    QQuickItem* card = test::findItem(bubble(ui), QStringLiteral("home-wheel-bubble-card"));
    ASSERT_TRUE(card);
    EXPECT_NE(bubble(ui)->parentItem(), find(ui, "home-wheel-banner"));
    EXPECT_EQ(bubble(ui)->mapToScene(QPointF(0, 0)), QPointF(24, 16 + 40 + 15));
    EXPECT_LE(card->width(), 296 + 8);
    // The page under the overlay shows blurred through the card.
    QQuickItem* blur = test::findItem(card, QStringLiteral("home-wheel-bubble-blur"));
    ASSERT_TRUE(blur);
    EXPECT_TRUE(blur->isVisible());
    EXPECT_EQ(qvariant_cast<QQuickItem*>(blur->property("source")), ui.root.get());
    EXPECT_EQ(test::findItem(card, QStringLiteral("home-wheel-bubble-count"))->property("visible").toBool(), true);
    // Typed out, with the done sign showing.
    wheel->holdAnimationsAt(2000, DailyWheelBannerState::kEntranceMs);
    const QString line = test::findItem(card, QStringLiteral("home-wheel-bubble-line"))->property("text").toString();
    EXPECT_TRUE(line.startsWith(QStringLiteral("У тебя 3 прокрутки. Испытаем удачу?"))) << line.toStdString();
    EXPECT_NEAR(card->opacity(), 1, 1e-6);
    test::spinFor(std::chrono::milliseconds(50));
    test::saveViewShot(ui.window, QStringLiteral("home-wheel-bubble"));

    // The ring's rim shows in the primary colours round the tile.
    const QImage shot = ui.window.grabWindow();
    const QColor rim = shot.pixelColor(QPoint(24 + 3, 16 + 20));
    EXPECT_NE(rim, AppColors::palette().card) << rim.name().toStdString();

    // A tap beside the bubble reaches what lies below it.
    test::clickAt(ui.window, QPointF(340, 200));
    EXPECT_EQ(ui.root->property("tapsBelow").toInt(), 1);
    EXPECT_TRUE(bubble(ui));

    test::click(ui.window, test::findItem(card, QStringLiteral("home-wheel-bubble-close-tap")));
    ASSERT_TRUE(spinUntil([&] { return !bubble(ui); }));
    EXPECT_TRUE(wheel->closedToday());
    const auto store = runTask(PreferencesStore::instance());
    EXPECT_EQ(store->getInt(home::dailyWheelHomeDialogClosedKey(7)), 20260305);
    EXPECT_TRUE(find(ui, "home-wheel-banner-badge")->isVisible()) << "the badge stays";
    EXPECT_EQ(wheel->entranceValue(), 0);
    test::saveViewShot(ui.window, QStringLiteral("home-wheel-banner"));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The badge's number and the turning rim take the theme's roles in both
// themes: the on-error ink on the error pill, and primary, tertiary,
// secondary, primary round the rim.
TEST_F(DailyWheelBannerViewTest, BadgeAndRingTakeTheThemesRoles) {
    signIn();
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppThemeController::instance().setDark(dark);
        test::UiTestWindow ui(QSize(360, 240), kView);
        ASSERT_TRUE(ui.show());
        DailyWheelBannerState* wheel = state(ui);
        ASSERT_TRUE(wheel);
        ASSERT_TRUE(spinUntil([&] { return wheel->loaded(); }));
        const AppColors roles;
        QQuickItem* badgeText = find(ui, "home-wheel-banner-badge-text");
        ASSERT_TRUE(badgeText);
        EXPECT_EQ(badgeText->property("color").value<QColor>().name(QColor::HexArgb), roles.errorForeground().name(QColor::HexArgb));
        EXPECT_EQ(find(ui, "home-wheel-banner-badge")->property("color").value<QColor>().name(QColor::HexArgb),
                  roles.error().name(QColor::HexArgb));
        const QVariantList rim = find(ui, "home-wheel-banner-ring")->property("colors").toList();
        ASSERT_EQ(rim.size(), 4);
        const QList<QColor> wanted{roles.primary(), roles.tertiary(), roles.secondary(), roles.primary()};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(rim[i].value<QColor>().name(QColor::HexArgb), wanted[i].name(QColor::HexArgb)) << "stop " << i;
        test::saveViewShot(ui.window, dark ? QStringLiteral("home-wheel-banner-dark") : QStringLiteral("home-wheel-banner-light"));
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
}

TEST_F(DailyWheelBannerViewTest, TapHidesTheBubbleThenRunsTheAction) {
    test::UiTestWindow ui(QSize(360, 240), kView);
    ui.root->setProperty("guest", true);
    ASSERT_TRUE(ui.show());
    DailyWheelBannerState* wheel = state(ui);
    ASSERT_TRUE(spinUntil([&] { return wheel->loaded() && bubble(ui); }));
    EXPECT_EQ(find(ui, "home-wheel-banner-badge")->property("text").toString(), QStringLiteral("?"));
    QQuickItem* card = test::findItem(bubble(ui), QStringLiteral("home-wheel-bubble-card"));
    EXPECT_EQ(test::findItem(card, QStringLiteral("home-wheel-bubble-title"))->property("text").toString(),
              QStringLiteral("Ежедневный бонус"));
    EXPECT_FALSE(test::findItem(card, QStringLiteral("home-wheel-bubble-count"))->isVisible());
    EXPECT_EQ(test::findItem(card, QStringLiteral("home-wheel-bubble-avatar-icon"))->property("name").toString(),
              QStringLiteral("card_giftcard"));

    test::click(ui.window, find(ui, "home-wheel-banner-tap"));
    EXPECT_EQ(ui.root->property("opened").toInt(), 1);
    EXPECT_FALSE(ui.root->property("bubbleAtOpen").toBool()) << "the action runs once the bubble is gone";
    EXPECT_FALSE(bubble(ui));
    EXPECT_EQ(wheel->entranceValue(), 0);
    EXPECT_FALSE(wheel->closedToday()) << "a tap does not close it for the day";

    // Coming back (the owner's reload) with the bubble not closed brings it in again.
    wheel->refresh();
    ASSERT_TRUE(spinUntil([&] { return bubble(ui) != nullptr; }));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
