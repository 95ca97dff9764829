// The friend requests page and the messages settings sheet offscreen over
// fake servers: they load without a QML warning, show what their states
// hold and keep the controls off while they must be.

#include "../core/messages/conversation_test_support.h"
#include "core/boot/app_lifecycle.h"
#include "core/messages/conversations_store.h"
#include "core/net/connectivity_monitor.h"
#include "core/net/connectivity_probe.h"
#include "messages/friends/friend_pages_api.h"
#include "messages/friends/friend_requests_screen_state.h"
#include "messages/hub/messages_hub_screen_state.h"
#include "messages/rail/conversation_list_page_state.h"
#include "messages_hub_test_support.h"
#include "route_cover_stack.h"
#include "support/fake_clock.h"
#include "support/member_face.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

using namespace quorvinel;
using test::spinUntil;

namespace {

UserProfile person(qint64 id, const char* name) {
    UserProfile u;
    u.id = id;
    u.name = QString::fromUtf8(name);
    u.groupId = 4;
    u.groupTitle = QStringLiteral("Пользователь");
    return u;
}

class FriendPagesViewTest : public test::SignedInStoreTest {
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
        resetMessagesHubSheetsForTesting();
        ConversationFetchers fetchers;
        fetchers.dialogs = [this](int limit, int start, qint64) -> Task<QList<PmDialog>> {
            co_return hubServer.dialogs.mid(start, limit);
        };
        fetchers.groupChats = [](int, int, qint64) -> Task<QList<GroupChat>> { co_return QList<GroupChat>{}; };
        ConversationsStore::instance().setFetchersForTesting(fetchers);
        ConversationListPageState::setDecorRefreshForTesting([]() -> Task<void> { co_return; });
        const char* names[] = {"Аня Смирнова", "Борис", "Варвара", "Глеб", "Дарья", "Егор"};
        for (int i = 0; i < 6; ++i) {
            PmDialog d = test::fakeDialog(101 + i, i % 3, QStringLiteral("Сообщение %1").arg(i + 1));
            d.peerName = QString::fromUtf8(names[i]);
            d.avatar.reset();
            hubServer.dialogs << d;
        }
        ConversationsStore::instance().replaceDialogs(hubServer.dialogs);
        MessagesHubApi::setForTesting(hubServer.api());

        FriendPagesApi api;
        api.getFriendRequests = [this](qint64) -> Task<FriendRequestsPage> {
            ++requestReads;
            co_return requests;
        };
        api.acceptFriendRequest = [](qint64, qint64, qint64) -> Task<FriendshipState> { co_return FriendshipState{}; };
        api.refreshDecorCatalog = [] { return Task<void>::ready(); };
        api.refreshDialogs = [] { return Task<void>::ready(); };
        api.openPublicProfile = [](QQuickItem*, qint64) {};
        FriendPagesApi::setForTesting(api);
        const auto add = [this](qint64 id, const char* direction, qint64 userId, const char* name, qint64 at) {
            FriendRequest r;
            r.id = id;
            if (direction) r.direction = QString::fromLatin1(direction);
            r.user = person(userId, name);
            if (at > 0) r.createdAt = QDateTime::fromSecsSinceEpoch(at);
            requests.page.items << r;
        };
        add(5, "incoming", 2, "newnick", 1765800000);
        requests.page.items.last().user.decorActive = true;
        requests.page.items.last().user.frameKey = QStringLiteral("frame_2");
        requests.page.items.last().user.avatarDecorKey = QStringLiteral("avatar_neko");
        add(6, nullptr, 111, "Лев", 1765713600);
        add(7, "outgoing", 112, "Мария", 1765627200);
        add(8, "archived", 113, "Нина", 0);
        requests.incomingTotal = 2;
        requests.outgoingTotal = 1;
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override {
        root.reset();
        hub.reset();
        EXPECT_TRUE(spinUntil([&] { return hubServer.pending == 0; }));
        FriendPagesApi::setForTesting(std::nullopt);
        MessagesHubApi::setForTesting(std::nullopt);
        ConversationListPageState::setDecorRefreshForTesting({});
        ConversationsStore::instance().resetForTesting();
        resetMessagesHubPagesForTesting();
        resetMessagesHubSheetsForTesting();
        ConnectivityMonitor::instance().resetForTesting();
        AppLifecycle::instance().resetForTesting();
        SignedInStoreTest::TearDown();
    }
    QObject* create(const char* url, const QVariantMap& properties, QSize size) {
        window.resize(size);
        window.show();
        QQmlComponent component(&loader.engine(), QUrl(QString::fromLatin1(url)));
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
        QObject* made = component.createWithInitialProperties(properties);
        EXPECT_TRUE(made) << component.errorString().toStdString();
        return made;
    }
    QQuickItem* item(const char* name) { return test::findItem(window.contentItem(), QString::fromLatin1(name)); }
    QString warnings() const { return loader.warnings().join(QLatin1Char('\n')); }

