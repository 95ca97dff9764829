// The management screen, the history and the blocked members over fake
// services and a fake clock: the full load, the silent refresh and its
// skips, the actions' asks, sends, messages and reloads.

#include "../core/messages/conversation_test_support.h"
#include "core/errors.h"
#include "core/messages/conversation_mutes.h"
#include "messages/group_manage/group_chat_audit_screen_state.h"
#include "messages/group_manage/group_chat_blocked_members_screen_state.h"
#include "messages/group_manage/group_chat_create_screen_state.h"
#include "messages/group_manage/group_chat_manage_screen_state.h"
#include "messages/group_manage/group_manage_services.h"
#include "support/fake_clock.h"

#include <deque>

using namespace quorvinel;
using test::runTask;
using test::spinUntil;

namespace {

class GroupManageTest : public test::SignedInStoreTest {
protected:
    void SetUp() override {
        SignedInStoreTest::SetUp();
        ChatMuteSettings::mutedChatIds().clear();
        chat.id = 40;
        chat.title = QStringLiteral("Клуб");
        chat.myRole = 2;
        chat.onlineCount = 3;
        chat.membersCount = 3;
        for (qint64 id = 1; id <= 3; ++id) {
            members << Json{{"user_id", id}, {"name", "user" + std::to_string(id)}, {"role", id == 1 ? 2 : 0}};
        }
        GroupManageServices& s = GroupManageServices::current();
        s.getGroupChatInfo = [this](qint64, qint64) -> Task<GroupChat> {
            log << QStringLiteral("info");
            if (holdInfo) {
                heldInfo.emplace_back();
                co_return co_await heldInfo.back().task();
            }
            if (infoFailure) throw MessageException(*infoFailure);
            co_return chat;
        };
        s.getGroupChatMembers = [this](qint64, int start, int limit, QString, qint64) -> Task<GroupChatMemberPage> {
            log << QStringLiteral("members %1/%2").arg(start).arg(limit);
            GroupChatMemberPage page;
            page.items = members.mid(start, limit);
            page.total = members.size();
            page.hasMore = start + limit < members.size();
            co_return page;
        };
        s.refreshDecorCatalog = [] { return Task<void>::ready(); };
        s.showToast = [this](QQuickItem*, QString text) { toasts << text; };
        s.confirm = [this](QQuickItem*, QString title, QString, QString, QString) -> Task<bool> {
            log << QStringLiteral("confirm ") + title;
            co_return confirmAnswer;
        };
        s.pickRetention = [this](QQuickItem*, int) -> Task<std::optional<int>> { co_return pickedRetention; };
        s.setGroupChatMessageRetention = [this](qint64, int months, qint64) -> Task<qint64> {
            log << QStringLiteral("retention %1").arg(months);
            co_return deletedByRetention;
        };
        s.setGroupChatPushMute = [this](qint64, bool muted, qint64) -> Task<void> {
            log << QStringLiteral("mute %1").arg(muted);
            throw MessageException(QStringLiteral("Нет сети"));
            co_return;
        };
        s.pickUser = [this](QQuickItem*, QString label) -> Task<std::optional<UserProfile>> {
            log << QStringLiteral("pick ") + label;
            co_return pickedUser;
        };
        s.addGroupChatMembers = [this](qint64, QList<qint64> ids, qint64) -> Task<GroupChatAddVerdict> {
            log << QStringLiteral("add %1").arg(ids.value(0));
            co_return verdict;
        };
        s.setGroupChatModerator = [this](qint64, qint64 target, bool, qint64) -> Task<void> {
            log << QStringLiteral("moderator %1").arg(target);
            co_return;
        };
        s.askChatName = [this](QQuickItem*, QString) -> Task<std::optional<QString>> {
            nameAsked.emplace_back();
            co_return co_await nameAsked.back().task();
        };
        s.setGroupChatTitle = [this](qint64, QString title, qint64) -> Task<void> {
            log << QStringLiteral("title ") + title;
            co_return;
        };
        s.leaveGroupChat = [this](qint64, qint64) -> Task<void> {
            log << QStringLiteral("leave");
            co_return;
        };
    }
    void TearDown() override {
        state.reset();
        GroupManageServices::resetForTesting();
        SignedInStoreTest::TearDown();
    }
    GroupChatManageScreenState& open(bool infoOnly = false) {
        state = std::make_unique<GroupChatManageScreenState>();
        state->setChat(chat);
        state->setInfoOnly(infoOnly);
        state->start();
        EXPECT_TRUE(spinUntil([&] { return !state->loading(); }));
        log.clear();
        return *state;
    }
    int callsOf(const QString& prefix) const {
        return int(std::count_if(log.begin(), log.end(), [&](const QString& e) { return e.startsWith(prefix); }));
    }

