// The rank badge and the achievement and rank cards: their rules in tables
// and their views over a window.

#include "core/settings/app_theme_controller.h"
#include "core/ui/quick_test_window.h"
#include "core/ui/rank_style.h"
#include "profile/views/rank_card_rules.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvinel {
namespace {

TEST(RankCardRules, BadgeWidthAndLevelStates) {
    const std::pair<double, double> widths[] = {{300, 300}, {309, 309}, {310, 156}, {400, 176},
                                                {800, 286}, {0, 0},     {NAN, 0}};
    for (const auto& [content, badge] : widths) EXPECT_DOUBLE_EQ(rankSummaryBadgeWidth(content), badge) << content;
    EXPECT_FALSE(rankSummaryInRow(300));
    EXPECT_TRUE(rankSummaryInRow(400));

    struct State {
        bool current, next, reached;
        const char* text;
    } states[] = {{true, false, true, "Текущий"},
                  {true, true, false, "Текущий"},
                  {false, true, false, "Следующий"},
                  {false, false, true, "Получен"},
                  {false, false, false, "Закрыт"}};
    for (const State& s : states) {
        EXPECT_EQ(rankLevelStateText(rankLevelState(s.current, s.next, s.reached)), QString::fromUtf8(s.text));
    }
    EXPECT_EQ(rankUnlockText(150), "Открывается с 150 очков");
}

class RankCardsViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void TearDown() override { AppThemeController::instance().setDark(false); }
    QQuickItem* find(test::UiTestWindow& ui, const char* name) {
        return test::findItem(ui.window.contentItem(), QString::fromLatin1(name));
    }
};

