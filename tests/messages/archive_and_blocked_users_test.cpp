// The messages archive and the blocked users list over fake servers: the
// rows and their precedence, search, restore with the earlier mute, the
// load error, the reload on return; the blocked users' reader, order,
// unblock and double tap; both views offscreen.

#include "messages/starts/messages_archive_screen_state.h"
#include "messages/starts/pm_blocked_users_screen_state.h"

#include "core/decorations/profile_decor_refresher.h"
#include "core/errors.h"
#include "core/messages/conversation_mutes.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/user_session.h"
#include "support/fresh_services.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/stepped_incubation.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlIncubator>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

QString utf(const char* text) { return QString::fromUtf8(text); }

class ArchiveAndBlockedTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        ProfileDecorRefresher::setForTesting(
            ProfileDecorRefresher{[] { return true; }, [] { return Task<void>::ready(); }});
        UserAccount account;
        account.id = 4;
        account.name = QStringLiteral("demo");
        account.userHash = QStringLiteral("hash");
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    void TearDown() override {
        MessagesArchiveLoads::setForTesting(std::nullopt);
        PmBlockedUsersApi::setForTesting(std::nullopt);
        ProfileDecorRefresher::setForTesting(std::nullopt);
        resetServicesForTesting();
    }

    // An archive of three peers and two chats; the live lists hold peer 2
    // (renamed, with a profile) and chat 40.
    MessagesArchiveLoads archiveServer() {
        MessagesArchiveLoads loads;
        loads.archive = [this]() -> Task<MessagesArchive> {
            if (archiveFails) throw MessageException(QStringLiteral("Архив недоступен"));
            co_return archive;
        };
        loads.dialogs = [this](qint64) -> Task<QList<PmDialog>> {
            ++listLoads;
            if (dialogsFail) throw MessageException(QStringLiteral("Не удалось получить диалоги"));
            PmDialog live;
            live.peerId = 2;
            live.peerName = utf("Новое имя");
            live.lastText = QString();
            live.lastMessageAt = QDateTime::fromSecsSinceEpoch(1765900000);
            co_return QList<PmDialog>{live};
        };
        loads.chats = [](qint64) -> Task<QList<GroupChat>> {
            GroupChat chat;
            chat.id = 40;
            chat.title = utf("Клуб");
            chat.lastText = utf("Привет всем");
            co_return QList<GroupChat>{chat};
        };
        loads.profile = [this](qint64 id) -> Task<UserProfile> {
            fetched << id;
            if (id == 7) throw MessageException(QStringLiteral("Пользователь не найден"));
            UserProfile p;
            p.id = id;
            p.name = QStringLiteral("Профиль %1").arg(id);
            p.groupId = 4;
            co_return p;
        };
        loads.removePmPeer = [this](qint64 id) -> Task<MessagesArchive> {
            calls << QStringLiteral("remove:%1").arg(id);
            archive.pm.removeIf([&](const ArchivedConversation& e) { return e.id == id; });
            co_return archive;
        };
        loads.setPmPeerMuted = [this](qint64 id, bool muted) -> Task<void> {
            calls << QStringLiteral("local:%1:%2").arg(id).arg(muted);
            co_return;
        };
        loads.setPmPushMute = [this](bool muted, qint64 id, qint64) -> Task<void> {
            calls << QStringLiteral("push:%1:%2").arg(id).arg(muted);
            throw MessageException(QStringLiteral("Нет связи"));
        };
        loads.openPmDialog = [this](qint64 id, QString name, QString, std::optional<qint64>) -> Task<void> {
            calls << QStringLiteral("open:%1:%2").arg(id).arg(name);
            co_await pageClosed.task();
        };
        return loads;
    }
    void fillArchive() {
        const auto peer = [](qint64 id, const char* name, bool muted) {
            ArchivedConversation e;
            e.id = id;
            e.name = QString::fromUtf8(name);
            e.archivedAt = 1765000000 + id;
            e.mutedBeforeArchive = muted;
            return e;
        };
        archive.pm = {peer(2, "Старое имя", false), peer(5, "Борис", true), peer(7, "Глеб", false)};
        ArchivedGroupChat chat;
        chat.id = 40;
        chat.title = utf("Старый клуб");
        ArchivedGroupChat gone;
        gone.id = 44;
        gone.title = utf("Ушедшая");
        archive.chat = {chat, gone};
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    MessagesArchive archive;
    bool archiveFails = false;
    bool dialogsFail = false;
    int listLoads = 0;
    QList<qint64> fetched;
    QStringList calls;
    Completer<void> pageClosed;
};