    // Frozen: the hub's silent refresh never runs on its own.
    test::FakeClock clock;
    test::FakeHubServer hubServer;
    FriendRequestsPage requests;
    int requestReads = 0;
    test::TempAppData appData;
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    std::unique_ptr<MessagesHubScreenState> hub;
};

TEST_F(FriendPagesViewTest, RequestsPageShowsTheTabsRowsAndTheWideRail) {
    root.reset(qobject_cast<QQuickItem*>(create("qrc:/Quorvinel/Messages/Friends/FriendRequestsScreen.qml", {},
                                                {1280, 820})));
    ASSERT_TRUE(root);
    root->setParentItem(window.contentItem());
    root->setSize(QSizeF(1280, 820));
    auto* state = root->findChild<FriendRequestsScreenState*>(QStringLiteral("friendRequestsState"));
    ASSERT_TRUE(state);
    ASSERT_TRUE(spinUntil([&] { return !state->loading(); }));
    ASSERT_TRUE(item("incomingTab") && item("outgoingTab") && item("friendRequestsRail"));
    EXPECT_EQ(item("incomingTab")->property("text").toString(), u"Входящие (2)");
    EXPECT_EQ(item("outgoingTab")->property("text").toString(), u"Исходящие (1)");
    EXPECT_TRUE(item("friendRequestsRail")->isVisible());
    EXPECT_EQ(item("friendRequestsRail")->width(), 244);
    ASSERT_TRUE(spinUntil([&] { return item("friendRequestRow-6") != nullptr; }));
    EXPECT_TRUE(item("friendRequestRow-5"));
    EXPECT_FALSE(item("friendRequestRow-8")) << "an unknown direction is in neither tab";
    QQuickItem* accept = test::findItem(item("friendRequestRow-5"), QStringLiteral("acceptRequest"));
    ASSERT_TRUE(accept);
    EXPECT_TRUE(accept->isEnabled());
    // The requester's face: the member avatar of radius 20 with the frame
    // and decoration, and no online dot (that belongs to friend cards).
    const test::MemberFace face = test::memberFaceUnder(item("friendRequestRow-5"));
    ASSERT_TRUE(face.found);
    EXPECT_FALSE(face.frame.isEmpty());
    EXPECT_FALSE(face.decoration.isEmpty());
    EXPECT_DOUBLE_EQ(test::firstMemberAvatar(item("friendRequestRow-5"))->property("radius").toDouble(), 20);
    for (const char* row : {"friendRequestRow-5", "friendRequestRow-6"})
        EXPECT_FALSE(test::findItem(item(row), QStringLiteral("friendOnlineDot"))) << row;
    test::saveViewShot(window, QStringLiteral("friend-requests"));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(FriendPagesViewTest, NarrowWindowsHaveTheSmallRailOrNone) {
    struct Row {
        QSize size;
        bool rail;
        double width;
    } rows[] = {{{700, 800}, true, 76}, {{300, 600}, false, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size.width());
        root.reset(qobject_cast<QQuickItem*>(
            create("qrc:/Quorvinel/Messages/Friends/FriendRequestsScreen.qml", {}, row.size)));
        ASSERT_TRUE(root);
        root->setParentItem(window.contentItem());
        root->setSize(QSizeF(row.size));
        ASSERT_TRUE(spinUntil([&] { return window.width() == row.size.width(); }));
        QQuickItem* rail = item("friendRequestsRail");
        ASSERT_TRUE(rail);
        EXPECT_EQ(rail->isVisible(), row.rail);
        EXPECT_EQ(rail->width(), row.width);
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(FriendPagesViewTest, UsersPageLoadsInEveryMode) {
    for (const char* mode : {"friends", "mutual", "suggestions"}) {
        SCOPED_TRACE(mode);
        FriendPagesApi api = FriendPagesApi::current();
        api.getFriendsList = [](int, qint64, int, std::optional<qint64>) -> Task<PagedResult<FriendEntry>> {
            PagedResult<FriendEntry> page;
            FriendEntry f;
            f.user = person(31, "Вера");
            f.friendsSince = QDateTime::fromSecsSinceEpoch(1700000000);
            page.items << f;
            co_return page;
        };
        api.getMutualFriends = [api](int limit, qint64, qint64 me) { return api.getFriendsList(limit, me, 0, {}); };
        api.getFriendSuggestions = [](qint64) -> Task<PagedResult<FriendSuggestion>> {
            PagedResult<FriendSuggestion> page;
            page.items << FriendSuggestion{person(201, "Алиса"), 3};
            co_return page;
        };
        FriendPagesApi::setForTesting(api);
        root.reset(qobject_cast<QQuickItem*>(create("qrc:/Quorvinel/Messages/Friends/FriendUsersScreen.qml",
                                                    {{"mode", mode}, {"title", "Друзья"}, {"userId", 9}},
                                                    {1000, 700})));
        ASSERT_TRUE(root);
        root->setParentItem(window.contentItem());
        root->setSize(QSizeF(1000, 700));
        const char* rowName = QByteArray(mode) == "suggestions" ? "friendUserRow-201" : "friendUserRow-31";
        ASSERT_TRUE(spinUntil([&] { return item(rowName) != nullptr; }));
        EXPECT_EQ(item("friendUsersRail")->width(), 244);
        // The framed avatar of radius 20, without an online mark.
        QQuickItem* avatar = test::findItem(item(rowName), QStringLiteral("friendRowAvatar"));
        ASSERT_TRUE(avatar);
        EXPECT_EQ(avatar->property("radius").toDouble(), 20);
        EXPECT_FALSE(test::findItem(item(rowName), QStringLiteral("friendOnlineDot")));
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A click on a row's button is the button's alone; a click on the row's own
// ground opens the profile. Pressed through the window, as a person does.
TEST_F(FriendPagesViewTest, ARowsButtonsActAloneAndItsGroundOpensTheProfile) {
    QList<qint64> profiles;
    QList<qint64> dialogs;
    int invites = 0;
    QList<qint64> sentTo;
    FriendPagesApi api = FriendPagesApi::current();
    api.getFriendsList = [](int, qint64, int, std::optional<qint64>) -> Task<PagedResult<FriendEntry>> {
        PagedResult<FriendEntry> page;
        FriendEntry f;
        f.user = person(31, "Вера");
        page.items << f;
        co_return page;
    };
    api.getFriendSuggestions = [](qint64) -> Task<PagedResult<FriendSuggestion>> {
        PagedResult<FriendSuggestion> page;
        page.items << FriendSuggestion{person(201, "Алиса"), 3};
        co_return page;
    };
    api.sendFriendRequest = [&sentTo](qint64 peer, qint64) -> Task<FriendshipState> {
        sentTo << peer;
        co_return FriendshipState{};
    };
    api.openPublicProfile = [&profiles](QQuickItem*, qint64 id) { profiles << id; };
    FriendPagesApi::setForTesting(api);
    messagesHubPages().openPmDialog = [&dialogs](QQuickItem*, PmDialogOpenArgs args) -> Task<void> {
        dialogs << args.peerId;
        co_return;
    };
    messagesHubSheets().showInviteToGroupChatSheet = [&invites](QQuickItem*, UserProfile) -> Task<bool> {
        ++invites;
        co_return false;
    };
    struct Case {
        const char* url;
        QVariantMap properties;
        const char* row;
        const char* button;  // none: the row's ground
    } cases[] = {
        {"qrc:/Quorvinel/Messages/Friends/FriendUsersScreen.qml", {{"mode", "friends"}, {"title", "Друзья"}, {"userId", 9}},
         "friendUserRow-31", "messageFriend"},
        {"qrc:/Quorvinel/Messages/Friends/FriendUsersScreen.qml", {{"mode", "friends"}, {"title", "Друзья"}, {"userId", 9}},
         "friendUserRow-31", "inviteToChat"},
        {"qrc:/Quorvinel/Messages/Friends/FriendUsersScreen.qml", {{"mode", "suggestions"}, {"title", "Возможные друзья"}},
         "friendUserRow-201", "addFriend"},
        {"qrc:/Quorvinel/Messages/Friends/FriendRequestsScreen.qml", {}, "friendRequestRow-5", "acceptRequest"},
        {"qrc:/Quorvinel/Messages/Friends/FriendUsersScreen.qml", {{"mode", "friends"}, {"title", "Друзья"}, {"userId", 9}},
         "friendUserRow-31", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + (c.button ? c.button : "ground"));
        profiles.clear();
        dialogs.clear();
        invites = 0;
        sentTo.clear();
        root.reset(qobject_cast<QQuickItem*>(create(c.url, c.properties, {1000, 700})));
        ASSERT_TRUE(root);
        root->setParentItem(window.contentItem());
        root->setSize(QSizeF(1000, 700));
        ASSERT_TRUE(spinUntil([&] { return item(c.row) != nullptr; }));
        QQuickItem* row = item(c.row);
        if (c.button) {
            QQuickItem* button = test::findItem(row, QString::fromLatin1(c.button));
            ASSERT_TRUE(button);
            ASSERT_TRUE(test::click(window, button));
            ASSERT_TRUE(spinUntil([&] { return !dialogs.isEmpty() || invites > 0 || !sentTo.isEmpty() || requestReads > 1; }));
            EXPECT_TRUE(profiles.isEmpty()) << "the button's press also opened the profile";
        } else {
            ASSERT_TRUE(test::click(window, row, QPointF(row->width() / 2, row->height() / 2)));
            ASSERT_TRUE(spinUntil([&] { return !profiles.isEmpty(); }));
            EXPECT_EQ(profiles, QList<qint64>{31});
            EXPECT_TRUE(dialogs.isEmpty());
        }
        requestReads = 0;
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The friends page's rail lists the signed-in user's friends: placeholder
// rows while they load and the empty mark when there are none, never the
// stored dialogs in their place (a tap on one would open it as a friend's).
TEST_F(FriendPagesViewTest, TheUsersPageRailListsFriendsEvenBeforeAnyCameOrWithNone) {
    Completer<PagedResult<FriendEntry>> friends;
    FriendPagesApi api = FriendPagesApi::current();
    api.getFriendsList = [&friends](int, qint64, int, std::optional<qint64>) { return friends.task(); };
    FriendPagesApi::setForTesting(api);
    root.reset(qobject_cast<QQuickItem*>(create("qrc:/Quorvinel/Messages/Friends/FriendUsersScreen.qml",
                                                {{"mode", "friends"}, {"title", "Друзья"}, {"userId", 1}},
                                                {1000, 700})));
    ASSERT_TRUE(root);
    root->setParentItem(window.contentItem());
    root->setSize(QSizeF(1000, 700));
    QQuickItem* railItem = item("friendUsersRail");
    ASSERT_TRUE(railItem);
    auto* rail = railItem->property("state").value<ConversationListPageState*>();
    ASSERT_TRUE(rail);
    ASSERT_FALSE(ConversationsStore::instance().dialogs().items.isEmpty());
    ASSERT_TRUE(spinUntil([&] { return rail->showsPlaceholders(); })) << "loading: the placeholder rows";
    EXPECT_TRUE(rail->rows().isEmpty());
    friends.complete(PagedResult<FriendEntry>{});
    ASSERT_TRUE(spinUntil([&] { return !rail->showsPlaceholders(); }));
    EXPECT_TRUE(rail->rows().isEmpty()) << "no friends: no rows, not the dialogs";
    EXPECT_EQ(rail->currentLayoutKey(), "pm:friends:expanded");
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A friends page pushed is made hidden: its rail's width, and the body
// beside it, follow the layout's condition, so the page lays out once, not
// again as it shows.
TEST_F(FriendPagesViewTest, APageMadeHiddenKeepsItsRailAndBodyAsItShows) {
    FriendPagesApi api = FriendPagesApi::current();
    api.getFriendsList = [](int, qint64, int, std::optional<qint64>) -> Task<PagedResult<FriendEntry>> {
        co_return PagedResult<FriendEntry>{};
    };
    FriendPagesApi::setForTesting(api);
    struct Case {
        const char* url;
        QVariantMap properties;
        const char* rail;
        const char* body;
        QSize size;
        double railWidth;
    } cases[] = {
        {"qrc:/Quorvinel/Messages/Friends/FriendRequestsScreen.qml", {}, "friendRequestsRail", "friendRequestsBody",
         {1280, 820}, 244},
        {"qrc:/Quorvinel/Messages/Friends/FriendRequestsScreen.qml", {}, "friendRequestsRail", "friendRequestsBody",
         {300, 600}, 0},
        {"qrc:/Quorvinel/Messages/Friends/FriendUsersScreen.qml", {{"mode", "friends"}, {"title", "Друзья"}},
         "friendUsersRail", "friendUsersBody", {1000, 700}, 244},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.url) + " " + std::to_string(c.size.width()));
        root.reset(qobject_cast<QQuickItem*>(create(c.url, c.properties, c.size)));
        ASSERT_TRUE(root);
        root->setVisible(false);
        root->setParentItem(window.contentItem());
        root->setSize(QSizeF(c.size));
        ASSERT_TRUE(spinUntil([&] { return window.width() == c.size.width(); }));
        QQuickItem* rail = item(c.rail);
        QQuickItem* body = item(c.body);
        ASSERT_TRUE(rail && body);
        const auto place = [&] { return std::make_pair(rail->width(), body->x()); };
        EXPECT_EQ(place(), std::make_pair(c.railWidth, c.railWidth)) << "made hidden";
        root->setVisible(true);
        EXPECT_EQ(rail->isVisible(), c.railWidth > 0);
        EXPECT_EQ(place(), std::make_pair(c.railWidth, c.railWidth)) << "shown";
        root->setVisible(false);
        EXPECT_EQ(place(), std::make_pair(c.railWidth, c.railWidth)) << "hidden again";
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A friends page covered by another page in its stack tells its rail so:
// the rail's periodic refresh then reloads nothing until the page is on top
// again.
TEST_F(FriendPagesViewTest, APageCoveredInItsStackTellsItsRailItsRouteIsNotCurrent) {
    FriendPagesApi api = FriendPagesApi::current();
    api.getFriendsList = [](int, qint64, int, std::optional<qint64>) -> Task<PagedResult<FriendEntry>> {
        co_return PagedResult<FriendEntry>{};
    };
    FriendPagesApi::setForTesting(api);
    const struct Case {
        const char* page;
        const char* rail;
    } cases[] = {
        {"FriendRequestsScreen {}", "friendRequestsRail"},
        {"FriendUsersScreen { mode: \"friends\"; title: \"Друзья\" }", "friendUsersRail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        window.resize(1280, 820);
        window.show();
        QQmlComponent component(&loader.engine());
        component.setData(test::routeCoverStackQml("import Quorvinel.Messages.Friends", c.page),
                          QUrl(QStringLiteral("qrc:/friend-pages-test/Stack.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(root);
        root->setParentItem(window.contentItem());
        ASSERT_TRUE(spinUntil([&] { return item(c.rail) != nullptr; }));
        auto* rail = item(c.rail)->property("state").value<ConversationListPageState*>();
        ASSERT_TRUE(rail);
        test::expectRailFollowsCover(root.get(), *rail);
        root.reset();
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(FriendPagesViewTest, SettingsSheetShowsTheHubsValuesAndHoldsTheFriendControlsUntilLoaded) {
    hubServer.friendSettings.pmPrivacy = QStringLiteral("friends");
    hubServer.failSettingsRead = true;
    hub = std::make_unique<MessagesHubScreenState>();
    hub->start();
    ASSERT_TRUE(spinUntil([&] { return !hub->friendsLoading() && !hub->dialogsLoading(); }));
    window.resize(1280, 820);
    window.show();
    QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Messages/Hub/MessagesSettingsSheet.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    std::unique_ptr<QObject> sheet(component.createWithInitialProperties(
        {{"hub", QVariant::fromValue<QObject*>(hub.get())}, {"parent", QVariant::fromValue<QObject*>(window.contentItem())}}));
    ASSERT_TRUE(sheet) << component.errorString().toStdString();
    QMetaObject::invokeMethod(sheet.get(), "open");
    ASSERT_TRUE(spinUntil([&] { return item("messagesSettingsTitle") != nullptr; }));
    QQuickItem* scope = item("scope-pmPrivacy");
    ASSERT_TRUE(scope);
    EXPECT_FALSE(scope->isEnabled()) << "no friend control before the settings were read";

    hubServer.failSettingsRead = false;
    test::runTask(hub->loadFriends(false));
    EXPECT_TRUE(scope->isEnabled());
    EXPECT_EQ(scope->property("value").toString(), u"friends");
    QQuickItem* mute = item("sheetPmMuteExceptAdmin");
    ASSERT_TRUE(mute);
    EXPECT_TRUE(mute->isEnabled());
    ASSERT_TRUE(item("chatOrderSegment-top"));
    test::saveViewShot(window, QStringLiteral("messages-settings-sheet"));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

}  // namespace
