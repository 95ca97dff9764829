#include "core/auth/current_profile_refresher.h"
#include "core/catalog/anime_lookup.h"
#include "core/net/connectivity_monitor.h"
#include "core/profile/keyed_request_cache.h"
#include "core/ui/quick_test_window.h"
#include "profile/own/user_profile_screen_state.h"
#include "stand_in_client_test.h"
#include "support/view_shot.h"

namespace quorvinel {
namespace {

using test::runTask;

constexpr const char* kSections = R"(
import QtQuick
import Quorvinel.Profile
Item {
    anchors.fill: parent
    property alias screenState: st
    UserProfileScreenState { id: st; view: column }
    Column {
        id: column
        width: parent.width
        spacing: 12
        ProfileAchievementsSection { screenState: st; width: parent.width }
        ProfileListStatisticsSection { screenState: st; width: parent.width }
        ProfileFavoritesSection { screenState: st; width: parent.width }
        OwnAccountChronicle { screenState: st; width: parent.width }
    }
})";

// The favourites below a tall block inside the page's scrollable, as on the
// narrow profile.
constexpr const char* kScrolledFavorites = R"(
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile
Item {
    anchors.fill: parent
    property alias screenState: st
    property alias page: page
    UserProfileScreenState { id: st; view: column }
    AppFlickable {
        id: page
        objectName: "page"
        anchors.fill: parent
        contentHeight: column.height
        Column {
            id: column
            width: page.width
            Item { width: 1; height: 1500 }
            ProfileFavoritesSection { screenState: st; width: parent.width }
            Item { width: 1; height: 1500 }
        }
    }
})";

// The statistics, achievements and favourites of the demo user's own
// profile, loaded from the stand-in.
class ProfileSectionsStandInTest : public test::StandInClientTest {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        test::StandInClientTest::SetUp();
        if (HasFatalFailure()) return;
        KeyedRequestCache::resetForTesting();
        CurrentProfileRefresher::instance().resetForTesting();
        ConnectivityMonitor::instance().resetForTesting();
        ConnectivityMonitor::instance().onLifecycleChanged(AppLifecycleState::Paused);
        setAnimeByIdLookup([](qint64) { return Task<std::optional<AnimeDetails>>::fromValue(std::nullopt); });
        UserAccount demo;
        demo.id = 1;
        demo.name = "demo";
        demo.userHash = "stand-in-session-1";
        ASSERT_TRUE(runTask(UserSession::instance().save(demo)));
    }
    void TearDown() override {
        setAnimeByIdLookup({});
        ConnectivityMonitor::instance().resetForTesting();
        test::StandInClientTest::TearDown();
    }
    QQuickItem* find(test::UiTestWindow& ui, const char* name) {
        return test::findItem(ui.window.contentItem(), QString::fromLatin1(name));
    }
};

