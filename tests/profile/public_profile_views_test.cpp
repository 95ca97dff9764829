// Another user's profile on screen: its pages by state, the desktop and
// phone headers, the friends card, and the friendship sheet and collection
// dialog as popups. Named shots go to $QUORVINEL_SHOT_DIR.

#include "core/apiclient/apiclient_test_support.h"
#include "core/boot/app_lifecycle.h"
#include "core/decorations/profile_decor_refresher.h"
#include "core/errors.h"
#include "core/profile/keyed_request_cache.h"
#include "core/session/user_session.h"
#include "core/ui/quick_test_window.h"
#include "profile/own/profile_popups.h"
#include "profile/public/favorites_collection_dialog_state.h"
#include "profile/public/profile_view_hooks.h"
#include "profile/public/public_profile_state.h"
#include "support/member_face.h"
#include "support/mouse_clicks.h"
#include "support/view_shot.h"

#include <QTest>

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

constexpr const char* kScreen = R"(
import QtQuick
import Quorvinel.Profile.Public
PublicProfileScreen { anchors.fill: parent; userId: %1 })";

class PublicProfileViewsTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        ApiClientTestBase::SetUp();
        test::useSoftwareRendering();
        KeyedRequestCache::resetForTesting();
        AppLifecycle::instance().setState(AppLifecycleState::Resumed);
        saved_ = publicProfileHooks();
        PublicProfileHooks& h = publicProfileHooks();
        h.fetchProfile = [this](qint64 id, QString) -> Task<UserProfile> {
            if (gate) co_return co_await gate->task();
            if (!served.contains(id)) throw MessageException("Пользователь не найден");
            co_return served.value(id);
        };
        h.addProfileView = [](qint64, qint64) { return Task<void>::ready(); };
        h.getComments = [](int limit, int, qint64, std::optional<int>) -> Task<UserCommentsPage> {
            UserCommentsPage page;
            page.comments << Json{{"post_id", 3}, {"date", "2026-12-17 10:20:00"},
                                  {"text", "Отличный <b>финал</b>&nbsp;сезона [spoiler]все живы[/spoiler]"}};
            if (limit > 1) page.comments.clear();
            co_return page;
        };
        h.titleName = [](qint64) -> Task<std::optional<QString>> { co_return QStringLiteral("Стальной алхимик"); };
        h.getFriendState = [](qint64, qint64) -> Task<FriendshipState> {
            FriendshipState state;
            state.status = "friends";
            state.isFriend = true;
            co_return state;
        };
        h.getMutualFriends = [](int, qint64, qint64) -> Task<PagedResult<FriendEntry>> {
            PagedResult<FriendEntry> page;
            for (const char* name : {"Аня Смирнова", "Борис"}) {
                FriendEntry entry;
                entry.user.id = 100 + page.items.size();
                entry.user.name = QString::fromUtf8(name);
                page.items << entry;
            }
            page.total = 12;
            co_return page;
        };
        h.getFavorites = [](qint64) -> Task<ProfileFavorites> {
            ProfileFavorites favorites;
            favorites.canView = true;
            FavoriteAnimeEntry entry;
            entry.postId = 3;
            entry.title = "Стальной алхимик";
            favorites.anime = {entry};
            co_return favorites;
        };
        h.getListAnalytics = [](qint64) -> Task<ListStatistics> { co_return ListStatistics{}; };
        h.notice = [](QQuickItem*, QString) {};
        h.refreshDecorCatalog = [] { return Task<void>::ready(); };
        UserProfile open;
        open.id = 101;
        open.name = "Аня Смирнова";
        open.groupTitle = "Пользователь";
        open.about = "Смотрю всё подряд и пишу отзывы.";
        open.city = "Омск";
        open.isOnline = true;
        served.insert(101, open);
        UserProfile hidden;
        hidden.id = 130;
        hidden.name = "Скрытный";
        hidden.profileAccessible = false;
        hidden.profileVisibility = "friends";
        served.insert(130, hidden);
    }
    void TearDown() override {
        ui.reset();
        publicProfileHooks() = saved_;
        ApiClientTestBase::TearDown();
    }
    void signIn() {
        UserAccount account;
        account.id = 1;
        account.name = "demo";
        account.userHash = "h";
        account.groupId = 4;
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    bool show(QSize size, qint64 userId) {
        ui.reset();
        ui = std::make_unique<test::UiTestWindow>(size, QByteArray(kScreen).replace("%1", QByteArray::number(userId)));
        return ui->root && ui->show();
    }
    QQuickItem* find(const char* name) const { return test::findItem(ui->window.contentItem(), QString::fromLatin1(name)); }
    PublicProfileState* screenState() const {
        return qobject_cast<PublicProfileState*>(ui->root->property("screenState").value<QObject*>());
    }
    void expectNoWarnings() const {
        EXPECT_TRUE(ui->loader.warnings().isEmpty()) << ui->loader.warnings().join('\n').toStdString();
    }

    std::unique_ptr<test::UiTestWindow> ui;
    std::optional<Completer<UserProfile>> gate;
    QHash<qint64, UserProfile> served;
    PublicProfileHooks saved_;
};