TEST_F(ArchiveAndBlockedTest, MessagesArchiveScreenRowsSearchAndProfilesOncePerPage) {
    fillArchive();
    MessagesArchiveScreenState screen(archiveServer());
    EXPECT_TRUE(screen.loading()) << "the first frame shows the ring";
    screen.start();
    ASSERT_TRUE(spinUntil([&] { return !screen.loading(); }));
    EXPECT_EQ(fetched, (QList<qint64>{2, 5, 7})) << "in archive order, one at a time; the dialog has no profile";
    const QList<ArchivedPmPeerRow> rows = screen.pmRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].name(), utf("Профиль 2")) << "the profile's name first";
    EXPECT_EQ(rows[0].subtitle(), utf("Диалог в архиве")) << "a blank preview";
    EXPECT_EQ(rows[0].time().toSecsSinceEpoch(), 1765900000);
    EXPECT_EQ(rows[2].name(), utf("Глеб")) << "a failed fetch leaves the archived name";
    EXPECT_EQ(rows[2].subtitle(), utf("Диалог находится в архиве")) << "not among the 200";
    EXPECT_EQ(rows[2].time().toSecsSinceEpoch(), 1765000007);
    const QList<ArchivedGroupChatRow> chats = screen.chatRows();
    ASSERT_EQ(chats.size(), 2);
    EXPECT_EQ(chats[0].title(), utf("Клуб"));
    EXPECT_EQ(chats[0].subtitle(), utf("Привет всем"));
    EXPECT_EQ(chats[1].subtitle(), utf("Беседа находится в архиве"));

    struct Query {
        const char* text;
        QList<qint64> peers;
        QList<qint64> chats;
    } queries[] = {{"   ", {2, 5, 7}, {40, 44}}, {"новое", {2}, {}}, {"СТАРОЕ", {2}, {}}, {"клуб", {}, {40}}};
    for (const Query& q : queries) {
        screen.onSearchChanged(utf(q.text));
        QList<qint64> peers, shownChats;
        for (const auto& r : screen.pmRows()) peers << r.entry.id;
        for (const auto& r : screen.chatRows()) shownChats << r.entry.id;
        EXPECT_EQ(peers, q.peers) << q.text;
        EXPECT_EQ(shownChats, q.chats) << q.text;
    }

    runTask(screen.loadArchive());
    EXPECT_EQ(fetched, (QList<qint64>{2, 5, 7, 7})) << "only the peer without a profile is asked again";
}

TEST_F(ArchiveAndBlockedTest, MessagesArchiveScreenRestoreKeepsAnEarlierMuteAndEmptiesTheTab) {
    fillArchive();
    MessagesArchiveScreenState screen(archiveServer());
    QStringList toasts;
    QObject::connect(&screen, &MessagesArchiveScreenState::toastRequested, [&](const QString& t) { toasts << t; });
    runTask(screen.loadArchive());
    runTask(screen.restorePmPeer(5));
    EXPECT_EQ(calls, QStringList{"remove:5"}) << "muted before the archive: the mute stays";
    runTask(screen.restorePmPeer(2));
    EXPECT_EQ(calls.mid(1), (QStringList{"local:2:0", "push:2:0", "remove:2"})) << "a failed server mute is ignored";
    runTask(screen.restorePmPeer(7));
    EXPECT_TRUE(screen.pmRows().isEmpty());
    EXPECT_EQ(toasts.size(), 3);
    EXPECT_EQ(toasts[0], utf("Диалог возвращён из архива."));
    EXPECT_EQ(listLoads, 1) << "restoring does not reload the lists";
}

