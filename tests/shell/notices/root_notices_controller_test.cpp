#include "core/async/async.h"
#include "core/boot/mute_settings.h"
#include "core/messages/open_conversations.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "root_notices_fakes.h"
#include "shell/legacy_root_screen_state.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

Json notice(const char* json) { return Json::parse(json); }

class RootNoticesTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        controller = std::make_unique<RootNoticesController>(world.services());
        controller->setPresenter(presenter);
    }
    void TearDown() override {
        controller.reset();
        resetServicesForTesting();
    }

    void answerDialog(int index, bool confirmed) {
        ASSERT_LT(index, presenter->dialogs.size());
        presenter->dialogs[index].answer.complete(confirmed);
    }

    test::FakeNoticeWorld world;
    std::shared_ptr<test::FakePresenter> presenter = std::make_shared<test::FakePresenter>();
    std::unique_ptr<RootNoticesController> controller;
};

TEST_F(RootNoticesTest, DesktopKindsAreToastedAndMarkedOthersQueuedAndShownOneAtATime) {
    world.fetches.push_back({
        notice(R"({"id": 0, "title": "ignored"})"),
        notice(R"({"id": "x", "title": "ignored"})"),
        notice(R"({"id": -4, "title": "ignored"})"),
        notice(R"({"id": 1, "type": "achievement", "title": "Первое", "body": "Без материала"})"),
        notice(R"({"id": 7, "type": "new_episode", "payload": {"post_id": 101, "episode_label": "1"}})"),
        notice(R"({"id": 8, "type": "new_episode", "payload": {"post_id": 101, "episode_label": "2"}})"),
        notice(R"({"id": 2, "type": "admin_info", "title": "Новость", "material_type": "news", "material_id": 55})"),
        notice(R"({"id": 11, "type": "evening_open", "payload": {"chat_id": 5}})"),
        notice(R"({"id": 12, "type": "tournament_round", "payload": {"tournament_id": 3, "round_no": 2}})"),
        notice(R"({"id": 13, "type": "tournament_round"})"),
    });
    Task<void> poll = controller->pumpAppNotices();
    // The poll waits for the first dialog.
    ASSERT_EQ(presenter->dialogs.size(), 1);
    EXPECT_FALSE(poll.isReady());
    EXPECT_TRUE(controller->noticePumpRunning());
    EXPECT_TRUE(controller->noticeDialogOpen());
    EXPECT_EQ(presenter->dialogs[0].content.title, "Первое");
    EXPECT_EQ(presenter->dialogs[0].content.buttonLabel, "Понятно");

    QStringList payloads, keys;
    for (const test::ToastRecord& t : world.toasts) {
        payloads << t.payload;
        keys << t.onceKey;
    }
    EXPECT_EQ(payloads, (QStringList{"notice:1", "anime:101", "notice:2", "chat:5", "tournament:3:2", "notice:13"}));
    EXPECT_EQ(keys.value(1), "server_notice_8");
    EXPECT_EQ(world.toasts[1].body, "Добавлены новые серии: 1–2 серии");
    ASSERT_EQ(world.marks.size(), 4);
    EXPECT_EQ(world.marks[0], (std::pair<qint64, QList<qint64>>{8, {7, 8}}));
    EXPECT_EQ(world.marks[1], (std::pair<qint64, QList<qint64>>{11, {}}));
    EXPECT_EQ(world.marks[2], (std::pair<qint64, QList<qint64>>{12, {}}));
    EXPECT_EQ(world.marks[3], (std::pair<qint64, QList<qint64>>{13, {}}));
    EXPECT_EQ(controller->toastNotices().size(), 6);
    EXPECT_EQ(controller->queuedNoticeIds(), QSet<qint64>{2});

    answerDialog(0, true);  // "Понятно": marked, nothing opens
    ASSERT_TRUE(poll.isReady());
    EXPECT_FALSE(controller->noticePumpRunning());
    EXPECT_EQ(world.marks.last(), (std::pair<qint64, QList<qint64>>{1, {}}));
    EXPECT_TRUE(presenter->routes.isEmpty());
    EXPECT_TRUE(presenter->textToasts.isEmpty());

    // The next notice follows on a later turn, never beside the first.
    ASSERT_TRUE(spinUntil([&] { return presenter->dialogs.size() == 2; }));
    EXPECT_EQ(presenter->maxOpen, 1);
    EXPECT_EQ(presenter->dialogs[1].content.buttonLabel, "Открыть");
    answerDialog(1, true);
    ASSERT_TRUE(spinUntil([&] { return !controller->noticeDialogOpen(); }));
    EXPECT_EQ(world.marks.last(), (std::pair<qint64, QList<qint64>>{2, {}}));
    ASSERT_EQ(presenter->routes.size(), 1);
    EXPECT_EQ(presenter->routes[0], (NoticeTargetRoute{NoticeTargetRoute::Screen::SitePost, 55, {}}));
}