TEST_F(PublicProfileViewsTest, TheSpinnerThenTheLoadErrorWithoutARetry) {
    gate.emplace();
    ASSERT_TRUE(show({1280, 820}, 555));
    ASSERT_TRUE(find("publicProfileSpinner"));
    EXPECT_TRUE(find("publicProfileSpinner")->isVisible());
    gate->completeError(MessageException("Пользователь не найден"));
    ASSERT_TRUE(spinUntil([this] { return find("publicProfileLoadError")->isVisible(); }));
    EXPECT_FALSE(find("publicProfileSpinner")->isVisible());
    EXPECT_FALSE(find("publicProfileLoadError")->property("retryEnabled").toBool());
    expectNoWarnings();
}

TEST_F(PublicProfileViewsTest, TheDesktopPageShowsIdentityFriendsAndComments) {
    signIn();
    ASSERT_TRUE(show({1280, 820}, 101));
    ASSERT_TRUE(spinUntil([this] { return find("publicProfilePage") != nullptr; }));
    PublicProfileState* s = screenState();
    ASSERT_TRUE(s);
    ASSERT_TRUE(spinUntil([s] { return s->friendState().has_value() && s->favoritesFull(); }));
    ASSERT_TRUE(spinUntil([this] { return find("publicProfileIdentityDetails") != nullptr; }))
        << "1280 px wide on the desktop: the desktop header";
    EXPECT_EQ(find("identityStatusText")->property("text").toString(), "Сейчас в сети");
    // The card has a fixed height: its buttons stand beside the name, not cut off under it.
    QQuickItem* slot = find("public-profile-desktop-identity-details-slot");
    ASSERT_TRUE(slot);
    for (const char* name : {"identityDetailsWrite", "identityDetailsFriendship"}) {
        QQuickItem* button = find(name);
        ASSERT_TRUE(button) << name;
        const QRectF inSlot = button->mapRectToItem(slot, QRectF(0, 0, button->width(), button->height()));
        EXPECT_GE(inSlot.top(), 0) << name;
        EXPECT_LE(inSlot.bottom(), slot->height()) << name;
    }
    ASSERT_TRUE(spinUntil([this] { return find("friendsCardButton-mutual") != nullptr; }));
    EXPECT_EQ(find("friendsCardButton-mutual")->property("label").toString(), "Общие друзья (12)");
    EXPECT_TRUE(find("friendsCardButton-posts")) << "friends get the posts and the chat buttons";
    EXPECT_TRUE(find("mutualFriend-100"));
    EXPECT_EQ(s->commentsList().value(0).toMap().value("text").toString(), "Отличный финал сезона все живы");
    test::spinFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(find("public-profile-desktop-showcase")) << "1280 px wide on the desktop: the showcase";
    EXPECT_FALSE(find("desktopFriendsCard")) << "the overview opens on its activity tab";
    s->setDesktopTab("friends");
    ASSERT_TRUE(spinUntil([this] { return find("desktopFriendsCard") && find("desktopFriendsCard")->height() > 0; }));
    EXPECT_TRUE(find("desktopFriendsCard")->property("shown").toBool());
    test::saveViewShot(ui->window, "public-profile-desktop");
    expectNoWarnings();
}

