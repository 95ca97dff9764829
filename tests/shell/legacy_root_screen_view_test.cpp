// The root screen's view: pages built once their tab is visited and kept,
// the three layouts with their surfaces, and screenshots of each.

#include "core/app_language.h"
#include "core/downloads/episode_download_queue.h"
#include "core/net/connectivity_probe.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "shell/legacy_root_screen_state.h"
#include "shell/root/root_tab_screens.h"
#include "support/fresh_services.h"
#include "support/fake_clock.h"
#include "support/held_download.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <memory>

namespace quorvinel {
namespace {

using test::findItem;
using test::runTask;
using test::spinUntil;

class LegacyRootScreenViewTest : public ::testing::Test {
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

    void signIn(qint64 id) {
        UserAccount account;
        account.id = id;
        account.name = QStringLiteral("Аня");
        account.userHash = QStringLiteral("hash");
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }

    // The root screen alone in a window of `size` in the interface mode `mode`.
    void open(AppUiMode mode, QSize size) {
        AppSettings::instance().setUiMode(mode);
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
    void shot(const char* name) {
        test::spinFor(std::chrono::milliseconds(300));  // the side menu's width animation
        test::saveViewShot(window, QString::fromLatin1(name));
    }
    QString warnings() const { return loader.warnings().join(QLatin1Char('\n')); }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    // Holds the start sequence still: its steps have their own tests.
    test::FakeClock clock;
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> screen;
    LegacyRootScreenState* state = nullptr;
};

TEST_F(LegacyRootScreenViewTest, PagesAreBuiltOnceVisitedKeptAliveAndRebuiltForANewKey) {
    signIn(7);
    open(AppUiMode::Desktop, QSize(1280, 820));
    ASSERT_TRUE(item("catalogScreen"));
    for (const char* name : {"scheduleScreen", "my_list_7", "profile_logged_in", "messages_7", "tournamentsScreen"}) {
        EXPECT_FALSE(item(QString::fromLatin1(name))) << name << " is built before its tab is visited";
    }
    QQuickItem* home = item("catalogScreen");
    home->setProperty("visitMark", 42);

    struct Step {
        int tab;
        const char* page;
    };
    const Step steps[] = {{1, "scheduleScreen"},    {2, "my_list_7"},  {3, "profile_logged_in"},
                          {4, "messages_7"},        {5, "tournamentsScreen"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.page);
        state->selectTab(step.tab);
        ASSERT_TRUE(spinUntil([&] { return shown(QString::fromLatin1(step.page)); }));
        EXPECT_FALSE(home->isVisible());
    }
    state->selectTab(0);
    EXPECT_EQ(item("catalogScreen"), home) << "the page kept its state";
    EXPECT_EQ(home->property("visitMark").toInt(), 42);
    EXPECT_TRUE(home->isVisible());
    // Every visited page stays built.
    for (const Step& step : steps) EXPECT_TRUE(item(QString::fromLatin1(step.page))) << step.page;

    // Another user: the keyed pages start over, the guest gets an empty messages box.
    QQuickItem* oldList = item("my_list_7");
    UserSession::instance().clearCurrent();
    ASSERT_TRUE(spinUntil([&] { return item("my_list_0") != nullptr; }));
    EXPECT_NE(item("my_list_0"), oldList);
    EXPECT_TRUE(item("profile_guest"));
    EXPECT_TRUE(item("messagesGuestBox"));
    EXPECT_FALSE(item("messages_7"));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(LegacyRootScreenViewTest, LegacyRootScreenLayoutsAndShots) {
    struct Case {
        const char* name;
        AppUiMode mode;
        QSize size;
        bool signedIn;
        int tab;
        const char* surface;
        double surfaceSize;  // width, or the phone bar's height
        const char* shot;
    };
    const Case cases[] = {
        {"wide", AppUiMode::Desktop, {1280, 820}, false, 0, "wideDashboardColumn", 268, "root-wide"},
        {"side menu", AppUiMode::Desktop, {1000, 700}, false, 0, "sideMenu", 206, "root-side-menu"},
        {"phone", AppUiMode::Mobile, {390, 844}, true, 2, "phoneNavBar", 98, "root-phone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.signedIn) signIn(7);
        open(c.mode, c.size);
        state->selectTab(c.tab);
        ASSERT_TRUE(spinUntil([&] { return shown(QString::fromLatin1(c.surface)); }));
        QQuickItem* surface = item(QString::fromLatin1(c.surface));
        EXPECT_TRUE(spinUntil([&] {
            return (c.mode == AppUiMode::Mobile ? surface->height() : surface->width()) == c.surfaceSize;
        })) << surface->width() << "x" << surface->height();
        for (const char* other : {"wideDashboardColumn", "sideMenu", "phoneNavBar"}) {
            if (QString::fromLatin1(other) != QString::fromLatin1(c.surface)) EXPECT_FALSE(shown(other)) << other;
        }
        // The phone's app bar on the my-list tab; the side menu's header row there.
        EXPECT_EQ(shown("phoneAppBar"), c.mode == AppUiMode::Mobile);
        shot(c.shot);
        EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
        screen.reset();
    }
}

// The room the pages leave under their last row follows the phone bar's
// metrics: the compact bar is lower, and without the bar there is none.
TEST_F(LegacyRootScreenViewTest, PagesLeaveTheRoomTheFloatingBarTakes) {
    struct Case {
        const char* name;
        AppUiMode mode;
        QSize size;
        double padding;  // bar height + gap + bottom inset + 14
    };
    const Case cases[] = {
        {"phone", AppUiMode::Mobile, {390, 844}, 74 + 12 + 14},
        {"narrow phone", AppUiMode::Mobile, {300, 640}, 66 + 12 + 14},
        {"side menu", AppUiMode::Desktop, {1000, 700}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.mode, c.size);
        state->selectTab(1);
        ASSERT_TRUE(spinUntil([&] { return item("rootTab1") != nullptr; }));
        const auto padding = [&] {
            return item("rootTab1")->property("screenProperties").toMap().value(QStringLiteral("bottomPadding")).toDouble();
        };
        EXPECT_TRUE(spinUntil([&] { return padding() == c.padding; })) << padding();
        EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
        screen.reset();
    }
}

TEST_F(LegacyRootScreenViewTest, TheSideMenuListsItsDestinationsAndPlacesTheBadgeByItsWidth) {
    struct Case {
        bool signedIn;
        QList<int> tabs;  // top to bottom
    };
    const Case cases[] = {{false, {0, 1, 3, 2, 5}}, {true, {0, 1, 3, 2, 5, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signedIn);
        if (c.signedIn) signIn(7);
        open(AppUiMode::Desktop, QSize(1000, 700));
        ASSERT_TRUE(spinUntil([&] { return shown("sideMenu") && item("sideMenu")->width() == 206; }));
        double above = -1;
        for (const int tab : c.tabs) {
            QQuickItem* row = item(QStringLiteral("sideMenuEntry%1").arg(tab));
            ASSERT_TRUE(row && row->isVisible()) << tab;
            EXPECT_EQ(row->height(), 58);
            const double y = row->mapToItem(item("sideMenu"), QPointF()).y();
            EXPECT_GT(y, above) << tab;
            above = y;
        }
        EXPECT_EQ(shown("sideMenuEntry4"), c.signedIn);
        EXPECT_EQ(shown("sideMenuSignIn"), !c.signedIn) << "sign-in only for guests";
        EXPECT_EQ(item("sideMenuLabel0")->property("text").toString(), "Главная") << "the navigation label";
        EXPECT_EQ(item("sideMenuToggle")->height(), 48);
        EXPECT_EQ(item("sideMenuSettings")->height(), 48);
        // The selected row shows the filled icon, larger.
        state->selectTab(3);
        ASSERT_TRUE(spinUntil([&] { return item("sideMenuIcon3")->property("name").toString() == "person"; }));
        EXPECT_EQ(item("sideMenuIcon3")->property("size").toDouble(), 23);
        EXPECT_EQ(item("sideMenuIcon1")->property("size").toDouble(), 22);
        screen.reset();
    }
    // Three unread conversations: beside the label when expanded, over the
    // icon's corner (9 above, 11 beyond its right edge) when collapsed.
    state = nullptr;
    open(AppUiMode::Desktop, QSize(1000, 700));
    state->setUnreadTotal(3);
    ASSERT_TRUE(spinUntil([&] { return shown("sideMenuLabelBadge4"); }));
    EXPECT_FALSE(shown("sideMenuIconBadge4"));
    state->setRailExpanded(false);
    ASSERT_TRUE(spinUntil([&] { return item("sideMenu")->width() == 82; }));
    ASSERT_TRUE(shown("sideMenuIconBadge4"));
    EXPECT_FALSE(shown("sideMenuLabelBadge4"));
    EXPECT_FALSE(shown("sideMenuLabel4"));
    QQuickItem* box = item("sideMenuIconBox4");
    QQuickItem* badge = item("sideMenuIconBadge4");
    EXPECT_EQ(badge->y(), -9);
    EXPECT_EQ(badge->x() + badge->width(), box->width() + 11);
    EXPECT_EQ(item("sideMenuSettings")->height(), 46);
    shot("root-side-menu-collapsed");
    // The tournaments page gets the root's two sets for its own header here
    // (on phones the root's app bar carries them instead).
    const auto handed = [&](const char* key) {
        const QVariantList list = item("rootTab5")->property("screenProperties").toMap().value(QString::fromLatin1(key)).toList();
        return list.size() == 1 ? qvariant_cast<QObject*>(list.front()) : nullptr;
    };
    ASSERT_TRUE(handed("headerActions"));
    EXPECT_EQ(handed("headerActions")->objectName(), "tournamentsFullActions");
    ASSERT_TRUE(handed("compactHeaderActions"));
    EXPECT_EQ(handed("compactHeaderActions")->objectName(), "tournamentsShortActions");
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(LegacyRootScreenViewTest, TheInlineWheelReplacesTheBodyAndTheHeaderRowFollowsTheMyListTab) {
    open(AppUiMode::Desktop, QSize(1000, 700));
    state->selectTab(2);
    ASSERT_TRUE(spinUntil([&] { return shown("roomyHeaderRow"); }));
    EXPECT_EQ(item("roomyHeaderRow")->height(), 64);
    EXPECT_TRUE(shown("myListToolbar"));
    // The toolbar hands its sort and search to the root, which keeps them.
    QMetaObject::invokeMethod(item("myListToolbar"), "sortChanged", Q_ARG(int, 3));
    QMetaObject::invokeMethod(item("myListToolbar"), "searchChanged", Q_ARG(QString, QStringLiteral("Наруто")));
    EXPECT_EQ(state->myListSortMode(), 3);
    EXPECT_EQ(state->myListQuery(), "Наруто");
    state->selectTab(1);
    EXPECT_TRUE(spinUntil([&] { return !shown("roomyHeaderRow"); }));
    EXPECT_FALSE(item("myListToolbar")) << "dropped with the tab";
    state->selectTab(2);
    ASSERT_TRUE(spinUntil([&] { return shown("myListToolbar"); }));
    EXPECT_EQ(item("myListToolbarField")->property("text").toString(), "Наруто") << "a new toolbar starts with the kept text";
    state->selectTab(1);
    EXPECT_TRUE(spinUntil([&] { return !shown("roomyHeaderRow"); }));

    signIn(7);
    state->requestDailyWheel();
    ASSERT_TRUE(spinUntil([&] { return shown("inlineDailyWheel"); }));
    EXPECT_FALSE(shown("rootTabPages"));
    EXPECT_TRUE(shown("sideMenu"));
    state->closeInlineWheel();
    EXPECT_TRUE(spinUntil([&] { return shown("rootTabPages") && !shown("inlineDailyWheel"); }));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(LegacyRootScreenViewTest, ADesktopRefreshBuildsTheTabAnewAndTheMyListHeaderFollowsTheAccount) {
    open(AppUiMode::Desktop, QSize(1000, 700));
    QQuickItem* home = item("catalogScreen");
    ASSERT_TRUE(home);
    home->setProperty("visitMark", 42);
    bool done = false;
    launch([&]() -> Task<void> {
        co_await state->onDesktopRefresh();
        done = true;
    });
    EXPECT_TRUE(spinUntil([&] { return item("catalogScreen") == nullptr; })) << "the page is dropped";
    clock.advance(std::chrono::milliseconds(24));
    ASSERT_TRUE(done);
    ASSERT_TRUE(spinUntil([&] { return item("catalogScreen") != nullptr; }));
    EXPECT_FALSE(item("catalogScreen")->property("visitMark").isValid()) << "built anew";

    // The my-list header: the theme toggle, then sign-in and settings for a guest.
    state->selectTab(2);
    ASSERT_TRUE(spinUntil([&] { return shown("myListHeaderActions"); }));
    QQuickItem* header = item("myListHeaderActions");
    const auto inHeader = [&](const char* name) {
        QQuickItem* found = findItem(header, QString::fromLatin1(name));
        return found && found->isVisible();
    };
    EXPECT_TRUE(inHeader("themeToggle"));
    EXPECT_TRUE(inHeader("signInButton"));
    EXPECT_TRUE(inHeader("settingsButton"));
    signIn(7);
    EXPECT_TRUE(spinUntil([&] { return !inHeader("signInButton"); }));
    EXPECT_TRUE(inHeader("settingsButton"));

    // The downloads indicator after the settings: no room while idle, its
    // button 8 after the settings button while a download runs.
    EXPECT_FALSE(inHeader("headerDownloadsButton"));
    // Theme 42, gap 8, settings 42, gap 12.
    const qreal idleWidth = 42 + 8 + 42 + 12;
    EXPECT_TRUE(spinUntil([&] { return qFuzzyCompare(header->width(), idleWidth); })) << header->width();
    test::HeldDownload running;
    ASSERT_TRUE(spinUntil([&] { return inHeader("headerDownloadsButton"); }));
    EXPECT_TRUE(spinUntil([&] { return qFuzzyCompare(header->width(), idleWidth + 8 + 42); })) << header->width();
    QQuickItem* settings = findItem(header, QStringLiteral("settingsButton"));
    QQuickItem* downloads = findItem(header, QStringLiteral("headerDownloadsButton"));
    EXPECT_DOUBLE_EQ(downloads->mapToItem(header, QPointF(0, 0)).x(),
                     settings->mapToItem(header, QPointF(settings->width(), 0)).x() + 8);
    EXPECT_EQ(findItem(downloads, QStringLiteral("downloads-badge-text"))->property("text").toString(), u"1");
    running.finish();
    EXPECT_TRUE(spinUntil([&] { return !inHeader("headerDownloadsButton"); }));
    EXPECT_TRUE(spinUntil([&] { return qFuzzyCompare(header->width(), idleWidth); })) << header->width();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(LegacyRootScreenViewTest, TheWideMyListHeaderCarriesTheRootsActions) {
    RootTabScreens::instance().registerScreen(QStringLiteral("myListScreen"),
                                              QUrl(QStringLiteral("qrc:/Quorvinel/Shell/MyList/MyListScreen.qml")));
    const auto unregister = qScopeGuard([] { RootTabScreens::instance().resetForTesting(); });
    signIn(7);
    open(AppUiMode::Desktop, QSize(1280, 820));
    state->selectTab(2);
    // The root shows no header row here: the screen's own header holds the actions.
    ASSERT_TRUE(spinUntil([&] { return shown("my-list-desktop-header"); }));
    EXPECT_FALSE(shown("roomyHeaderRow"));
    ASSERT_TRUE(spinUntil([&] { return shown("myListDesktopHeaderActions"); }));
    QQuickItem* actions = item("myListDesktopHeaderActions");
    QQuickItem* header = item("my-list-desktop-header");
    for (const char* name : {"themeToggle", "settingsButton"}) {
        QQuickItem* found = findItem(actions, QString::fromLatin1(name));
        EXPECT_TRUE(found && found->isVisible()) << name;
    }
    QQuickItem* signInButton = findItem(actions, QStringLiteral("signInButton"));
    EXPECT_FALSE(signInButton && signInButton->isVisible()) << "signed in";
    const qreal right = actions->mapToItem(header, QPointF(actions->width(), 0)).x();
    EXPECT_LE(right, header->width());
    EXPECT_GT(right, header->width() - 40) << "at the header's right end";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(LegacyRootScreenViewTest, ThePhoneAppBarCarriesEachTabsActionSet) {
    open(AppUiMode::Mobile, QSize(390, 844));
    const auto inBar = [&](const char* name) -> QQuickItem* {
        QQuickItem* found = findItem(item("phoneHeaderActions"), QString::fromLatin1(name));
        return found && found->isVisible() ? found : nullptr;
    };
    const auto iconOf = [](QQuickItem* button) {
        return qvariant_cast<QQuickItem*>(button->property("contentItem"))->property("name").toString();
    };
    const auto leftOf = [&](QQuickItem* a, QQuickItem* b) {
        return a->mapToItem(nullptr, QPointF()).x() < b->mapToItem(nullptr, QPointF()).x();
    };
    // A guest on the tournaments tab: the set ends with the plain settings icon.
    state->selectTab(5);
    ASSERT_TRUE(spinUntil([&] { return shown("phoneHeaderActions") && inBar("signInButton"); }));
    ASSERT_TRUE(inBar("themeToggle") && inBar("settingsIconButton"));
    EXPECT_FALSE(inBar("settingsButton"));
    EXPECT_TRUE(spinUntil([&] { return leftOf(inBar("signInButton"), inBar("settingsIconButton")); }));
    EXPECT_EQ(iconOf(inBar("themeToggle")), AppThemeController::instance().isDark() ? "light_mode" : "dark_mode");
    // Signed in on the profile tab: the visibility button first, and the
    // settings button opens the profile settings.
    signIn(7);
    state->selectTab(3);
    ASSERT_TRUE(spinUntil([&] { return inBar("visibilityButton") && inBar("settingsButton"); }));
    EXPECT_FALSE(inBar("settingsIconButton"));
    EXPECT_FALSE(inBar("signInButton"));
    // The row places its buttons when it lays out, a frame later.
    EXPECT_TRUE(spinUntil([&] { return leftOf(inBar("visibilityButton"), inBar("themeToggle")); }));
    EXPECT_EQ(iconOf(inBar("visibilityButton")), "visibility");
    EXPECT_EQ(iconOf(inBar("settingsButton")), "manage_accounts");
    EXPECT_EQ(inBar("settingsButton")->width(), 42);
    EXPECT_FALSE(item("rootTab5")->property("screenProperties").toMap().value("headerActions").toList().size())
        << "the phone's tournaments page gets no sets of its own";
    // On the tournaments tab the same button opens the app's settings.
    state->selectTab(5);
    ASSERT_TRUE(spinUntil([&] { return inBar("settingsButton") && !inBar("visibilityButton"); }));
    EXPECT_EQ(iconOf(inBar("settingsButton")), "settings");
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The root hands its header row a fresh action set with every change of its
// state: the buttons stay while the set stays, and a sign-in swaps only the
// buttons it changes.
TEST_F(LegacyRootScreenViewTest, TheHeaderRowKeepsTheButtonsItsActionSetsShare) {
    open(AppUiMode::Mobile, QSize(390, 844));
    const auto inBar = [&](const char* name) -> QQuickItem* {
        QQuickItem* found = findItem(item("phoneHeaderActions"), QString::fromLatin1(name));
        return found && found->isVisible() ? found : nullptr;
    };
    state->selectTab(5);
    ASSERT_TRUE(spinUntil([&] { return inBar("signInButton") && inBar("settingsIconButton"); }));
    const QPointer<QQuickItem> theme = inBar("themeToggle");
    const QPointer<QQuickItem> signInButton = inBar("signInButton");
    ASSERT_TRUE(theme);
    // A repaint that changes nothing the row shows.
    for (int repaint = 0; repaint < 3; ++repaint) emit state->changed();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(inBar("themeToggle"), theme.data());
    EXPECT_EQ(inBar("signInButton"), signInButton.data());
    signIn(7);
    ASSERT_TRUE(spinUntil([&] { return inBar("settingsButton") && !inBar("signInButton"); }));
    EXPECT_EQ(inBar("themeToggle"), theme.data()) << "the button both sets open with";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(LegacyRootScreenViewTest, TheVisibilitySheetMarksTheCurrentValueAndClosesWithTheTappedOne) {
    signIn(7);
    open(AppUiMode::Mobile, QSize(390, 844));
    state->selectTab(3);
    ASSERT_TRUE(spinUntil([&] { return shown("visibilityButton"); }));
    QMetaObject::invokeMethod(item("visibilityButton"), "clicked");
    QObject* sheet = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        sheet = screen->findChild<QObject*>(QStringLiteral("profileVisibilitySheet"));
        return sheet && sheet->property("opened").toBool();
    }));
    EXPECT_TRUE(state->visibilitySheetPending());
    EXPECT_TRUE(item("profile-visibility-options-list"));
    ASSERT_TRUE(item("profile-visibility-selected-public"));
    EXPECT_TRUE(item("profile-visibility-selected-public")->isVisible());
    EXPECT_FALSE(item("profile-visibility-selected-friends")->isVisible());

    const struct {
        QSizeF size;
        bool compact;
    } sizes[] = {{{390, 844}, false}, {{360, 800}, true}, {{361, 621}, false}, {{800, 620}, true}};
    for (const auto& c : sizes) {
        screen->setSize(c.size);
        EXPECT_EQ(sheet->property("compact").toBool(), c.compact) << c.size.width() << "x" << c.size.height();
        const double height = sheet->property("height").toDouble();
        EXPECT_LE(height, std::clamp(c.size.height() * 0.88, 240.0, 720.0));
    }

    // The value already set: the sheet closes and nothing is sent.
    QPointer<QObject> gone(sheet);
    ASSERT_TRUE(item("profile-visibility-option-public"));
    QMetaObject::invokeMethod(item("profile-visibility-option-public"), "clicked");
    EXPECT_TRUE(spinUntil([&] { return !sheet->property("visible").toBool(); })) << "closed";
    EXPECT_EQ(sheet->property("chosen").toString(), QStringLiteral("public"));
    EXPECT_TRUE(spinUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return gone.isNull();
    })) << "the sheet goes once closed";
    EXPECT_FALSE(state->visibilitySheetPending());
    EXPECT_EQ(state->profileVisibility(), QStringLiteral("public"));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(LegacyRootScreenViewTest, TheHomeScreensWheelOpensThroughTheRootWhichSelectsTheReturnedTab) {
    QStringList pushed;
    RootScreenHooks::instance().pushPage = [&pushed](LegacyRootScreenState&, QString page, QString,
                                                     QVariantMap) -> Task<QVariant> {
        pushed.append(page);
        co_return QVariant(2);
    };
    signIn(7);
    open(AppUiMode::Mobile, QSize(400, 800));
    QObject* home = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (home = screen->findChild<QObject*>(QStringLiteral("catalogScreenState"))); }));
    EXPECT_EQ(state->selectedTab(), 0);
    QMetaObject::invokeMethod(home, "requestDailyWheel");
    ASSERT_TRUE(spinUntil([&] { return state->selectedTab() == 2; }));
    EXPECT_EQ(pushed, QStringList{QStringLiteral("dailyWheelPage")}) << "the root's own wheel page";
    RootScreenHooks::instance().pushPage = {};
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

}  // namespace
}  // namespace quorvinel