TEST_F(RootNoticesTest, AQueuedNoticeIsNotQueuedAgainAndMarkFailuresAreIgnored) {
    world.failMarks = true;
    const Json a = notice(R"({"id": 1, "title": "A"})");
    const Json b = notice(R"({"id": 2, "title": "B"})");
    world.fetches.push_back({a, b});
    world.fetches.push_back({b});
    Task<void> first = controller->pumpAppNotices();
    answerDialog(0, false);
    ASSERT_TRUE(first.isReady());
    // Before B's turn comes a poll that finds B again: it stays queued once.
    Task<void> second = controller->pumpAppNotices();
    EXPECT_EQ(world.fetchCount, 2);
    ASSERT_EQ(presenter->dialogs.size(), 2);
    EXPECT_EQ(presenter->dialogs[1].content.title, "B");
    answerDialog(1, false);
    ASSERT_TRUE(second.isReady());
    // Every turn queued so far has run.
    bool turned = false;
    async::post([&turned] { turned = true; });
    ASSERT_TRUE(spinUntil([&] { return turned; }));
    EXPECT_EQ(presenter->dialogs.size(), 2) << "B was shown once";
    EXPECT_FALSE(controller->noticeDialogOpen());
    EXPECT_FALSE(controller->noticePumpRunning());
    EXPECT_TRUE(controller->noticeQueue().isEmpty());
}

TEST_F(RootNoticesTest, NoPollOfflineSignedOutWhileADialogIsOpenOrAnotherPollRuns) {
    world.offline = true;
    runTask(controller->pumpAppNotices());
    world.offline = false;
    world.user = 0;
    runTask(controller->pumpAppNotices());
    EXPECT_EQ(world.fetchCount, 0);
    world.user = 1;
    world.holdNextFetch = true;
    Task<void> running = controller->pumpAppNotices();
    runTask(controller->pumpAppNotices());
    EXPECT_EQ(world.fetchCount, 1);
    world.heldFetch->complete(QList<Json>{notice(R"({"id": 3})")});
    ASSERT_TRUE(controller->noticeDialogOpen());
    runTask(controller->pumpAppNotices());
    EXPECT_EQ(world.fetchCount, 1);
    answerDialog(0, false);
    runTask(running);
    controller->setShown(false);
    runTask(controller->pumpAppNotices());
    EXPECT_EQ(world.fetchCount, 1);
}

TEST_F(RootNoticesTest, AFailedFetchIsLoggedAndClearsTheFlag) {
    world.holdNextFetch = true;
    Task<void> poll = controller->pumpAppNotices();
    world.heldFetch->completeError(MessageException("Не удалось получить уведомления"));
    EXPECT_NO_THROW(runTask(poll));
    EXPECT_FALSE(controller->noticePumpRunning());
}