TEST_F(PublicProfileViewsTest, ThePanelsShowTheStatisticsTheChronicleAndTheFavourites) {
    signIn();
    UserProfile anya = served.value(101);
    anya.registeredAt = QDateTime(QDate(2019, 6, 15), QTime(18, 30));
    anya.lastSeenAt = QDateTime::currentDateTime().addSecs(-3 * 3600);
    anya.isOnline = false;
    anya.email = "anya@stand-in.invalid";
    anya.showEmail = true;
    served.insert(101, anya);
    PublicProfileHooks& h = publicProfileHooks();
    int compared = 0;
    h.compareLists = [&compared](qint64) -> Task<ListCompatibility> {
        ++compared;
        throw MessageException("Сравнение недоступно");
    };
    h.getListAnalytics = [](qint64) -> Task<ListStatistics> {
        ListStatistics s;
        s.total = 64;
        s.watching = 5;
        s.planned = 18;
        s.watched = 31;
        s.postponed = 4;
        s.dropped = 2;
        s.rewatching = 3;
        s.watchedEpisodes = 842;
        s.watchedMinutes = 19820;
        s.formats = {{"TV", 22}, {"Фильм", 5}, {"OVA", 2}, {"ONA", 1}, {"Спешл", 1}, {"Клип", 1}, {"Короткометражка", 1}};
        co_return s;
    };
    h.getFavorites = [](qint64) -> Task<ProfileFavorites> {
        ProfileFavorites favorites;
        favorites.canView = true;
        for (int i = 0; i < 6; ++i) {
            FavoriteAnimeEntry entry;
            entry.postId = 1003 + i;
            entry.title = QStringLiteral("Демо-тайтл %1").arg(1003 + i);
            favorites.anime << entry;
        }
        FavoriteCharacterEntry hero;
        hero.postId = 1003;
        hero.characterName = "Мира";
        hero.characterKey = "mira";
        favorites.characters = {hero};
        favorites.limits.animeTotal = 7;
        co_return favorites;
    };
    ASSERT_TRUE(show({1280, 2100}, 101));
    ASSERT_TRUE(spinUntil([this] { return find("publicProfilePage") != nullptr; }));
    PublicProfileState* s = screenState();
    ASSERT_TRUE(s);
    ASSERT_TRUE(spinUntil([s] { return s->listAnalyticsValue().has_value() && s->favoritesFull(); }));
    EXPECT_FALSE(s->listAnalyticsLoading());

    // The statistics in the dashboard form beside nothing: stacked under 1500.
    ASSERT_TRUE(spinUntil([this] { return find("public-profile-analytics-chronicle-stacked-column") != nullptr; }));
    EXPECT_TRUE(find("public-profile-analytics-stacked-slot"));
    EXPECT_TRUE(find("public-profile-chronicle-stacked-slot"));
    EXPECT_TRUE(find("public-profile-analytics-chronicle-padding"));
    QQuickItem* legend = find("profile-analytics-legend-column");
    ASSERT_TRUE(legend);
    EXPECT_TRUE(find("profile-analytics-legend-6") && find("profile-analytics-legend-5"));
    EXPECT_EQ(find("listStatusRingValue")->property("text").toString(), "64");
    EXPECT_TRUE(find("profile-analytics-formats-single-line")->isVisible()) << "the desktop row: one dense line";
    EXPECT_EQ(find("account-chronicle-rank")->property("text").toString(), "Странник миров");
    EXPECT_EQ(find("account-chronicle-email")->isVisible(), true);
    // The favourites fill the dashboard slot: the link under as many tiles as fit.
    EXPECT_TRUE(find("profile-favorites-adaptive-anime-1003"));
    EXPECT_TRUE(find("profile-favorites-open-collection"));
    EXPECT_EQ(find("profile-favorites-tab-text-anime")->property("text").toString(), "Аниме  7");
    EXPECT_TRUE(find("public-profile-desktop-overview-favorites-row"));
    EXPECT_TRUE(find("public-profile-desktop-identity-column"));

    // The ring and the button both start the comparison.
    QMetaObject::invokeMethod(find("profile-analytics-compare-button"), "activate");
    ASSERT_TRUE(spinUntil([&compared] { return compared == 1; }));
    ASSERT_TRUE(spinUntil([s] { return !s->compatibilityBusy(); }));
    QMetaObject::invokeMethod(find("listStatusRingButton"), "activate");
    ASSERT_TRUE(spinUntil([&compared] { return compared == 2; }));
    ASSERT_TRUE(spinUntil([s] { return !s->compatibilityBusy(); }));
    test::spinFor(std::chrono::milliseconds(100));
    test::saveViewShot(ui->window, "public-profile-panels-hooks");
    expectNoWarnings();
}

// The activity counters in their compact forms, and the all-time rank tile
// as a button: a click opens the ranks once, and the keyboard reaches it
// (Tab) and acts with Enter as a click does.
TEST_F(PublicProfileViewsTest, TheActivityRankTileOpensTheRanksByMouseAndKeyboard) {
    signIn();
    PublicProfileHooks& h = publicProfileHooks();
    h.getStats = [](qint64) -> Task<ProfileStats> {
        ProfileStats stats;
        stats.profileViews = 1234;
        stats.commentsTotal = 1000;
        stats.listsTotal = 42;
        stats.rankByViewsAllTime = 7;
        co_return stats;
    };
    QList<qint64> ranksOpened;
    h.openRanks = [&ranksOpened](QQuickItem*, qint64 userId) { ranksOpened << userId; };
    ASSERT_TRUE(show({900, 2600}, 101));
    ASSERT_TRUE(spinUntil([this] { return find("activityRank") != nullptr; }));
    const auto value = [this](const char* tile) {
        QQuickItem* item = find(tile) ? test::findItem(find(tile), QStringLiteral("activityStatValue")) : nullptr;
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    };
    ASSERT_TRUE(spinUntil([&] { return value("activityRank") == "#7"; })) << value("activityRank").toStdString();
    EXPECT_EQ(value("activityViews"), "1,2к");
    EXPECT_EQ(value("activityComments"), "1к");
    EXPECT_EQ(value("activityLists"), "42");

    ASSERT_TRUE(test::click(ui->window, find("activityRank")));
    ASSERT_TRUE(spinUntil([&] { return !ranksOpened.isEmpty(); }));
    EXPECT_EQ(ranksOpened, QList<qint64>{101}) << "one click, one opening";

    QQuickItem* button = test::findItem(find("activityRank"), QStringLiteral("activityStatButton"));
    ASSERT_TRUE(button) << "the tile is a button";
    EXPECT_TRUE(button->activeFocusOnTab());
    button->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button->hasActiveFocus());
    QTest::keyClick(&ui->window, Qt::Key_Return);
    EXPECT_EQ(ranksOpened, (QList<qint64>{101, 101}));
    // The other counters are no buttons.
    EXPECT_FALSE(test::findItem(find("activityViews"), QStringLiteral("activityStatButton"))->isVisible());
    test::saveViewShot(ui->window, "public-profile-activity-rank-focused");
    expectNoWarnings();
}