TEST_F(ArchiveAndBlockedTest, MessagesArchiveScreenLoadErrorAndReloadOnReturn) {
    fillArchive();
    dialogsFail = true;
    MessagesArchiveScreenState screen(archiveServer());
    runTask(screen.loadArchive());
    EXPECT_EQ(screen.loadError(), utf("Не удалось получить диалоги"));
    EXPECT_TRUE(screen.pmRows().isEmpty());
    archiveFails = true;
    runTask(screen.loadArchive());
    EXPECT_EQ(screen.loadError(), utf("Архив недоступен"));

    archiveFails = false;
    dialogsFail = false;
    runTask(screen.loadArchive());
    ASSERT_FALSE(screen.hasLoadError());
    Task<void> open = screen.openPmPeer(7);
    EXPECT_EQ(calls, QStringList{utf("open:7:Глеб")});
    const int loadsBefore = listLoads;
    pageClosed.complete();
    runTask(open);
    EXPECT_EQ(listLoads, loadsBefore + 1) << "the page reloads when the conversation returns";
    EXPECT_FALSE(screen.loading());
    EXPECT_EQ(screen.archive().pm.size(), 3) << "opening restores nothing";
}

TEST_F(ArchiveAndBlockedTest, PmBlockedUsersReaderReadsEveryForm) {
    const Json entry = Json::parse(R"({"blocked_id": "17", "user_name": "  ", "foto": " /uploads/a.jpg ",
                                       "group_id": "1", "date": "1709622420"})");
    const PmBlockedUser user = PmBlockedUser::fromJson(entry);
    EXPECT_EQ(user.userId, 17);
    EXPECT_EQ(user.name, utf("Пользователь #17"));
    ASSERT_TRUE(user.avatarUrl.has_value());
    EXPECT_TRUE(user.avatarUrl->endsWith(QStringLiteral("/uploads/a.jpg")));
    EXPECT_EQ(user.profile.groupId, 1);
    EXPECT_EQ(user.profile.name, utf("Пользователь #17"));
    EXPECT_EQ(user.blockedAt.toSecsSinceEpoch(), 1709622420);
    EXPECT_EQ(PmBlockedUsersScreenState::formatBlockedAt(QDateTime(QDate(2024, 3, 5), QTime(9, 7))),
              QStringLiteral("05.03.2024 09:07"));
    const PmBlockedUser undated = PmBlockedUser::fromJson(Json::parse(R"({"user_id": 3, "name": "Вера"})"));
    EXPECT_EQ(PmBlockedUsersScreenState::formatBlockedAt(undated.blockedAt), utf("Неизвестно"));
    EXPECT_FALSE(undated.avatarUrl.has_value());
    EXPECT_EQ(PmBlockedUser::fromJson(Json::parse(R"({"user_id": "abc"})")).userId, 0);

    struct Result {
        const char* json;
        QList<qint64> ids;
    } results[] = {{R"({"items": [{"user_id": 4}, 7, {"user_id": 0}, {"blocked_id": "9"}]})", {4, 9}},
                   {R"([{"user_id": 5}])", {5}},
                   {R"(12)", {}},
                   {R"({"items": "none"})", {}}};
    for (const Result& r : results) {
        QList<qint64> ids;
        for (const PmBlockedUser& u : PmBlockedUser::listFromResult(Json::parse(r.json))) ids << u.userId;
        EXPECT_EQ(ids, r.ids) << r.json;
    }
}

TEST_F(ArchiveAndBlockedTest, MessagesArchiveScreenReadsOnlySoundEntries) {
    const MessagesArchive stored = MessagesArchive::fromJson(Json::parse(R"({
        "pm": [{"id": 0, "name": "Ноль"}, {"id": 3, "name": "  "}, {"id": 4, "name": "Вера", "muted_before_archive": "Yes"}],
        "chat": [{"id": 40, "title": "Клуб", "muted_before_archive": "0"}]})"));
    ASSERT_EQ(stored.pm.size(), 1) << "id 0 and a blank name are dropped";
    EXPECT_EQ(stored.pm[0].id, 4);
    EXPECT_TRUE(stored.pm[0].mutedBeforeArchive);
    ASSERT_EQ(stored.chat.size(), 1);
    EXPECT_FALSE(stored.chat[0].mutedBeforeArchive);
}