TEST_F(ProfileSectionsStandInTest, TheSectionsShowTheDemoUsersNumbersAndTheSheetsOpen) {
    test::UiTestWindow ui(QSize(720, 1100), kSections);
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* state = ui.root->property("screenState").value<UserProfileScreenState*>();
    ASSERT_TRUE(state);
    ASSERT_TRUE(test::spinUntil([&] {
        return state->achievementsValue() && state->listStatisticsValue() && state->favorites() &&
               state->profileStats() && !state->favoritesBusy() && !state->statsLoading();
    }, std::chrono::seconds(10)));

    const UserAchievements& achievements = *state->achievementsValue();
    EXPECT_EQ(achievements.catalogue.size(), 12);
    EXPECT_EQ(achievements.obtainedItems().size(), 5);
    ASSERT_TRUE(achievements.rankProgress);
    EXPECT_EQ(achievements.rankProgress->ranks.size(), 6);
    EXPECT_EQ(achievements.rankProgress->pointsToNext, 45);
    EXPECT_EQ(state->listStatisticsValue()->total, 27);
    EXPECT_EQ(state->listStatisticsValue()->formats.size(), 3);
    EXPECT_EQ(state->stats().value("profileViews").toLongLong(), 1532);
    for (const char* name : {"profileAchievementsSection", "achievementsStrip", "achievementsRankBadge",
                             "allAchievementsButton", "profileListStatisticsSection", "profile-analytics-legend-6",
                             "profile-analytics-narrow-formats", "profileFavoritesSection",
                             "profile-favorites-tab-anime", "owner-account-chronicle"}) {
        QQuickItem* item = find(ui, name);
        ASSERT_TRUE(item) << name;
        EXPECT_TRUE(item->isVisible()) << name;
    }
    EXPECT_FALSE(find(ui, "profile-analytics-empty")->isVisible());
    test::spinUntil([] { return false; }, std::chrono::milliseconds(400));  // pictures
    test::saveViewShot(ui.window, QStringLiteral("profile-statistics"));

    QQuickItem* section = find(ui, "profileAchievementsSection");
    ASSERT_TRUE(QMetaObject::invokeMethod(section, "openAllAchievements"));
    QQuickItem* obtainedTab = nullptr;
    ASSERT_TRUE(test::spinUntil([&] { return (obtainedTab = find(ui, "obtainedTab")) && obtainedTab->isVisible(); }));
    EXPECT_EQ(obtainedTab->property("text").toString(), "Получено (5)");
    EXPECT_EQ(find(ui, "missingTab")->property("text").toString(), "Не получено (7)");
    QQuickItem* sheet = find(ui, "allAchievementsTitle");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->property("text").toString(), "Все достижения");
    test::spinUntil([] { return false; }, std::chrono::milliseconds(400));  // pictures
    test::saveViewShot(ui.window, QStringLiteral("profile-achievements-sheet"));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST_F(ProfileSectionsStandInTest, AnOlderServerShowsThePinnedTitlesAndTheLadderSheetItsRanks) {
    service.setMethodSwitch("getUserProfileFavorites", "unknown-method", true);
    test::UiTestWindow ui(QSize(720, 1100), kSections);
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* state = ui.root->property("screenState").value<UserProfileScreenState*>();
    ASSERT_TRUE(state);
    ASSERT_TRUE(test::spinUntil([&] { return state->favoritesUnavailable() && state->pinnedCount() > 0 &&
                                             state->achievementsValue(); },
                                std::chrono::seconds(10)));
    EXPECT_FALSE(state->favoritesFull());
    EXPECT_EQ(state->favoriteTitleEntries().value(0).position, 1);

    ASSERT_TRUE(QMetaObject::invokeMethod(find(ui, "profileAchievementsSection"), "openRankLadder"));
    ASSERT_TRUE(test::spinUntil([&] { return find(ui, "rankLadderRow-5") != nullptr; }));
    EXPECT_TRUE(find(ui, "nextRankCard")->isVisible());
    EXPECT_NEAR(find(ui, "rankProgressBar")->property("value").toDouble(), 0.357, 1e-9);
    EXPECT_EQ(find(ui, "rankPointsLeft")->property("text").toString(), "Осталось 45 очков до следующего ранга");
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// A favourites tile that takes the focus below the page's edge brings the
// page to it: the tile then stands at 0.12 of the page's height, measured
// once the section has been laid out (it takes the focus before that here).
TEST_F(ProfileSectionsStandInTest, AFocusedFavouritesTileScrollsThePageToIt) {
    test::UiTestWindow ui(QSize(720, 600), kScrolledFavorites);
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* state = ui.root->property("screenState").value<UserProfileScreenState*>();
    ASSERT_TRUE(state);
    ASSERT_TRUE(test::spinUntil([&] { return state->favorites() && !state->favoritesBusy(); }, std::chrono::seconds(10)));
    QQuickItem* page = find(ui, "page");
    QQuickItem* tab = nullptr;
    ASSERT_TRUE(test::spinUntil([&] { return (tab = find(ui, "profile-favorites-tab-anime")) && tab->isVisible(); }));
    ASSERT_DOUBLE_EQ(page->property("contentY").toDouble(), 0.0);

    ui.window.requestActivate();
    tab->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(tab->hasActiveFocus());
    const auto tabTop = [&] { return tab->mapToItem(page, QPointF(0, 0)).y(); };
    const double wanted = 0.12 * (page->height() - tab->height());
    EXPECT_TRUE(test::spinUntil([&] { return std::abs(tabTop() - wanted) < 1.0; }, std::chrono::seconds(5)))
        << "tile at " << tabTop() << ", wanted " << wanted;
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