TEST_F(RankCardsViewTest, BadgeVariantsLabelsAndColours) {
    AppThemeController::instance().setDark(true);
    test::UiTestWindow ui({520, 260}, R"(
import QtQuick
import Quorvinel.Profile.Views
Column {
    spacing: 8
    UserRankBadge { objectName: "profile"; rank: ({"id": 12, "name": "Ронин", "count": 300}); caption: "Текущее звание"; showThreshold: true; animated: true }
    UserRankBadge { objectName: "comment"; variant: "comment"; rank: ({"id": 12, "name": "Ронин"}); caption: "Ранг"; animated: true }
    UserRankBadge { objectName: "bare"; variant: "comment"; rank: ({"level": 0}) }
    UserRankBadge { objectName: "long"; rank: ({"id": 3, "name": "Очень длинное название ранга, которое не помещается в одну строку значка"}) }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* profile = find(ui, "profile");
    QQuickItem* comment = find(ui, "comment");
    QQuickItem* bare = find(ui, "bare");
    EXPECT_EQ(test::findItem(profile, "userRankBadgeLabel")->property("text").toString(), "Ронин · Lv.12");
    EXPECT_EQ(test::findItem(profile, "userRankBadgeThreshold")->property("text").toString(), "Открывается с 300 очков");
    EXPECT_FALSE(test::findItem(profile, "userRankBadgePill")->isVisible()) << "the profile variant has no pill";
    EXPECT_FALSE(test::findItem(profile, "userRankEmblem")->property("pulsing").toBool()) << "the profile emblem never pulses";
    EXPECT_EQ(test::findItem(comment, "userRankBadgeLabel")->property("text").toString(), "Ронин");
    EXPECT_TRUE(test::findItem(comment, "userRankBadgePill")->isVisible());
    EXPECT_FALSE(test::findItem(bare, "userRankBadgePill")->isVisible()) << "no caption, no pill";
    EXPECT_EQ(test::findItem(bare, "userRankBadgeLabel")->property("text").toString(), "Без ранга");
    EXPECT_LE(comment->width(), 198);
    EXPECT_LE(find(ui, "long")->width(), 320);
    EXPECT_FALSE(test::findItem(profile, "userRankBadgeThreshold")->property("text").toString().isEmpty());

    // The surface carries the level's gradient: probe its two ends (where no text is).
    QQuickItem* surface = test::findItem(comment, "userRankBadgeSurface");
    const QImage shot = ui.window.grabWindow();
    const RankStyle style = rankStyleFor(12, true);
    const QPointF start = surface->mapToScene({6, 6});
    const QPointF end = surface->mapToScene({surface->width() - 6, surface->height() - 6});
    const QColor a = shot.pixelColor(start.toPoint()), b = shot.pixelColor(end.toPoint());
    EXPECT_NEAR(a.red(), style.gradientStart.red(), 40);
    EXPECT_NEAR(b.red(), style.gradientEnd.red(), 40);
    EXPECT_GT(a.red(), b.red()) << "lighter at the top-left";
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST_F(RankCardsViewTest, AchievementListsAndRankCards) {
    test::UiTestWindow ui({820, 900}, R"(
import QtQuick
import Quorvinel.Profile.Views
Column {
    width: 800
    spacing: 10
    AchievementListView { objectName: "empty"; width: 400; height: 80; earned: true; emptyText: "Пока нет открытых достижений" }
    AchievementListView {
        objectName: "missing"; width: 400; height: 200; earned: false
        items: [{"id": 1, "name": "Первый шаг", "points": 10, "descr": "   "}, {"id": 2, "name": "Второй", "points": 20, "descr": "Смотреть"}]
    }
    RankSummaryCard { objectName: "narrowCard"; width: 332; title: "Текущий ранг"; rank: ({"id": 4, "name": "Знаток", "count": 300}); description: "  Описание ранга  " }
    RankSummaryCard { objectName: "wideCard"; width: 432; title: "Следующий ранг"; rank: ({"id": 5, "count": 700}); description: "Дальше" }
    RankSummaryCard { objectName: "bareCard"; width: 432; title: "Текущий ранг"; rank: ({"id": 5}); description: "  " }
    RankLevelStateRow { objectName: "closedRow"; width: 400; level: ({"id": 6, "name": "Мастер", "count": 3000}) }
    RankLevelStateRow { objectName: "currentRow"; width: 400; level: ({"id": 4, "name": "Знаток"}); current: true; reached: true }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    EXPECT_TRUE(test::findItem(find(ui, "empty"), "achievementListEmpty")->isVisible());
    EXPECT_EQ(test::findItem(find(ui, "empty"), "achievementListEmpty")->property("text").toString(),
              "Пока нет открытых достижений");
    QQuickItem* missing = find(ui, "missing");
    ASSERT_TRUE(test::spinUntil([&] { return test::findItem(missing, "achievementDescription-0") != nullptr; }));
    EXPECT_EQ(test::findItem(missing, "achievementDescription-0")->property("text").toString(), "Описание пока не добавлено");
    EXPECT_EQ(test::findItem(missing, "achievementStatus-1")->property("text").toString(), "Ещё не получено");
    EXPECT_TRUE(test::findItem(missing, "achievementTrophy-0")->isVisible()) << "no picture: the trophy";
    EXPECT_FALSE(test::findItem(missing, "achievementTrophy-0")->property("filled").toBool()) << "outlined";

    // 300 wide content stacks; 400 wide stands in a row with the badge at most 176.
    EXPECT_TRUE(test::findItem(find(ui, "narrowCard"), "rankSummaryColumn")->isVisible());
    EXPECT_EQ(test::findItem(find(ui, "narrowCard"), "rankSummaryDescription")->property("visible").toBool(), true);
    EXPECT_TRUE(test::findItem(find(ui, "wideCard"), "rankSummaryRow")->isVisible());
    EXPECT_LE(test::findItem(find(ui, "wideCard"), "rankSummaryBadge")->width(), 176);
    EXPECT_FALSE(test::findItem(find(ui, "bareCard"), "rankSummaryDescription")->isVisible()) << "only the badge";

    EXPECT_EQ(test::findItem(find(ui, "closedRow"), "userRankBadgeCaption")->property("text").toString(), "Закрыт");
    EXPECT_EQ(test::findItem(find(ui, "closedRow"), "rankLevelStateIcon")->property("name").toString(), "lock_outline");
    EXPECT_EQ(test::findItem(find(ui, "currentRow"), "userRankBadgeCaption")->property("text").toString(), "Текущий");
    test::saveViewShot(ui.window, QStringLiteral("rank-cards"));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The profile's sheets lay their cards on the backdrop's card colour when
// the backdrop lies under them, and on the plain one when it does not.
TEST_F(RankCardsViewTest, TheProfileSheetsTellTheirCardsAboutTheBackdrop) {
    for (const bool backdrop : {true, false}) {
        SCOPED_TRACE(backdrop);
        const QString scope = backdrop ? QStringLiteral(
            "AppBackdropScope { anchors.fill: parent; picture: \"assets/default_backgrounds/gintama_dark_2560x1440.webp\" }")
                                       : QString();
        test::UiTestWindow ui({800, 900}, (QStringLiteral(R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Profile
Item {
    anchors.fill: parent
    %1
    function openAll() {
        all.openWith({"points": 30, "obtained": [{"id": 1, "name": "Первый шаг", "points": 10}],
                      "missing": [{"id": 2, "name": "Второй", "points": 20}]});
    }
    function openLadder() {
        all.close();
        ladder.openWith({"hasLadder": true, "rankPoints": 120, "progress": 0.5, "pointsToNext": 30,
                         "currentRank": {"id": 2, "name": "Зритель", "count": 100, "description": "Смотрит"},
                         "nextRank": {"id": 3, "name": "Знаток", "count": 300, "description": "Знает"},
                         "ranks": [{"id": 2, "name": "Зритель", "count": 100, "threshold": 100},
                                   {"id": 3, "name": "Знаток", "count": 300, "threshold": 300}]});
    }
    AllAchievementsSheet { id: all; parent: Overlay.overlay; title: "Все достижения" }
    RankLadderSheet { id: ladder; parent: Overlay.overlay }
})")).arg(scope).toUtf8().constData());
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        QMetaObject::invokeMethod(ui.root.get(), "openAll");
        ASSERT_TRUE(test::spinUntil([&] { return find(ui, "missingList") != nullptr; }));
        for (const char* name : {"obtainedList", "missingList"})
            EXPECT_EQ(find(ui, name)->property("overBackdrop").toBool(), backdrop) << name;
        QMetaObject::invokeMethod(ui.root.get(), "openLadder");
        ASSERT_TRUE(test::spinUntil([&] { return find(ui, "rankLadderRow-1") != nullptr; }));
        for (const char* name : {"currentRankCard", "nextRankCard", "rankLadderRow-0", "rankLadderRow-1"})
            EXPECT_EQ(find(ui, name)->property("overBackdrop").toBool(), backdrop) << name;
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
}

}  // namespace
}  // namespace quorvinel