    test::FakeClock clock;
    GroupChat chat;
    QList<Json> members;
    QStringList log;
    QStringList toasts;
    std::optional<QString> infoFailure;
    bool holdInfo = false;
    std::deque<Completer<GroupChat>> heldInfo;
    bool confirmAnswer = true;
    std::optional<int> pickedRetention;
    qint64 deletedByRetention = 0;
    std::optional<UserProfile> pickedUser;
    GroupChatAddVerdict verdict;
    std::deque<Completer<std::optional<QString>>> nameAsked;
    std::unique_ptr<GroupChatManageScreenState> state;
};

TEST_F(GroupManageTest, GroupChatManageRefreshLoadsBothAtOnceAndRebuildsOnlyOnAChange) {
    holdInfo = true;
    state = std::make_unique<GroupChatManageScreenState>();
    state->setChat(chat);
    state->start();
    // The members request went out while the info still waits.
    EXPECT_EQ(log, (QStringList{"info", "members 0/10"}));
    heldInfo.front().complete(chat);
    ASSERT_TRUE(spinUntil([&] { return !state->loading(); }));
    EXPECT_EQ(state->members().size(), 3);
    EXPECT_EQ(state->countsLine(), QStringLiteral("Участников: 3 · онлайн: 3"));
    holdInfo = false;

    const int rebuilds = state->rebuilds();
    clock.advance(std::chrono::seconds(20));
    ASSERT_TRUE(spinUntil([&] { return !state->refreshing() && callsOf("members 0/3") == 1; }));
    EXPECT_EQ(state->rebuilds(), rebuilds) << "the same data rebuilds nothing";

    chat.onlineCount = 4;
    clock.advance(std::chrono::seconds(20));
    ASSERT_TRUE(spinUntil([&] { return state->chat().onlineCount == 4; }));
    EXPECT_EQ(state->rebuilds(), rebuilds + 1);

    // Under a route or a dialog the tick is skipped.
    log.clear();
    state->setTopRoute(false);
    clock.advance(std::chrono::seconds(20));
    state->setTopRoute(true);
    state->requestRename();
    ASSERT_EQ(nameAsked.size(), 1u);
    clock.advance(std::chrono::seconds(20));
    EXPECT_EQ(callsOf("info"), 0);
    nameAsked.front().complete(std::nullopt);
    clock.advance(std::chrono::seconds(20));
    EXPECT_TRUE(spinUntil([&] { return callsOf("info") == 1; }));
}

TEST_F(GroupManageTest, GroupChatManageRefreshKeepsTheFirstLoadsErrorAndFallsBackToTheChatsCount) {
    infoFailure = QStringLiteral("Exception: Нет доступа к беседе");
    members.clear();
    chat.membersCount = 57;
    GroupChatManageScreenState& s = open();
    EXPECT_TRUE(s.hasError());
    EXPECT_EQ(s.errorText(), u"Нет доступа к беседе");
    EXPECT_EQ(s.countsLine(), QStringLiteral("Участников: 57 · онлайн: 3"));
    infoFailure.reset();
    clock.advance(std::chrono::seconds(20));
    ASSERT_TRUE(spinUntil([&] { return callsOf("info") == 1 && !s.refreshing(); }));
    EXPECT_TRUE(s.hasError()) << "a silent refresh never clears the error";
    EXPECT_EQ(s.emptyMembersText(), u"Участников пока нет");
}

TEST_F(GroupManageTest, GroupChatManageActionNotificationsAndRetention) {
    GroupChatManageScreenState& s = open();
    // The server refuses; the local setting and its message still apply.
    runTask(s.toggleNotifications(false));
    EXPECT_TRUE(ChatMuteSettings::isGroupChatMuted(40));
    EXPECT_FALSE(s.notificationsOn());
    EXPECT_EQ(toasts.value(0), u"Уведомления выключены");
    EXPECT_FALSE(s.busy());

    struct Row {
        int current;
        std::optional<int> picked;
        bool confirm;
        qint64 deleted;
        QStringList calls;
        QStringList toasts;
    } rows[] = {
        {3, 3, true, 0, {}, {}},
        {3, std::nullopt, true, 0, {}, {}},
        {3, 0, true, 0, {"retention 0", "info", "members 0/10"}, {}},
        {0, 6, false, 0, {"confirm Включить автоудаление?"}, {}},
        {0, 1, true, 12, {"confirm Включить автоудаление?", "retention 1", "info", "members 0/10"},
         {"Удалено старых сообщений: 12"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.calls.join(u',').toStdString());
        chat.messageRetentionMonths = row.current;
        GroupChatManageScreenState& m = open();
        toasts.clear();
        pickedRetention = row.picked;
        confirmAnswer = row.confirm;
        deletedByRetention = row.deleted;
        runTask(m.changeRetention());
        EXPECT_EQ(log, row.calls);
        EXPECT_EQ(toasts, row.toasts);
    }
    // Only the creator, in management mode.
    chat.myRole = 1;
    pickedRetention = 6;
    runTask(open().changeRetention());
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(GroupManageTest, GroupChatManageActionMembersRenameAndLeave) {
    GroupChatManageScreenState& s = open();
    UserProfile me;
    me.id = 1;
    UserProfile other;
    other.id = 2;

    pickedUser = me;
    runTask(s.addMember());
    EXPECT_EQ(log, (QStringList{"pick Добавить участника…"})) << "picking oneself adds nothing";
    log.clear();
    runTask(s.addModerator());
    EXPECT_EQ(callsOf("moderator 1"), 1) << "oneself may become a moderator";
    EXPECT_EQ(toasts.takeLast(), u"Модератор добавлен");

    pickedUser = other;
    verdict.alreadyNames = QStringList{"newnick"};
    log.clear();
    runTask(s.addMember());
    EXPECT_EQ(toasts.takeLast(), u"Пользователь уже есть в этой беседе");
    EXPECT_EQ(callsOf("info"), 0) << "nobody added: no reload";
    verdict = {};
    verdict.added = 1;
    runTask(s.addMember());
    EXPECT_EQ(callsOf("info"), 1);
    EXPECT_EQ(toasts.takeLast(), u"Участник добавлен");
    verdict = {};
    const int shown = int(toasts.size());
    runTask(s.addMember());
    EXPECT_EQ(toasts.size(), shown) << "added 0 and no names: nothing to say";

    for (const char* typed : {"  Вечерний   ЧАТИК ", "вечерний чат", "  "}) {
        Task<void> renaming = s.renameChat();
        nameAsked.back().complete(QString::fromUtf8(typed));
        runTask(renaming);
        EXPECT_EQ(callsOf("title"), 0) << typed;
    }
    EXPECT_EQ(toasts.takeLast(), u"Введите название беседы");
    EXPECT_EQ(toasts.takeLast(), u"Название «Вечерний чатик» зарезервировано");
    Task<void> renaming = s.renameChat();
    nameAsked.back().complete(QStringLiteral("Клуб   аниме"));
    runTask(renaming);
    EXPECT_EQ(callsOf("title Клуб аниме"), 1);

    chat.myRole = 0;
    GroupChatManageScreenState& member = open();
    QList<bool> closing;
    QObject::connect(&member, &GroupChatManageScreenState::closeRequested, [&](bool result) { closing << result; });
    confirmAnswer = false;
    runTask(member.leaveChat());
    EXPECT_EQ(callsOf("leave"), 0);
    confirmAnswer = true;
    runTask(member.leaveChat());
    ASSERT_EQ(closing.size(), 1);
    EXPECT_TRUE(closing.first());
}

TEST_F(GroupManageTest, GroupChatManageActionAvatarCloseDeleteAndTheBlockedList) {
    GroupManageServices& services = GroupManageServices::current();
    std::optional<PickedImageFile> picked;
    std::optional<QString> avatarFailure, bumpFailure, closedFailure, deleteFailure;
    bool blockedChanged = false;
    services.pickImage = [&]() -> Task<std::optional<PickedImageFile>> { co_return picked; };
    services.setGroupChatAvatar = [&](qint64, QString base64, QString fileName, qint64) -> Task<void> {
        log << QStringLiteral("avatar %1 %2").arg(fileName, base64);
        if (avatarFailure) throw MessageException(*avatarFailure);
        co_return;
    };
    services.bumpAvatarCacheBust = [&]() -> Task<void> {
        log << QStringLiteral("bump");
        if (bumpFailure) throw MessageException(*bumpFailure);
        co_return;
    };
    services.setGroupChatClosed = [&](qint64, bool closed, qint64) -> Task<void> {
        log << QStringLiteral("closed %1").arg(closed);
        if (closedFailure) throw MessageException(*closedFailure);
        co_return;
    };
    services.deleteGroupChat = [&](qint64, qint64) -> Task<void> {
        log << QStringLiteral("delete");
        if (deleteFailure) throw MessageException(*deleteFailure);
        co_return;
    };
    services.openBlockedMembers = [&](QQuickItem*, qint64, QString) -> Task<bool> {
        log << QStringLiteral("blocked");
        co_return blockedChanged;
    };
    const QByteArray png("\x89PNG\r\n", 6);
    const QString pngBase64 = QString::fromLatin1(png.toBase64());
    // Runs one action on a freshly loaded screen and checks what it sent and said.
    const auto runOnFreshScreen = [&](const auto& act, const QStringList& calls, const QStringList& said) {
        GroupChatManageScreenState& screen = open();
        toasts.clear();
        runTask(act(screen));
        EXPECT_EQ(log, calls);
        EXPECT_EQ(toasts, said);
    };

    struct AvatarRow {
        const char* what;
        std::optional<PickedImageFile> file;
        std::optional<QString> sendFailure, bumpFailure;
        QStringList calls, toasts;
    } avatarRows[] = {
        {"nothing picked", std::nullopt, {}, {}, {}, {}},
        {"a gif is refused unsent", PickedImageFile{"a.gif", {}, "GIF89a"}, {}, {}, {},
         {"Разрешены только JPG, JPEG, PNG и WEBP"}},
        {"the signature names the type, not the name", PickedImageFile{"photo.jpg", {}, png}, {}, {},
         {"avatar chat_avatar.png " + pngBase64, "bump", "info", "members 0/10"}, {"Аватар сохранён"}},
        {"a refused send keeps the screen", PickedImageFile{"photo.png", {}, png}, "Exception: Нет прав", {},
         {"avatar chat_avatar.png " + pngBase64}, {"Нет прав"}},
        {"a failed cache renewal is told", PickedImageFile{"photo.png", {}, png}, {}, "Нет сети",
         {"avatar chat_avatar.png " + pngBase64, "bump"}, {"Нет сети"}},
    };
    for (const AvatarRow& row : avatarRows) {
        SCOPED_TRACE(row.what);
        picked = row.file;
        avatarFailure = row.sendFailure;
        bumpFailure = row.bumpFailure;
        runOnFreshScreen([](GroupChatManageScreenState& s) { return s.changeAvatar(); }, row.calls, row.toasts);
        EXPECT_FALSE(state->busy());
    }

    // The close switch sends its value and reloads, silently; a refusal is told and nothing reloads.
    struct ClosedRow {
        bool closed;
        std::optional<QString> failure;
        QStringList calls, toasts;
    } closedRows[] = {
        {true, {}, {"closed 1", "info", "members 0/10"}, {}},
        {false, {}, {"closed 0", "info", "members 0/10"}, {}},
        {true, "Exception: Беседа удалена", {"closed 1"}, {"Беседа удалена"}},
    };
    for (const ClosedRow& row : closedRows) {
        SCOPED_TRACE(row.calls.join(u',').toStdString());
        closedFailure = row.failure;
        runOnFreshScreen([&](GroupChatManageScreenState& s) { return s.setClosed(row.closed); }, row.calls, row.toasts);
        EXPECT_FALSE(state->busy());
    }

    // Deleting asks first and closes the screen with true only once the server took it.
    struct DeleteRow {
        bool sure;
        std::optional<QString> failure;
        QStringList calls, toasts;
        QList<bool> closing;
    } deleteRows[] = {
        {false, {}, {"confirm Удалить беседу?"}, {}, {}},
        {true, {}, {"confirm Удалить беседу?", "delete"}, {}, {true}},
        {true, "Не удалось удалить беседу", {"confirm Удалить беседу?", "delete"}, {"Не удалось удалить беседу"}, {}},
    };
    for (const DeleteRow& row : deleteRows) {
        SCOPED_TRACE(row.calls.join(u',').toStdString());
        QList<bool> closing;
        confirmAnswer = row.sure;
        deleteFailure = row.failure;
        runOnFreshScreen(
            [&](GroupChatManageScreenState& s) {
                QObject::connect(&s, &GroupChatManageScreenState::closeRequested, [&](bool result) { closing << result; });
                return s.deleteChat();
            },
            row.calls, row.toasts);
        EXPECT_EQ(closing, row.closing);
        if (row.closing.isEmpty()) EXPECT_FALSE(state->busy());
    }

    // The blocked list reloads the screen only when a block was lifted there.
    GroupChatManageScreenState& s = open();
    runTask(s.openBlockedMembers());
    EXPECT_EQ(log, (QStringList{"blocked"}));
    log.clear();
    blockedChanged = true;
    runTask(s.openBlockedMembers());
    EXPECT_EQ(log, (QStringList{"blocked", "info", "members 0/10"}));
}

TEST_F(GroupManageTest, CreateGroupChatFoldsTheNameAndNamesTheAvatarByItsFormat) {
    QStringList sent;
    GroupManageServices& s = GroupManageServices::current();
    s.createGroupChat = [&](QString title, QString base64, QString fileName, qint64) -> Task<GroupChat> {
        sent << title + u'|' + base64 + u'|' + fileName;
        GroupChat made;
        made.id = 101;
        made.title = title;
        co_return made;
    };
    s.pickImage = []() -> Task<std::optional<PickedImageFile>> {
        co_return PickedImageFile{QStringLiteral("photo.jpg"), QString(), QByteArray("\x89PNG\r\n", 6)};
    };
    GroupChatCreateScreenState create;
    EXPECT_EQ(create.circleLetter(), u"+");
    create.setName(QStringLiteral("вечерний  чатик"));
    runTask(create.create());
    EXPECT_EQ(toasts.takeLast(), u"Название «Вечерний чатик» зарезервировано");
    EXPECT_TRUE(sent.isEmpty());
    create.setName(QStringLiteral("  клуб   аниме "));
    EXPECT_EQ(create.circleLetter(), u"К");
    QList<QVariant> created;
    QObject::connect(&create, &GroupChatCreateScreenState::created, [&](const QVariant& chat) { created << chat; });
    runTask(create.create());
    EXPECT_EQ(sent.takeLast(), u"клуб аниме||");
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created.first().value<GroupChat>().id, 101);

    GroupChatCreateScreenState withAvatar;
    runTask(withAvatar.pickAvatar());
    EXPECT_EQ(withAvatar.avatarExtension(), u"png");
    withAvatar.setName(QStringLiteral("Клуб"));
    runTask(withAvatar.create());
    EXPECT_EQ(sent.takeLast(), u"Клуб|iVBORw0K|chat_avatar.png");
}

TEST_F(GroupManageTest, GroupChatAuditLoadsOnceAtATimeAndShowsTheFailure) {
    std::deque<Completer<QList<Json>>> reads;
    GroupManageServices::current().getGroupChatAudit = [&](qint64, qint64) -> Task<QList<Json>> {
        reads.emplace_back();
        co_return co_await reads.back().task();
    };
    GroupChatAuditScreenState audit;
    audit.setChatIdValue(40);
    audit.componentComplete();
    ASSERT_EQ(reads.size(), 1u);
    audit.refresh();
    EXPECT_EQ(reads.size(), 1u) << "refresh waits for the running load";
    reads.front().complete(QList<Json>{Json{{"actor_name", "demo"}, {"action", "CHAT_CREATE"}}});
    ASSERT_TRUE(spinUntil([&] { return !audit.loading(); }));
    ASSERT_EQ(audit.rows().size(), 1);
    audit.refresh();
    ASSERT_EQ(reads.size(), 2u);
    reads.back().completeError(MessageException(QStringLiteral("Не удалось получить историю")));
    ASSERT_TRUE(spinUntil([&] { return !audit.loading(); }));
    EXPECT_EQ(audit.errorText(), u"Не удалось получить историю");

    // A reply or a failure after the page left applies nothing.
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        GroupChatAuditScreenState gone;
        Task<void> loading = gone.load();
        ASSERT_TRUE(gone.loading());
        gone.dispose();
        if (fails) reads.back().completeError(MessageException(QStringLiteral("поздно")));
        else reads.back().complete(QList<Json>{Json{{"actor_name", "demo"}, {"action", "CHAT_OPEN"}}});
        runTask(std::move(loading));
        EXPECT_TRUE(gone.loading());
        EXPECT_TRUE(gone.rows().isEmpty());
        EXPECT_FALSE(gone.hasError());
    }
}

TEST_F(GroupManageTest, GroupChatBlockedMembersUnblocksEachUserOnceAndReportsTheChange) {
    std::deque<Completer<void>> lifts;
    GroupManageServices& s = GroupManageServices::current();
    s.getGroupChatBlockedMembers = [](qint64, qint64) -> Task<QList<Json>> {
        co_return QList<Json>{Json{{"user_id", 2}, {"name", "newnick"}, {"is_permanent", 1}},
                              Json{{"user_id", 3}, {"name", "demo2"}, {"expires_at", 1800000000}}};
    };
    s.removeGroupChatMemberBlock = [&](qint64, qint64, qint64) -> Task<void> {
        lifts.emplace_back();
        co_await lifts.back().task();
    };
    GroupChatBlockedMembersScreenState blocked;
    blocked.setChatIdValue(40);
    blocked.componentComplete();
    ASSERT_TRUE(spinUntil([&] { return !blocked.loading(); }));
    EXPECT_EQ(blocked.rows().size(), 4) << "two headers, two rows";
    blocked.unblockUser(2);
    blocked.unblockUser(2);
    blocked.unblockUser(3);
    ASSERT_EQ(lifts.size(), 2u) << "one request per user";
    EXPECT_FALSE(blocked.changedAny());
    lifts[0].complete();
    ASSERT_TRUE(spinUntil([&] { return !blocked.busyUserIds().contains(2); }));
    EXPECT_TRUE(blocked.changedAny());
    EXPECT_EQ(toasts.takeLast(), u"Блок с newnick снят");
    lifts[1].completeError(MessageException(QStringLiteral("Не удалось снять блок")));
    ASSERT_TRUE(spinUntil([&] { return blocked.busyUserIds().isEmpty(); }));
    EXPECT_EQ(toasts.takeLast(), u"Не удалось снять блок");
    ASSERT_EQ(blocked.items().size(), 1);
    EXPECT_EQ(blocked.items()[0].userId, 3);
}

}  // namespace
