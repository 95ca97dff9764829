// Every screen opens from where a user looks for it, with the whole app's
// views and the areas' start-up wiring, against the stand-in on loopback:
// the pages pushed by name, the notices' materials, every author's and
// member's profile, the room's "Написать", the post editor and the feed after
// it, the invitation into a chat, a group chat's search, a guest's sign-in,
// and a clicked "pm:N" toast. Under an X display of its own; the two journeys
// write their shots into $QUORVINEL_SHOT_DIR.
#include "core/app_language.h"
#include "core/async/task.h"
#include "core/messages/messages_api.h"
#include "core/session/user_session.h"
#include "core/notices/app_notices_api.h"
#include "core/notices/notice_readers.h"
#include "core/posts/external_link_opener.h"
#include "core/settings/app_settings.h"
#include "core/startup/start_routines.h"
#include "games/wheel/screen/daily_wheel_screen_state.h"
#include "messages/group_chat/group_chat_screen_state.h"
#include "messages/hub/search/search_delegates.h"
#include "messages/pm/pm_dialog_screen_state.h"
#include "profile/own/user_profile_screen_state.h"
#include "profile/public/public_profile_state.h"
#include "rooms/screen/watch_room_screen_state.h"
#include "shell/notices/notice_presenter.h"
#include "shell/root/root_notification_router.h"
#include "shell/root/root_pages.h"
#include "shell/rootview/root_view_rules.h"
#include "shell/signin/sign_in_screen_state.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/anime_watch_tab_state.h"
#include "social/comments/anime_comments_sheet_state.h"
#include "social/feed/user_posts_feed_services.h"
#include "social/post/user_post_editor_state.h"
#include "stand_in_client_test.h"
#include "support/qml_test_loader.h"
#include "support/mouse_clicks.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <QJSValue>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

#include <memory>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::findItem;
using test::patience;
using test::runTask;
using test::saveViewShot;
using test::spinUntil;

// The start routines that wire the screens into each other, as the app runs them.
const QStringList kWiring = {
    QStringLiteral("RootTabScreens.messages"),          QStringLiteral("PublicProfileScreen.page"),
    QStringLiteral("UserPostScreen.registerOpeners"),   QStringLiteral("UserPostsFeed.registerHomeHooks"),
    QStringLiteral("SiteNewsList.registerHomeHook"),    QStringLiteral("GroupChatScreenHooks.navigation"),
    QStringLiteral("GroupChatScreenHooks.railView"),    QStringLiteral("WatchRoomScreen.navigation"),
    QStringLiteral("DailyWheelScreen.registerRootPage"), QStringLiteral("FriendPages.pages"),
    QStringLiteral("RootTabScreens.achievementsTop"),   QStringLiteral("RootTabScreens.tournaments"),
    QStringLiteral("InAppWebViewScreen.registerOpener"), QStringLiteral("AnimeWatchTab.signInSheet"),
};