TEST_F(RootNoticesTest, FriendNotices) {
    struct Case {
        const char* name;
        const char* notice;
        int prompt;  // -1: no prompt; else answer 0 accept, 1 reject, 2 none
        int dialogs;
        int marks;
        int accepts, rejects;
        bool dismissed;
        int unreadLoads;
    };
    const Case cases[] = {
        {"request without peer: marked", R"({"id": 5, "type": "friend_request", "payload": {"request_id": 9}})", -1, 0, 1,
         0, 0, false, 0},
        {"accepted", R"({"id": 5, "type": "friend_request", "payload": {"peer_id": "2", "request_id": 9}})", 0, 0, 1, 1,
         0, false, 1},
        {"rejected", R"({"id": 5, "type": "friend_request", "payload": {"user_id": 2}})", 1, 0, 1, 0, 1, false, 0},
        {"put off", R"({"id": 5, "type": "friend_request", "payload": {"peer_id": 2}})", 2, 0, 0, 0, 0, true, 0},
        {"accepted elsewhere", R"({"id": 5, "type": "friend_accept"})", -1, 0, 1, 0, 0, false, 1},
        {"removed", R"({"id": 5, "type": "friend_remove"})", -1, 0, 1, 0, 0, false, 1},
        {"another friend kind: ordinary dialog", R"({"id": 5, "type": "friend_wave"})", -1, 1, 1, 0, 0, false, 0},
        {"kind not lower-cased: ordinary dialog", R"({"id": 5, "type": "Friend_request", "payload": {"peer_id": 2}})", -1,
         1, 1, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        test::FakeNoticeWorld w;
        auto p = std::make_shared<test::FakePresenter>();
        RootNoticesController ctl(w.services());
        ctl.setPresenter(p);
        w.fetches.push_back({notice(c.notice)});
        Task<void> poll = ctl.pumpAppNotices();
        if (c.prompt >= 0) {
            ASSERT_EQ(p->prompts.size(), 1) << c.name;
            std::optional<FriendRequestNoticeAction> answer;
            if (c.prompt == 0) answer = FriendRequestNoticeAction::Accept;
            if (c.prompt == 1) answer = FriendRequestNoticeAction::Reject;
            p->prompts[0].answer.complete(answer);
        }
        for (auto& d : p->dialogs) d.answer.complete(false);
        runTask(poll);
        EXPECT_EQ(p->dialogs.size(), c.dialogs) << c.name;
        EXPECT_EQ(w.marks.size(), c.marks) << c.name;
        EXPECT_EQ(w.accepts.size(), c.accepts) << c.name;
        EXPECT_EQ(w.rejects.size(), c.rejects) << c.name;
        EXPECT_EQ(ctl.dismissedNoticeIds().contains(5), c.dismissed) << c.name;
        EXPECT_EQ(w.unreadLoads, c.unreadLoads) << c.name;
        EXPECT_FALSE(ctl.noticeDialogOpen()) << c.name;
    }
}

TEST_F(RootNoticesTest, AFriendRequestPromptShowsThePeerAndSendsTheRequestId) {
    world.fetches.push_back({notice(R"({"id": 5, "type": "friend_request", "title": " Заявка ", "body": "Хочет дружить",
        "payload": {"peer_id": 2, "request_id": "9", "peer_avatar": " https://a.invalid/x.png "}})"),
                             notice(R"({"id": 6, "type": "friend_request", "title": "", "payload": {"peer_id": 3}})")});
    Task<void> poll = controller->pumpAppNotices();
    ASSERT_EQ(presenter->prompts.size(), 1);
    EXPECT_EQ(presenter->prompts[0].name, "Заявка") << "no peer name: the title";
    EXPECT_EQ(presenter->prompts[0].avatar, "https://a.invalid/x.png");
    EXPECT_EQ(presenter->prompts[0].body, "Хочет дружить");
    presenter->prompts[0].answer.complete(FriendRequestNoticeAction::Accept);
    runTask(poll);
    ASSERT_EQ(world.accepts.size(), 1);
    EXPECT_EQ(world.accepts[0], (std::pair<qint64, std::optional<qint64>>{2, 9}));
    ASSERT_TRUE(spinUntil([&] { return presenter->prompts.size() == 2; }));
    EXPECT_EQ(presenter->prompts[1].name, "Пользователь");
    presenter->prompts[1].answer.complete(std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return !controller->noticeDialogOpen(); }));

    // A dismissed request stays out until the state is reset.
    world.fetches.push_back({notice(R"({"id": 6, "type": "friend_request", "payload": {"peer_id": 3}})")});
    runTask(controller->pumpAppNotices());
    EXPECT_EQ(presenter->prompts.size(), 2);
    controller->resetNoticeState();
    world.fetches.push_back({notice(R"({"id": 6, "type": "friend_request", "payload": {"peer_id": 3}})")});
    Task<void> again = controller->pumpAppNotices();
    ASSERT_EQ(presenter->prompts.size(), 3);
    presenter->prompts[2].answer.complete(std::nullopt);
    runTask(again);
}