TEST_F(PublicProfileViewsTest, ThePhoneHeaderCarriesTheIdentityCard) {
    signIn();
    ASSERT_TRUE(show({400, 820}, 101));
    ASSERT_TRUE(spinUntil([this] { return find("publicProfileIdentityCard") != nullptr; }));
    QQuickItem* card = find("publicProfileIdentityCard");
    EXPECT_EQ(card->height(), 96) << "a compact width";
    EXPECT_TRUE(find("identityWrite")->isVisible());
    // The card is frosted: the banner behind it, blurred under its fill.
    ASSERT_TRUE(find("publicProfileIdentityFrost"));
    EXPECT_TRUE(find("publicProfileIdentityFrost")->isVisible());
    EXPECT_EQ(find("publicProfileIdentityFrost")->property("source").value<QObject*>(),
              find("publicProfileHeaderBanner"));
    ASSERT_TRUE(spinUntil([this] { return find("publicAboutStacked") != nullptr; }));
    test::saveViewShot(ui->window, "public-profile-phone");
    expectNoWarnings();
}

TEST_F(PublicProfileViewsTest, AHiddenProfileShowsItsReasonAndBack) {
    signIn();
    ASSERT_TRUE(show({1280, 820}, 130));
    ASSERT_TRUE(spinUntil([this] { return find("hiddenPublicProfilePage") != nullptr; }));
    EXPECT_EQ(find("hiddenProfileReason")->property("text").toString(),
              "Этот профиль доступен только друзьям пользователя.");
    EXPECT_EQ(find("hiddenProfileName")->property("text").toString(), "Скрытный");
    EXPECT_EQ(find("publicProfilePage"), nullptr);
    EXPECT_TRUE(find("hiddenProfileBack"));
    test::spinFor(std::chrono::milliseconds(100));
    test::saveViewShot(ui->window, "public-profile-hidden");
    expectNoWarnings();
}

// The sound pill over an animated header, on the profile page and on the
// hidden page alike: 12 from the right, 8 under the top inset, and what it
// says is what the header plays, before and after each toggle.
TEST_F(PublicProfileViewsTest, TheSoundPillSitsUnderTheInsetAndTellsWhatTheHeaderPlays) {
    signIn();
    struct Case {
        qint64 userId;
        const char* page;
    } cases[] = {{101, "publicProfilePage"}, {130, "hiddenPublicProfilePage"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        UserProfile withClip = served.value(c.userId);
        withClip.headerKey = "clip.mp4";
        withClip.decorActive = true;
        served.insert(c.userId, withClip);
        KeyedRequestCache::resetForTesting();
        ui.reset();
        ui = std::make_unique<test::UiTestWindow>(QSize(400, 820), QByteArray(R"(
import QtQuick
import Quorvinel.Profile.Public
PublicProfileScreen { anchors.fill: parent; topInset: 30; userId: )") + QByteArray::number(c.userId) + "}");
        ASSERT_TRUE(ui->root && ui->show());
        ASSERT_TRUE(spinUntil([this, &c] { return find(c.page) != nullptr; }));
        QQuickItem* banner = nullptr;
        QQuickItem* pill = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            banner = find("publicProfileHeaderBanner");
            pill = banner ? test::findItem(banner, "profile-header-sound-button") : nullptr;
            return pill && pill->isVisible();
        })) << "an animated header carries the pill";
        // The page lays its banner under the inset, the hidden page lets the
        // banner run under it: either way the pill stands 8 under the inset
        // the banner is left to keep.
        const QRectF at = pill->mapRectToItem(banner, QRectF(0, 0, pill->width(), pill->height()));
        EXPECT_DOUBLE_EQ(at.top(), banner->property("topInset").toDouble() + 8);
        EXPECT_DOUBLE_EQ(banner->width() - at.right(), 12);
        if (c.userId == 130) EXPECT_DOUBLE_EQ(banner->property("topInset").toDouble(), 30);
        QQuickItem* media = find("publicProfileHeaderMedia");
        ASSERT_TRUE(media);
        for (int toggle = 0; toggle < 2; ++toggle) {
            const bool muted = pill->property("muted").toBool();
            EXPECT_EQ(media->property("muted").toBool(), muted) << "toggle " << toggle;
            QMetaObject::invokeMethod(pill, "toggle");
            PublicProfileState* s = screenState();
            ASSERT_TRUE(spinUntil([&] { return pill->property("muted").toBool() != muted && !s->headerSoundBusy(); }));
        }
        EXPECT_EQ(media->property("muted").toBool(), pill->property("muted").toBool());
        expectNoWarnings();
    }
}

// The desktop banner fills a rounded card: its picture is cut to the card's
// corners, not to its square bounds.
TEST_F(PublicProfileViewsTest, TheDesktopBannerIsCutToItsCardsCorners) {
    signIn();
    ASSERT_TRUE(show({1280, 820}, 101));
    ASSERT_TRUE(spinUntil([this] { return find("public-profile-desktop-banner-slot") != nullptr; }));
    QQuickItem* slot = find("public-profile-desktop-banner-slot");
    QQuickItem* banner = test::findItem(slot, "publicProfileHeaderBanner");
    ASSERT_TRUE(banner);
    QQuickItem* cut = nullptr;
    for (QQuickItem* up = banner->parentItem(); up && up != slot; up = up->parentItem())
        if (up->objectName() == "public-profile-desktop-banner-clip") cut = up;
    ASSERT_TRUE(cut) << "the banner lies inside a rounded cut";
    EXPECT_DOUBLE_EQ(cut->property("radius").toDouble(), slot->property("radius").toDouble());
    EXPECT_GT(cut->property("radius").toDouble(), 0);
    EXPECT_EQ(cut->size(), slot->size());
    expectNoWarnings();
}