TEST_F(ArchiveAndBlockedTest, PmBlockedUsersOrderUnblockAndDoubleTap) {
    const auto user = [](qint64 id, const char* name, qint64 at) {
        PmBlockedUser u;
        u.userId = id;
        u.name = QString::fromUtf8(name);
        u.blockedAt = QDateTime::fromSecsSinceEpoch(at);
        return u;
    };
    QList<PmBlockedUser> listed{user(3, "Вера", 100), user(9, "Лев", 300), user(5, "Ира", 200)};
    bool loadFails = false;
    QList<qint64> unblocked;
    Completer<PmBlockState> held;
    PmBlockedUsersApi api;
    api.getBlockedUsers = [&](qint64) -> Task<QList<PmBlockedUser>> {
        if (loadFails) throw MessageException(QStringLiteral("Не удалось получить список блокировок"));
        co_return listed;
    };
    api.removeBlock = [&](qint64 peer, qint64) -> Task<PmBlockState> {
        unblocked << peer;
        co_return co_await held.task();
    };
    PmBlockedUsersScreenState screen(api);
    QStringList toasts;
    QObject::connect(&screen, &PmBlockedUsersScreenState::toastRequested, [&](const QString& t) { toasts << t; });
    runTask(screen.load());
    QList<qint64> order;
    for (const PmBlockedUser& u : screen.entries()) order << u.userId;
    EXPECT_EQ(order, (QList<qint64>{9, 5, 3})) << "newest block first";

    Task<void> first = screen.unblock(screen.entries()[1]);
    Task<void> second = screen.unblock(screen.entries()[1]);
    EXPECT_TRUE(screen.unblocking().contains(5));
    EXPECT_TRUE(screen.rows()[1].toMap().value(QStringLiteral("unblocking")).toBool());
    held.complete(PmBlockState());
    runTask(first);
    runTask(second);
    EXPECT_EQ(unblocked, QList<qint64>{5}) << "one request for a double tap";
    EXPECT_EQ(screen.entries().size(), 2);
    EXPECT_TRUE(screen.unblocking().isEmpty());
    EXPECT_EQ(toasts, QStringList{utf("Пользователь Ира разблокирован")});

    loadFails = true;
    runTask(screen.load());
    EXPECT_EQ(screen.error(), utf("Не удалось получить список блокировок"));
    EXPECT_EQ(screen.entries().size(), 2) << "a failed load keeps the entries";
}