TEST_F(RootNoticesTest, AFailedAcceptLeavesTheNoticeUnreadAndTheNextFollows) {
    world.failAccept = true;
    world.fetches.push_back({notice(R"({"id": 5, "type": "friend_request", "payload": {"peer_id": 2}})"),
                             notice(R"({"id": 6, "title": "Следующее"})")});
    Task<void> poll = controller->pumpAppNotices();
    presenter->prompts[0].answer.complete(FriendRequestNoticeAction::Accept);
    runTask(poll);
    EXPECT_TRUE(world.marks.isEmpty());
    EXPECT_FALSE(controller->noticePumpRunning());
    ASSERT_TRUE(spinUntil([&] { return presenter->dialogs.size() == 1; }));
    EXPECT_EQ(presenter->dialogs[0].content.title, "Следующее");
    answerDialog(0, false);
}

TEST_F(RootNoticesTest, OpeningATarget) {
    // No material the route knows: a toast.
    runTask(controller->openNoticeTarget(notice(R"({"id": 1, "material_type": "quiz", "material_id": 4})")));
    EXPECT_EQ(presenter->textToasts, QStringList{"Не удалось определить материал оповещения"});
    // A notice that names no material is not opened at all.
    runTask(controller->openNoticeTarget(notice(R"({"id": 1, "type": "achievement"})")));
    EXPECT_EQ(presenter->textToasts.size(), 1);
    EXPECT_TRUE(presenter->routes.isEmpty());
    // A failing screen: the failure's text for the action.
    presenter->failRoutes = true;
    runTask(controller->openNoticeTarget(notice(R"({"material_type": "profile", "material_id": 3})")));
    ASSERT_EQ(presenter->routes.size(), 1);
    EXPECT_EQ(presenter->routes[0].screen, NoticeTargetRoute::Screen::PublicProfile);
    ASSERT_EQ(presenter->textToasts.size(), 2);
    EXPECT_TRUE(presenter->textToasts[1].contains(u"Нет сети")) << presenter->textToasts[1].toStdString();
}

TEST_F(RootNoticesTest, AFailingToastDoesNotStopThePoll) {
    world.failToastOnce = true;
    world.fetches.push_back({notice(R"({"id": 7, "type": "evening_open"})"), notice(R"({"id": 8, "title": "Дальше"})")});
    Task<void> poll = controller->pumpAppNotices();
    EXPECT_EQ(world.marks.size(), 1);
    ASSERT_EQ(presenter->dialogs.size(), 1);
    answerDialog(0, false);
    runTask(poll);
}

// Unread polling.

PmDialog dialog(qint64 peer, qint64 unread, const char* name = "Аня", const char* text = "Привет", qint64 sender = 0,
                const char* folder = "inbox") {
    PmDialog d;
    d.peerId = peer;
    d.peerName = QString::fromUtf8(name);
    d.unread = unread;
    d.lastText = QString::fromUtf8(text);
    d.lastSenderId = sender;
    d.folder = QString::fromUtf8(folder);
    return d;
}

GroupChat chat(qint64 id, qint64 unread, const char* title = "Клуб", const char* special = "", qint64 author = 0) {
    GroupChat c;
    c.id = id;
    c.unread = unread;
    c.title = QString::fromUtf8(title);
    c.specialType = QString::fromUtf8(special);
    c.lastUserId = author;
    c.lastText = QStringLiteral("[b]Всем[/b] привет");
    return c;
}

