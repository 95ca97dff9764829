// Another user's profile on a desktop window against the stand-in: the 900 px
// showcase on its activity tab with the comments pager below it, and the
// compatibility sheet of the demo user and 101. Named shots go to
// $QUORVINEL_SHOT_DIR.

#include "core/async/async.h"
#include "core/profile/keyed_request_cache.h"
#include "core/ui/quick_test_window.h"
#include "profile/own/profile_popups.h"
#include "profile/public/public_profile_section_rules.h"
#include "profile/public/public_profile_state.h"
#include "stand_in_client_test.h"
#include "support/view_shot.h"

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

constexpr const char* kScreen = R"(
import QtQuick
import Quorvinel.Profile.Public
PublicProfileScreen { anchors.fill: parent; userId: 101 })";

class PublicProfileShowcaseStandInTest : public test::StandInClientTest {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        test::StandInClientTest::SetUp();
        if (HasFatalFailure()) return;
        KeyedRequestCache::resetForTesting();
        saved_ = publicProfileHooks();
        publicProfileHooks().notice = [](QQuickItem*, QString) {};
        UserAccount demo;
        demo.id = 1;
        demo.name = "demo";
        demo.userHash = "stand-in-session-1";
        ASSERT_TRUE(runTask(UserSession::instance().save(demo)));
    }
    void TearDown() override {
        ui.reset();
        publicProfileHooks() = saved_;
        test::StandInClientTest::TearDown();
    }
    QQuickItem* find(const char* name) const { return test::findItem(ui->window.contentItem(), QString::fromLatin1(name)); }
    QList<Json> sent(const char* method) const {
        QList<Json> bodies;
        for (const auto& request : service.served())
            if (request.body.value("method", "") == method) bodies << request.body;
        return bodies;
    }

    std::unique_ptr<test::UiTestWindow> ui;
    PublicProfileHooks saved_;
};

TEST_F(PublicProfileShowcaseStandInTest, TheShowcaseOnItsActivityTabThenThePager) {
    ui = std::make_unique<test::UiTestWindow>(QSize(1280, 1240), kScreen);
    ASSERT_TRUE(ui->root && ui->show());
    auto* s = qobject_cast<PublicProfileState*>(ui->root->property("screenState").value<QObject*>());
    ASSERT_TRUE(s);
    ASSERT_TRUE(spinUntil([&] {
        return find("public-profile-desktop-showcase") && s->statsValue() && s->achievementsValue() &&
               s->comments().size() == 4 && !s->commentsLoading();
    }, std::chrono::seconds(10))) << "the first comment, then the pager's top-up of three: showcase "
                                     << (find("public-profile-desktop-showcase") != nullptr) << " stats "
                                     << s->statsValue().has_value() << " achievements "
                                     << s->achievementsValue().has_value() << " comments " << s->comments().size()
                                     << " pager " << (find("public-profile-desktop-comments-carousel") != nullptr)
                                     << " requests " << sent("getCommentsList").size() << " more "
                                     << s->commentsHasMore() << " topped " << s->commentsTopUpDone();
    ASSERT_TRUE(spinUntil([&] { return s->commentTitleText(2) != "Загрузка..."; }, std::chrono::seconds(10)));
    EXPECT_EQ(s->commentTitleText(0), s->commentTitleText(2)) << "two comments on one title";
    const QList<Json> pages = sent("getCommentsList");
    ASSERT_GE(pages.size(), 2);
    EXPECT_EQ(pages[0]["limit"], 1);
    EXPECT_EQ(pages[1]["limit"], 3);
    EXPECT_EQ(pages[1]["start"], 1);
    EXPECT_EQ(pages[0]["where"], Json::array({"comments.user_id = 101"}));

    EXPECT_EQ(find("public-profile-desktop-showcase")->height(), 900);
    EXPECT_EQ(find("public-profile-desktop-overview-slot")->height(), 290);
    EXPECT_EQ(find("public-profile-desktop-identity-details-slot")->height(), 116);
    EXPECT_EQ(find("public-profile-desktop-achievements-slot")->height(), 210);
    ASSERT_TRUE(spinUntil([&] { return find("activityViews") != nullptr; }));
    EXPECT_EQ(test::findItem(find("activityViews"), QStringLiteral("activityStatValue"))->property("text").toString(), "15,3к");
    EXPECT_EQ(test::findItem(find("activityRank"), QStringLiteral("activityStatValue"))->property("text").toString(), "#7");
    EXPECT_EQ(find("activityViews")->height(), 58) << "compact cards on the desktop";
    ASSERT_TRUE(find("public-profile-previous-month-rank-award"));
    EXPECT_TRUE(find("public-profile-previous-month-rank-award")->isVisible());
    ASSERT_TRUE(find("publicAchievementTile-1"));
    EXPECT_TRUE(test::findItem(find("publicAchievementTile-1"), QStringLiteral("publicAchievementTrophy"))->isVisible())
        << "no image: a trophy";
    EXPECT_TRUE(find("publicAllAchievementsButton")->isEnabled());

    ASSERT_TRUE(find("public-profile-desktop-comments-carousel"));
    EXPECT_EQ(find("public-profile-desktop-comments-carousel")->height(), 172);
    ASSERT_TRUE(spinUntil([&] { return find("public-profile-desktop-comment-card-slot-1") != nullptr; }));
    EXPECT_TRUE(find("public-profile-desktop-comments-page-dot-1"));
    EXPECT_FALSE(find("public-profile-desktop-comments-previous")->isEnabled());
    test::spinFor(std::chrono::milliseconds(300));
    test::saveViewShot(ui->window, "public-profile-showcase");

    // The profile tab, then back: nothing reloads. The activity panel fades
    // out while the profile panel fades in, and goes once faded.
    const qsizetype statsRequests = sent("getUserProfileStats").size();
    s->setDesktopTab("profile");
    ASSERT_TRUE(spinUntil([&] {
        return find("public-profile-desktop-profile-panel") != nullptr || find("publicProfileEmptyPanel") != nullptr;
    }));
    QQuickItem* layerA = find("publicProfileOverviewLayerA");
    QQuickItem* layerB = find("publicProfileOverviewLayerB");
    ASSERT_TRUE(layerA && layerB);
    EXPECT_TRUE(find("activityViews")) << "the old panel stays while it fades";
    EXPECT_GT(layerA->opacity(), layerB->opacity()) << "the old layer starts opaque, the new one clear";
    ASSERT_TRUE(spinUntil([&] { return find("activityViews") == nullptr; }));
    EXPECT_DOUBLE_EQ(layerB->opacity(), 1);
    s->setDesktopTab("activity");
    ASSERT_TRUE(spinUntil([&] { return find("activityViews") != nullptr; }));
    EXPECT_EQ(sent("getUserProfileStats").size(), statsRequests);
    EXPECT_TRUE(ui->loader.warnings().isEmpty()) << ui->loader.warnings().join('\n').toStdString();
}

