#include "core/catalog/anime_lookup.h"
#include "core/profile/keyed_request_cache.h"
#include "core/profile/profile_api.h"
#include "core/settings/app_settings.h"
#include "core/ui/quick_test_window.h"
#include "profile/own/profile_tv_page_state.h"
#include "stand_in_client_test.h"
#include "support/view_shot.h"

namespace quorvinel {
namespace {

using test::runTask;

// The profile fields and favourites against the stand-in, as the demo user.
class ProfileFavoritesStandInTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        test::StandInClientTest::SetUp();
        if (HasFatalFailure()) return;
        ProfileApi::resetFavoriteTitlesForTesting();
        KeyedRequestCache::resetForTesting();
        setAnimeByIdLookup(lookupAnimeByIdOnServer);
        UserAccount demo;
        demo.id = 1;
        demo.name = "demo";
        demo.userHash = "stand-in-session-1";
        ASSERT_TRUE(runTask(UserSession::instance().save(demo)));
    }
    void TearDown() override {
        setAnimeByIdLookup({});
        ProfileApi::resetFavoriteTitlesForTesting();
        test::StandInClientTest::TearDown();
    }
    QStringList lookedUp() const {
        QStringList ids;
        for (const auto& request : service.served()) {
            if (request.body.value("method", "") != "getPostList") continue;
            const QString where = QString::fromStdString(request.body.value("where", Json::array()).dump());
            if (!ids.contains(where)) ids << where;
        }
        return ids;
    }
    int served(const char* method) const {
        int count = 0;
        for (const auto& request : service.served())
            if (request.body.value("method", "") == method) ++count;
        return count;
    }
};

TEST_F(ProfileFavoritesStandInTest, TheSettersSaveForTheDemoUserOnly) {
    runTask(ProfileApi::setUserProfileCity("Омск", 1));
    runTask(ProfileApi::setUserProfileSignature("", 1));
    runTask(ProfileApi::setUserProfileAbout("О себе", 1));
    runTask(ProfileApi::setUserProfileBgKey("none", 1));
    runTask(ProfileApi::setUserProfileAvatarKey("none", 1));
    runTask(ProfileApi::setUserProfileFrameKey("frame_1", 1));
    runTask(ProfileApi::setUserProfileHeaderKey("none", 1));
    runTask(ProfileApi::setUserProfileHeaderSoundMuted(true, 1));
    EXPECT_EQ(served("setUserProfileHeaderSoundMuted"), 1);

    service.setMethodSwitch("setUserProfileCity", "error");
    EXPECT_NE(test::failureText(ProfileApi::setUserProfileCity("Омск", 1)), "no failure");
}

TEST_F(ProfileFavoritesStandInTest, TheCollectionIsCompletedFromTheTitleLookup) {
    const ProfileFavorites own = runTask(ProfileApi::getUserProfileFavorites(1));
    EXPECT_TRUE(own.isOwner);
    EXPECT_TRUE(own.canView);
    ASSERT_EQ(own.anime.size(), 6);
    ASSERT_EQ(own.characters.size(), 4);
    EXPECT_EQ(own.limits.animeLimit, 6);
    for (const FavoriteAnimeEntry& entry : own.anime)
        EXPECT_TRUE(entry.posterUrl.contains(QStringLiteral("title-%1").arg(entry.postId))) << entry.postId;
    EXPECT_EQ(own.characters[3].animeTitle.isEmpty(), false) << "filled from title 1020";
    const QStringList first = lookedUp();
    EXPECT_EQ(first.size(), 3) << "1033, 1040 and 1020 were missing something: " << first.join(' ').toStdString();
    const int lookups = served("getPostList");

    // A second read within the titles' life asks the lookup nothing more.
    runTask(ProfileApi::getUserProfileFavorites(1));
    EXPECT_EQ(served("getPostList"), lookups);

    const ProfileFavorites hidden = runTask(ProfileApi::getUserProfileFavorites(2));
    EXPECT_FALSE(hidden.canView);
    EXPECT_EQ(hidden.reason, "Избранное видно только друзьям");
}

TEST_F(ProfileFavoritesStandInTest, PinnedListTogglesAndTheActiveTab) {
    const QList<PinnedFavoriteEntry> pinned = runTask(ProfileApi::getUserPinnedFavorites(15, 1));
    ASSERT_EQ(pinned.size(), 4);
    EXPECT_EQ(pinned[0].epWatched, 2);
    EXPECT_TRUE(pinned[2].needsPoster());

    EXPECT_TRUE(runTask(ProfileApi::toggleFavoriteCharacter("", "", 0, "", "Айри", true, 1001, 1)).favorite);
    EXPECT_FALSE(runTask(ProfileApi::toggleFavoriteCharacter("", "", 0, "", "Айри", false, 1001, 1)).favorite);
    EXPECT_EQ(runTask(ProfileApi::setProfileFavoritesActiveTab(ProfileFavoritesActiveTab::Characters, 1)),
              ProfileFavoritesActiveTab::Characters);
    EXPECT_TRUE(runTask(setPinnedFavorite(true, 1005, 1)));
    EXPECT_FALSE(runTask(setPinnedFavorite(false, 1005, 1)));
    EXPECT_EQ(test::failureText(setPinnedFavorite(true, 1048, 1)), "limit_reached");
}

// The TV profile page as the demo user, on the real services: the pinned
// titles' lookups fill a missing poster and keep the one no lookup finds.
TEST_F(ProfileFavoritesStandInTest, TvProfilePageLoadsTheDemoProfile) {
    test::useSoftwareRendering();
    AppSettings::instance().setUiMode(AppUiMode::Tv);
    ProfileTvPageServices quiet;
    quiet.openSettings = [](QQuickItem*, qint64) -> Task<void> { co_return; };
    ProfileTvPageState::setInitialServicesForTesting(quiet);
    {
        test::UiTestWindow ui(QSize(1920, 1080), R"(
import QtQuick
import Quorvinel.Profile
ProfileTvPage { width: 1920; height: 1080; focus: true })");
        ASSERT_TRUE(ui.root && ui.show());
        auto* page = ui.root->property("pageState").value<ProfileTvPageState*>();
        ASSERT_TRUE(page);
        ASSERT_TRUE(test::spinUntil([&] { return page->stats().has_value() && !page->loading(); }, std::chrono::seconds(20)));
        ASSERT_EQ(page->pinned().size(), 4);
        EXPECT_FALSE(page->pinned()[2].posterUrl.isEmpty());  // 1012 got its title's poster
        EXPECT_TRUE(page->pinned()[3].posterUrl.isEmpty());   // 1999 has no title
        EXPECT_EQ(page->qmlPinnedRows()[3].toMap().value("meta").toString(), "Брошено • Эп. 0");
        // The shot once the shown posters are in.
        test::spinUntil([&] {
            for (QQuickItem* item : ui.root->findChildren<QQuickItem*>()) {
                const QString name = item->objectName();
                if (name != "profileTvPinnedPoster" && name != "profileTvAchievementPicture") continue;
                if (item->isVisible() && !item->property("ready").toBool() && !item->property("failed").toBool())
                    return false;
            }
            return true;
        });
        test::saveViewShot(ui.window, QStringLiteral("profile-tv"));
    }
    ProfileTvPageState::setInitialServicesForTesting({});
    AppSettings::instance().setUiMode(AppUiMode::Desktop);
}

}  // namespace
}  // namespace quorvinel
