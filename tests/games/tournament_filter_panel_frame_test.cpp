// The frame around the tournaments rail's filters: its panel colour in both
// themes, over a background picture and without one, and its place in the rail.

#include "fake_tournament_api.h"

#include "games/tournaments/screen/tournaments_screen_state.h"

#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/settings/app_theme_controller.h"
#include "core/theme/app_theme_palette.h"
#include "core/ui/app_colors.h"
#include "core/ui/form_factor_context.h"
#include "core/ui/quick_test_window.h"
#include "support/fresh_services.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quorvinel {
namespace {

class TournamentFilterPanelFrame : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        TournamentApi::setForTesting(api);
        test::useSoftwareRendering();
        qputenv("QUORVINEL_ANIMATIONS", "0");
        AppThemeController::instance().setAutoByTime(false);
    }
    void TearDown() override {
        AppThemeController::instance().setDark(false);
        qunsetenv("QUORVINEL_ANIMATIONS");
        TournamentApi::setForTesting(nullptr);
        resetServicesForTesting();
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<test::FakeTournamentApi> api = std::make_shared<test::FakeTournamentApi>();
};

// `over` drawn under a colour with its alpha.
QColor composed(const QColor& top, const QColor& over) {
    const double a = top.alphaF();
    auto mix = [a](double t, double o) { return int(std::lround(255 * (t * a + o * (1 - a)))); };
    return QColor(mix(top.redF(), over.redF()), mix(top.greenF(), over.greenF()), mix(top.blueF(), over.blueF()));
}

TEST_F(TournamentFilterPanelFrame, PanelColourInBothThemesWithAndWithoutABackdrop) {
    const QColor under("#204060");
    for (const bool dark : {false, true}) {
        AppThemeController::instance().setDark(dark);
        for (const bool backdrop : {false, true}) {
            const QByteArray scope = backdrop ? "AppBackdropScope { anchors.fill: parent; picture: \"x.webp\"" : "Item { anchors.fill: parent";
            test::UiTestWindow ui(QSize(300, 200), R"(
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments
Rectangle {
    anchors.fill: parent
    color: "#204060"
    )" + scope + R"(
        Column {
            x: 20; y: 20; width: 240
            TournamentFilterPanelFrame { Item { width: parent.width; height: 100 } }
        }
    }
})");
            ASSERT_TRUE(ui.root);
            ASSERT_TRUE(ui.show());
            QQuickItem* frame = test::findItem(ui.root.get(), QStringLiteral("tournament-filter-panel-frame"));
            ASSERT_TRUE(frame);
            EXPECT_EQ(frame->width(), 240) << "as wide as what holds it";
            EXPECT_EQ(frame->height(), 128);
            EXPECT_GT(frame->property("radius").toDouble(), 0);

            const AppThemePalette& palette = AppColors::palette();
            const QColor surface = backdropAwareSurfaceColor(backdrop, dark, palette.surface, 0.36, 0.70);
            EXPECT_EQ(backdrop, surface.alpha() < 255) << "translucent only over a picture";
            EXPECT_NEAR(surface.alphaF(), backdrop ? (dark ? 0.36 : 0.70) : 1.0, 0.01);
            const QColor expected = composed(surface, under);
            const QImage shot = ui.window.grabWindow();
            const QColor probe = shot.pixelColor(150, 90);
            const QColor corner = shot.pixelColor(21, 21);
            for (const auto& [got, want] : {std::pair{probe.red(), expected.red()}, {probe.green(), expected.green()},
                                            {probe.blue(), expected.blue()}})
                EXPECT_LE(std::abs(got - want), 3) << "dark " << dark << " backdrop " << backdrop << ' '
                                                   << probe.name().toStdString() << " vs " << expected.name().toStdString();
            EXPECT_EQ(corner, under) << "rounded corners leave the page showing";
            test::saveViewShot(ui.window, QStringLiteral("tournament-filter-frame-%1-%2")
                                              .arg(dark ? "dark" : "light", backdrop ? "backdrop" : "plain"));
            EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
        }
    }
}

TEST_F(TournamentFilterPanelFrame, HoldsTheRailFilters) {
    test::UiTestWindow ui(QSize(1280, 820), R"(
import QtQuick
import Quorvinel.Games.Tournaments
TournamentsScreen { anchors.fill: parent })");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* rail = nullptr;
    ASSERT_TRUE(test::spinUntil([&] { return (rail = test::findItem(ui.window.contentItem(), "tournament-right-rail")); }));
    QQuickItem* frame = test::findItem(rail, QStringLiteral("tournament-filter-panel-frame"));
    ASSERT_TRUE(frame);
    QQuickItem* status = test::findItem(frame, QStringLiteral("tournament-filter-status-active"));
    EXPECT_TRUE(status) << "the filters sit inside the frame";
    EXPECT_EQ(frame->width(), frame->parentItem()->width());
    EXPECT_GE(frame->height(), 100);
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