// The profile's background layer keeps the decoration catalogue fresh while
// it is shown: once when it starts, again after each account change, and it
// draws again when a refresh ends.
TEST_F(PublicProfileViewsTest, TheBackgroundLayerRefreshesAStaleCatalogueAndFollowsTheAccount) {
    int loads = 0;
    std::optional<Completer<void>> pending;
    ProfileDecorRefresher::setForTesting(ProfileDecorRefresher{[] { return false; }, [&] {
                                                                   ++loads;
                                                                   pending.emplace();
                                                                   return pending->task();
                                                               }});
    struct RefresherReset {
        ~RefresherReset() { ProfileDecorRefresher::setForTesting(std::nullopt); }
    } resetRefresher;
    ASSERT_TRUE(show(QSize(1280, 860), 101));
    auto* layer = ui->root->findChild<ProfileBackgroundLayerState*>(QStringLiteral("publicProfileBackgroundLayer"));
    ASSERT_TRUE(layer) << "the screen places its background layer";
    EXPECT_EQ(loads, 1) << "a stale catalogue is refreshed when the profile opens";
    const int before = layer->buildCount();
    pending->complete();
    ASSERT_TRUE(spinUntil([&] { return layer->buildCount() > before; }))
        << "the layer draws again when the refresh ends";

    signIn();
    EXPECT_EQ(loads, 2) << "an account change refreshes the stale catalogue again";
    pending->complete();
    expectNoWarnings();
}

// The overview's tabs are buttons for the mouse and the keyboard alike: a
// click selects its tab once, Tab reaches each and Enter selects it.
TEST_F(PublicProfileViewsTest, TheOverviewTabsAnswerTheMouseAndTheKeyboard) {
    ASSERT_TRUE(show({1600, 1000}, 101));
    PublicProfileState* state = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        state = screenState();
        return state && find("public-profile-desktop-tab-profile") != nullptr;
    }));
    EXPECT_EQ(state->desktopTab(), "activity");
    ASSERT_TRUE(test::click(ui->window, find("public-profile-desktop-tab-profile")));
    ASSERT_TRUE(spinUntil([&] { return state->desktopTab() == "profile"; }));
    for (const char* tab : {"friends", "activity"}) {
        SCOPED_TRACE(tab);
        QQuickItem* button = find((std::string("public-profile-desktop-tab-button-") + tab).c_str());
        ASSERT_TRUE(button) << "the tab is a button";
        EXPECT_TRUE(button->activeFocusOnTab());
        button->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasActiveFocus());
        QTest::keyClick(&ui->window, Qt::Key_Return);
        EXPECT_EQ(state->desktopTab(), QString::fromLatin1(tab));
    }
    test::saveViewShot(ui->window, "public-profile-overview-tab-focused");
    expectNoWarnings();
}

// The friendship sheet shows the user as the header does: the avatar with
// its frame and decoration.
TEST_F(PublicProfileViewsTest, TheFriendshipSheetShowsTheUserWithTheFrameAndDecoration) {
    UserProfile framed = served.value(101);
    framed.frameKey = "frame_2";
    framed.avatarDecorKey = "avatar_cat";
    framed.decorActive = true;
    served.insert(101, framed);
    publicProfileHooks().askFriendAction = showFriendshipActionsSheet;
    signIn();
    ASSERT_TRUE(show({1280, 820}, 101));
    PublicProfileState* state = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        state = screenState();
        return state && state->friendState().has_value() && !state->friendStateLoading();
    }));
    ASSERT_FALSE(state->framePath().isEmpty());
    ASSERT_FALSE(state->avatarDecorationPath().isEmpty());
    state->openFriendshipActions();
    QObject* sheet = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        for (QObject* o : ui->root->window()->findChildren<QObject*>())
            if (o->objectName() == "friendshipActionsSheet" && o->property("opened").toBool()) sheet = o;
        return sheet != nullptr;
    }));
    const test::MemberFace face = test::memberFaceUnder(sheet->property("contentItem").value<QQuickItem*>());
    ASSERT_TRUE(face.found);
    EXPECT_EQ(face.frame, state->framePath());
    EXPECT_EQ(face.decoration, state->avatarDecorationPath());
    test::saveViewShot(ui->window, QStringLiteral("public-profile-friendship-sheet"));
    QMetaObject::invokeMethod(sheet, "close");
    expectNoWarnings();
}