TEST_F(RootNoticesTest, UnreadCountsRaiseOneToastPerRiseAfterTheBaseline) {
    struct Step {
        qint64 unread;  // 0: the dialog is not listed (read)
        int toasts;
    };
    const Step steps[] = {{2, 0}, {3, 1}, {3, 0}, {0, 0}, {1, 1}, {1, 0}};
    int raised = 0;
    for (const Step& step : steps) {
        world.dialogs = {step.unread ? QList<PmDialog>{dialog(9, step.unread)} : QList<PmDialog>{}};
        runTask(controller->refreshPmUnread());
        EXPECT_EQ(int(world.toasts.size()) - raised, step.toasts) << "unread " << step.unread;
        raised = int(world.toasts.size());
        EXPECT_EQ(controller->unreadConversationCount(), step.unread ? 1 : 0);
    }
    ASSERT_FALSE(world.toasts.isEmpty());
    EXPECT_EQ(world.toasts[0].payload, "pm:9");
    EXPECT_EQ(world.toasts[0].title, "Аня");
    EXPECT_EQ(world.toasts[0].body, "Привет");
    EXPECT_TRUE(controller->unreadBaselineTaken());
}

TEST_F(RootNoticesTest, WhichConversationsStayQuiet) {
    test::TempAppData appData;
    PreferencesStore::resetInstanceForTesting();
    auto store = runTask(PreferencesStore::instance());
    runTask(store->setString(PmMuteSettings::kMutedPeersKey, "[14]"));
    PmMuteSettings::instance().loadFrom(*store);
    ChatMuteSettings::mutedChatIds() = {25};
    EveningChatRegistry::defaultIds() = {26};
    OpenConversations::setOpenPmPeerId(15);
    OpenConversations::setOpenGroupChatId(27);
    MessagesArchive archive;
    archive.pm << ArchivedConversation{16, "Архив", std::nullopt, std::nullopt, 0, false};
    archive.chat << ArchivedGroupChat{28, "Архив", std::nullopt, 0, false};
    world.archive = archive;

    const QList<PmDialog> before{dialog(10, 1), dialog(11, 1), dialog(12, 1), dialog(13, 1), dialog(14, 1),
                                 dialog(15, 1), dialog(16, 1), dialog(17, 1, "  ", "  ")};
    const QList<PmDialog> after{dialog(10, 2),           dialog(11, 2, "Я", "x", 1), dialog(12, 2, "A", "x", 0, " Sent "),
                                dialog(13, 2, "B", "x", 0, "outbox"), dialog(14, 2), dialog(15, 2),
                                dialog(16, 5),           dialog(17, 2, "  ", "  ")};
    const QList<GroupChat> chatsBefore{chat(20, 1), chat(21, 1, "Вечерний чат"), chat(22, 1, "x", "evening"),
                                       chat(23, 1, " вечерний ЧАТИК "), chat(24, 1, "x", "", 1), chat(25, 1),
                                       chat(26, 1), chat(27, 1), chat(28, 1), chat(29, 1, " ")};
    QList<GroupChat> chatsAfter;
    for (GroupChat c : chatsBefore) {
        c.unread = 2;
        chatsAfter << c;
    }
    world.dialogs = {before, after};
    world.chats = {chatsBefore, chatsAfter};
    runTask(controller->refreshPmUnread());
    EXPECT_TRUE(world.toasts.isEmpty()) << "the first reading is the baseline";
    EXPECT_EQ(controller->unreadConversationCount(), 7 + 9) << "archived conversations do not count";
    runTask(controller->refreshPmUnread());
    QStringList payloads;
    for (const test::ToastRecord& t : world.toasts) payloads << t.payload;
    EXPECT_EQ(payloads, (QStringList{"pm:10", "pm:17", "chat:20", "chat:29"}));
    EXPECT_EQ(world.toasts[1].title, "Quorvinel");
    EXPECT_EQ(world.toasts[1].body, "Новое личное сообщение");
    EXPECT_EQ(world.toasts[2].title, "Клуб");
    EXPECT_EQ(world.toasts[2].body, "Всем привет");
    EXPECT_EQ(world.toasts[3].title, "Групповой чат");

    // The global mute silences every dialog.
    runTask(store->setBool(PmMuteSettings::kGlobalMutedKey, true));
    PmMuteSettings::instance().loadFrom(*store);
    QList<PmDialog> more = after;
    more[0].unread = 9;
    world.dialogs = {more};
    world.toasts.clear();
    runTask(controller->refreshPmUnread());
    EXPECT_TRUE(world.toasts.isEmpty());
    PreferencesStore::resetInstanceForTesting();
}

