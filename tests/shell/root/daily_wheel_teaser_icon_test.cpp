// The daily-wheel card's spin icon: its turn and pulse for a value of its
// animation, and its glow while active in both themes.

#include "core/settings/app_theme_controller.h"
#include "core/ui/app_colors.h"
#include "core/ui/quick_test_window.h"
#include "shell/root/daily_wheel_spin_icon.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace quorvinel {
namespace {

TEST(DailyWheelTeaserIcon, TurnAndPulseForTheAnimationsValue) {
    constexpr double pi = std::numbers::pi;
    const struct {
        bool active;
        double value;
        double angle;
        double scale;
    } cases[] = {
        {true, 0, 0, 1},          {true, 0.25, pi / 2, 1.045}, {true, 0.5, pi, 1},
        {true, 0.75, 1.5 * pi, 1.045}, {true, NAN, 0, 1},      {true, INFINITY, 0, 1},
        {false, 0, 0, 1},         {false, 0.25, 0, 1},         {false, 0.5, 0, 1},
    };
    for (const auto& c : cases) {
        const DailyWheelSpinPose pose = dailyWheelSpinPose(c.active, c.value);
        EXPECT_NEAR(pose.angle, c.angle, 1e-12) << c.active << " " << c.value;
        EXPECT_NEAR(pose.scale, c.scale, 1e-12) << c.active << " " << c.value;
    }
    DailyWheelSpinIconRules rules;
    EXPECT_NEAR(rules.rotation(true, 0.25), 90, 1e-9);
    EXPECT_DOUBLE_EQ(rules.rotation(false, 0.25), 0);
}

class DailyWheelTeaserIconView : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void TearDown() override { AppThemeController::instance().setDark(false); }
};

// The pixels just outside the badge: lit by the glow while active, the
// card's own ground otherwise.
TEST_F(DailyWheelTeaserIconView, GlowsInItsColourWhileActiveInBothThemes) {
    for (const bool dark : {false, true}) {
        AppThemeController::instance().setDark(dark);
        test::UiTestWindow ui({420, 200}, R"(
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell
Rectangle {
    width: 420
    height: 200
    color: AppColors.surface
    Column {
        x: 10
        y: 10
        spacing: 10
        DailyWheelTeaserCard { objectName: "activeCard"; width: 400; iconActive: true; subtitle: "Прокрутки: 2" }
        DailyWheelTeaserCard { objectName: "idleCard"; width: 400; iconActive: false; subtitle: "Прокрутки: 0" }
    }
})");
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        QQuickItem* activeCard = test::findItem(ui.root.get(), QStringLiteral("activeCard"));
        QQuickItem* idleCard = test::findItem(ui.root.get(), QStringLiteral("idleCard"));
        ASSERT_TRUE(activeCard && idleCard);
        QQuickItem* active = test::findItem(activeCard, QStringLiteral("dailyWheelTeaserIcon"));
        QQuickItem* idle = test::findItem(idleCard, QStringLiteral("dailyWheelTeaserIcon"));
        ASSERT_TRUE(active && idle);
        EXPECT_TRUE(test::findItem(active, QStringLiteral("dailyWheelTeaserIconGlow"))->isVisible());
        EXPECT_FALSE(test::findItem(idle, QStringLiteral("dailyWheelTeaserIconGlow"))->isVisible());
        QQuickItem* idlePose = test::findItem(idle, QStringLiteral("dailyWheelTeaserIconPose"));
        ASSERT_TRUE(idlePose);
        EXPECT_DOUBLE_EQ(idlePose->rotation(), 0);
        EXPECT_DOUBLE_EQ(idlePose->scale(), 1);
        EXPECT_NEAR(test::findItem(active, QStringLiteral("dailyWheelTeaserIconBadge"))->property("color").value<QColor>().alphaF(),
                    dark ? 0.17 : 0.13, 0.01);

        ASSERT_TRUE(test::spinUntil([&] { return test::softShadowsReady(ui.window.contentItem()); }));
        const QImage shot = ui.window.grabWindow();
        ASSERT_FALSE(shot.isNull());
        // Six pixels beyond the badge's left edge, level with its centre
        // (a circle, so the turn moves nothing there).
        const auto beside = [&](QQuickItem* icon) {
            const QPointF at = icon->mapToScene(QPointF(icon->width() / 2, icon->height() / 2));
            const double radius = icon->width() / 2 * test::findItem(icon, QStringLiteral("dailyWheelTeaserIconPose"))->scale();
            const int dpr = int(std::round(ui.window.devicePixelRatio()));
            return shot.pixelColor(int(at.x() - radius - 6) * dpr, int(at.y()) * dpr);
        };
        const QColor lit = beside(active);
        const QColor plain = beside(idle);
        const QColor tint = active->property("tint").value<QColor>();
        // Nearer the tint than the plain ground is.
        const auto distance = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
        };
        EXPECT_GT(distance(lit, plain), 3) << (dark ? "dark" : "light");
        EXPECT_LT(distance(lit, tint), distance(plain, tint)) << (dark ? "dark" : "light");
        test::saveViewShot(ui.window, dark ? QStringLiteral("wheel-teaser-icon-dark") : QStringLiteral("wheel-teaser-icon"));
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
}

// While spins remain the card's accent is the theme's tertiary colour (not
// its secondary one): the icon's tint and the border follow it.
TEST_F(DailyWheelTeaserIconView, AccentIsTertiaryWhileSpinsRemainElsePrimary) {
    for (const bool dark : {false, true}) {
        AppThemeController::instance().setDark(dark);
        const AppThemePalette& palette = AppColors::palette();
        ASSERT_NE(palette.tertiary.rgb(), palette.secondary.rgb());
        test::UiTestWindow ui({420, 200}, R"(
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell
Column {
    width: 420
    DailyWheelTeaserCard { objectName: "spinsCard"; width: 400; iconActive: true; spinsAccent: true }
    DailyWheelTeaserCard { objectName: "plainCard"; width: 400; iconActive: true; spinsAccent: false }
})");
        ASSERT_TRUE(ui.root);
        const struct {
            const char* card;
            QColor accent;
        } cases[] = {{"spinsCard", palette.tertiary}, {"plainCard", palette.primary}};
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.card) + (dark ? " dark" : " light"));
            QQuickItem* card = test::findItem(ui.root.get(), QString::fromLatin1(c.card));
            ASSERT_TRUE(card);
            EXPECT_EQ(card->property("accent").value<QColor>().rgb(), c.accent.rgb());
            QQuickItem* icon = test::findItem(card, QStringLiteral("dailyWheelTeaserIcon"));
            ASSERT_TRUE(icon);
            EXPECT_EQ(icon->property("tint").value<QColor>().rgb(), c.accent.rgb());
            QQuickItem* border = test::findItem(card, QStringLiteral("dailyWheelTeaserBorder"));
            ASSERT_TRUE(border);
            const QColor edge = border->property("border").value<QObject*>()->property("color").value<QColor>();
            EXPECT_EQ(edge.rgb(), c.accent.rgb());
            EXPECT_NEAR(edge.alphaF(), 0.26, 0.01);
        }
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
}

}  // namespace
}  // namespace quorvinel