TEST_F(PublicProfileViewsTest, TheFriendshipSheetAndTheCollectionDialogOpenAndClose) {
    ASSERT_TRUE(show({1280, 820}, 101));
    ASSERT_TRUE(spinUntil([this] { return find("publicProfilePage") != nullptr; }));
    Task<std::optional<QVariant>> sheet = showProfilePopup(
        ui->root.get(), QUrl("qrc:/Quorvinel/Profile/Public/FriendshipActionsSheet.qml"),
        {{"name", "Аня"}, {"stateLabel", "Входящая заявка в друзья"}, {"entries", QStringList{"accept", "reject", "mutual"}}},
        "chosen");
    ASSERT_TRUE(spinUntil([this] { return find("friendshipEntry-accept") != nullptr; }));
    QObject* popup = nullptr;
    for (QObject* o : ui->root->window()->findChildren<QObject*>())
        if (o->objectName() == "friendshipActionsSheet") popup = o;
    ASSERT_TRUE(popup);
    QMetaObject::invokeMethod(popup, "choose", Q_ARG(QVariant, QVariant(QStringLiteral("accept"))));
    QMetaObject::invokeMethod(popup, "choose", Q_ARG(QVariant, QVariant(QStringLiteral("reject"))));
    EXPECT_EQ(runTask(sheet).value_or(QVariant()).toString(), "accept") << "the first choice holds";

    ProfileFavoritesLimits limits;
    limits.animeTotal = 9;
    FavoriteAnimeEntry entry;
    entry.postId = 3;
    entry.title = "Стальной алхимик";
    FavoritesCollectionHandlers handlers;
    handlers.onRemoveAnime = [](FavoriteAnimeEntry) -> Task<std::optional<QList<FavoriteAnimeEntry>>> {
        co_return std::nullopt;
    };
    auto* collection = new FavoritesCollectionDialogState({entry}, {}, ProfileFavoritesActiveTab::Anime, limits, handlers);
    Task<std::optional<QVariant>> dialog = showProfilePopup(
        ui->root.get(), QUrl("qrc:/Quorvinel/Profile/Public/FavoritesCollectionDialog.qml"),
        {{"collection", QVariant::fromValue(collection)}}, QString());
    // The page under the dialog has chips of its own: look inside the dialog.
    QQuickItem* collectionItem = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        for (QObject* o : ui->root->window()->findChildren<QObject*>())
            if (o->objectName() == "favoritesCollectionDialog")
                collectionItem = o->property("contentItem").value<QQuickItem*>();
        return collectionItem && test::findItem(collectionItem, "profile-favorites-tab-text-anime") != nullptr;
    }));
    EXPECT_EQ(test::findItem(collectionItem, "profile-favorites-tab-text-anime")->property("text").toString(),
              "Аниме  9");
    ASSERT_TRUE(spinUntil([this] {
        QQuickItem* tile = find("profile-favorites-collection-anime-3");
        return tile && test::findItem(tile, "profile-favorites-remove") &&
               test::findItem(tile, "profile-favorites-remove")->isVisible();
    }));
    EXPECT_LE(find("favoritesCollectionDialog") ? find("favoritesCollectionDialog")->width() : 0, 820);
    runTask(collection->removeTitleFlow(entry));  // declined: the dialog closes
    runTask(dialog);
    collection->deleteLater();  // after the popup, as its opener does
    test::spinFor(std::chrono::milliseconds(50));

    Task<std::optional<QVariant>> compared = showProfilePopup(
        ui->root.get(), QUrl("qrc:/Quorvinel/Profile/Public/ListCompatibilitySheet.qml"),
        {{"name", "Аня"}, {"compatibility", QVariantMap{{"percent", 70}, {"verdict", "Почти одно и то же"}}}}, QString());
    ASSERT_TRUE(spinUntil([this] { return find("compatibilityPercent") != nullptr; }));
    EXPECT_EQ(find("compatibilityPercent")->property("text").toString(), "70%");
    EXPECT_FALSE(find("compatibilityPreviewHeading")->isVisible()) << "no shared titles: no heading";
    // The one segment closes the ring, its stroke clamp(0.13 × size, 14, 20).
    QQuickItem* ring = find("compatibilityRingPainter");
    ASSERT_TRUE(ring);
    const QVariantList values = ring->property("values").toList();
    ASSERT_EQ(values.size(), 1);
    EXPECT_EQ(values.front().toInt(), 70);
    EXPECT_EQ(ring->property("thickness").toDouble(), std::clamp(0.13 * ring->width(), 14.0, 20.0));
    test::saveViewShot(*ui->root->window(), "list-compatibility-sheet");
    for (QObject* o : ui->root->window()->findChildren<QObject*>())
        if (o->objectName() == "listCompatibilitySheet") QMetaObject::invokeMethod(o, "close");
    runTask(compared);
    expectNoWarnings();
}