TEST_F(RootNoticesTest, AFailedRefreshKeepsCountAndBaselineAndNoneRunsOffline) {
    world.dialogs = {{dialog(9, 2)}};
    runTask(controller->refreshPmUnread());
    EXPECT_EQ(controller->unreadConversationCount(), 1);
    world.failDialogs = true;
    runTask(controller->refreshPmUnread());
    EXPECT_EQ(controller->unreadConversationCount(), 1);
    EXPECT_EQ(controller->dialogUnreadSeen().value(9), 2);
    EXPECT_FALSE(controller->unreadRefreshRunning());
    world.failDialogs = false;
    world.offline = true;
    const int loads = world.unreadLoads;
    world.dialogs = {{}};
    runTask(controller->refreshPmUnread());
    EXPECT_EQ(world.unreadLoads, loads);
    EXPECT_EQ(controller->unreadConversationCount(), 1);

    controller->clearUnreadBaseline(true);
    EXPECT_EQ(controller->unreadConversationCount(), 0);
    EXPECT_FALSE(controller->unreadBaselineTaken());
}

// The controller is the root screen's child: a refresh still loading when the
// screen goes must not touch it afterwards.
TEST_F(RootNoticesTest, ARefreshWhoseRootScreenGoesDuringTheLoadsStopsThere) {
    world.dialogs = {{dialog(9, 1)}};
    runTask(controller->refreshPmUnread());
    ASSERT_EQ(world.eveningChatRemembers, 1);
    world.holdNextDialogs = true;
    Task<void> refresh = controller->refreshPmUnread();
    ASSERT_TRUE(world.heldDialogs);
    EXPECT_FALSE(refresh.isReady());
    controller.reset();
    world.heldDialogs->complete({dialog(9, 4)});
    runTask(refresh);
    EXPECT_EQ(world.eveningChatRemembers, 1) << "nothing runs after the loads";
    EXPECT_TRUE(world.toasts.isEmpty());
}

TEST_F(RootNoticesTest, TheRootScreenHooksReachTheControllerWhileItLives) {
    registerRootNoticeHooks(controller.get());
    RootScreenHooks& hooks = RootScreenHooks::instance();
    LegacyRootScreenState screen;
    world.dialogs = {{dialog(9, 2)}};
    hooks.refreshPmUnread(screen);
    ASSERT_TRUE(spinUntil([&] { return screen.unreadTotal() == 1; }));
    EXPECT_EQ(controller->unreadConversationCount(), 1);
    hooks.pumpAppNotices(screen);
    ASSERT_TRUE(spinUntil([&] { return world.fetchCount == 1; }));
    hooks.resetPmUnreadState(screen);
    EXPECT_EQ(controller->unreadConversationCount(), 0);
    EXPECT_FALSE(controller->unreadBaselineTaken());
    controller.reset();
    hooks.refreshPmUnread(screen);
    hooks.pumpAppNotices(screen);
    hooks.clearNoticeQueue(screen);
    EXPECT_EQ(world.fetchCount, 1);
}

TEST_F(RootNoticesTest, EachRootScreenHasOneControllerThatEndsWithIt) {
    auto screen = std::make_unique<LegacyRootScreenState>();
    QPointer<RootNoticesController> first = rootNoticesControllerOf(*screen);
    ASSERT_TRUE(first);
    EXPECT_EQ(rootNoticesControllerOf(*screen), first.data());
    LegacyRootScreenState other;
    EXPECT_NE(rootNoticesControllerOf(other), first.data());
    screen.reset();
    EXPECT_FALSE(first);
}

}  // namespace
}  // namespace quorvinel