class ReachableScreens : public test::StandInClientTest {
protected:
    void SetUp() override {
        StandInClientTest::SetUp();
        if (HasFatalFailure()) return;
        service.setMediaFolder(QStringLiteral(QUORVINEL_STAND_IN_MEDIA));
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        runTask(AppSettings::instance().load());
        AppSettings::instance().setUiMode(AppUiMode::Desktop);
        followAppLanguage(loader.engine());
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        window.resize(QSize(1280, 860));
        window.show();
        QQmlComponent component(&loader.engine());
        component.setData("import QtQuick\nimport QtQuick.Controls\nStackView { initialItem: Item {} }", QUrl());
        stack.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(stack) << component.errorString().toStdString();
        stack->setParentItem(window.contentItem());
        stack->setSize(QSizeF(1280, 860));
        RootViewRules::instance().setNavigator(stack.get());
        int ran = 0;
        for (const StartRoutine& routine : StartRoutines::instance().inPhase(StartPhase::BeforeFirstFrame)) {
            if (!kWiring.contains(routine.name)) continue;
            runTask(routine.run());
            ++ran;
        }
        ASSERT_EQ(ran, kWiring.size()) << "a wiring routine is gone or renamed";
    }
    void TearDown() override {
        if (stack) {
            closeAll();
            RootViewRules::instance().setNavigator(nullptr);
            stack.reset();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setAppLanguageSource({});
        StandInClientTest::TearDown();
    }

    void signIn(qint64 id = 1) {
        UserAccount account;
        account.id = id;
        account.name = id == 1 ? QStringLiteral("demo") : QStringLiteral("newnick");
        account.userHash = QStringLiteral("stand-in-session-") + QString::number(id);
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }

    int depth() const { return stack->property("depth").toInt(); }
    QObject* top() const { return stack->property("currentItem").value<QObject*>(); }
    // The screen the top page's frame loaded, once it has.
    QQuickItem* shownScreen() const {
        auto* frame = qobject_cast<QQuickItem*>(top());
        QQuickItem* content = frame ? findItem(frame, QStringLiteral("pushedPageContent")) : nullptr;
        return content ? content->property("item").value<QQuickItem*>() : nullptr;
    }
    // The top page is `name` and its screen is up.
    bool shows(const QString& name) const { return top() && top()->objectName() == name && shownScreen(); }
    void closeTop() {
        const int before = depth();
        if (before <= 1) return;
        QObject* page = top();
        if (page->metaObject()->indexOfMethod("close(QVariant)") >= 0) {
            QMetaObject::invokeMethod(page, "close", Q_ARG(QVariant, QVariant(-1)));
        } else {
            QJSValue view = loader.engine().toScriptValue(stack.get());
            view.property(QStringLiteral("pop")).callWithInstance(view);
        }
        EXPECT_TRUE(spinUntil([&] { return depth() < before; }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void closeAll() {
        for (int guard = 0; depth() > 1 && guard < 8; ++guard) closeTop();
    }
    QString warnings() const { return loader.warnings().join(QLatin1Char('\n')); }

    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> stack;
};

// Each value the page was handed reached a property of its screen under that name.
::testing::AssertionResult tookEveryInput(QObject* screen, const QVariantMap& inputs) {
    for (auto it = inputs.cbegin(); it != inputs.cend(); ++it) {
        const QByteArray name = it.key().toUtf8();
        if (screen->metaObject()->indexOfProperty(name.constData()) < 0) {
            return ::testing::AssertionFailure() << "the screen has no property " << name.constData();
        }
        const QVariant shown = screen->property(name.constData());
        const QVariant given = it.value();
        const bool same = given.typeId() == QMetaType::QString ? shown.toString() == given.toString()
                          : given.typeId() == QMetaType::Bool  ? shown.toBool() == given.toBool()
                          : !given.isValid() || given.isNull() ? true
                                                               : shown.toDouble() == given.toDouble();
        if (!same) {
            return ::testing::AssertionFailure() << name.constData() << ": " << shown.toString().toStdString()
                                                 << " for " << given.toString().toStdString();
        }
    }
    return ::testing::AssertionSuccess();
}

using RootPagesTest = ReachableScreens;

TEST_F(RootPagesTest, EveryPushedPageNameOpensItsScreen) {
    signIn();
    PmDialogPageArgs dialog;
    dialog.peerId = 2;
    dialog.peerName = QStringLiteral("newnick");
    dialog.peerAvatarUrl = service.baseUrl() + QStringLiteral("/uploads/fotos/avatar_102.jpg");
    dialog.peerGroupId = 14;
    dialog.unreadCount = 3;
    struct Row {
        const char* name;
        QVariantMap properties;
    };
    const Row rows[] = {
        {"pmDialogScreen", pmDialogPageProperties(dialog)},
        {"groupChatScreen", groupChatPageProperties(40, QStringLiteral("Клуб любителей меха"), QString())},
        {"messagesHubScreen", {{QStringLiteral("startSection"), 0}}},
        {"userPostsFeedScreen", {{QStringLiteral("authorUserId"), 2}, {QStringLiteral("title"), QStringLiteral("Посты newnick")}}},
        {"userPostsFeedScreen", {}},
        {"userPostScreen", {{QStringLiteral("postId"), 502}}},
        {"userPostScreen",
         {{QStringLiteral("postId"), 502}, {QStringLiteral("postTitle"), QStringLiteral("Кадры")},
          {QStringLiteral("dashboard"), true}}},
        {"publicProfileScreen", publicProfilePageProperties(2, true)},
        {"friendUsersScreen",
         {{QStringLiteral("mode"), QStringLiteral("friends")}, {QStringLiteral("userId"), 2},
          {QStringLiteral("title"), QStringLiteral("Друзья")}}},
        {"achievementsTopScreen", {{QStringLiteral("userId"), 1}}},
        {"tournamentsScreen",
         {{QStringLiteral("initialTournamentId"), 7}, {QStringLiteral("initialRoundNo"), 3},
          {QStringLiteral("standalone"), true}}},
    };
    for (const Row& row : rows) {
        const QString name = QString::fromUtf8(row.name);
        SCOPED_TRACE(row.name);
        Task<QVariant> pushed = pushRootPage(stack.get(), name, QStringLiteral("Страница"), row.properties);
        ASSERT_TRUE(spinUntil([&] { return shows(name); }, patience(20s))) << "no screen for " << row.name;
        EXPECT_TRUE(tookEveryInput(shownScreen(), row.properties));
        QQuickItem* standIn = findItem(qobject_cast<QQuickItem*>(top()), QStringLiteral("pushedPageTitle"));
        EXPECT_TRUE(!standIn || !standIn->isVisible());
        // Closed at once, while the screen may still be loading.
        closeTop();
        ASSERT_TRUE(spinUntil([&] { return pushed.isReady(); }));
        EXPECT_EQ(depth(), 1);
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(RootPagesTest, APushTwiceOpensOnePageAndAnUnknownNameTheFrame) {
    signIn();
    const QVariantMap inputs = publicProfilePageProperties(2, false);
    Task<QVariant> first = pushRootPage(stack.get(), QStringLiteral("publicProfileScreen"), QString(), inputs);
    Task<QVariant> second = pushRootPage(stack.get(), QStringLiteral("publicProfileScreen"), QString(), inputs);
    EXPECT_TRUE(second.isReady()) << "a double tap";
    EXPECT_EQ(depth(), 2);
    // Another user is another page.
    Task<QVariant> other = pushRootPage(stack.get(), QStringLiteral("publicProfileScreen"), QString(),
                                        publicProfilePageProperties(4, false));
    EXPECT_EQ(depth(), 3);
    closeAll();
    ASSERT_TRUE(spinUntil([&] { return first.isReady() && other.isReady(); }));

    Task<QVariant> unknown = pushRootPage(stack.get(), QStringLiteral("noSuchScreen"), QStringLiteral("Нет такой"), {});
    auto* frame = qobject_cast<QQuickItem*>(top());
    ASSERT_NE(frame, nullptr);
    QQuickItem* title = findItem(frame, QStringLiteral("pushedPageTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Нет такой"));
    closeTop();
    EXPECT_TRUE(spinUntil([&] { return unknown.isReady(); }));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

using NoticeTargetsTest = ReachableScreens;

TEST_F(NoticeTargetsTest, EachKindOpensItsScreen) {
    signIn();
    service.setMethodSwitch(QStringLiteral("getAppNotifications"), QStringLiteral("notice_targets"));
    const QList<Json> notices = runTask(fetchAppNotices(1));
    struct Row {
        const char* page;
        QVariantMap shown;
    };
    // The stand-in's notices, in order: a user post, a profile, a chat, the feed.
    const Row rows[] = {
        {"userPostScreen", {{QStringLiteral("postId"), 502}}},
        {"publicProfileScreen", {{QStringLiteral("userId"), 2}, {QStringLiteral("fromConversations"), false}}},
        {"groupChatScreen", {{QStringLiteral("chatId"), 40}, {QStringLiteral("title"), QStringLiteral("Клуб любителей меха")}}},
        {"userPostsFeedScreen",
         {{QStringLiteral("authorUserId"), 0}, {QStringLiteral("title"), QString()}, {QStringLiteral("hashtag"), QString()}}},
    };
    ASSERT_EQ(notices.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].page);
        const std::optional<NoticeTargetRoute> route = noticeTargetRoute(notices[int(i)]);
        ASSERT_TRUE(route);
        Task<void> opened = NoticeScreenHooks::instance().openRoute(*route);
        ASSERT_TRUE(spinUntil([&] { return shows(QString::fromUtf8(rows[i].page)); }, patience(20s)));
        EXPECT_TRUE(tookEveryInput(shownScreen(), rows[i].shown));
        EXPECT_FALSE(opened.isReady()) << "the route lasts as long as its page";
        closeTop();
        ASSERT_TRUE(spinUntil([&] { return opened.isReady(); }));
        EXPECT_NO_THROW(runTask(opened));
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

using ProfileOpenersTest = ReachableScreens;

TEST_F(ProfileOpenersTest, EveryAuthorAndMemberOpensTheirProfile) {
    signIn();
    struct Row {
        const char* who;
        std::function<Task<void>(qint64 userId)> open;
        bool fromConversations;
        bool waitsForTheClose;
    };
    const Row rows[] = {
        {"group chat author",
         [](qint64 id) -> Task<void> {
             GroupChatScreenHooks::instance().openPublicProfile(id);
             co_return;
         },
         true, false},
        {"comment author",
         [](qint64 id) -> Task<void> {
             AnimeCommentsSheetServices::instance().openPublicProfile(nullptr, id);
             co_return;
         },
         false, false},
        {"post card author",
         [](qint64 id) -> Task<void> {
             UserPostsFeedOpeners::instance().openPublicProfile(nullptr, id);
             co_return;
         },
         false, false},
        {"a profile's friend",
         [](qint64 id) -> Task<void> {
             publicProfileHooks().openPublicProfile(nullptr, id);
             co_return;
         },
         false, false},
        {"wheel winner", [](qint64 id) { return DailyWheelScreenHooks::instance().openPublicProfile(id); }, false, true},
        {"room member",
         [](qint64 id) -> Task<void> {
             Completer<void> back;
             WatchRoomScreenState::navigation().openProfile(nullptr, id, [back]() mutable { back.complete(); });
             co_await back.task();
         },
         false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.who);
        ASSERT_TRUE(row.open);
        Task<void> opened = row.open(2);
        ASSERT_TRUE(spinUntil([&] { return shows(QStringLiteral("publicProfileScreen")); }, patience(20s)));
        EXPECT_TRUE(tookEveryInput(shownScreen(), publicProfilePageProperties(2, row.fromConversations)));
        if (row.waitsForTheClose) EXPECT_FALSE(opened.isReady());
        closeTop();
        ASSERT_TRUE(spinUntil([&] { return opened.isReady(); }));
        // No user: no page.
        Task<void> none = row.open(0);
        EXPECT_TRUE(spinUntil([&] { return none.isReady(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(depth(), 1);
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

using WatchRoomMemberActionsTest = ReachableScreens;

TEST_F(WatchRoomMemberActionsTest, ProfileAndMessageOpenTheirScreens) {
    signIn();
    WatchRoomMember member;
    member.userId = 2;
    member.name = QStringLiteral("newnick");
    member.avatar = service.baseUrl() + QStringLiteral("/uploads/fotos/avatar_102.jpg");
    member.userGroup = 14;
    int back = 0;
    WatchRoomScreenState::navigation().openPersonalMessage(nullptr, member, [&] { ++back; });
    ASSERT_TRUE(spinUntil([&] { return shows(QStringLiteral("pmDialogScreen")); }, patience(20s)));
    EXPECT_TRUE(tookEveryInput(shownScreen(), {{QStringLiteral("peerId"), 2},
                                               {QStringLiteral("peerName"), QStringLiteral("newnick")},
                                               {QStringLiteral("peerAvatarUrl"), member.avatar},
                                               {QStringLiteral("peerGroupId"), 14}}));
    EXPECT_EQ(back, 0) << "the room's controls come back after the page";
    closeTop();
    ASSERT_TRUE(spinUntil([&] { return back == 1; }));

    WatchRoomScreenState::navigation().openProfile(nullptr, member.userId, [&] { ++back; });
    ASSERT_TRUE(spinUntil([&] { return shows(QStringLiteral("publicProfileScreen")); }, patience(20s)));
    EXPECT_TRUE(tookEveryInput(shownScreen(), publicProfilePageProperties(2, false)));
    closeTop();
    ASSERT_TRUE(spinUntil([&] { return back == 2; }));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

using UserProfileScreenTest = ReachableScreens;

TEST_F(UserProfileScreenTest, NewPostOpensTheEditorThenTheFeed) {
    signIn();
    UserProfileScreenState profile;
    profile.setView(stack.get());
    profile.openNewPost();
    UserPostEditorState* editor = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        return top() && (editor = top()->property("editorState").value<UserPostEditorState*>()) != nullptr;
    }));
    UserPost published;
    published.id = 777;
    published.title = QStringLiteral("Новый пост");
    emit editor->finished(QVariant::fromValue(published));
    // The editor gives way to the own posts, headed "Мои посты".
    ASSERT_TRUE(spinUntil([&] {
        return top() && top()->property("title").toString() == QStringLiteral("Мои посты");
    })) << "depth " << depth() << ", top " << (top() ? top()->objectName().toStdString() : "none");
    EXPECT_EQ(depth(), 2);
    EXPECT_EQ(top()->property("authorUserId").toDouble(), 1);
    closeAll();

    // Left without a post: no feed.
    profile.openNewPost();
    ASSERT_TRUE(spinUntil([&] { return top() && top()->property("editorState").value<UserPostEditorState*>(); }));
    closeTop();
    QCoreApplication::processEvents();
    EXPECT_EQ(depth(), 1);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

using PublicProfileActionsTest = ReachableScreens;

TEST_F(PublicProfileActionsTest, InviteToGroupChatOpensTheSheet) {
    struct Row {
        const char* who;
        qint64 viewer;  // 0: a guest
        qint64 shown;
        bool sheet;
    };
    const Row rows[] = {
        {"a guest", 0, 2, false},
        {"another user", 1, 2, true},
        {"oneself", 1, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.who);
        if (row.viewer > 0 && UserSession::instance().currentUserId() != row.viewer) signIn(row.viewer);
        UserProfile user;
        user.id = row.shown;
        user.name = row.shown == 2 ? QStringLiteral("newnick") : QStringLiteral("demo");
        publicProfileHooks().inviteToGroupChat(stack.get(), user);
        // The sheet's body: its chats, or its wait, failure or empty line.
        const auto sheetShown = [&] {
            for (const char* part : {"inviteSheetList", "inviteSheetEmpty", "inviteSheetSpinner", "inviteSheetError"}) {
                if (findItem(window.contentItem(), QString::fromUtf8(part))) return true;
            }
            return false;
        };
        if (!row.sheet) {
            QCoreApplication::processEvents();
            EXPECT_FALSE(sheetShown());
            continue;
        }
        ASSERT_TRUE(spinUntil(sheetShown));
        // A press outside the sheet closes it.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &release);
        EXPECT_TRUE(spinUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !sheetShown();
        }));
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

using AnimeWatchTabSignInTest = ReachableScreens;

TEST_F(AnimeWatchTabSignInTest, GuestActionsOpenTheSignInSheet) {
    watch::AnimeWatchTabState tab;
    tab.setView(stack.get());
    const auto& open = watch::AnimeWatchTabHooks::instance().openSignInSheet;
    ASSERT_TRUE(open);
    int signedIn = 0;
    open(tab, [&] { ++signedIn; });
    // The sheet is the host's until it closes.
    SignInScreenState* state = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        for (QObject* child : stack->children()) {
            if (auto* s = qobject_cast<SignInScreenState*>(child->property("screenState").value<QObject*>())) state = s;
        }
        return state != nullptr;
    }));
    state->loginField()->setText(QStringLiteral("demo"));
    state->passwordField()->setText(QStringLiteral("demo"));
    runTask(state->submitLogin());
    EXPECT_EQ(UserSession::instance().currentUserId(), 1);
    EXPECT_EQ(signedIn, 1) << "the action after signing in runs once";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(signedIn, 1);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

using GroupChatSearchTest = ReachableScreens;

// The chat's screen state once its first page has loaded.
GroupChatScreenState* loadedChat(QQuickItem* screen) {
    GroupChatScreenState* state = nullptr;
    spinUntil([&] {
        state = screen ? screen->findChild<GroupChatScreenState*>(QStringLiteral("groupChatScreenState")) : nullptr;
        return state && state->list().messages().size() > 0;
    }, patience(20s));
    return state;
}

// Types `query` into the open search page and waits for its rows.
SearchDelegate* searchFor(QObject* page, const QString& query) {
    auto* delegate = page ? page->property("delegate").value<SearchDelegate*>() : nullptr;
    if (!delegate) return nullptr;
    delegate->setQuery(query);
    delegate->submit();
    spinUntil([&] { return !delegate->rows().isEmpty(); }, patience(20s));
    return delegate;
}

TEST_F(GroupChatSearchTest, ThePickedMessageIsBroughtIntoView) {
    // Signed out: nothing opens.
    EXPECT_EQ(runTask(GroupChatScreenHooks::instance().openSearch(nullptr, 0, 40)), 0);
    EXPECT_EQ(depth(), 1);

    signIn();
    Task<void> chat = pushGroupChatPage(40, QStringLiteral("Клуб любителей меха"), QString());
    ASSERT_TRUE(spinUntil([&] { return shows(QStringLiteral("groupChatScreen")); }, patience(20s)));
    GroupChatScreenState* state = loadedChat(shownScreen());
    ASSERT_NE(state, nullptr);
    const int chatDepth = depth();
    state->openSearch();
    ASSERT_TRUE(spinUntil([&] { return depth() > chatDepth && top()->objectName() == QStringLiteral("searchPage"); }));
    SearchDelegate* delegate = searchFor(top(), QStringLiteral("(3)"));
    ASSERT_NE(delegate, nullptr);
    EXPECT_EQ(delegate->fieldLabel(), QStringLiteral("Поиск по беседе…"));
    ASSERT_EQ(delegate->rows().size(), 1);
    const double picked = delegate->rows()[0].toMap().value(QStringLiteral("id")).toDouble();
    ASSERT_GE(picked, 1);
    QMetaObject::invokeMethod(top(), "finish", Q_ARG(QVariant, delegate->resultAt(0)));
    ASSERT_TRUE(spinUntil([&] { return depth() == chatDepth; }));
    EXPECT_TRUE(spinUntil([&] { return state->property("highlightedId").toDouble() == picked; }, patience(15s)))
        << "the old message is loaded and marked";
    closeAll();
    EXPECT_TRUE(spinUntil([&] { return chat.isReady(); }));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

using ReachableScreensStandInTest = ReachableScreens;

TEST_F(ReachableScreensStandInTest, AClickedDialogToastAndAChatNoticeOpenTheRealScreens) {
    signIn();
    RootClickServices services;
    services.isShown = [] { return true; };
    services.signedIn = [] { return UserSession::instance().isSignedIn(); };
    services.userId = [] { return UserSession::instance().currentUserId(); };
    services.showAppWindow = [] { return Task<void>::ready(); };
    services.getPmDialogs = [](int limit, int start, qint64 userId) { return MessagesApi::getPmDialogs(limit, start, userId); };
    services.getGroupChats = [](int limit, int start, qint64 userId) {
        return MessagesApi::getGroupChats(limit, start, userId);
    };
    services.pushPage = [this](QString name, QString title, QVariantMap properties) -> Task<void> {
        co_await pushRootPage(stack.get(), std::move(name), std::move(title), std::move(properties));
    };
    services.refreshPmUnread = [] { return Task<void>::ready(); };
    RootNotificationRouter router(services);
    Task<void> click = router.handleClick(QStringLiteral("pm:2"));
    ASSERT_TRUE(spinUntil([&] { return shows(QStringLiteral("pmDialogScreen")); }, patience(20s)));
    QQuickItem* dialog = shownScreen();
    EXPECT_EQ(dialog->property("peerId").toDouble(), 2);
    EXPECT_FALSE(dialog->property("peerName").toString().isEmpty());
    // The thread with newnick is loaded and drawn.
    EXPECT_TRUE(spinUntil([&] {
        auto* thread = dialog->findChild<PmDialogScreenState*>(QStringLiteral("pmDialogScreenState"));
        return thread && !thread->isLoading() && thread->list().size() > 0 && test::drawnItems(dialog) > 20;
    }, patience(15s)));
    QCoreApplication::processEvents();
    saveViewShot(window, QStringLiteral("notification-opens-conversation"));
    closeTop();
    ASSERT_TRUE(spinUntil([&] { return click.isReady(); }));

    service.setMethodSwitch(QStringLiteral("getAppNotifications"), QStringLiteral("notice_targets"));
    std::optional<NoticeTargetRoute> route;
    for (const Json& notice : runTask(fetchAppNotices(1))) {
        if (const auto r = noticeTargetRoute(notice); r && r->screen == NoticeTargetRoute::Screen::GroupChat) route = r;
    }
    ASSERT_TRUE(route);
    Task<void> opened = NoticeScreenHooks::instance().openRoute(*route);
    ASSERT_TRUE(spinUntil([&] { return shows(QStringLiteral("groupChatScreen")); }, patience(20s)));
    GroupChatScreenState* state = loadedChat(shownScreen());
    ASSERT_NE(state, nullptr);
    state->openSearch();
    ASSERT_TRUE(spinUntil([&] { return top()->objectName() == QStringLiteral("searchPage"); }));
    SearchDelegate* delegate = searchFor(top(), QStringLiteral("сезон"));
    ASSERT_NE(delegate, nullptr);
    EXPECT_FALSE(delegate->rows().isEmpty());
    auto* page = qobject_cast<QQuickItem*>(top());
    EXPECT_TRUE(spinUntil([&] { return findItem(page, QStringLiteral("searchRow-0")); }));
    saveViewShot(window, QStringLiteral("group-chat-search"));
    closeAll();
    EXPECT_TRUE(spinUntil([&] { return opened.isReady(); }));
    EXPECT_EQ(service.rejectedCount(), 0);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The ranks area's game panel in both profiles, as the app wires it: shown
// in the own profile and in another user's, brought into view as a person
// scrolls to it, and each of its two tabs opened by a click and by the keys.
class ProfileGamePanelsTest : public ReachableScreens {
protected:
    void SetUp() override {
        ReachableScreens::SetUp();
        if (HasFatalFailure()) return;
        bool ran = false;
        for (const StartRoutine& routine : StartRoutines::instance().inPhase(StartPhase::BeforeFirstFrame)) {
            if (routine.name != QStringLiteral("RootTabScreens.ranks")) continue;
            runTask(routine.run());
            ran = true;
        }
        ASSERT_TRUE(ran) << "the ranks area's wiring is gone or renamed";
    }
    // A profile screen made from `qml` over the window, as its page shows it.
    QQuickItem* showScreen(const QByteArray& qml) {
        QQmlComponent component(&loader.engine());
        component.setData(qml, QUrl(QStringLiteral("qrc:/test/ProfileScreen.qml")));
        screen.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!screen) ADD_FAILURE() << component.errorString().toStdString();
        if (!screen) return nullptr;
        screen->setParentItem(window.contentItem());
        screen->setSize(QSizeF(window.size()));
        return screen.get();
    }
    // Scrolls the nearest scrolling view above `item` until the item's top
    // stands 24 px below the view's, or as far as the view goes.
    static ::testing::AssertionResult scrolledIntoView(QQuickWindow& window, QQuickItem* item) {
        QQuickItem* view = item->parentItem();
        while (view && view->metaObject()->indexOfProperty("contentY") < 0) view = view->parentItem();
        if (!view) return ::testing::AssertionFailure() << "no scrolling view above the item";
        QQuickItem* content = view->property("contentItem").value<QQuickItem*>();
        const auto wanted = [&] {
            const double most = std::max(0.0, view->property("contentHeight").toDouble() - view->height());
            return std::clamp(item->mapToItem(content, QPointF(0, 0)).y() - 24, 0.0, most);
        };
        const bool stood = spinUntil([&] {
            const double y = wanted();
            const bool there = view->property("contentY").toDouble() == y;
            if (!there) view->setProperty("contentY", y);
            return test::nextFrame(window) && there && wanted() == y;
        });
        if (!stood) return ::testing::AssertionFailure() << "the view never came to rest at the item";
        return ::testing::AssertionSuccess();
    }
    void walkPanel(QQuickItem* root, const QString& shot) {
        QQuickItem* panel = nullptr;
        ASSERT_TRUE(spinUntil([&] { return (panel = findItem(root, QStringLiteral("profile-game-panel"))) != nullptr; },
                              patience(20s)))
            << "no game panel in the profile";
        QObject* state = panel->property("panelState").value<QObject*>();
        ASSERT_TRUE(state);
        ASSERT_TRUE(spinUntil([&] { return !state->property("summaryLoading").toBool(); }, patience(20s)));
        ASSERT_TRUE(scrolledIntoView(window, panel));
        QQuickItem* wheel = findItem(panel, QStringLiteral("profile-game-tab-wheel"));
        QQuickItem* tournaments = findItem(panel, QStringLiteral("profile-game-tab-tournaments"));
        ASSERT_TRUE(wheel && tournaments);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_GT(panel->height(), 200);
        EXPECT_TRUE(wheel->property("selected").toBool());
        EXPECT_TRUE(findItem(panel, QStringLiteral("profile-game-level")));
        // The panel's own picture settles before the shot: the heroine fades in.
        test::spinFor(400ms);
        saveViewShot(window, shot);

        // A click on "Турниры" opens the tournaments.
        ASSERT_TRUE(test::click(window, tournaments));
        ASSERT_TRUE(spinUntil([&] { return state->property("selectedTab").toInt() == 1; }));
        QQuickItem* list = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            list = findItem(panel, QStringLiteral("profile-game-tournaments"));
            return list && list->isVisible();
        }, patience(20s)));
        EXPECT_TRUE(tournaments->property("selected").toBool());
        // The keys reach both tabs: Tab goes between them, Enter opens one.
        EXPECT_TRUE(wheel->activeFocusOnTab() && tournaments->activeFocusOnTab());
        tournaments->forceActiveFocus();
        QTest::keyClick(&window, Qt::Key_Backtab);
        ASSERT_TRUE(spinUntil([&] { return wheel->hasActiveFocus(); })) << "Shift+Tab from Турниры misses Карусель";
        QTest::keyClick(&window, Qt::Key_Return);
        ASSERT_TRUE(spinUntil([&] { return state->property("selectedTab").toInt() == 0; }));
        EXPECT_TRUE(wheel->property("selected").toBool());
    }
    // The demo user signed in, the profile made from `qml`, its panel walked.
    void walkProfile(const QByteArray& qml, const QString& shot) {
        signIn();
        QQuickItem* shown = showScreen(qml);
        ASSERT_TRUE(shown);
        walkPanel(shown, shot);
        screen.reset();
        EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
    }
    std::unique_ptr<QQuickItem> screen;
};

TEST_F(ProfileGamePanelsTest, TheOwnProfileShowsThePanelAndItsTabs) {
    walkProfile("import QtQuick\nimport Quorvinel.Profile\nUserProfileScreen {}", QStringLiteral("profile-game-panel-own"));
}

TEST_F(ProfileGamePanelsTest, AnotherUsersProfileShowsThePanelAndItsTabs) {
    walkProfile("import QtQuick\nimport Quorvinel.Profile.Public\nPublicProfileScreen { userId: 101 }",
                QStringLiteral("profile-game-panel-public"));
}

}  // namespace
}  // namespace quorvinel