// The compare button turns while the comparison loads, and rests once it
// has come and its sheet is shown (the client draws no frame at rest); the
// comparison stays busy until the sheet closes.
TEST_F(PublicProfileViewsTest, TheCompareSpinnerStopsOnceTheComparisonHasCome) {
    signIn();
    std::optional<Completer<ListCompatibility>> loaded;
    std::optional<Completer<void>> sheet;
    int fetched = 0;
    int shown = 0;
    PublicProfileHooks& h = publicProfileHooks();
    h.compareLists = [&](qint64) -> Task<ListCompatibility> {
        ++fetched;
        loaded.emplace();
        co_return co_await loaded->task();
    };
    h.getListAnalytics = [](qint64) -> Task<ListStatistics> {
        ListStatistics counted;
        counted.total = 12;
        counted.watched = 12;
        co_return counted;
    };
    h.showCompatibility = [&](QQuickItem*, QString, ListCompatibility) -> Task<void> {
        ++shown;
        sheet.emplace();
        co_await sheet->task();
    };
    ASSERT_TRUE(show({1280, 2100}, 101));
    QQuickItem* button = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        return (button = test::findShownItem(ui->window.contentItem(), "profile-analytics-compare-button")) != nullptr;
    }));
    PublicProfileState* s = screenState();
    const auto turning = [this] {
        QQuickItem* spinner = test::findShownItem(ui->window.contentItem(), "profile-analytics-compare-spinner");
        return spinner && spinner->property("running").toBool();
    };
    EXPECT_FALSE(turning());
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        QMetaObject::invokeMethod(button, "activate");
        if (round == 1) {
            ASSERT_TRUE(spinUntil([&] { return fetched == 1; }));
            EXPECT_TRUE(turning()) << "while it loads";
            EXPECT_EQ(test::findItem(button, "profile-analytics-compare-label")->property("text").toString(), "Анализируем");
            loaded->complete(ListCompatibility{});
        }
        ASSERT_TRUE(spinUntil([&] { return shown == round; }));
        EXPECT_FALSE(turning()) << "the sheet is shown: nothing loads";
        EXPECT_NE(test::findItem(button, "profile-analytics-compare-label")->property("text").toString(), "Анализируем");
        EXPECT_TRUE(s->compatibilityBusy());
        s->compareListsAction();
        EXPECT_EQ(shown, round) << "a second comparison waits for the sheet";
        sheet->complete();
        ASSERT_TRUE(spinUntil([s] { return !s->compatibilityBusy(); }));
    }
    EXPECT_EQ(fetched, 1) << "the second shows the comparison held";
    expectNoWarnings();
}

// The collection dialog as a profile opens it: closed by its button, by
// Escape's close or by its state, it is taken down without a binding
// reading a state already gone, and the state goes with it.
TEST_F(PublicProfileViewsTest, TheCollectionDialogGoesWithItsStateAndWithoutErrors) {
    ASSERT_TRUE(show({1280, 820}, 101));
    ASSERT_TRUE(spinUntil([this] { return find("publicProfilePage") != nullptr; }));
    FavoriteAnimeEntry title;
    title.postId = 3;
    title.title = "Стальной алхимик";
    FavoriteCharacterEntry hero;
    hero.postId = 3;
    hero.characterKey = "ed";
    hero.characterName = "Эдвард";
    const auto dialog = [this]() -> QObject* {
        for (QObject* o : ui->root->window()->findChildren<QObject*>())
            if (o->objectName() == "favoritesCollectionDialog" && o->property("opened").toBool()) return o;
        return nullptr;
    };
    const char* const closings[] = {"button", "close", "state"};
    for (const char* closing : closings) {
        SCOPED_TRACE(closing);
        Task<void> shown = showFavoritesCollectionDialog(ui->root.get(), {title}, {hero}, ProfileFavoritesActiveTab::Anime,
                                                         {}, {});
        ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
        QObject* popup = dialog();
        QPointer<QObject> state = popup->property("collection").value<QObject*>();
        ASSERT_TRUE(state);
        const QPointer<QObject> gone(popup);
        if (qstrcmp(closing, "button") == 0) {
            ui->window.grabWindow();  // lays the sheet out: this window draws no frames of its own
            test::click(ui->window, find("favoritesCollectionClose"));
        } else if (qstrcmp(closing, "close") == 0)
            QMetaObject::invokeMethod(popup, "close");
        else
            QMetaObject::invokeMethod(state, "closeRequested");
        runTask(shown);
        // What the loop delivers next (queued calls, and the deletions they
        // post), then the deletions this test's own code posted, which no
        // loop of a test delivers by itself.
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(!gone || state) << "the state lives while its dialog does";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(!gone && !state) << "the dialog and its state are gone";
    }
    expectNoWarnings();
}

// The overview's profile panel comes back where it was left when its tab is
// chosen again.
TEST_F(PublicProfileViewsTest, TheOverviewPanelsKeepTheirPlaceAcrossTabs) {
    QString about;
    for (int i = 1; i <= 40; ++i) about += QStringLiteral("Строка %1 о себе.\n").arg(i);
    served[101].about = about.trimmed();
    signIn();
    ASSERT_TRUE(show({1280, 820}, 101));
    ASSERT_TRUE(spinUntil([this] { return find("public-profile-desktop-showcase") != nullptr; }));
    PublicProfileState* s = screenState();
    ASSERT_TRUE(s);
    const auto panel = [this] { return find("public-profile-desktop-profile-panel"); };
    s->setDesktopTab("profile");
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* p = panel();
        return p && p->height() > 0 && p->property("contentHeight").toDouble() > p->height() + 120;
    }));
    QQuickItem* first = panel();
    first->setProperty("contentY", first->property("originY").toDouble() + 90);
    EXPECT_DOUBLE_EQ(s->desktopProfileScroll(), 90);

    s->setDesktopTab("activity");
    ASSERT_TRUE(spinUntil([&] { return panel() == nullptr; })) << "only the current panel is laid out";
    s->setDesktopTab("profile");
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* p = panel();
        return p && p->property("contentY").toDouble() - p->property("originY").toDouble() == 90;
    })) << "back where it was left";
    expectNoWarnings();
}

