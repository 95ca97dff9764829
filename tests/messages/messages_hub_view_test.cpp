// The hub's view offscreen over the fake server: it loads without a QML
// warning, starts its state and shows what the state holds.

#include "core/boot/app_lifecycle.h"
#include "core/downloads/episode_download_queue.h"
#include "core/messages/conversations_store.h"
#include "core/motion_policy.h"
#include "core/net/connectivity_monitor.h"
#include "core/net/connectivity_probe.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/ui/app_backdrop_scope.h"
#include "core/ui/app_colors.h"
#include "core/ui/ticker_scope.h"
#include "desktop/desktop_window_service.h"
#include "messages/hub/dialogs_tab_model.h"
#include "messages/hub/messages_hub_hooks.h"
#include "messages/hub/search/search_delegates.h"
#include "messages/hub/messages_hub_screen_state.h"
#include "messages_hub_test_support.h"
#include "shell/rootview/root_view_rules.h"
#include "support/fake_clock.h"
#include "support/held_download.h"
#include "support/key_presses.h"
#include "support/member_face.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"
#include "support/stepped_incubation.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <QQmlComponent>
#include <QPointer>
#include <QTest>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>

#include <algorithm>
#include <functional>

using namespace quorvinel;
using test::spinUntil;

namespace {

class MessagesHubViewTest : public test::SignedInStoreTest {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        SignedInStoreTest::SetUp();
        ConversationsStore::instance().resetForTesting();
        ConnectivityMonitor::instance().resetForTesting();
        ConnectivityMonitor::instance().onLifecycleChanged(AppLifecycleState::Paused);
        AppReachability::instance().resetForTesting();
        AppLifecycle::instance().resetForTesting();
        resetMessagesHubPagesForTesting();
        const QStringList names{"Аня Смирнова", "Борис", "Варвара", "Глеб", "Дарья", "Егор", "Жанна", "Зоя", "Игорь",
                                "Ксения", "Лев", "Мария"};
        for (qint64 id = 1; id <= 30; ++id) {
            PmDialog d = test::fakeDialog(100 + id, id % 4, QStringLiteral("Сообщение %1").arg(id));
            d.peerName = names[(id - 1) % names.size()];
            d.avatar.reset();
            d.lastMessageAt = clock::localNow().addSecs(-id * 1500);
            server.dialogs << d;
        }
        PmDialog support = test::fakeDialog(500, 150, QStringLiteral("Мы ответим в течение дня"));
        support.peerName = QStringLiteral("Поддержка");
        support.peerGroupId = 1;
        support.avatar.reset();
        server.dialogs.insert(5, support);
        for (qint64 id = 1; id <= 5; ++id) {
            server.chats << test::fakeChat(40 + id);
            server.chats.last().avatar.reset();
        }
        for (qint64 id = 1; id <= 12; ++id) server.friends << test::fakeFriend(100 + id);
        server.knowDialogPeers();
        MessagesHubApi::setForTesting(server.api());
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override {
        screen.reset();
        EXPECT_TRUE(test::spinUntil([&] { return server.pending == 0; }));
        if (DesktopWindowService::instance().isMessagesCompactMode())
            test::runTask(DesktopWindowService::instance().exitMessagesCompactMode());
        AppThemeController::instance().setDark(false);
        MessagesHubApi::setForTesting(std::nullopt);
        resetMessagesHubPagesForTesting();
        ConnectivityMonitor::instance().resetForTesting();
        SignedInStoreTest::TearDown();
    }
    void open(const QVariantMap& inputs, QSize size = {1280, 820}) {
        window.resize(size);
        window.show();
        QQmlComponent component(&loader.engine(),
                                QUrl(QStringLiteral("qrc:/Quorvinel/Messages/Hub/MessagesHubScreen.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        screen.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(inputs)));
        ASSERT_TRUE(screen) << component.errorString().toStdString();
        screen->setParentItem(window.contentItem());
        screen->setSize(QSizeF(size));
        state = screen->findChild<MessagesHubScreenState*>(QStringLiteral("messagesHubScreenState"));
        ASSERT_TRUE(state);
        opened = true;
    }
    bool settled() const {
        return !state->dialogsLoading() && !state->groupChatsLoading() && !state->friendsLoading() &&
               !state->resolvingPeers();
    }
    QQuickItem* item(const char* name) { return test::findItem(window.contentItem(), QString::fromLatin1(name)); }
    QString warnings() const { return loader.warnings().join(QLatin1Char('\n')); }

    test::FakeClock clock;
    test::FakeHubServer server;
    test::TempAppData appData;
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> screen;
    MessagesHubScreenState* state = nullptr;
    bool opened = false;
};

// A dialog's peer with decorations on wears the frame and the decoration in
// the hub's row, as in the friend cards; a peer whose decorations are off
// keeps the frame they chose off the row.
TEST_F(MessagesHubViewTest, ADecoratedPeersRowWearsTheFrameAndTheDecoration) {
    const auto decorate = [&](int at, bool on) {
        UserProfile peer = server.profiles[server.dialogs[at].peerId];
        peer.decorActive = on;
        peer.frameKey = QStringLiteral("frame_2");
        peer.avatarDecorKey = QStringLiteral("avatar_neko");
        server.profiles[peer.id] = peer;
        server.dialogs[at].peer = peer;
    };
    decorate(0, true);
    decorate(1, false);
    open({{"startSection", 0}});
    ASSERT_TRUE(opened);
    ASSERT_TRUE(spinUntil([&] { return settled(); }));
    const auto faceOf = [&](int at) {
        return test::memberFaceUnder(item(QStringLiteral("hub-dialog-avatar-%1").arg(server.dialogs[at].peerId).toLatin1()));
    };
    ASSERT_TRUE(spinUntil([&] { return faceOf(0).found && faceOf(0).frameShown; }));
    EXPECT_TRUE(faceOf(0).frame.endsWith(QLatin1String("frame_2.webp")));
    EXPECT_FALSE(faceOf(0).decoration.isEmpty());
    ASSERT_TRUE(faceOf(1).found);
    EXPECT_TRUE(faceOf(1).frame.isEmpty() && faceOf(1).decoration.isEmpty()) << "decorations switched off";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(MessagesHubViewTest, LoadsAndStartsItsState) {
    open({{"startSection", 2}});
    ASSERT_TRUE(opened);
    ASSERT_TRUE(spinUntil([&] { return !state->dialogsLoading() && !state->groupChatsLoading(); }));
    EXPECT_EQ(state->currentTab(), hubtab::kGroupChats);
    EXPECT_EQ(state->view(), screen.get());
    EXPECT_EQ(state->dialogRows().size(), 10);
    ASSERT_TRUE(item("messagesHubTitle"));
    EXPECT_EQ(item("messagesHubTitle")->property("text").toString(), u"Сообщения");
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// Where the window builds views between its frames, opening the hub makes
// its header, its tab bar and the page of the tab it opens on at once, as
// its first frame shows them, and none of the three pages aside; those are
// built after it, and in the end all four are there.
TEST_F(MessagesHubViewTest, PagesAsideAreBuiltBetweenFramesAfterTheOpeningOne) {
    test::SteppedIncubation incubation;
    loader.engine().setIncubationController(&incubation);
    const struct {
        const char* name;
        int startSection;
        const char* lead;
    } cases[] = {
        {"opened on Все", 0, "messagesHubDialogsPage"},
        {"opened on Беседы", 2, "messagesHubChatsPage"},
        {"opened on support", 1, "messagesHubSupportPage"},
    };
    const QStringList pages{"messagesHubDialogsPage", "messagesHubFriendsPage", "messagesHubChatsPage",
                            "messagesHubSupportPage"};
    const auto made = [&](const QString& page) { return item(page.toLatin1().constData()) != nullptr; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen.reset();
        open({{"startSection", c.startSection}});
        ASSERT_TRUE(opened);
        EXPECT_TRUE(item("messagesHubHeader") && item("messagesHubChipChats") && item("messagesHubToolbar"));
        for (const QString& page : pages) EXPECT_EQ(made(page), page == QLatin1String(c.lead)) << page.toStdString();
        ASSERT_TRUE(spinUntil([&] {
            incubation.step();
            return std::all_of(pages.begin(), pages.end(), made);
        }));
        ASSERT_TRUE(spinUntil([&] { return settled(); }));
    }
    screen.reset();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// Where the window builds views between its frames, a list's first rows
// are made a few at a time once their page arrives, behind the page's
// spinner, and the list shows once every row it made stands.
TEST_F(MessagesHubViewTest, AListsFirstRowsAreMadeBetweenFramesThenShownTogether) {
    test::SteppedIncubation incubation;
    loader.engine().setIncubationController(&incubation);
    const struct {
        const char* name;
        int startSection;
        const char* list;
        const char* spinner;
    } cases[] = {
        {"dialogs", 0, "hubDialogsList", "hubDialogsSpinner"},
        {"group chats", 2, "hubChatsList", "hubChatsSpinner"},
        {"friends", 3, "friendsList", "friendsCardsSpinner"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen.reset();
        open({{"startSection", c.startSection}});
        ASSERT_TRUE(opened);
        ASSERT_TRUE(spinUntil([&] { return settled(); }));
        QQuickItem* list = item(c.list);
        QQuickItem* spinner = item(c.spinner);
        ASSERT_TRUE(list && spinner);
        const auto rows = [&] {
            QList<QQuickItem*> made;
            auto* content = list->property("contentItem").value<QQuickItem*>();
            for (QQuickItem* child : content ? content->childItems() : QList<QQuickItem*>{})
                if (child->property("bodyBetweenFrames").isValid()) made << child;
            return made;
        };
        const auto standing = [&] {
            const QList<QQuickItem*> made = rows();
            return int(std::count_if(made.begin(), made.end(),
                                     [](QQuickItem* row) { return row->property("bodyMade").toBool(); }));
        };
        ASSERT_TRUE(spinUntil([&] { return !rows().isEmpty(); }));
        EXPECT_EQ(list->opacity(), 0.0) << "the rows were shown before they were made";
        EXPECT_TRUE(spinner->isVisible());
        int mostPending = 0;
        while (list->opacity() == 0.0 && incubation.incubatingObjectCount() > 0) {
            mostPending = std::max(mostPending, int(rows().size()) - standing());
            EXPECT_LT(standing(), rows().size()) << "the list stayed hidden with every row made";
            incubation.step();
            QCoreApplication::processEvents();
        }
        EXPECT_GT(mostPending, 1) << "the rows were made as one piece";
        ASSERT_TRUE(spinUntil([&] { return list->opacity() == 1.0; }));
        EXPECT_EQ(standing(), rows().size()) << "the list showed a part of its rows";
        EXPECT_FALSE(spinner->isVisible());
        ASSERT_TRUE(incubation.finish());
    }
    screen.reset();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A refresh that changes one row updates the rows in place: every row the
// list had made stays, the changed one showing its new value.
TEST_F(MessagesHubViewTest, ARefreshedListKeepsItsRowsAndUpdatesTheChangedOne) {
    const struct {
        const char* name;
        int startSection;
        const char* list;
    } cases[] = {
        {"dialogs", 0, "hubDialogsList"},
        {"group chats", 2, "hubChatsList"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen.reset();
        open({{"startSection", c.startSection}});
        ASSERT_TRUE(opened);
        ASSERT_TRUE(spinUntil([&] { return settled(); }));
        QQuickItem* list = item(c.list);
        ASSERT_TRUE(list);
        ASSERT_TRUE(spinUntil([&] { return list->opacity() == 1.0; }));
        const auto rows = [&] {
            QList<QQuickItem*> made;
            auto* content = list->property("contentItem").value<QQuickItem*>();
            for (QQuickItem* child : content ? content->childItems() : QList<QQuickItem*>{})
                if (child->property("bodyBetweenFrames").isValid()) made << child;
            return made;
        };
        QList<QPointer<QQuickItem>> before;
        for (QQuickItem* row : rows()) before << row;
        ASSERT_GT(before.size(), 2);
        const bool chats = c.startSection == 2;
        const double key = chats ? double(server.chats[0].id) : double(server.dialogs[0].peerId);
        const auto rowOf = [&]() -> QQuickItem* {
            for (QQuickItem* row : rows())
                if (row->property(chats ? "chatId" : "peerId").toDouble() == key) return row;
            return nullptr;
        };
        QQuickItem* changed = rowOf();
        ASSERT_TRUE(changed);
        qint64& held = chats ? server.chats[0].unread : server.dialogs[0].unread;
        const qint64 kept = held;
        held = kept + 7;
        state->refresh();
        ASSERT_TRUE(spinUntil([&] { return rowOf() && rowOf()->property("unread").toInt() == kept + 7; }));
        ASSERT_TRUE(spinUntil([&] { return settled(); }));
        for (const QPointer<QQuickItem>& row : before) EXPECT_TRUE(row) << "a row was made anew";
        EXPECT_EQ(rowOf(), changed);
        held = kept;
    }
    screen.reset();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A hub hidden (a root tab switched away, a page made out of sight) keeps
// its rows' sizes: read from the items' visibility, every unread badge went
// to no width while hidden, the pages grew by the settings rail's width, and
// the pages and their rows laid out again as the hub showed.
TEST_F(MessagesHubViewTest, AHiddenHubKeepsItsRowsSizes) {
    server.chats[0].isClosed = true;
    open({{"startSection", 0}});
    ASSERT_TRUE(opened);
    ASSERT_TRUE(spinUntil([&] { return settled(); }));
    QQuickItem* list = item("hubDialogsList");
    ASSERT_TRUE(list);
    ASSERT_TRUE(spinUntil([&] { return list->opacity() == 1.0; }));
    QQuickItem* chats = item("hubChatsList");
    ASSERT_TRUE(chats);
    ASSERT_TRUE(spinUntil([&] { return chats->property("count").toInt() == server.chats.size(); }));
    // The dialogs' unread badges, and the chats' subtitles beside a closed
    // chat's lock.
    const auto badgeWidths = [&] {
        QList<qreal> widths;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
            if (at->objectName() == u"hubDialogUnread" || at->objectName() == u"hubChatSubtitle")
                widths << at->width();
            for (QQuickItem* child : at->childItems()) walk(child);
        };
        walk(list);
        walk(chats);
        return widths;
    };
    const QList<qreal> shown = badgeWidths();
    ASSERT_TRUE(std::any_of(shown.begin(), shown.end(), [](qreal w) { return w > 0; }));
    QQuickItem* pages = item("messagesHubPages");
    ASSERT_TRUE(pages);
    const qreal pagesWidth = pages->width();
    ASSERT_LT(pagesWidth, screen->width()) << "the settings rail stands beside the pages";
    screen->setVisible(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(badgeWidths(), shown);
    EXPECT_EQ(pages->width(), pagesWidth);
    screen->setVisible(true);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(MessagesHubViewTest, DesktopLayoutShowsTheHeaderChipsToolbarAndRail) {
    DialogPins pins;
    pins.pmPeers << PinnedPmPeer{102, QStringLiteral("Борис"), std::nullopt, 4, 5}
                 << PinnedPmPeer{900, QStringLiteral("Без диалога"), std::nullopt, 4, 6};
    test::runTask(DialogPins::save(pins));
    AppThemeController::instance().setDark(true);
    open({}, {1280, 820});
    ASSERT_TRUE(opened);
    ASSERT_TRUE(spinUntil([&] { return settled() && state->pins().pmPeers.size() == 2; }));
    ASSERT_TRUE(spinUntil([&] { return item("pin_pm_tile_900") != nullptr; }));
    for (const char* name : {"messagesHubHeader", "messagesHubCompactButton", "messagesHubArchive", "messagesHubChipAll",
                             "messagesHubChipFriends", "messagesHubChipChats", "messagesHubSupportButton",
                             "toolbar_label", "toolbar_open_search", "toolbar_sort", "railExpandButton",
                             "railCollapseButton", "hubPinnedSection"})
        EXPECT_TRUE(item(name)) << name;
    EXPECT_FALSE(item("messagesHubMenu")->isVisible());  // the rail holds the actions
    EXPECT_FALSE(item("messagesHubTestNotifications")->isVisible());
    EXPECT_DOUBLE_EQ(item("messagesHubSupportButton")->width(), 42);
    EXPECT_DOUBLE_EQ(item("messagesHubChipAllUnderline")->height(), 3);
    EXPECT_TRUE(item("messagesHubChipAllUnderline")->isVisible());
    EXPECT_FALSE(item("messagesHubChipFriendsUnderline")->isVisible());
    // Conversations with unread messages, not messages: one support dialog.
    EXPECT_EQ(item("messagesHubSupportBadgeText")->property("text").toString(), u"1");
    EXPECT_EQ(item("messagesHubChipAllCount")->property("text").toString(), QString::number(state->allBadge()));
    EXPECT_EQ(item("toolbarLabelText")->property("text").toString(), u"Все");
    ASSERT_TRUE(spinUntil([&] { return item("messagesSettingsRail")->width() == 356; }));
    EXPECT_FALSE(item("pin_pm_tile_102") == nullptr);
    // The rail's settings cards, their controls on once the settings were read.
    ASSERT_TRUE(item("chatSettingsCard") && item("friendSettingsCard"));
    ASSERT_TRUE(item("friendSetting-allowRequestsSwitch"));
    EXPECT_TRUE(item("friendSetting-allowRequestsSwitch")->isEnabled());
    EXPECT_FALSE(item("friendSettingsError")->isVisible());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
    test::saveViewShot(window, QStringLiteral("messages-hub-desktop"));

    // Collapsing writes the preference and narrows the rail.
    QMetaObject::invokeMethod(item("railCollapseButton"), "clicked");
    ASSERT_TRUE(spinUntil([&] { return item("messagesSettingsRail")->width() == 58; }));
    EXPECT_FALSE(state->settingsRailExpanded());

    // The group chats tab names its chats.
    state->selectTab(2);
    ASSERT_TRUE(spinUntil([&] { return settled(); }));
    EXPECT_EQ(item("toolbarLabelText")->property("text").toString(), u"Все беседы (5)");
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(MessagesHubViewTest, CompactModeHasNoRailAndOffersTheMenu) {
    open({}, {430, 820});
    ASSERT_TRUE(opened);
    ASSERT_TRUE(spinUntil([&] { return settled(); }));
    test::runTask(state->toggleCompactMode());
    EXPECT_TRUE(state->messagesCompactMode());
    ASSERT_TRUE(spinUntil([&] { return item("messagesHubMenu")->isVisible(); }));
    EXPECT_FALSE(item("messagesSettingsRail")->isVisible());

    // The menu's entries, each with its icon; the menu is made at its first opening.
    EXPECT_FALSE(screen->findChild<QObject*>(QStringLiteral("messagesHubHeaderMenu")));
    QMetaObject::invokeMethod(item("messagesHubMenu"), "clicked");
    const struct {
        const char* glyph;
        const char* label;
    } entries[] = {{"forum", "Создать беседу"}, {"person_add", "Добавить пользователя"}, {"bookmark", "Избранное"},
                   {"block", "Заблокированные"}, {"tune", "Настройки сообщений"}};
    for (const auto& e : entries) {
        SCOPED_TRACE(e.glyph);
        QQuickItem* entry = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            entry = item((std::string("messagesHubMenuEntry_") + e.glyph).c_str());
            return entry && entry->isVisible();
        }));
        EXPECT_EQ(entry->property("text").toString(), QString::fromUtf8(e.label));
        // The app's controls draw a named icon as its glyph (the style's test).
        EXPECT_EQ(QQmlProperty::read(entry, QStringLiteral("icon.name")).toString(), QString::fromLatin1(e.glyph));
    }
    test::saveViewShot(window, QStringLiteral("messages-hub-compact-menu"));
    QTest::keyClick(&window, Qt::Key_Escape);

    // The downloads indicator before the compact button: no room while idle.
    QQuickItem* downloads = item("messagesHubDownloads");
    ASSERT_TRUE(downloads);
    EXPECT_FALSE(downloads->isVisible());
    EXPECT_DOUBLE_EQ(downloads->width(), 0);
    test::HeldDownload running;
    ASSERT_TRUE(spinUntil([&] { return downloads->isVisible(); }));
    EXPECT_GT(downloads->width(), 0);
    QQuickItem* compact = item("messagesHubCompactButton");
    EXPECT_TRUE(spinUntil([&] {
        return downloads->mapToItem(nullptr, QPointF(downloads->width(), 0)).x() <=
               compact->mapToItem(nullptr, QPointF(0, 0)).x();
    })) << "before the compact button";
    EXPECT_EQ(test::findItem(downloads, QStringLiteral("downloads-badge-text"))->property("text").toString(), u"1");
    running.finish();
    EXPECT_TRUE(spinUntil([&] { return !downloads->isVisible(); }));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
    test::saveViewShot(window, QStringLiteral("messages-hub-compact"));
}

// A narrow hub (the compact mode beside the app's menu) ends its title
// before the actions rather than under them, and the support badge's count
// takes the theme's ink on the error colour, in both themes.
TEST_F(MessagesHubViewTest, TheHeaderTitleEndsBeforeTheActionsAndTheBadgeTakesTheThemesInk) {
    const struct {
        bool dark;
        QSize size;
        bool compact;
    } cases[] = {{true, {260, 820}, true}, {false, {260, 820}, true}, {true, {1280, 820}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "dark " << c.dark << " width " << c.size.width());
        AppThemeController::instance().setDark(c.dark);
        screen.reset();
        open({}, c.size);
        ASSERT_TRUE(opened);
        ASSERT_TRUE(spinUntil([&] { return settled(); }));
        if (c.compact != state->messagesCompactMode()) test::runTask(state->toggleCompactMode());
        QQuickItem* title = item("messagesHubTitle");
        QQuickItem* compact = item("messagesHubCompactButton");
        ASSERT_TRUE(title && compact);
        EXPECT_TRUE(spinUntil([&] {
            return title->mapToItem(nullptr, QPointF(title->width(), 0)).x() <=
                   compact->mapToItem(nullptr, QPointF(0, 0)).x();
        })) << "the title runs under the actions";
        EXPECT_EQ(title->property("truncated").toBool(), c.compact);
        QQuickItem* badge = item("messagesHubSupportBadgeText");
        ASSERT_TRUE(badge);
        EXPECT_EQ(badge->property("color").value<QColor>().rgba(), AppColors::palette().onError.rgba());
        test::saveViewShot(window, QStringLiteral("messages-hub-header-%1-%2")
                                       .arg(c.dark ? u"dark" : u"light")
                                       .arg(c.size.width()));
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// On TV the hub stands centred under 1560 wide with the TV page padding; on
// the desktop it takes the whole width, the rail at its right.
TEST_F(MessagesHubViewTest, OnTvTheHubIsFramedUnder1560) {
    const AppUiMode before = AppSettings::instance().uiMode();
    const auto restore = qScopeGuard([&] { AppSettings::instance().setUiMode(before); });
    const struct {
        AppUiMode mode;
        QSize size;
        bool framed;
    } cases[] = {{AppUiMode::Tv, {1920, 1080}, true}, {AppUiMode::Desktop, {1280, 820}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.width());
        AppSettings::instance().setUiMode(c.mode);
        screen.reset();
        open({}, c.size);
        ASSERT_TRUE(opened);
        ASSERT_TRUE(spinUntil([&] { return settled(); }));
        QQuickItem* frame = item("messagesHubFrame");
        ASSERT_TRUE(frame) << "no frame";
        QQuickItem* header = item("messagesHubHeader");
        const double pad = frame->property("padLeft").toDouble();
        const double left = header->mapToItem(screen.get(), QPointF(0, 0)).x();
        if (c.framed) {
            EXPECT_GT(pad, 0);
            EXPECT_DOUBLE_EQ(left, (c.size.width() - 1560) / 2.0 + pad);
            EXPECT_DOUBLE_EQ(header->width(), 1560 - 2 * pad);
            EXPECT_FALSE(item("messagesSettingsRail")->isVisible());
        } else {
            EXPECT_DOUBLE_EQ(left, 0);
            ASSERT_TRUE(spinUntil([&] { return item("messagesSettingsRail")->width() == 356; }));
            EXPECT_DOUBLE_EQ(header->width(), c.size.width() - 356);
            EXPECT_DOUBLE_EQ(item("messagesSettingsRail")->mapToItem(screen.get(), QPointF(356, 0)).x(),
                             c.size.width());
        }
        test::saveViewShot(window, QStringLiteral("messages-hub-frame-%1").arg(c.size.width()));
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A change of the hub's width (the compact mode, the rail, a resized
// window) keeps the page that is shown; only a tap or a swipe changes it.
TEST_F(MessagesHubViewTest, AResizedHubKeepsItsPage) {
    const struct {
        int startSection;
        int tab;
    } cases[] = {{0, 0}, {3, 1}, {2, 2}, {1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        screen.reset();
        open({{"startSection", c.startSection}}, {1280, 820});
        ASSERT_TRUE(opened);
        ASSERT_TRUE(spinUntil([&] { return settled(); }));
        QQuickItem* pages = item("messagesHubPages");
        ASSERT_TRUE(pages);
        for (const int width : {700, 1100, 1600, 1280}) {
            SCOPED_TRACE(width);
            window.resize(width, 820);
            screen->setWidth(width);
            EXPECT_TRUE(spinUntil([&] {
                return pages->property("currentIndex").toInt() == c.tab && !pages->property("moving").toBool() &&
                       std::abs(pages->property("contentX").toDouble() - pages->property("originX").toDouble() -
                                c.tab * pages->width()) < 0.5;
            })) << "shown " << pages->property("currentIndex").toInt() << " at "
                << pages->property("contentX").toDouble() - pages->property("originX").toDouble();
            EXPECT_EQ(state->currentTab(), c.tab);
        }
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// Every page refreshes all the lists when pulled down more than 70 past its
// top and let go, and shows the arc while pulled; a shorter pull does not.
TEST_F(MessagesHubViewTest, APullPastTheTopOfAnyPageRefreshesTheLists) {
    const struct {
        int startSection;
        const char* list;
        const char* arc;
    } pages[] = {{0, "hubDialogsList", "hubDialogsPull"},
                 {3, "friendsList", "friendsPull"},
                 {2, "hubChatsList", "hubChatsPull"},
                 {1, "hubSupportList", "hubSupportPull"}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.list);
        screen.reset();
        open({{"startSection", p.startSection}}, {1280, 820});
        ASSERT_TRUE(opened);
        ASSERT_TRUE(spinUntil([&] { return settled() && item(p.list) && item(p.list)->isVisible(); }));
        QQuickItem* list = item(p.list);
        QQuickItem* arc = item(p.arc);
        ASSERT_TRUE(arc);
        EXPECT_FALSE(arc->isVisible());
        const double rest = list->property("originY").toDouble() - list->property("topMargin").toDouble();
        for (const double pulled : {40.0, 100.0}) {
            SCOPED_TRACE(pulled);
            // First pages only: a short list also asks for its next page.
            const auto firstPages = [&] {
                return std::count_if(server.dialogCalls.begin(), server.dialogCalls.end(),
                                     [](const test::ListCall& call) { return call.start == 0; });
            };
            const auto before = firstPages();
            list->setProperty("contentY", rest - pulled);
            EXPECT_TRUE(spinUntil([&] { return arc->isVisible(); }));
            QMetaObject::invokeMethod(list, "dragEnded");
            EXPECT_EQ(firstPages() > before, pulled > 70);
            list->setProperty("contentY", rest);
            ASSERT_TRUE(spinUntil([&] { return settled(); }));
        }
        EXPECT_FALSE(arc->isVisible());
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The compact mode left outside the hub (the root screen leaves it on
// another tab) brings the rail and the desktop button back at once, and
// entering it elsewhere hides them.
TEST_F(MessagesHubViewTest, TheHeaderAndRailFollowTheCompactModeChangedElsewhere) {
    open({}, {1280, 820});
    ASSERT_TRUE(opened);
    ASSERT_TRUE(spinUntil([&] { return settled(); }));
    DesktopWindowService& window = DesktopWindowService::instance();
    for (const bool compact : {true, false}) {
        SCOPED_TRACE(compact);
        if (compact) test::runTask(window.enterMessagesCompactMode());
        else test::runTask(window.exitMessagesCompactMode());
        ASSERT_EQ(window.isMessagesCompactMode(), compact);
        EXPECT_TRUE(spinUntil([&] { return item("messagesSettingsRail")->isVisible() == !compact; }));
        EXPECT_EQ(item("messagesHubMenu")->isVisible(), compact);
        EXPECT_EQ(item("messagesHubCompactButton")->property("glyph").toString(),
                  compact ? u"desktop_windows" : u"smartphone");
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// Only the page shown runs its animations: the pages aside stand laid out
// in the pages view, not hidden, and would keep theirs running.
TEST_F(MessagesHubViewTest, OnlyTheShownPageRunsItsAnimations) {
    open({}, {1280, 820});
    ASSERT_TRUE(opened);
    ASSERT_TRUE(spinUntil([&] { return settled(); }));
    const auto tickers = [&](int page) {
        QQuickItem* holder = item(QStringLiteral("messagesHubPageHolder%1").arg(page).toLatin1().constData());
        EXPECT_TRUE(holder) << page;
        auto* scope = holder ? qobject_cast<TickerScopeAttached*>(qmlAttachedPropertiesObject<TickerScope>(holder))
                             : nullptr;
        return scope && scope->enabled();
    };
    for (const int shown : {0, 2, 1, 3, 0}) {
        SCOPED_TRACE(shown);
        state->selectTab(shown);
        for (int page = 0; page < 4; ++page)
            EXPECT_TRUE(spinUntil([&] { return tickers(page) == (page == shown); })) << page;
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The tab chips, the support button and the rail's action tiles answer the
// keyboard as the mouse: Enter on each does what a click does.
TEST_F(MessagesHubViewTest, ChipsSupportButtonAndRailTilesAnswerTheKeyboard) {
    std::vector<qint64> opened;
    messagesHubPages().openPmDialog = [&](QQuickItem*, PmDialogOpenArgs args) -> Task<void> {
        opened.push_back(args.peerId);
        co_return;
    };
    open({}, {1280, 820});
    ASSERT_TRUE(this->opened);
    ASSERT_TRUE(spinUntil([&] { return settled() && state->settingsRailExpanded(); }));
    const struct {
        const char* press;
        int tab;
    } chips[] = {{"messagesHubChipFriendsPress", 1}, {"messagesHubChipChatsPress", 2},
                 {"messagesHubSupportPress", 3}, {"messagesHubChipAllPress", 0}};
    for (const auto& c : chips) {
        SCOPED_TRACE(c.press);
        QQuickItem* press = item(c.press);
        ASSERT_TRUE(press);
        press->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_TRUE(press->hasActiveFocus());
        QTest::keyClick(&window, Qt::Key_Return);
        EXPECT_TRUE(spinUntil([&] { return state->currentTab() == c.tab; }));
    }
    QQuickItem* tile = item("railTile_bookmark");
    ASSERT_TRUE(tile);
    QQuickItem* tilePress = nullptr;
    for (QQuickItem* child : tile->childItems())
        if (child->inherits("QQuickAbstractButton")) tilePress = child;
    ASSERT_TRUE(tilePress);
    tilePress->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_TRUE(spinUntil([&] { return opened.size() == 1; }));
    EXPECT_EQ(opened, std::vector<qint64>{UserSession::instance().currentUserId()}) << "the saved messages";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(MessagesHubViewTest, TheLoadingLineMovesWhileBothListsAreEmpty) {
    server.chats.clear();
    server.holdDialogs = true;
    open({}, {1280, 820});
    ASSERT_TRUE(opened);
    ASSERT_TRUE(spinUntil([&] { return !server.heldDialogs.empty() && !state->groupChatsLoading(); }));
    QQuickItem* line = item("messagesHubLoadingLine");
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->isVisible());
    EXPECT_TRUE(line->property("indeterminate").toBool()) << "a still line says nothing is happening";
    EXPECT_DOUBLE_EQ(line->height(), 1.5);
    EXPECT_DOUBLE_EQ(line->property("barHeight").toDouble(), 1.5);
    auto [completer, page] = server.heldDialogs.front();
    server.heldDialogs.pop_front();
    completer.complete(page);
    EXPECT_TRUE(spinUntil([&] { return !line->isVisible(); }));

    // The rail's friend card shows a moving line of its own while it saves.
    ASSERT_TRUE(spinUntil([&] { return settled() && state->friendControlsEnabled(); }));
    server.holdSettingsSaves = true;
    state->changeFriendSetting(int(FriendSettingsField::ShowSuggestions), false);
    ASSERT_TRUE(spinUntil([&] { return server.heldSettingsSaves.size() == 1; }));
    QQuickItem* saving = item("friendSettingsProgress");
    ASSERT_TRUE(saving);
    EXPECT_TRUE(spinUntil([&] { return saving->isVisible(); }));
    EXPECT_TRUE(saving->property("indeterminate").toBool());
    EXPECT_DOUBLE_EQ(saving->property("barHeight").toDouble(), 2);
    server.heldSettingsSaves.front().complete(true);
    EXPECT_TRUE(spinUntil([&] { return !state->friendSettingsSaving() && !saving->isVisible(); }));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(MessagesHubViewTest, TheToolbarCrossFadesBetweenItsLabelAndTheSearch) {
    open({}, {1280, 820});
    ASSERT_TRUE(opened);
    // The first glyph shows at once, without a fade in.
    EXPECT_DOUBLE_EQ(item("toolbar_open_search")->property("enteringOpacity").toDouble(), 1);
    EXPECT_EQ(item("toolbar_open_search")->property("leavingGlyph").toString(), u"");
    ASSERT_TRUE(spinUntil([&] { return settled(); }));
    QQuickItem* label = item("toolbar_label");
    QQuickItem* search = item("toolbar_search");
    QQuickItem* searchButton = item("toolbar_open_search");
    ASSERT_TRUE(label && search && searchButton);
    for (const bool motion : {true, false}) {
        SCOPED_TRACE(motion ? "animated" : "reduced motion");
        MotionPolicy::instance().setDesktopAnimationsForTesting(motion);
        searchButton->setProperty("leavingGlyph", QString());
        state->openMessagesSearch();
        EXPECT_TRUE(search->isVisible());
        // The search button's glyph fades out under the new one.
        EXPECT_EQ(searchButton->property("leavingGlyph").toString(), motion ? u"search" : u"");
        // The label leaves as the search comes in, not at once.
        EXPECT_EQ(label->isVisible(), motion);
        EXPECT_TRUE(spinUntil([&] { return !label->isVisible() && search->opacity() == 1; }));
        EXPECT_GT(search->width(), 200);
        state->closeMessagesSearch();
        EXPECT_EQ(search->isVisible(), motion);
        EXPECT_TRUE(label->isVisible());
        EXPECT_TRUE(spinUntil([&] { return !search->isVisible() && label->opacity() == 1; }));
    }
    MotionPolicy::instance().setDesktopAnimationsForTesting(std::nullopt);

    // The sort menu, made at its first opening: each mode with its icon, the
    // current one marked.
    EXPECT_FALSE(screen->findChild<QObject*>(QStringLiteral("toolbarSortMenu")));
    QMetaObject::invokeMethod(item("toolbar_sort"), "clicked");
    const char* icons[] = {"filter_list", "arrow_downward", "arrow_upward", "mark_chat_unread", "mark_chat_read",
                           "history"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        QQuickItem* entry = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            entry = item(("toolbarSortEntry_" + std::to_string(i)).c_str());
            return entry && entry->isVisible();
        }));
        EXPECT_EQ(QQmlProperty::read(entry, QStringLiteral("icon.name")).toString(), QString::fromLatin1(icons[i]));
        EXPECT_EQ(entry->property("checked").toBool(), i == 0);
        EXPECT_DOUBLE_EQ(entry->height(), 48);
    }
    // A mode picked sorts the list and closes the menu.
    auto* menu = screen->findChild<QObject*>(QStringLiteral("toolbarSortMenu"));
    ASSERT_TRUE(menu);
    test::click(window, item("toolbarSortEntry_1"));
    ASSERT_TRUE(spinUntil([&] { return int(state->dialogSort()) == 1; }));
    EXPECT_TRUE(spinUntil([&] { return !menu->property("visible").toBool(); })) << "the menu stays open";
    QMetaObject::invokeMethod(item("toolbar_sort"), "clicked");
    ASSERT_TRUE(spinUntil([&] { return item("toolbarSortEntry_1") && item("toolbarSortEntry_1")->isVisible(); }));
    EXPECT_TRUE(item("toolbarSortEntry_1")->property("checked").toBool());
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(spinUntil([&] { return !menu->property("visible").toBool(); }));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(MessagesHubViewTest, TheSupportPageKeepsItsBoardWhileTheFirstPageLoadsOrFailed) {
    server.holdDialogs = true;
    open({{"startSection", 1}}, {1280, 820});
    ASSERT_TRUE(opened);
    ASSERT_EQ(state->currentTab(), hubtab::kSupport);
    ASSERT_TRUE(spinUntil([&] { return !server.heldDialogs.empty(); }));
    QQuickItem* support = item("messagesHubSupportPage");
    ASSERT_TRUE(support);
    auto within = [&](const char* name) { return test::findItem(support, QString::fromLatin1(name)); };
    // The spinner and the error card sit in the list's header; its footer has
    // its own, never shown.
    auto inHeader = [&](const char* name) -> QQuickItem* {
        auto* header = within("hubSupportList")->property("headerItem").value<QQuickItem*>();
        return header ? test::findItem(header, QString::fromLatin1(name)) : nullptr;
    };
    // The board sits in the list's footer.
    auto boardShown = [&] {
        auto* footer = within("hubSupportList")->property("footerItem").value<QQuickItem*>();
        QQuickItem* board = footer ? test::findItem(footer, QStringLiteral("hubSupportBoard")) : nullptr;
        return board && board->property("active").toBool();
    };
    ASSERT_TRUE(spinUntil([&] { return inHeader("hubSupportSpinner") && inHeader("hubSupportSpinner")->isVisible(); }));
    EXPECT_TRUE(spinUntil(boardShown)) << "the board while the first page loads";
    EXPECT_FALSE(within("hubDialogsSpinner")->isVisible());

    // The first page fails: the support error card over the board.
    server.failDialogs = true;
    auto [completer, page] = server.heldDialogs.front();
    server.heldDialogs.pop_front();
    completer.completeError(MessageException(QStringLiteral("dialogs down")));
    ASSERT_TRUE(spinUntil([&] { return !state->dialogsLoading(); }));
    ASSERT_TRUE(spinUntil([&] { return inHeader("hubSupportErrorCard") && inHeader("hubSupportErrorCard")->isVisible(); }));
    EXPECT_EQ(inHeader("hubSupportErrorText")->property("text").toString(), u"dialogs down");
    EXPECT_TRUE(spinUntil(boardShown)) << "the board after a failed first page";
    EXPECT_FALSE(within("hubDialogsError")->isVisible());
    EXPECT_FALSE(within("hubDialogsEmpty")->isVisible());
    test::saveViewShot(window, QStringLiteral("messages-hub-support-failed"));

    // "Повторить" loads the first dialogs page again, and only that.
    server.failDialogs = false;
    server.holdDialogs = false;
    // (A next page may follow once rows show near the list's end.)
    auto firstPages = [&] {
        return std::count_if(server.dialogCalls.begin(), server.dialogCalls.end(),
                             [](const auto& call) { return call.start == 0; });
    };
    const auto dialogCalls = firstPages();
    const size_t chatCalls = server.chatCalls.size();
    QMetaObject::invokeMethod(inHeader("hubSupportRetry"), "clicked");
    ASSERT_TRUE(spinUntil([&] { return settled() && !state->dialogRows().isEmpty(); }));
    EXPECT_EQ(firstPages(), dialogCalls + 1);
    EXPECT_EQ(server.chatCalls.size(), chatCalls);
    EXPECT_TRUE(spinUntil([&] { return !inHeader("hubSupportErrorCard")->isVisible(); }));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// With nothing to list, the empty text stands under a gap of 120 pixels on
// the dialogs tab and of 64 on the support page.
TEST_F(MessagesHubViewTest, TheEmptyTextStandsUnderItsGap) {
    server.dialogs.clear();
    open({}, {1280, 820});
    ASSERT_TRUE(opened);
    ASSERT_TRUE(spinUntil([&] { return settled(); }));
    struct Case {
        int tab;
        const char* list;
        double gap;
        const char16_t* text;
    };
    for (const Case& c : {Case{hubtab::kAll, "hubDialogsList", 120, u"Пока нет сообщений"},
                          Case{hubtab::kSupport, "hubSupportList", 64, u"Нет диалогов с поддержкой"}}) {
        SCOPED_TRACE(c.list);
        state->selectTab(c.tab);
        QQuickItem* list = nullptr;
        QQuickItem* empty = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            list = item(c.list);
            QQuickItem* header = list ? list->property("headerItem").value<QQuickItem*>() : nullptr;
            empty = header ? test::findItem(header, QStringLiteral("hubDialogsEmpty")) : nullptr;
            return empty && empty->isVisible() && empty->height() > 0;
        }));
        EXPECT_EQ(empty->property("text").toString(), QString::fromUtf16(c.text));
        // The text's first line starts where the box ends less its lines.
        const double textTop =
            empty->mapToItem(list, QPointF(0, 0)).y() + empty->height() - empty->property("contentHeight").toDouble();
        EXPECT_NEAR(textTop, c.gap, 0.5);
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A pinned row's drag handle keeps clear of its name and its preview, also
// when both are long; in the dark and the light theme.
TEST_F(MessagesHubViewTest, APinnedRowsTextEndsBeforeItsDragHandle) {
    const QString longName = QStringLiteral("Очень длинное имя собеседника, которое не помещается в строку");
    server.dialogs[0].peerName = longName;
    server.dialogs[0].lastText = QStringLiteral("Длинное последнее сообщение, которое тянется через всю строку и дальше");
    DialogPins pins;
    pins.pmPeers << PinnedPmPeer{server.dialogs[0].peerId, longName, std::nullopt, 4, 5}
                 << PinnedPmPeer{900, longName, std::nullopt, 4, 6};
    test::runTask(DialogPins::save(pins));
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppThemeController::instance().setDark(dark);
        if (!opened) open({}, {900, 820});
        ASSERT_TRUE(opened);
        ASSERT_TRUE(spinUntil([&] { return settled() && state->pins().pmPeers.size() == 2; }));
        for (const qint64 id : {server.dialogs[0].peerId, qint64(900)}) {
            SCOPED_TRACE(id);
            QQuickItem* card = nullptr;
            ASSERT_TRUE(spinUntil([&] {
                card = item(QStringLiteral("pin_pm_tile_%1").arg(id).toLatin1());
                return card && test::findItem(card, QStringLiteral("hubPinDragHandle"));
            }));
            QQuickItem* handle = test::findItem(card, QStringLiteral("hubPinDragHandle"));
            ASSERT_TRUE(handle->isVisible());
            const double handleLeft = handle->mapToItem(card, QPointF(0, 0)).x();
            for (const char* name : {"hubDialogName", "hubDialogPreview"}) {
                QQuickItem* text = test::findItem(card, QString::fromLatin1(name));
                ASSERT_TRUE(text) << name;
                EXPECT_GT(text->width(), 40) << name;
                EXPECT_LE(text->mapToItem(card, QPointF(text->width(), 0)).x(), handleLeft) << name;
            }
        }
        test::saveViewShot(window, dark ? QStringLiteral("messages-hub-pinned-long-dark")
                                        : QStringLiteral("messages-hub-pinned-long-light"));
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(MessagesHubViewTest, TheDialogsErrorPanelRetriesTheFirstDialogsPageOnly) {
    server.failDialogs = true;
    open({}, {1280, 820});
    ASSERT_TRUE(opened);
    ASSERT_TRUE(spinUntil([&] { return settled() && item("hubDialogsError") && item("hubDialogsError")->isVisible(); }));
    server.failDialogs = false;
    auto firstPages = [&] {
        return std::count_if(server.dialogCalls.begin(), server.dialogCalls.end(),
                             [](const auto& call) { return call.start == 0; });
    };
    const auto dialogCalls = firstPages();
    const size_t chatCalls = server.chatCalls.size();
    QMetaObject::invokeMethod(item("hubDialogsError"), "retried");
    ASSERT_TRUE(spinUntil([&] { return settled() && !state->dialogRows().isEmpty(); }));
    EXPECT_EQ(firstPages(), dialogCalls + 1);
    EXPECT_EQ(server.chatCalls.size(), chatCalls) << "not the whole hub";
}

TEST_F(MessagesHubViewTest, NearTheEndTheNextPageLoadsOnce) {
    open({}, {1280, 820});
    ASSERT_TRUE(opened);
    ASSERT_TRUE(spinUntil([&] { return settled() && item("hubDialogsList"); }));
    auto* list = item("hubDialogsList");
    const size_t calls = server.dialogCalls.size();
    ASSERT_TRUE(spinUntil([&] { return list->property("contentHeight").toDouble() > list->height(); }));
    const double end = list->property("contentHeight").toDouble() - list->height();
    list->setProperty("contentY", end - 100);
    list->setProperty("contentY", end - 50);
    ASSERT_TRUE(spinUntil([&] { return settled() && !state->dialogsLoadingMore(); }));
    EXPECT_EQ(server.dialogCalls.size(), calls + 1);
    EXPECT_EQ(server.dialogCalls.back().start, 10);
}

TEST_F(MessagesHubViewTest, FriendsTabShowsStoriesCardsToolbarAndTheFilterSheet) {
    const QStringList names{"Аня Смирнова", "Борис", "Варвара", "Глеб", "Дарья", "Егор"};
    server.friends.clear();
    for (qint64 i = 0; i < 6; ++i) {
        FriendEntry f = test::fakeFriend(101 + i);
        f.user.name = names[i];
        f.user.groupTitle = QStringLiteral("Пользователь");
        if (i % 2 == 0) f.user.isOnline = true;
        f.friendsSince = clock::localNow().addDays(-i);
        server.friends << f;
    }
    server.friendsCounters.friendsTotal = 6;
    server.dialogs[0].unread = 120;  // peer 101
    for (qint64 author : {101, 103, 104, 999}) {
        UserPost p;
        p.id = author;
        p.author.id = author;
        p.author.name = QStringLiteral("author%1").arg(author);
        p.createdAt = clock::localNow().addSecs(-author);
        server.feed << p;
    }
    server.seen = {{104, clock::nowMs() / 1000}};
    open({{"startSection", 3}}, {1280, 820});
    ASSERT_TRUE(opened);
    ASSERT_TRUE(spinUntil([&] { return settled() && item("messages-friend-card-106"); }));
    EXPECT_EQ(state->currentTab(), hubtab::kFriends);
    ASSERT_TRUE(item("friendsToolbar")->isVisible());
    EXPECT_FALSE(item("messagesHubToolbar")->isVisible());
    EXPECT_EQ(item("friendsToolbarLabelText")->property("text").toString(), u"Все друзья (6)");
    ASSERT_TRUE(spinUntil([&] { return item("friendStory-104") != nullptr; })) << warnings().toStdString();
    EXPECT_TRUE(item("friendStory-101"));
    EXPECT_FALSE(item("friendStory-999")) << "a stranger's post makes no story";
    EXPECT_TRUE(item("friendsRequestsTile"));
    // The header grew from the progress to the strip and the tiles: the list
    // still shows it from its top.
    EXPECT_TRUE(spinUntil([&] { return item("friendsList")->property("atYBeginning").toBool(); }))
        << item("friendsList")->property("contentY").toDouble();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
    test::saveViewShot(window, QStringLiteral("messages-hub-friends"));

    // The sheet, made when the toolbar first asks for it: "Сбросить" then
    // closing changes nothing; "Применить" applies.
    state->applyFriendFilters(1, 1, false);
    EXPECT_FALSE(screen->findChild<QObject*>(QStringLiteral("friendsFilterSheet")));
    QMetaObject::invokeMethod(item("friendsToolbar"), "filtersRequested");
    QObject* sheet = screen->findChild<QObject*>(QStringLiteral("friendsFilterSheet"));
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->property("visible").toBool());
    QMetaObject::invokeMethod(sheet, "show");
    QMetaObject::invokeMethod(sheet, "reset");
    QMetaObject::invokeMethod(sheet, "close");
    EXPECT_EQ(state->friendsToolbarTitle(), "Непрочитанные");
    EXPECT_EQ(state->friendsActiveFilters(), 2);
    QMetaObject::invokeMethod(sheet, "show");
    QMetaObject::invokeMethod(sheet, "reset");
    QMetaObject::invokeMethod(sheet, "apply");
    EXPECT_EQ(state->friendsActiveFilters(), 0);
    EXPECT_EQ(item("friendsToolbarLabelText")->property("text").toString(), u"Все друзья (6)");
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A first friends load that fails shows the tiles and the error panel with
// its retry, which a person can see and press; once friends are held a
// failure changes nothing that shows.
TEST_F(MessagesHubViewTest, AFailedFirstFriendsLoadShowsTheErrorPanelWithItsRetry) {
    server.failFriends = true;
    open({{"startSection", 3}}, {1280, 820});
    ASSERT_TRUE(opened);
    ASSERT_TRUE(spinUntil([&] { return settled() && state->friendsError().has_value(); }));
    QQuickItem* panel = item("friendsErrorPanel");
    ASSERT_TRUE(panel);
    ASSERT_TRUE(spinUntil([&] { return panel->isVisible() && item("loadErrorRetry"); }));
    EXPECT_TRUE(item("friendsRequestsTile")->isVisible()) << "the tiles stay above the panel";
    QQuickItem* card = item("loadErrorCard");
    ASSERT_TRUE(card);
    // The whole card lies inside the panel, which stands below the tiles.
    const QRectF shown = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));
    const QRectF cardAt = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    EXPECT_GT(cardAt.height(), 0);
    EXPECT_TRUE(shown.contains(cardAt)) << "panel " << shown.height() << ", card " << cardAt.height();
    const QRectF tile = item("friendsRequestsTile")->mapRectToScene(QRectF(0, 0, 1, 1));
    EXPECT_GE(shown.top(), tile.top() + 66);
    EXPECT_GE(cardAt.left() - shown.left(), 16) << "16 of spacing around the panel";
    EXPECT_GE(cardAt.top() - shown.top(), 16);
    EXPECT_EQ(item("loadErrorTitle")->property("text").toString(), u"Не удалось загрузить друзей");
    test::saveViewShot(window, QStringLiteral("messages-hub-friends-error"));

    server.failFriends = false;
    const size_t calls = server.friendCalls.size();
    ASSERT_TRUE(test::click(window, item("loadErrorRetry")));
    ASSERT_TRUE(spinUntil([&] { return settled() && item("messages-friend-card-101"); }));
    EXPECT_EQ(server.friendCalls.size(), calls + 1);
    EXPECT_FALSE(state->friendsError().has_value());
    EXPECT_FALSE(panel->isVisible());

    server.failFriends = true;
    test::runTask(state->loadFriends(false));
    EXPECT_TRUE(state->friendsError().has_value());
    EXPECT_FALSE(panel->isVisible()) << "held friends stay, with no error shown";
    EXPECT_TRUE(item("messages-friend-card-101"));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// However narrow the tiles get, a label stays within its place before the
// arrow: up to two lines, cut with an ellipsis, never drawn over the arrow.
TEST_F(MessagesHubViewTest, TileLabelsStayBeforeTheirArrowsAtAnyWidth) {
    window.resize(QSize(640, 200));
    window.show();
    QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Messages/Hub/HubFriendTiles.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    std::unique_ptr<QQuickItem> tiles(
        qobject_cast<QQuickItem*>(component.createWithInitialProperties({{"incomingRequests", 3}})));
    ASSERT_TRUE(tiles);
    tiles->setParentItem(window.contentItem());
    for (const double width : {560.0, 300.0, 240.0, 200.0}) {
        SCOPED_TRACE(width);
        tiles->setWidth(width);
        for (const char* key : {"friendsRequestsTile", "friendsSuggestionsTile"}) {
            SCOPED_TRACE(key);
            QQuickItem* label = test::findItem(item(key), QStringLiteral("friendsTileLabel"));
            QQuickItem* arrow = test::findItem(item(key), QStringLiteral("friendsTileArrow"));
            ASSERT_TRUE(label && arrow);
            QMetaObject::invokeMethod(label, "forceLayout");
            // What the label draws ends where its box ends when it is cut
            // there, else where its text ends.
            const double drawn = label->clip() ? label->width()
                                               : std::max(label->width(), label->property("contentWidth").toDouble());
            const double end = label->mapToItem(item(key), QPointF(drawn, 0)).x();
            EXPECT_LE(end, arrow->mapToItem(item(key), QPointF(0, 0)).x() + 0.5);
            EXPECT_LE(label->property("lineCount").toInt(), 2);
        }
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(MessagesHubViewTest, OverTheBackdropTheFriendsNewsStripIsACard) {
    UserPost post;
    post.id = 1;
    post.author = server.friends[0].user;
    post.createdAt = clock::localNow().addSecs(-60);
    server.feed << post;
    open({{"startSection", 3}}, {1280, 820});
    ASSERT_TRUE(opened);
    ASSERT_TRUE(spinUntil([&] { return settled() && item("friendStory-101"); }));
    QQuickItem* card = item("friendsNewsCard");
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->isVisible()) << "plain without a backdrop";
    EXPECT_DOUBLE_EQ(item("friendsNewsList")->x(), 0);
    QQuickItem* bar = item("friendsToolbar");
    EXPECT_DOUBLE_EQ(bar->property("color").value<QColor>().alphaF(), 1) << "the plain surface";

    AppBackdropScope backdrop;
    backdrop.setSize(QSizeF(1280, 820));
    backdrop.setParentItem(window.contentItem());
    screen->setParentItem(&backdrop);
    EXPECT_TRUE(spinUntil([&] { return card->isVisible(); }));
    EXPECT_DOUBLE_EQ(card->property("radius").toDouble(), 22);
    EXPECT_DOUBLE_EQ(item("friendsNewsList")->x(), 12);
    EXPECT_LT(bar->property("color").value<QColor>().alphaF(), 1) << "the theme's overlay over the backdrop";
    EXPECT_LT(item("messagesSettingsRail")->property("color").value<QColor>().alphaF(), 1);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
    screen->setParentItem(window.contentItem());
}

TEST_F(MessagesHubViewTest, UserSearchPageShowsFoundUsersWithThePinButton) {
    UserProfile kira;
    kira.id = 5;
    kira.name = QStringLiteral("kira_neko");
    kira.groupId = 4;
    kira.groupTitle = QStringLiteral("Пользователь");
    kira.isOnline = true;
    UserSearchDelegate::setServicesForTesting(UserSearchDelegate::Services{
        [kira](QString) { return Task<QList<UserProfile>>::fromValue(QList<UserProfile>{kira, kira}); },
        [] { return Task<void>::ready(); }});
    UserSearchPinning pinning;
    pinning.toggle = [](PinnedPmPeer) { return Task<bool>::fromValue(true); };
    pinning.isPinned = [](qint64) { return false; };
    UserSearchDelegate delegate(QStringLiteral("Поиск по логину…"), pinning);
    window.resize(900, 640);
    window.show();
    QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Messages/Hub/SearchPage.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{"delegate", QVariant::fromValue(static_cast<QObject*>(&delegate))}})));
    ASSERT_TRUE(page);
    page->setParentItem(window.contentItem());
    page->setSize(QSizeF(900, 640));
    EXPECT_FALSE(item("searchClearButton")->isVisible());
    delegate.setQuery(QStringLiteral(" "));
    EXPECT_TRUE(item("searchClearButton")->isVisible()) << "any character, blanks included";
    EXPECT_EQ(item("searchNotice")->property("text").toString(), u"Введите логин (минимум 2 символа)");
    delegate.setQuery(QStringLiteral("kira"));
    ASSERT_TRUE(spinUntil([&] { return item("searchPinButton-1") != nullptr; }));
    EXPECT_EQ(item("searchPinButton-0")->property("text").toString(), u"Закрепить");
    EXPECT_EQ(QQmlProperty(item("searchPinButton-0"), QStringLiteral("icon.name")).read().toString(), u"push_pin");
    // The framed avatar of radius 20, online or not: no online mark.
    QQuickItem* avatar = item("searchRowAvatar-0");
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->property("radius").toDouble(), 20);
    EXPECT_FALSE(test::findItem(page.get(), QStringLiteral("friendOnlineDot")));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
    test::saveViewShot(window, QStringLiteral("user-search-page"));

    // Pushed, the page is made hidden: the field beside "Очистить" and a
    // row's texts beside its pin button keep their widths while hidden.
    QQuickItem* field = item("searchField");
    QQuickItem* texts = item("searchRowTexts-0");
    ASSERT_TRUE(field && texts);
    const auto widths = [&] { return std::make_pair(field->width(), texts->width()); };
    const auto shown = widths();
    page->setVisible(false);
    EXPECT_EQ(widths(), shown);
    page->setVisible(true);
    EXPECT_EQ(widths(), shown);
    page.reset();
    UserSearchDelegate::setServicesForTesting(std::nullopt);
}

// A search page answers with the pick and leaves, at once or slowly (a loaded
// machine's pop transition outlasts the opener's wait for it): the pick
// arrives, and what the page shows stays until the page has gone, and goes
// with it.
TEST_F(MessagesHubViewTest, ASearchPageKeepsItsDelegateUntilItHasGone) {
    window.resize(900, 640);
    window.show();
    for (const int leaveMs : {0, 600000}) {
        SCOPED_TRACE(leaveMs);
        QQmlComponent stackComponent(&loader.engine());
        stackComponent.setData(QStringLiteral("import QtQuick\nimport QtQuick.Controls\n"
                                              "StackView { initialItem: Item {}\n"
                                              "  popEnter: Transition {}\n"
                                              "  popExit: Transition {\n"
                                              "    NumberAnimation { property: 'opacity'; to: 0; duration: %1 } } }")
                                   .arg(leaveMs)
                                   .toUtf8(),
                               QUrl());
        std::unique_ptr<QQuickItem> stack(qobject_cast<QQuickItem*>(stackComponent.create()));
        ASSERT_TRUE(stack) << stackComponent.errorString().toStdString();
        stack->setParentItem(window.contentItem());
        stack->setSize(QSizeF(900, 640));
        RootViewRules::instance().setNavigator(stack.get());
        const auto unset = qScopeGuard([] { RootViewRules::instance().setNavigator(nullptr); });
        const auto top = [&] { return stack->property("currentItem").value<QQuickItem*>(); };

        Task<std::optional<UserProfile>> search =
            openUserSearchPage(nullptr, QStringLiteral("Поиск по логину…"), std::nullopt);
        ASSERT_TRUE(spinUntil([&] { return top() && top()->objectName() == QStringLiteral("searchPage"); }));
        const QPointer<QQuickItem> page = top();
        const QPointer<QObject> delegate = page->property("delegate").value<QObject*>();
        ASSERT_TRUE(delegate);
        UserProfile kira;
        kira.id = 5;
        kira.name = QStringLiteral("kira_neko");
        QMetaObject::invokeMethod(page, "finish", Q_ARG(QVariant, QVariant::fromValue(kira)));
        if (leaveMs == 0) {
            ASSERT_TRUE(spinUntil([&] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return !page;
            }));
        } else {
            clock.advance(std::chrono::seconds(6));
        }
        ASSERT_TRUE(spinUntil([&] { return search.isReady(); }));
        const std::optional<UserProfile> picked = search.result();
        ASSERT_TRUE(picked) << "the pick was lost";
        EXPECT_EQ(picked->id, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (leaveMs > 0) {
            ASSERT_TRUE(page) << "the page leaves slowly";
            EXPECT_TRUE(delegate) << "the page's delegate went before the page";
            EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
        }

        RootViewRules::instance().setNavigator(nullptr);
        stack.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(page);
        EXPECT_FALSE(delegate) << "the delegate stays after its page";
        EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
    }
}

// The popup a sheet's item belongs to, by the sheet's own id.
QObject* sheetOf(QQuickItem* inside) {
    QQmlContext* context = inside ? qmlContext(inside) : nullptr;
    return context ? context->objectForName(QStringLiteral("sheet")) : nullptr;
}

TEST_F(MessagesHubViewTest, ChatsTabShowsTheClosedEveningChatFirst) {
    GroupChat evening = test::fakeChat(41, QStringLiteral("Вечерний чатик"));
    evening.specialType = QStringLiteral("evening");
    evening.avatar.reset();
    evening.unread = 150;
    evening.membersCount = 120;
    server.chats.clear();
    server.chats << evening;
    const QStringList titles{"Клуб любителей меха", "Аниме-вечеринка", "Обсуждаем онгоинги", "Косплей"};
    for (qint64 i = 0; i < titles.size(); ++i) {
        GroupChat chat = test::fakeChat(42 + i, titles[i]);
        chat.avatar.reset();
        chat.lastText = QStringLiteral("Кто смотрит сегодня?");
        chat.lastMessageId = 10 + i;
        chat.unread = i == 1 ? 2 : 0;
        chat.isClosed = i == 3;
        server.chats << chat;
    }
    open({{"startSection", 2}});
    ASSERT_TRUE(opened);
    ASSERT_TRUE(spinUntil([&] { return settled() && item("chat_41") != nullptr; }));
    auto* model = item("messagesHubChatsPage")->property("model").value<QObject*>();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->property("count").toInt(), 5);
    QQuickItem* first = item("chat_41");
    EXPECT_EQ(test::findItem(first, QStringLiteral("hubChatSubtitle"))->property("text").toString(),
              u"Закрыт · откроется в 21:00 (МСК)");
    EXPECT_EQ(test::findItem(first, QStringLiteral("hubChatUnreadText"))->property("text").toString(), u"150");
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
    test::saveViewShot(window, QStringLiteral("messages-hub-chats"));

    // A member's tap on the closed evening chat shows its rules sheet.
    messagesHubPages().showToast = [](QQuickItem*, QString) {};
    state->openGroupChatWith(41);
    ASSERT_TRUE(spinUntil([&] { return item("eveningRulesStatus") != nullptr; }));
    EXPECT_TRUE(item("eveningRulesStatus")->property("text").toString().startsWith(u"До 21:00 (МСК) вход в чат закрыт"))
        << item("eveningRulesStatus")->property("text").toString().toStdString();
    QMetaObject::invokeMethod(item("eveningReminderBell"), "clicked");
    ASSERT_TRUE(spinUntil([&] { return !server.requests.isEmpty(); }));
    EXPECT_EQ(server.requests, QStringList{QStringLiteral("setGroupChatPushMute 41 0")});
    QObject* sheet = sheetOf(item("eveningRulesStatus"));
    ASSERT_TRUE(sheet);
    QMetaObject::invokeMethod(sheet, "close");
    ASSERT_TRUE(spinUntil([&] { return item("eveningRulesStatus") == nullptr; }));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(MessagesHubViewTest, ALongChatTitleTakesTwoLinesInsideItsCard) {
    server.chats.clear();
    GroupChat chat = test::fakeChat(42, QStringLiteral("Клуб любителей меха, роботов и всего, что летает, стреляет и "
                                                       "трансформируется в полнометражках девяностых")
                                               .repeated(4));
    chat.avatar.reset();
    chat.lastText = QStringLiteral("Кто смотрит сегодня вечером? Собираемся в комнате после девяти, берите чай, "
                                   "печенье и хорошее настроение, будет длинный марафон");
    chat.lastMessageId = 10;
    server.chats << chat;
    open({{"startSection", 2}});
    ASSERT_TRUE(opened);
    ASSERT_TRUE(spinUntil([&] { return settled() && item("chat_42") != nullptr; }));
    QQuickItem* card = item("chat_42");
    QQuickItem* title = test::findItem(card, QStringLiteral("hubChatTitle"));
    QQuickItem* subtitle = test::findItem(card, QStringLiteral("hubChatSubtitle"));
    ASSERT_TRUE(title && subtitle);
    EXPECT_EQ(title->property("lineCount").toInt(), 2);
    EXPECT_TRUE(title->property("truncated").toBool());
    EXPECT_EQ(subtitle->property("lineCount").toInt(), 1);
    const QRectF inCard = subtitle->mapRectToItem(card, QRectF(0, 0, subtitle->width(), subtitle->height()));
    EXPECT_LE(inCard.bottom(), card->height()) << "the preview stays inside the card";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(MessagesHubViewTest, DialogActionsSheetOpensOverTheHubAndDispatches) {
    QStringList toasts;
    messagesHubPages().showToast = [&](QQuickItem*, QString text) { toasts << text; };
    open({});
    ASSERT_TRUE(opened);
    ASSERT_TRUE(spinUntil([&] { return settled() && item("hubDialogRow0") != nullptr; }));
    QMetaObject::invokeMethod(item("hubDialogRow0")->findChild<QQuickItem*>(QStringLiteral("hubDialogActions")), "clicked");
    ASSERT_TRUE(spinUntil([&] { return item("actionsSheetEntry_delete_dialog") != nullptr; }));
    EXPECT_EQ(item("actionsSheetSubtitle")->property("text").toString(), u"Пользователь");
    EXPECT_TRUE(item("actionsSheetEntry_toggle_block"));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
    test::saveViewShot(window, QStringLiteral("dialog-actions-sheet"));
    QObject* sheet = sheetOf(item("actionsSheetHeader"));
    ASSERT_TRUE(sheet);
    QMetaObject::invokeMethod(sheet, "choose", Q_ARG(QString, QStringLiteral("toggle_peer_notify")));
    ASSERT_TRUE(spinUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(server.requests, (QStringList{"getPmBlockState 101", "setPmPushMute 101 1"}));
    EXPECT_EQ(item("actionsSheetHeader"), nullptr);

    // Archiving asks first; "Отмена" sends nothing more.
    server.requests.clear();
    state->openDialogActions(true, QString(), QVariant(), 102, QStringLiteral("peer102"));
    ASSERT_TRUE(spinUntil([&] { return item("actionsSheetHeader") != nullptr; }));
    QMetaObject::invokeMethod(sheetOf(item("actionsSheetHeader")), "choose", Q_ARG(QString, QStringLiteral("archive")));
    ASSERT_TRUE(spinUntil([&] { return item("hubConfirmCancel") != nullptr; }));
    EXPECT_EQ(item("hubConfirmYes")->property("text").toString(), u"В архив");
    QMetaObject::invokeMethod(item("hubConfirmCancel"), "clicked");
    ASSERT_TRUE(spinUntil([&] { return item("hubConfirmCancel") == nullptr; }));
    EXPECT_EQ(server.requests, QStringList{QStringLiteral("getPmBlockState 102")});
    EXPECT_TRUE(state->archive().pm.isEmpty());

    // The keyboard reaches the entries: Tab to the first, Enter chooses it.
    server.requests.clear();
    state->openDialogActions(true, QString(), QVariant(), 103, QStringLiteral("peer103"));
    ASSERT_TRUE(spinUntil([&] { return item("actionsSheetEntry_toggle_peer_notify") != nullptr; }));
    test::pressKey(window, Qt::Key_Tab);
    ASSERT_TRUE(item("actionsSheetEntry_toggle_peer_notify")->hasActiveFocus());
    test::pressKey(window, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return server.requests.size() == 2; }));
    EXPECT_EQ(server.requests.last(), QStringLiteral("setPmPushMute 103 1"));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(MessagesHubViewTest, InviteSheetListsTheChatsAndClosesOnceAdded) {
    server.chats.clear();
    GroupChat moderated = test::fakeChat(42, QStringLiteral("Аниме-вечеринка"));
    moderated.myRole = 1;
    moderated.avatar.reset();
    GroupChat created = test::fakeChat(43);
    created.title.clear();
    created.avatar.reset();
    created.myRole = 2;
    GroupChat member = test::fakeChat(44);
    server.chats << moderated << created << member;
    server.verdict.added = 1;
    QStringList toasts;
    messagesHubPages().showToast = [&](QQuickItem*, QString text) { toasts << text; };
    open({});
    ASSERT_TRUE(opened);
    ASSERT_TRUE(spinUntil([&] { return settled(); }));
    UserProfile user;
    user.id = 102;
    user.name = QStringLiteral("Борис");
    bool done = false;
    launch([&]() -> Task<void> {
        co_await state->inviteFriendToGroupChat(user);
        done = true;
    });
    ASSERT_TRUE(spinUntil([&] { return item("inviteChat_42") != nullptr; }));
    EXPECT_TRUE(item("inviteChat_43"));
    EXPECT_FALSE(item("inviteChat_44"));
    EXPECT_LT(item("inviteChat_43")->y(), item("inviteChat_42")->y()) << "the created chat first";
    EXPECT_EQ(test::findItem(item("inviteChat_43"), QStringLiteral("inviteChatAvatar"))->property("name").toString(), u"#");
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
    test::saveViewShot(window, QStringLiteral("invite-to-group-chat-sheet"));
    QMetaObject::invokeMethod(sheetOf(item("inviteSheetSpinner")), "close");
    ASSERT_TRUE(spinUntil([&] { return done; }));
    EXPECT_FALSE(server.requests.contains(QStringLiteral("addGroupChatMembers 42")));
}

}  // namespace