class ArchiveAndBlockedViewTest : public ArchiveAndBlockedTest {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        ArchiveAndBlockedTest::SetUp();
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override {
        root.reset();
        ArchiveAndBlockedTest::TearDown();
    }
    // Made at once, or (`stepped`) a slice at a time as the app's navigator
    // makes a pushed page between frames.
    QQuickItem* show(const char* url, bool stepped = false) {
        window.resize(720, 640);
        window.show();
        QQmlComponent component(&loader.engine(), QUrl(QString::fromLatin1(url)));
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
        if (stepped) {
            test::SteppedIncubation incubation;
            loader.engine().setIncubationController(&incubation);
            QQmlIncubator incubator(QQmlIncubator::Asynchronous);
            component.create(incubator);
            EXPECT_TRUE(incubation.finish());
            loader.engine().setIncubationController(nullptr);
            root.reset(qobject_cast<QQuickItem*>(incubator.object()));
        } else {
            root.reset(qobject_cast<QQuickItem*>(component.create()));
        }
        if (!root) return nullptr;
        root->setParentItem(window.contentItem());
        root->setSize(QSizeF(720, 640));
        return root.get();
    }
    QQuickItem* item(const char* name) { return test::findItem(window.contentItem(), QString::fromLatin1(name)); }
    QString warnings() const { return loader.warnings().join(QLatin1Char('\n')); }

    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

TEST_F(ArchiveAndBlockedViewTest, MessagesArchiveScreenViewShowsTabsHintsAndRows) {
    fillArchive();
    MessagesArchiveLoads::setForTesting(archiveServer());
    ASSERT_TRUE(show("qrc:/Quorvinel/Messages/Starts/MessagesArchiveScreen.qml"));
    auto* state = root->findChild<MessagesArchiveScreenState*>(QStringLiteral("messagesArchiveState"));
    ASSERT_TRUE(state);
    ASSERT_TRUE(spinUntil([&] { return !state->loading(); }));
    ASSERT_TRUE(spinUntil([&] { return item("archivedPmRow_7") != nullptr; }));
    for (const char* name : {"messagesArchiveUsersTab", "messagesArchiveChatsTab", "messagesArchiveSearch",
                             "messagesArchiveUsersHint", "archivedPmRow_2", "archivedRowActions_5"}) {
        EXPECT_TRUE(item(name)) << name;
    }
    test::saveViewShot(window, QStringLiteral("messages-archive-view"));
    state->dismissUsersHint();
    EXPECT_FALSE(item("messagesArchiveUsersHint")->isVisible());
    item("messagesArchiveChatsTab")->setProperty("checked", true);
    QMetaObject::invokeMethod(item("messagesArchiveTabs"), "setCurrentIndex", Q_ARG(int, 1));
    ASSERT_TRUE(spinUntil([&] { return item("messagesArchiveChatsHint") != nullptr; }));
    EXPECT_TRUE(item("messagesArchiveChatsHint")->isVisible()) << "the hint follows the tab";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// Pulling the shown list down past its top shows the pull arc under the
// finger, and a release far enough down loads the page again.
TEST_F(ArchiveAndBlockedViewTest, MessagesArchiveScreenPullShowsItsArcAndReloads) {
    fillArchive();
    MessagesArchiveLoads::setForTesting(archiveServer());
    ASSERT_TRUE(show("qrc:/Quorvinel/Messages/Starts/MessagesArchiveScreen.qml", true));
    auto* state = root->findChild<MessagesArchiveScreenState*>(QStringLiteral("messagesArchiveState"));
    ASSERT_TRUE(state);
    ASSERT_TRUE(spinUntil([&] { return !state->loading() && item("archivedPmRow_7") != nullptr; }));
    QQuickItem* list = item("messagesArchiveUsersList");
    QQuickItem* arc = item("messagesArchivePullArc");
    ASSERT_TRUE(list && arc);
    EXPECT_FALSE(arc->isVisible()) << "at rest";
    const int loadsBefore = listLoads;

    const QPointF from = list->mapToScene(QPointF(list->width() / 2, 20));
    const QPointF to = from + QPointF(0, 200);
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, at, window.mapToGlobal(at), button, buttons, {});
        QGuiApplication::sendEvent(&window, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 20; ++i) send(QEvent::MouseMove, from + (to - from) * (i / 20.0), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(arc->isVisible()) << "pulled " << arc->property("pull").toDouble();
    test::saveViewShot(window, QStringLiteral("messages-archive-pull"));
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(spinUntil([&] { return listLoads == loadsBefore + 1 && !state->loading(); })) << "the release reloads";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(ArchiveAndBlockedViewTest, PmBlockedUsersViewDisablesRefreshWhileLoading) {
    Completer<QList<PmBlockedUser>> answer;
    PmBlockedUsersApi api;
    api.getBlockedUsers = [&](qint64) -> Task<QList<PmBlockedUser>> { co_return co_await answer.task(); };
    PmBlockedUsersApi::setForTesting(api);
    ASSERT_TRUE(show("qrc:/Quorvinel/Messages/Starts/PmBlockedUsersScreen.qml"));
    ASSERT_TRUE(item("pmBlockedUsersRefresh"));
    EXPECT_FALSE(item("pmBlockedUsersRefresh")->isEnabled());
    EXPECT_TRUE(item("pmBlockedUsersLoading")->isVisible());
    answer.complete({PmBlockedUser::fromJson(Json::parse(R"({"user_id": 17, "created_at": 1765000000})"))});
    ASSERT_TRUE(spinUntil([&] { return item("pmBlockedUser_17") != nullptr; }));
    EXPECT_TRUE(item("pmBlockedUsersRefresh")->isEnabled());
    EXPECT_TRUE(item("pmUnblock_17"));
    test::saveViewShot(window, QStringLiteral("pm-blocked-users-view"));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

}  // namespace
}  // namespace quorvinel