TEST_F(PublicProfileShowcaseStandInTest, TheCompatibilitySheetShowsSixOfNineSharedTitles) {
    ui = std::make_unique<test::UiTestWindow>(QSize(1280, 900), R"(
import QtQuick
Item { anchors.fill: parent })");
    ASSERT_TRUE(ui->root && ui->show());
    const ListCompatibility compared = runTask(compareUserListCompatibility(101));
    EXPECT_EQ(compared.percent, 72);
    EXPECT_EQ(compared.previewItems.size(), 9);
    const QList<Json> sentCompare = sent("compareUserListCompatibility");
    ASSERT_EQ(sentCompare.size(), 1);
    EXPECT_EQ(sentCompare[0]["target_user_id"], "101");
    Task<std::optional<QVariant>> sheet = showProfilePopup(
        ui->root.get(), QUrl("qrc:/Quorvinel/Profile/Public/ListCompatibilitySheet.qml"),
        {{"name", "Аня Смирнова"}, {"compatibility", compared.toVariantMap(kCompatibilityPreviewLimit)}}, QString());
    ASSERT_TRUE(spinUntil([&] { return find("compatibilityItem-5") != nullptr; }));
    EXPECT_FALSE(find("compatibilityItem-6"));
    EXPECT_EQ(find("compatibilityPercent")->property("text").toString(), "72%");
    EXPECT_EQ(find("compatibilityVerdict")->property("text").toString(), "Похожие вкусы");
    EXPECT_TRUE(find("compatibilityPreviewHeading")->isVisible());
    test::spinFor(std::chrono::milliseconds(300));
    test::saveViewShot(ui->window, "compatibility-sheet");
    for (QObject* o : ui->window.findChildren<QObject*>())
        if (o->objectName() == "listCompatibilitySheet") QMetaObject::invokeMethod(o, "close");
    runTask(sheet);
    EXPECT_TRUE(ui->loader.warnings().isEmpty()) << ui->loader.warnings().join('\n').toStdString();
}

TEST_F(PublicProfileShowcaseStandInTest, User101ShowsTheRingTheChronicleAndTheFavourites) {
    ui = std::make_unique<test::UiTestWindow>(QSize(1280, 2000), kScreen);
    ASSERT_TRUE(ui->root && ui->show());
    auto* s = qobject_cast<PublicProfileState*>(ui->root->property("screenState").value<QObject*>());
    ASSERT_TRUE(s);
    ASSERT_TRUE(spinUntil([&] {
        return s->listAnalyticsValue() && s->favoritesFull() && !s->listAnalyticsLoading() &&
               find("profile-analytics-legend-column");
    }, std::chrono::seconds(10)));
    EXPECT_EQ(s->listAnalyticsValue()->total, 64);
    EXPECT_EQ(s->listAnalyticsValue()->formats.size(), 7);
    EXPECT_EQ(sent("getUserListAnalytics").value(0).value("target_user_id", Json()), "101");
    for (const char* code : {"6", "4", "1", "3", "2", "5"})
        EXPECT_TRUE(find((std::string("profile-analytics-legend-") + code).c_str())) << code;
    EXPECT_EQ(find("listStatusRingValue")->property("text").toString(), "64");
    EXPECT_TRUE(find("account-chronicle-card"));
    EXPECT_EQ(find("account-chronicle-tenure-title")->property("text").toString(), "С нами с 2019 года");
    EXPECT_TRUE(find("account-chronicle-email")->isVisible());
    EXPECT_TRUE(find("profile-favorites-open-collection"));
    EXPECT_TRUE(find("profile-favorites-adaptive-anime-1003"));
    test::spinUntil([] { return false; }, std::chrono::milliseconds(400));  // posters
    test::saveViewShot(ui->window, "public-profile-panels");
}

}  // namespace
}  // namespace quorvinel
