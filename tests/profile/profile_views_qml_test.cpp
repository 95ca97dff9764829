#include "core/apiclient/apiclient_test_support.h"
#include "core/net/connectivity_monitor.h"
#include "core/profile/keyed_request_cache.h"
#include "core/settings/app_theme_controller.h"
#include "core/ui/app_colors.h"
#include "core/ui/app_text_scale.h"
#include "core/ui/quick_test_window.h"
#include "profile/own/user_profile_screen_state.h"
#include "shell/root/root_tab_screens.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlContext>

#include <algorithm>
#include <functional>
#include <cmath>

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

class ProfileViewsQmlTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        ApiClientTestBase::SetUp();
        test::useSoftwareRendering();
        ConnectivityMonitor::instance().resetForTesting();
        ConnectivityMonitor::instance().onLifecycleChanged(AppLifecycleState::Paused);
        saved_ = userProfileScreenHooks();
        // The screen's loads stay on this side of the network.
        userProfileScreenHooks().refreshDecorCatalog = [] { return Task<void>::ready(); };
        userProfileScreenHooks().reloadAccount = [](std::chrono::milliseconds, bool) {
            return Task<bool>::fromValue(false);
        };
    }
    void TearDown() override {
        ui.reset();
        userProfileScreenHooks() = saved_;
        AppThemeController::instance().setDark(false);
        ConnectivityMonitor::instance().resetForTesting();
        ApiClientTestBase::TearDown();
    }
    void signIn() {
        UserAccount account;
        account.id = 1;
        account.name = "demo";
        account.userHash = "h";
        account.groupId = 4;
        account.city = "Stand-in";
        account.about = "Первая строка\nвторая\nтретья\nчетвёртая\nпятая\nшестая\nседьмая\nвосьмая";
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    QObject* show(QSize size, const QByteArray& qml) {
        ui.reset();  // one loader at a time: each restores the message handler it found
        ui = std::make_unique<test::UiTestWindow>(size, qml);
        if (!ui->root || !ui->show()) return nullptr;
        return ui->root.get();
    }
    // Signs in user 1 ("demo") with the account as `change` leaves it.
    void signInWith(const std::function<void(UserAccount&)>& change) {
        UserAccount account;
        account.id = 1;
        account.name = "demo";
        account.userHash = "h";
        change(account);
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    // One own-profile view, 600 wide, on a screen state of its own.
    QObject* showOnScreenState(QSize size, const char* view) {
        return show(size, QByteArray(R"(
import QtQuick
import Quorvinel.Profile
Item {
    anchors.fill: parent
    UserProfileScreenState { id: st }
    )") + view + R"( { width: 600; screenState: st }
})");
    }
    QQuickItem* find(const char* name) const { return test::findItem(ui->window.contentItem(), QString::fromLatin1(name)); }
    void expectNoWarnings() const {
        EXPECT_TRUE(ui->loader.warnings().isEmpty()) << ui->loader.warnings().join('\n').toStdString();
    }

    std::unique_ptr<test::UiTestWindow> ui;
    UserProfileScreenHooks saved_;
};

constexpr const char* kTab = R"(
import QtQuick
import Quorvinel.Profile
ProfileTabView { anchors.fill: parent })";

TEST_F(ProfileViewsQmlTest, GuestSeesTheAuthGate) {
    ASSERT_TRUE(show({1280, 820}, kTab));
    ASSERT_TRUE(spinUntil([this] { return find("profile_guest") != nullptr; }));
    EXPECT_EQ(find("profile_logged_in"), nullptr);
    QQuickItem* gate = find("profile_guest");
    EXPECT_EQ(gate->property("kind").toString(), QString("profile"));
    ASSERT_TRUE(spinUntil([gate] { return !gate->property("entranceRunning").toBool(); }));
    test::saveViewShot(ui->window, "profile-guest");
    expectNoWarnings();
}

TEST_F(ProfileViewsQmlTest, DesktopRailOpensAndFoldsAndIsRemembered) {
    AppThemeController::instance().setDark(true);
    signIn();
    ASSERT_TRUE(show({1280, 820}, kTab));
    ASSERT_TRUE(spinUntil([this] { return find("profileSideRail") != nullptr; }));
    QQuickItem* rail = find("profileSideRail");
    ASSERT_TRUE(spinUntil([rail] { return rail->width() == 344; }));
    EXPECT_TRUE(find("profileInfoCard")->isVisible());
    EXPECT_TRUE(find("profile-logout-safe-area"));
    EXPECT_TRUE(find("profile-bottom-nav-spacer"));
    EXPECT_TRUE(find("profile-my-posts-action"));
    EXPECT_TRUE(find("profile-new-post-action"));
    EXPECT_TRUE(find("profile-hero-edit-login-action"));
    test::saveViewShot(ui->window, "profile-own-desktop");

    auto* screen = qobject_cast<UserProfileScreenState*>(
        find("profile_logged_in")->property("screenState").value<QObject*>());
    ASSERT_TRUE(screen);
    screen->setRailExpanded(false);
    ASSERT_TRUE(spinUntil([rail] { return rail->width() == 56; })) << "animated to 56";
    EXPECT_TRUE(find("profileRailCollapsed")->isVisible());
    test::saveViewShot(ui->window, "profile-own-rail-collapsed");
    expectNoWarnings();

    // Another start reads the stored choice.
    ui.reset();
    ASSERT_TRUE(show({1280, 820}, kTab));
    ASSERT_TRUE(spinUntil([this] { return find("profileRailCollapsed") && find("profileRailCollapsed")->isVisible(); }));
    expectNoWarnings();
}

TEST_F(ProfileViewsQmlTest, WideDesktopShowsTheTopBarAndTheHeroRow) {
    signIn();
    ASSERT_TRUE(show({1600, 900}, kTab));
    ASSERT_TRUE(spinUntil([this] { return find("profileDesktopTopBar") != nullptr; }));
    QQuickItem* row = find("profileDesktopHeroRow");
    ASSERT_TRUE(row);
    ASSERT_TRUE(spinUntil([row] { return row->isVisible(); }));
    EXPECT_DOUBLE_EQ(row->height(), 404);
    EXPECT_FALSE(find("profileDesktopHeroColumn")->isVisible());
    EXPECT_DOUBLE_EQ(find("profileMenuCard")->height(), 170);
    EXPECT_TRUE(find("profileTopBarVisibility") && find("profileTopBarTheme") && find("profileTopBarSettings"));
    EXPECT_TRUE(find("profileAvatarEditBadge"));
    // A picture header has no sound button.
    ASSERT_TRUE(find("profile-header-sound-button"));
    EXPECT_FALSE(find("profile-header-sound-button")->isVisible());
    test::saveViewShot(ui->window, "profile-own-wide");
    expectNoWarnings();
}

TEST_F(ProfileViewsQmlTest, HeroSectionTurnsIntoARowAtExactly900) {
    signIn();
    for (const auto& [width, wide] : {std::pair{923.0, false}, std::pair{924.0, true}}) {  // 12 px padding a side
        SCOPED_TRACE(width);
        ASSERT_TRUE(show({1200, 900}, QByteArray(R"(
import QtQuick
import Quorvinel.Profile
Item {
    anchors.fill: parent
    UserProfileScreenState { id: st }
    ProfileDesktopHeroSection { width: )") + QByteArray::number(width) + R"(; screenState: st }
})"));
        QQuickItem* row = find("profileDesktopHeroRow");
        ASSERT_TRUE(row);
        EXPECT_EQ(row->isVisible(), wide);
        EXPECT_EQ(find("profileDesktopHeroColumn")->isVisible(), !wide);
        expectNoWarnings();
    }
}

TEST_F(ProfileViewsQmlTest, LoginHistoryOpensItsSheet) {
    signIn();
    mirrors.script(0, {test::jsonReply(R"({"status":"success","result":{"items":[
        {"old_login":"demo_old","new_login":"demo","changed_at":1717236000},
        {"new_login":"first_demo","changed_at":"abc"}]}})")});
    ASSERT_TRUE(show({1280, 820}, kTab));
    ASSERT_TRUE(spinUntil([this] { return find("profile_logged_in") != nullptr; }));
    auto* screen = qobject_cast<UserProfileScreenState*>(
        find("profile_logged_in")->property("screenState").value<QObject*>());
    ASSERT_TRUE(screen);
    screen->showLoginHistory("demo", 1);
    ASSERT_TRUE(spinUntil([this] { return find("loginHistoryRow-1") != nullptr; }));
    QQuickItem* second = find("loginHistoryRow-1");
    ASSERT_TRUE(spinUntil([second] { return second->isVisible() && second->height() > 0; }));
    EXPECT_EQ(find("loginHistoryShownName")->property("text").toString(), QString("demo"));
    test::saveViewShot(ui->window, "login-history-sheet");
    expectNoWarnings();
}

TEST_F(ProfileViewsQmlTest, HeaderSoundButtonAndBackdropMedia) {
    ASSERT_TRUE(show({900, 600}, R"(
import QtQuick
import Quorvinel.Profile.Views
Column {
    property int taps: 0
    ProfileHeaderSoundButton { objectName: "soundOn"; muted: false; toggleAction: function() { parent.taps++; } }
    ProfileHeaderSoundButton { objectName: "soundOff"; muted: true }
    ProfileHeaderSoundButton { objectName: "soundCompact"; muted: true; compact: true }
    ProfileBackdropMedia {
        objectName: "blank"
        width: 300; height: 120
        mediaUrl: "   "
        fallback: Rectangle { objectName: "fallbackBox"; color: "red" }
        dimStrength: 0.24
    }
})"));
    const auto label = [this](const char* name) {
        return test::findItem(find(name), "profile-header-sound-label");
    };
    EXPECT_EQ(label("soundOn")->property("text").toString(), QString("Звук 50%"));
    EXPECT_EQ(label("soundOff")->property("text").toString(), QString("Звук выкл."));
    EXPECT_FALSE(label("soundCompact")->isVisible()) << "the compact pill has no label";
    EXPECT_DOUBLE_EQ(find("soundCompact")->implicitHeight(), 36);
    EXPECT_DOUBLE_EQ(find("soundOn")->implicitHeight(), 40);
    EXPECT_TRUE(spinUntil([this] { return find("fallbackBox") != nullptr; })) << "blank media shows the fallback";
    // A blue glow with the sound on, a dark shadow when muted; Enter toggles.
    const auto shadow = [this](const char* name) {
        return test::findItem(find(name), "profile-header-sound-shadow")->property("color").value<QColor>();
    };
    EXPECT_EQ(shadow("soundOn").name(), "#3b7bff");
    EXPECT_EQ(shadow("soundOff").name(), "#000000");
    find("soundOn")->forceActiveFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QGuiApplication::sendEvent(&ui->window, &enter);
    EXPECT_EQ(find("soundOn")->parentItem()->property("taps").toInt(), 1);
    // The label's shadow is painted once per text, as the other text shadows
    // are: a shader blur cost its first frame up to a second, cold.
    for (const char* name : {"soundOn", "soundOff"}) {
        QQuickItem* labelShadow = test::findItem(find(name), "profile-header-sound-label-shadow");
        ASSERT_TRUE(labelShadow) << name;
        EXPECT_TRUE(labelShadow->inherits("quorvinel::TextShadow")) << name;
        EXPECT_EQ(labelShadow->property("text").toString(), label(name)->property("text").toString()) << name;
        EXPECT_EQ(test::shaderEffectsUnder(find(name)), 0) << name;
    }
    expectNoWarnings();
}

TEST_F(ProfileViewsQmlTest, InformationCardCutsAndFillsItsTexts) {
    signIn();
    ASSERT_TRUE(show({1280, 820}, kTab));
    ASSERT_TRUE(spinUntil([this] { return find("profileInfoCard") != nullptr; }));
    QQuickItem* about = test::findItem(find("profileInfoAbout"), "profileInfoText");
    QQuickItem* signature = test::findItem(find("profileInfoSignature"), "profileInfoText");
    ASSERT_TRUE(about && signature);
    EXPECT_EQ(about->property("lineCount").toInt(), 5) << "5 lines in the side rail";
    EXPECT_TRUE(about->property("truncated").toBool());
    EXPECT_EQ(signature->property("text").toString(),
              QString("Подпись пока пустая. Нажми на карандаш, чтобы добавить."));
    EXPECT_EQ(about->property("textFormat").toInt(), int(Qt::PlainText));
    expectNoWarnings();
}

TEST_F(ProfileViewsQmlTest, HeroHeightsAndActionForms) {
    signIn();
    struct Row {
        double screenWidth;
        double height;
        const char* form;
    };
    // 392 wide: 360 available, stacked, a compact phone layout; 340: below
    // 360; 500: inline.
    const Row rows[] = {{340, 92, "profile-hero-actions-stacked"},
                        {392, 98, "profile-hero-actions-stacked"},
                        {500, 106, "profile-hero-actions-inline"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.screenWidth);
        ASSERT_TRUE(show({900, 600}, QByteArray(R"(
import QtQuick
import Quorvinel.Profile
Item {
    anchors.fill: parent
    UserProfileScreenState { id: st }
    ProfileHeroCard { width: 360; screenState: st; screenWidth: )") + QByteArray::number(row.screenWidth) + R"( }
})"));
        QQuickItem* hero = find("profileHeroCard");
        ASSERT_TRUE(hero);
        EXPECT_DOUBLE_EQ(hero->implicitHeight(), row.height);
        EXPECT_TRUE(find(row.form)->isVisible());
        // Square buttons, the label only as tooltip: 30 stacked, 38 inline.
        QQuickItem* login = find("profile-hero-edit-login-action");
        ASSERT_TRUE(login);
        EXPECT_DOUBLE_EQ(login->width(), row.screenWidth < 400 ? 30 : 38);
        EXPECT_DOUBLE_EQ(login->height(), login->width());
        EXPECT_EQ(find("profileHeroGroup")->property("text").toString(), QString("Анимешник"));
        expectNoWarnings();
    }
}

TEST_F(ProfileViewsQmlTest, SharedViewsLoad) {
    ASSERT_TRUE(show({600, 400}, R"(
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile.Views
Column {
    width: 300
    ProfileSectionCard { width: 300; Text { text: "x" } }
    ProfileActionChip { objectName: "chipWithout"; label: "Выйти"; icon: "logout" }
    ProfileMetricTile { objectName: "tile"; width: 140; caption: "Очень длинная подпись плитки профиля"; value: "12" }
    UserGroupBadge { objectName: "blankBadge"; groupTitle: "   " }
    UserGroupBadge { objectName: "badge"; groupTitle: "Админ" }
    UserRankBadge { caption: "Ранг"; rank: ({"id": 1, "name": "Новичок"}) }
    ProfileRailHeader { objectName: "railHeader"; width: 300; title: "Профиль"; subtitle: "   " }
    ProfileHeroActions { objectName: "noActions"; availableWidth: 300 }
    MarqueeCaption { objectName: "fits"; width: 300; text: "Коротко" }
})"));
    EXPECT_FALSE(find("blankBadge")->isVisible()) << "a blank title shows nothing";
    EXPECT_TRUE(find("badge")->isVisible());
    EXPECT_EQ(test::findItem(find("railHeader"), "railHeaderSubtitle")->property("text").toString(),
              QString("Информация профиля"));
    EXPECT_EQ(find("noActions")->implicitWidth(), 0);
    EXPECT_EQ(find("noActions")->implicitHeight(), 0);
    EXPECT_TRUE(test::findItem(find("tile"), "marqueeStrip")->isVisible()) << "a long caption scrolls";
    EXPECT_TRUE(test::findItem(find("fits"), "marqueePlain")->isVisible());
    EXPECT_DOUBLE_EQ(find("tile")->height(), 72);
    expectNoWarnings();
}

// At a larger text scale a metric tile grows to hold its value and its
// caption, one under the other, instead of cutting them.
TEST_F(ProfileViewsQmlTest, AMetricTileGrowsWithTheTextScale) {
    ASSERT_TRUE(show({600, 400}, R"(
import QtQuick
import Quorvinel.Profile.Views
Column {
    width: 300
    ProfileMetricTile { objectName: "tile"; width: 200; caption: "Комментарии"; value: "12" }
})"));
    QQuickItem* tile = find("tile");
    ASSERT_TRUE(tile);
    const auto boxOf = [&](QQuickItem* at) { return at->mapRectToItem(tile, QRectF(0, 0, at->width(), at->height())); };
    for (const double scale : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(scale);
        WindowTextScaler::of(&ui->window)->setScale(scale);
        (void)ui->window.grabWindow();  // lays the tile out anew
        QQuickItem* value = test::findItem(tile, "metricValue");
        QQuickItem* caption = test::findItem(tile, "marqueePlain");
        ASSERT_TRUE(value && caption);
        const QRectF v = boxOf(value), c = boxOf(caption);
        EXPECT_LE(v.bottom(), c.top() + 0.5) << "the caption under the value";
        EXPECT_LE(c.bottom(), tile->height() + 0.5) << "the caption inside the tile";
        EXPECT_GE(caption->height(), caption->property("implicitHeight").toDouble() - 0.5);
        if (scale == 1.0) EXPECT_DOUBLE_EQ(tile->height(), 72);
    }
    expectNoWarnings();
}

// A caption that no longer shows stops scrolling: nothing moves on a hidden
// page.
TEST_F(ProfileViewsQmlTest, AHiddenMarqueeCaptionStopsScrolling) {
    ASSERT_TRUE(show({600, 400}, R"(
import QtQuick
import Quorvinel.Profile.Views
Item {
    objectName: "holder"
    width: 300
    height: 40
    MarqueeCaption { objectName: "long"; width: 80; text: "Очень длинная подпись плитки профиля" }
})"));
    QQuickItem* caption = find("long");
    ASSERT_TRUE(caption);
    ASSERT_TRUE(spinUntil([caption] { return caption->property("scrolling").toBool(); }));
    find("holder")->setVisible(false);
    EXPECT_FALSE(caption->property("scrolling").toBool());
    EXPECT_DOUBLE_EQ(test::findItem(caption, "marqueeStrip")->x(), 0);
    expectNoWarnings();
}

// Under an app backdrop the card, the tile and the chip are more translucent.
TEST_F(ProfileViewsQmlTest, SharedViewsTurnTranslucentUnderTheBackdrop) {
    ASSERT_TRUE(show({600, 400}, R"(
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile.Views
Column {
    width: 300
    AppBackdropScope {
        width: 300
        height: 200
        picture: "assets/default_backgrounds/gintama_dark_2560x1440.webp"
        Column {
            ProfileSectionCard { objectName: "cardOver"; width: 300; Text { text: "x" } }
            ProfileMetricTile { objectName: "tileOver"; width: 140; caption: "Комментарии"; value: "12" }
            ProfileActionChip { objectName: "chipOver"; label: "Выйти"; icon: "logout" }
        }
    }
    ProfileSectionCard { objectName: "cardPlain"; width: 300; Text { text: "x" } }
    ProfileMetricTile { objectName: "tilePlain"; width: 140; caption: "Комментарии"; value: "12" }
    ProfileActionChip { objectName: "chipPlain"; label: "Выйти"; icon: "logout" }
})"));
    for (const char* name : {"card", "tile", "chip"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(find((QString(name) + "Over").toUtf8().constData())->property("underBackdrop").toBool());
        EXPECT_FALSE(find((QString(name) + "Plain").toUtf8().constData())->property("underBackdrop").toBool());
    }
    const auto alpha = [this](const char* name) { return find(name)->property("color").value<QColor>().alphaF(); };
    EXPECT_LT(alpha("cardOver"), alpha("cardPlain"));
    EXPECT_LT(alpha("tileOver"), alpha("tilePlain"));
    expectNoWarnings();
}

// Over the backdrop's picture a section card shows the part of the picture's
// still, blurred copy that lies behind it, and the part follows a scroll.
TEST_F(ProfileViewsQmlTest, SectionCardsOverTheBackdropAreFrosted) {
    ASSERT_TRUE(show({600, 400}, R"(
import QtQuick
import Quorvinel.Core.Backdrop
import Quorvinel.Profile.Views
Item {
    anchors.fill: parent
    AppBackdropFrame {
        width: 600
        height: 400
        Flickable {
            objectName: "list"
            anchors.fill: parent
            contentHeight: 1000
            ProfileSectionCard { objectName: "frosted"; x: 100; y: 150; width: 300; Text { text: "x" } }
        }
    }
    ProfileSectionCard { objectName: "plain"; y: 450; width: 300; Text { text: "x" } }
})"));
    QQuickItem* still = find("backdropStillPicture");
    ASSERT_TRUE(still);
    EXPECT_FALSE(still->property("live").toBool()) << "blurred once, not every frame";
    // The blur is loaded asynchronously.
    ASSERT_TRUE(test::spinUntil([&] { return find("backdropFrostTexture") != nullptr; }));
    QQuickItem* frost = test::findItem(find("frosted"), "profileSectionFrost");
    ASSERT_TRUE(frost);
    EXPECT_TRUE(frost->isVisible());
    EXPECT_EQ(frost->property("source").value<QQuickItem*>(), find("backdropFrostTexture"));
    EXPECT_FALSE(test::findItem(find("plain"), "profileSectionFrost")->isVisible());
    const auto area = [frost] { return frost->property("area").toRectF(); };
    EXPECT_DOUBLE_EQ(area().x(), 100.0 / 600);
    EXPECT_DOUBLE_EQ(area().y(), 150.0 / 400);
    EXPECT_DOUBLE_EQ(area().width(), 300.0 / 600);
    find("list")->setProperty("contentY", 100);
    EXPECT_DOUBLE_EQ(area().y(), 50.0 / 400) << "the scrolled card shows what now lies behind it";
    test::saveViewShot(ui->window, "profile-section-frost");
    expectNoWarnings();
}

// The long caption's row is 14 high whatever its font, its text centred in
// it, and its cycle runs only while its tickers are on: the first one too.
TEST_F(ProfileViewsQmlTest, MarqueeCaptionRowHeightAndCycleFollowTheTickers) {
    for (const bool tickersOn : {true, false}) {
        SCOPED_TRACE(tickersOn);
        ASSERT_TRUE(show({600, 400}, QByteArray(R"(
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile.Views
Column {
    width: 300
    TickerScope.active: )") + (tickersOn ? "true" : "false") + R"(
    MarqueeCaption { objectName: "long"; width: 120; fontSize: 20; text: "Очень длинная подпись плитки профиля" }
    MarqueeCaption { objectName: "short"; width: 300; fontSize: 20; text: "Коротко" }
})"));
        QQuickItem* longCaption = find("long");
        ASSERT_TRUE(longCaption);
        EXPECT_DOUBLE_EQ(longCaption->height(), 14);
        QQuickItem* strip = test::findItem(longCaption, "marqueeStrip");
        ASSERT_TRUE(strip);
        EXPECT_NEAR(strip->y() + strip->height() / 2, 7, 0.5) << "the scrolling text is centred in its row";
        EXPECT_GT(find("short")->height(), 14) << "a still line keeps the text's own height";
        QObject* period = longCaption->findChild<QObject*>("marqueePeriod");
        QObject* forth = longCaption->findChild<QObject*>("marqueeForth");
        ASSERT_TRUE(period && forth);
        ASSERT_TRUE(spinUntil([period] { return period->property("running").toBool(); })) << "the first tick fired";
        EXPECT_EQ(forth->property("running").toBool(), tickersOn);
        longCaption->setWidth(1000);
        EXPECT_FALSE(period->property("running").toBool()) << "once it fits, no further cycle";
        EXPECT_FALSE(forth->property("running").toBool());
        expectNoWarnings();
    }
}

TEST_F(ProfileViewsQmlTest, TheRootTabPageShowsTheRegisteredTabAndPassesItsCounter) {
    const QUrl view(QStringLiteral("qrc:/Quorvinel/Profile/ProfileTabView.qml"));
    RootTabScreens::instance().registerScreen(QStringLiteral("profile_guest"), view);
    QObject* root = show({1280, 820}, R"(
import QtQuick
import Quorvinel.Shell
Item {
    anchors.fill: parent
    property int counter: 3
    RootTabPage {
        objectName: "rootTab3"
        anchors.fill: parent
        built: true
        pageKey: "profile_guest"
        pageName: "profile_guest"
        screenProperties: ({ refreshCounter: parent.counter })
    }
})");
    ASSERT_TRUE(root);
    QQuickItem* page = find("rootTab3");
    ASSERT_TRUE(spinUntil([page] { return page->property("item").value<QObject*>() != nullptr; }));
    QObject* tab = page->property("item").value<QObject*>();
    EXPECT_EQ(tab->property("refreshCounter").toInt(), 3);
    EXPECT_TRUE(spinUntil([this] { return find("profile_guest") != nullptr; })) << "the auth gate inside";
    root->setProperty("counter", 4);
    EXPECT_EQ(page->property("item").value<QObject*>()->property("refreshCounter").toInt(), 4);
    RootTabScreens::instance().resetForTesting();
    expectNoWarnings();
}

TEST_F(ProfileViewsQmlTest, NarrowLayoutStacksTheActivityBelow450) {
    signIn();
    const std::pair<int, const char*> rows[] = {{449 + 32, "profileActivityStacked"}, {500 + 32, "profileActivitySideBySide"}};
    for (const auto& [width, form] : rows) {
        SCOPED_TRACE(width);
        ASSERT_TRUE(show({900, 900}, QByteArray(R"(
import QtQuick
import Quorvinel.Profile
Item {
    anchors.fill: parent
    UserProfileScreenState { id: st }
    ProfileNarrowLayout {
        width: )") + QByteArray::number(width) + R"(; height: 900; screenState: st
        favoritesSection: Component { Rectangle { implicitHeight: 400 } }
    }
})"));
        EXPECT_TRUE(find(form)) << form;
        // Side by side both columns are as high as the higher one.
        QQuickItem* activity = find("profileNarrowActivity");
        ASSERT_TRUE(activity);
        const bool side = QByteArray(form) == "profileActivitySideBySide";
        EXPECT_EQ(activity->height() == 400, side) << activity->height();
        EXPECT_DOUBLE_EQ(find("profileNarrowFavorites")->height(), 400);
        EXPECT_TRUE(find("profileHeroArea"));
        ASSERT_TRUE(find("profileHeroBackdropBlur"));
        EXPECT_TRUE(find("profileHeroBackdropBlur")->isVisible()) << "the hero card lies over the blurred header";
        EXPECT_TRUE(find("profile-logout-safe-area"));
        QQuickItem* about = test::findItem(find("profileInfoAbout"), "profileInfoText");
        ASSERT_TRUE(about);
        EXPECT_EQ(about->property("lineCount").toInt(), 6) << "6 lines in the narrow layout";
        expectNoWarnings();
    }
}

// The activity block shows the screen's statistics: views, comments, titles
// in lists and the rank of the account's rank mode.
TEST_F(ProfileViewsQmlTest, TheActivityBlockShowsEveryCounterOfTheStatistics) {
    struct Row {
        const char* rankMode;
        const char* views;
        const char* comments;
        const char* lists;
        const char* rankCaption;
        const char* rank;
    };
    const Row rows[] = {
        {"", "1.5k", "999", "1.0m", "Ранг за всё время", "#12"},
        {"month", "1.5k", "999", "1.0m", "Ранг за месяц", "—"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rankMode);
        signInWith([&](UserAccount& account) {
            if (*row.rankMode) account.profileRankMode = QString::fromLatin1(row.rankMode);
        });
        ProfileStats stats;
        stats.profileViews = 1500;
        stats.commentsTotal = 999;
        stats.listsTotal = 1'000'000;
        stats.rankByViewsAllTime = 12;
        stats.rankByViewsMonth = 0;
        KeyedRequestCache::store(KeyedRequestCache::keyFor("stats", 1), stats);
        ASSERT_TRUE(showOnScreenState({700, 400}, "ProfileActivityBlock"));
        const auto value = [this](const char* tile) {
            QQuickItem* text = test::findItem(find(tile), "metricValue");
            return text ? text->property("text").toString() : QStringLiteral("no tile");
        };
        EXPECT_EQ(value("profileViewsTile"), QString::fromUtf8(row.views));
        EXPECT_EQ(value("profileCommentsTile"), QString::fromUtf8(row.comments));
        EXPECT_EQ(value("profileListsTile"), QString::fromUtf8(row.lists));
        EXPECT_EQ(value("profileRankTile"), QString::fromUtf8(row.rank));
        EXPECT_EQ(test::findItem(find("profileRankTile"), "marqueePlain")->property("text").toString(),
                  QString::fromUtf8(row.rankCaption));
        expectNoWarnings();
    }
}

// The account chronicle names the e-mail only when the account shows it.
TEST_F(ProfileViewsQmlTest, TheOwnChronicleShowsTheEmailOnlyWhenTheAccountShowsIt) {
    struct Row {
        std::optional<bool> showEmail;
        const char* email;
        const char* shown;
    };
    const Row rows[] = {
        {true, " demo@example.org ", "demo@example.org"},
        {false, "demo@example.org", ""},
        {std::nullopt, "demo@example.org", ""},
        {true, "   ", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.email);
        signInWith([&](UserAccount& account) {
            account.email = QString::fromLatin1(row.email);
            account.showEmail = row.showEmail;
        });
        ASSERT_TRUE(showOnScreenState({700, 500}, "OwnAccountChronicle"));
        QQuickItem* chronicle = find("owner-account-chronicle");
        ASSERT_TRUE(chronicle);
        EXPECT_EQ(chronicle->property("email").toString().trimmed(), QString::fromLatin1(row.shown));
        QQuickItem* line = find("account-chronicle-email");
        EXPECT_EQ(line != nullptr && line->isVisible(), *row.shown != 0);
        expectNoWarnings();
    }
}

constexpr const char* kAchievements = R"(
import QtQuick
import Quorvinel.Profile
Item {
    id: root
    anchors.fill: parent
    property alias screenState: st
    UserProfileScreenState { id: st; view: root }
    ProfileAchievementsSection { screenState: st; width: parent.width }
})";

// Every request of the screen gets the same reply here, so the achievements
// and both of their catalogues answer without a catalogue.
TEST_F(ProfileViewsQmlTest, AchievementsWithoutACatalogueShowOnlyWithACurrentRankAndDisableAll) {
    signIn();
    struct Row {
        const char* reply;
        bool shown;
    };
    const Row rows[] = {
        {R"({"status":"success","result":{"points":3,"current_rank":{"id":2,"name":"Зритель","count":50}}})", true},
        {R"({"status":"success","result":{"points":3}})", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        KeyedRequestCache::resetForTesting();
        mirrors.script(0, {test::jsonReply(row.reply)});
        QObject* root = show({480, 600}, kAchievements);
        ASSERT_TRUE(root);
        auto* state = root->property("screenState").value<UserProfileScreenState*>();
        ASSERT_TRUE(spinUntil([state] { return state->achievementsValue().has_value() && !state->achievementsLoading(); }));
        QQuickItem* section = find("profileAchievementsSection");
        ASSERT_TRUE(section);
        EXPECT_EQ(section->isVisible(), row.shown);
        if (row.shown) {
            QQuickItem* all = find("allAchievementsButton");
            ASSERT_TRUE(all);
            EXPECT_LT(all->opacity(), 1.0) << "drawn faded";
            EXPECT_FALSE(all->property("action").isValid() && !all->property("action").isNull());
            EXPECT_TRUE(find("achievementsRankBadge")->isVisible());
            EXPECT_FALSE(find("achievementsStrip")->isVisible());
        }
        expectNoWarnings();
    }
}

// The top bar's visibility button opens the sheet with the three choices.
TEST_F(ProfileViewsQmlTest, ChoosingTheVisibilityOpensTheSheet) {
    signIn();
    QObject* root = show({900, 700}, kAchievements);
    ASSERT_TRUE(root);
    auto* state = root->property("screenState").value<UserProfileScreenState*>();
    QMetaObject::invokeMethod(state, "chooseProfileVisibility");
    EXPECT_TRUE(spinUntil([this] {
        return find("profile-visibility-option-public") && find("profile-visibility-option-private") &&
               find("profile-visibility-option-friends");
    }));
    EXPECT_TRUE(find("profile-visibility-selected-public")) << "the account's value is checked";
    EXPECT_TRUE(find("profileVisibilityDragHandle"));
}

// On TV a tile that gains focus slides to 0.12 of the strip.
TEST_F(ProfileViewsQmlTest, AFocusedAchievementSlidesIntoViewOnTv) {
    signIn();
    KeyedRequestCache::resetForTesting();
    QStringList items, ids;
    for (int i = 1; i <= 10; ++i) {
        items << QStringLiteral(R"({"id":%1,"name":"A%1","points":1})").arg(i);
        ids << QString::number(i);
    }
    const QString list = items.join(u',');
    mirrors.script(0, {test::jsonReply(QStringLiteral(R"({"status":"success","result":{"points":10,"ids":[%1],)"
                                                      R"("achievements":[%2],"catalog":[%2]}})")
                                           .arg(ids.join(u','), list)
                                           .toUtf8())});
    QObject* root = show({300, 600}, kAchievements);
    ASSERT_TRUE(root);
    auto* state = root->property("screenState").value<UserProfileScreenState*>();
    ASSERT_TRUE(spinUntil([state] { return state->achievementsValue().has_value() && !state->achievementsLoading(); }));
    find("profileAchievementsSection")->setProperty("tv", true);
    auto* strip = qobject_cast<QQuickItem*>(find("achievementsStrip"));
    ASSERT_TRUE(strip);
    QQuickItem* tile = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (tile = find("achievementTile-5")) != nullptr; }));
    EXPECT_TRUE(tile->property("activeFocusOnTab").toBool());
    const double end = strip->property("contentWidth").toDouble() - strip->width();
    const double wanted = std::min(end, tile->x() - 0.12 * (strip->width() - tile->width()));
    ASSERT_GT(wanted, 0);
    tile->forceActiveFocus();
    EXPECT_TRUE(spinUntil([&] { return std::abs(strip->property("contentX").toDouble() - wanted) < 0.5; }))
        << strip->property("contentX").toDouble() << " wanted " << wanted;
    expectNoWarnings();
}

// On TV the pencil of a text section is a focus stop of its own: it grows
// when focused, the list around it brings it to 0.12 of its height, and it
// runs the edit once, never while the screen is busy. Elsewhere it stays the
// plain icon button.
constexpr const char* kInfoFieldInList = R"(
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile
Rectangle {
    id: root
    anchors.fill: parent
    color: AppColors.pageBackground
    property int edits: 0
    Flickable {
        id: list
        objectName: "list"
        anchors.fill: parent
        contentHeight: column.height
        Column {
            id: column
            width: list.width
            Item { width: 1; height: 900 }
            ProfileInfoField {
                objectName: "field"
                width: parent.width
                title: "О себе"
                icon: "person_outline"
                onEdit: root.edits += 1
            }
            Item { width: 1; height: 900 }
        }
    }
})";

TEST_F(ProfileViewsQmlTest, TheTvPencilOfATextSectionTakesTheFocusAndComesIntoView) {
    QObject* root = show({400, 300}, kInfoFieldInList);
    ASSERT_TRUE(root);
    QQuickItem* field = find("field");
    QQuickItem* pencil = find("profileInfoTvEdit");
    ASSERT_TRUE(field);
    ASSERT_TRUE(pencil) << "the TV pencil is built";
    struct Case {
        bool tv;
        const char* shown;
        const char* hidden;
    };
    for (const Case& c : {Case{false, "profileInfoEdit", "profileInfoTvEdit"},
                          Case{true, "profileInfoTvEdit", "profileInfoEdit"}}) {
        SCOPED_TRACE(c.tv ? "tv" : "desktop");
        field->setProperty("tv", c.tv);
        EXPECT_TRUE(find(c.shown)->isVisible());
        EXPECT_FALSE(find(c.hidden)->isVisible());
        EXPECT_EQ(pencil->property("activeFocusOnTab").toBool(), c.tv);
    }

    QQuickItem* list = find("list");
    ASSERT_TRUE(list);
    auto* content = list->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(content);
    const double limit = list->property("contentHeight").toDouble() - list->height();
    const double wanted = std::min(limit, pencil->mapToItem(content, QPointF(0, 0)).y() - 0.12 * list->height());
    ASSERT_GT(wanted, 0);
    pencil->forceActiveFocus();
    EXPECT_TRUE(spinUntil([&] { return std::abs(list->property("contentY").toDouble() - wanted) < 0.5; }))
        << list->property("contentY").toDouble() << " wanted " << wanted;
    EXPECT_TRUE(spinUntil([&] { return std::abs(pencil->scale() - 1.01) < 1e-6; })) << pencil->scale();
    test::saveViewShot(ui->window, "profile-info-tv-pencil-focused");
    AppThemeController::instance().setDark(true);
    test::saveViewShot(ui->window, "profile-info-tv-pencil-focused-dark");

    const auto press = [&] {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QGuiApplication::sendEvent(&ui->window, &down);
        QGuiApplication::sendEvent(&ui->window, &up);
    };
    press();
    EXPECT_EQ(root->property("edits").toInt(), 1) << "one press, one editor";
    field->setProperty("busy", true);
    press();
    EXPECT_EQ(root->property("edits").toInt(), 1) << "no editor while a change runs";
    expectNoWarnings();
}

// Dense phone screens draw every text of the own profile a little smaller:
// the screen's factor multiplies the window's text scale.
TEST_F(ProfileViewsQmlTest, DensePhoneScreensDrawTheProfileTextsSmaller) {
    signIn();
    const struct {
        int side;
        double ratio;
        double factor;
    } rows[] = {
        {360, 3.35, 0.92}, {360, 3.3, 0.96}, {430, 2.75, 0.96}, {431, 2.75, 0.98},
        {470, 2.45, 0.98}, {470, 2.4, 1.0},  {471, 3.5, 1.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.side << " px at " << row.ratio);
        ASSERT_TRUE(show({row.side, 900}, QByteArray(R"(
import QtQuick
import Quorvinel.Profile
UserProfileScreen { anchors.fill: parent; devicePixelRatio: )") + QByteArray::number(row.ratio) + " }"));
        WindowTextScaler* scaler = WindowTextScaler::of(&ui->window);
        ASSERT_TRUE(scaler);
        QQuickItem* logout = nullptr;
        ASSERT_TRUE(spinUntil([&] { return (logout = find("profile-logout-safe-area")) != nullptr; }));
        for (double platform : {1.0, 1.25}) {
            scaler->setScale(platform);
            EXPECT_NEAR(scaler->scaleFor(logout), platform * row.factor, 1e-9) << "platform scale " << platform;
        }
        scaler->setScale(1.0);
    }
}

// Every modal sheet of the app, not only the profile's, dims the page behind
// it with the sheets' barrier: black at 0.28 (light) or 0.48 (dark) over the
// app backdrop, 0.5 elsewhere.
TEST_F(ProfileViewsQmlTest, EveryModalSheetTakesTheSheetsBarrier) {
    ASSERT_TRUE(show({1000, 700}, R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
Item {
    anchors.fill: parent
    property alias underScope: underScope
    property alias plain: plain
    AppBackdropScope {
        width: 500; height: 700; picture: "x.webp"; frost: stillFrost
        Rectangle { id: stillFrost; width: 16; height: 16; color: "teal"; visible: false; layer.enabled: true }
        Popup { id: underScope; modal: true; width: 300; height: 200 }
    }
    Item {
        x: 500; width: 500; height: 700
        Popup { id: plain; modal: true; width: 300; height: 200 }
    }
})"));
    for (bool dark : {false, true}) {
        AppThemeController::instance().setDark(dark);
        for (const auto& [name, over] : {std::pair{"underScope", true}, std::pair{"plain", false}}) {
            SCOPED_TRACE(testing::Message() << name << (dark ? " dark" : " light"));
            QObject* popup = ui->root->property(name).value<QObject*>();
            ASSERT_TRUE(popup);
            QMetaObject::invokeMethod(popup, "open");
            QQuickItem* barrier = nullptr;
            ASSERT_TRUE(spinUntil([&] {
                barrier = test::findItem(ui->window.contentItem(), QStringLiteral("sheetBarrier"));
                return barrier && barrier->isVisible();
            }));
            EXPECT_NEAR(barrier->property("color").value<QColor>().alphaF(), over ? (dark ? 0.48 : 0.28) : 0.5, 0.005);
            QMetaObject::invokeMethod(popup, "close");
            ASSERT_TRUE(spinUntil([&] { return !popup->property("visible").toBool(); }));
            ASSERT_TRUE(spinUntil([&] {
                QQuickItem* left = test::findItem(ui->window.contentItem(), QStringLiteral("sheetBarrier"));
                return !left || !left->isVisible();
            }));
        }
    }
    AppThemeController::instance().setDark(false);
}

// Over the app backdrop the profile's sheets stand on the surface colour at
// 0.92 (light) or 0.88 (dark) over the backdrop's blurred still, behind a
// barrier of black at 0.28 or 0.48, and menus on the same translucent
// surface; elsewhere both keep the opaque dialog colour and the 0.5 barrier.
// A popup parented to the window's overlay lies over the window's backdrop.
TEST_F(ProfileViewsQmlTest, SheetsAndMenusOverTheBackdropAreTranslucent) {
    ASSERT_TRUE(show({1000, 700}, R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Profile
Item {
    anchors.fill: parent
    property alias underScope: underScope
    property alias onOverlay: onOverlay
    property alias plain: plain
    property alias underScopeMenu: underScopeMenu
    property alias plainMenu: plainMenu
    AppBackdropScope {
        width: 500; height: 700; picture: "x.webp"; frost: stillFrost
        Rectangle { id: stillFrost; width: 16; height: 16; color: "teal"; visible: false; layer.enabled: true }
        ProfileBottomSheet { id: underScope; bodyHeight: 200 }
        Menu { id: underScopeMenu; MenuItem { text: "Один" } }
    }
    Item {
        x: 500; width: 500; height: 700
        ProfileBottomSheet { id: plain; bodyHeight: 200 }
        Menu { id: plainMenu; MenuItem { text: "Один" } }
    }
    ProfileBottomSheet { id: onOverlay; parent: Overlay.overlay; bodyHeight: 200 }
})"));
    QObject* root = ui->root.get();
    const auto alpha = [](QQuickItem* item) { return item ? item->property("color").value<QColor>().alphaF() : -1.0; };
    // The named item that shows (closed popups keep theirs, hidden).
    const std::function<QQuickItem*(QQuickItem*, const QString&)> visibleNamed = [&](QQuickItem* at,
                                                                                      const QString& name) -> QQuickItem* {
        if (!at || !at->isVisible()) return nullptr;
        if (at->objectName() == name && at->width() > 0) return at;
        for (QQuickItem* child : at->childItems())
            if (QQuickItem* found = visibleNamed(child, name)) return found;
        return nullptr;
    };
    const auto shown = [&](const char* name) -> QQuickItem* {
        QQuickItem* found = nullptr;
        spinUntil([&] { return (found = visibleNamed(ui->window.contentItem(), QString::fromLatin1(name))) != nullptr; });
        return found;
    };
    const auto gone = [&](const char* name) {
        return spinUntil([&] { return visibleNamed(ui->window.contentItem(), QString::fromLatin1(name)) == nullptr; });
    };
    const struct {
        const char* popup;
        bool over;
    } sheets[] = {{"underScope", true}, {"onOverlay", true}, {"plain", false}};
    for (bool dark : {false, true}) {
        AppThemeController::instance().setDark(dark);
        for (const auto& row : sheets) {
            SCOPED_TRACE(testing::Message() << row.popup << (dark ? " dark" : " light"));
            QObject* popup = root->property(row.popup).value<QObject*>();
            ASSERT_TRUE(popup);
            QMetaObject::invokeMethod(popup, "open");
            QQuickItem* fill = shown("sheetGroundFill");
            QQuickItem* barrier = shown("sheetBarrier");
            ASSERT_TRUE(fill && barrier);
            if (row.over) {
                EXPECT_NEAR(alpha(fill), dark ? 0.88 : 0.92, 0.005);
                EXPECT_EQ(fill->property("color").value<QColor>().rgb(), AppColors::surfaceOf(dark).rgb());
                EXPECT_NEAR(alpha(barrier), dark ? 0.48 : 0.28, 0.005);
                QQuickItem* frost = test::findItem(fill->parentItem(), "backdropFrost");
                ASSERT_TRUE(frost);
                EXPECT_TRUE(frost->isVisible()) << "the backdrop's blurred still shows through";
            } else {
                EXPECT_EQ(fill->property("color").value<QColor>(), AppColors::palette().dialog);
                EXPECT_NEAR(alpha(barrier), 0.5, 0.005);
            }
            if (row.over && !dark) test::saveViewShot(ui->window, QStringLiteral("profile-sheet-over-backdrop-%1").arg(row.popup));
            QMetaObject::invokeMethod(popup, "close");
            ASSERT_TRUE(gone("sheetBarrier"));
        }
        for (const auto& [menuName, over] : {std::pair{"underScopeMenu", true}, std::pair{"plainMenu", false}}) {
            SCOPED_TRACE(testing::Message() << menuName << (dark ? " dark" : " light"));
            QObject* menu = root->property(menuName).value<QObject*>();
            ASSERT_TRUE(menu);
            QMetaObject::invokeMethod(menu, "open");
            QQuickItem* ground = shown("menuGround");
            ASSERT_TRUE(ground);
            if (over) EXPECT_NEAR(alpha(ground), dark ? 0.88 : 0.92, 0.005);
            else EXPECT_EQ(ground->property("color").value<QColor>(), AppColors::palette().dialog);
            QMetaObject::invokeMethod(menu, "close");
            ASSERT_TRUE(gone("menuGround"));
        }
    }
    expectNoWarnings();
}

}  // namespace
}  // namespace quorvinel