// The owner's own profile lists its comments as cards: a press on a card's
// expand button only expands it (the card's tap stays out), a press
// elsewhere on the card opens the title; while the next page loads its
// button shows a ring, not a label.
TEST_F(PublicProfileViewsTest, ACommentCardsButtonIsItsOwnAndTheNextPageShowsARing) {
    signIn();
    UserProfile own;
    own.id = 1;
    own.name = "demo";
    served.insert(1, own);
    std::optional<Completer<UserCommentsPage>> nextPage;
    publicProfileHooks().getComments = [&nextPage](int limit, int, qint64, std::optional<int>) -> Task<UserCommentsPage> {
        if (limit > 1) {
            nextPage.emplace();
            co_return co_await nextPage->task();
        }
        UserCommentsPage page;
        page.comments << Json{{"post_id", 3}, {"date", "2026-12-17 10:20:00"}, {"text", std::string(300, 'a')}};
        co_return page;
    };
    int fetched = 0;
    publicProfileHooks().fetchTitle = [&fetched](qint64) -> Task<std::optional<AnimeDetails>> {
        ++fetched;
        co_return std::nullopt;
    };
    ASSERT_TRUE(show({400, 820}, 1));
    ASSERT_TRUE(spinUntil([this] { return find("commentExpand") != nullptr && find("commentExpand")->isVisible(); }));
    PublicProfileState* s = screenState();
    ASSERT_TRUE(s);

    struct Case {
        const char* what;
        bool onButton;
        bool expandedAfter;
        int fetchedAfter;
    };
    const Case cases[] = {
        {"the expand button", true, true, 0},
        {"the button again", true, false, 0},
        {"the card's text", false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QQuickItem* card = find("commentCard-0");
        ASSERT_TRUE(card);
        QQuickItem* flick = find("publicProfilePage");
        ASSERT_TRUE(flick);
        // The card in view, then the press.
        const QPointF top = card->mapToItem(flick->property("contentItem").value<QQuickItem*>(), QPointF(0, 0));
        flick->setProperty("contentY", std::max(0.0, top.y() - 40));
        if (c.onButton) ASSERT_TRUE(test::click(ui->window, find("commentExpand")));
        else ASSERT_TRUE(test::click(ui->window, find("commentText")));
        test::spinFor(std::chrono::milliseconds(50));
        EXPECT_EQ(s->commentsList().value(0).toMap().value("expanded").toBool(), c.expandedAfter);
        EXPECT_EQ(fetched, c.fetchedAfter);
    }

    QQuickItem* more = find("loadMoreComments");
    ASSERT_TRUE(more);
    ASSERT_TRUE(test::click(ui->window, more));
    ASSERT_TRUE(spinUntil([&nextPage] { return nextPage.has_value(); }));
    ASSERT_TRUE(spinUntil([this] { return find("loadMoreCommentsSpinner") && find("loadMoreCommentsSpinner")->isVisible(); }))
        << "a page loads: a ring in the button";
    EXPECT_EQ(more->property("text").toString(), "") << "the ring stands in for the label";
    nextPage->complete(UserCommentsPage{});
    ASSERT_TRUE(spinUntil([this] { return !find("loadMoreComments")->isVisible(); }))
        << "an empty page ends the list";
    EXPECT_FALSE(find("loadMoreCommentsSpinner")->isVisible());
    expectNoWarnings();
}

// The list statistics' failure text stands under the panel only while no
// load runs.
TEST_F(PublicProfileViewsTest, TheListStatisticsFailureHidesWhileALoadRuns) {
    signIn();
    std::optional<Completer<ListStatistics>> analytics;
    publicProfileHooks().getListAnalytics = [&analytics](qint64) -> Task<ListStatistics> {
        analytics.emplace();
        co_return co_await analytics->task();
    };
    ASSERT_TRUE(show({400, 820}, 101));
    ASSERT_TRUE(spinUntil([this, &analytics] { return find("listStatisticsError") != nullptr && analytics.has_value(); }));
    PublicProfileState* s = screenState();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->listAnalyticsLoading());
    s->setListStatisticsError("Не удалось загрузить статистику");
    ASSERT_TRUE(test::nextFrame(ui->window));
    EXPECT_FALSE(find("listStatisticsError")->isVisible()) << "a load runs";
    analytics->completeError(MessageException("Не удалось загрузить статистику"));
    ASSERT_TRUE(spinUntil([this] { return find("listStatisticsError")->isVisible(); })) << "the load failed";
    EXPECT_EQ(find("listStatisticsError")->property("text").toString(), "Не удалось загрузить статистику");
    expectNoWarnings();
}

}  // namespace
}  // namespace quorvinel
