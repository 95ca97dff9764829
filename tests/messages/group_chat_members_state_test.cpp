// The members part of the management screen over fake services and a fake
// clock: the first page and the search with its pause, the member actions
// with their dialogs, and the chat report.

#include "../core/messages/conversation_test_support.h"
#include "core/errors.h"
#include "core/texts/translate.h"
#include "messages/group_manage/group_chat_manage_screen_state.h"
#include "messages/group_manage/group_manage_services.h"
#include "support/fake_clock.h"

#include <deque>

using namespace quorvinel;
using test::runTask;
using test::spinUntil;
using namespace std::chrono_literals;

namespace {

// Runs what completions posted, without waiting for anything.
void drain() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

class GroupChatMembersTest : public test::SignedInStoreTest {
protected:
    void SetUp() override {
        SignedInStoreTest::SetUp();
        chat.id = 40;
        chat.title = QStringLiteral("Клуб");
        chat.myRole = 2;
        chat.creatorId = 1;
        for (qint64 id = 1; id <= 12; ++id) {
            members << Json{{"user_id", id}, {"name", "user" + std::to_string(id)}, {"role", id == 1 ? 2 : 0}};
        }
        GroupManageServices& s = GroupManageServices::current();
        s.getGroupChatInfo = [this](qint64, qint64) -> Task<GroupChat> {
            log << QStringLiteral("info");
            co_return chat;
        };
        s.getGroupChatMembers = [this](qint64, int start, int limit, QString query, qint64) -> Task<GroupChatMemberPage> {
            log << QStringLiteral("members %1/%2 q=%3").arg(start).arg(limit).arg(query);
            if (holdMembers) {
                held.emplace_back();
                co_return co_await held.back().task();
            }
            GroupChatMemberPage page = pageOf(start, limit);
            if (!query.isEmpty() && foundTotal) page.total = *foundTotal;
            co_return page;
        };
        s.refreshDecorCatalog = [] { return Task<void>::ready(); };
        s.showToast = [this](QQuickItem*, QString text) { toasts << text; };
        s.confirm = [this](QQuickItem*, QString title, QString text, QString no, QString yes) -> Task<bool> {
            log << QStringLiteral("confirm %1|%2|%3|%4").arg(title, text, no, yes);
            co_return confirmAnswer;
        };
        s.pickMemberBlock = [this](QQuickItem*, QString name) -> Task<std::optional<QVariantMap>> {
            log << QStringLiteral("sheet ") + name;
            co_return blockChoice;
        };
        s.askMemberTitle = [this](QQuickItem*, QString name, QString current) -> Task<std::optional<QString>> {
            log << QStringLiteral("title dialog %1|%2").arg(name, current);
            co_return typedTitle;
        };
        s.askChatReport = [this](QQuickItem*, QString title) -> Task<std::optional<QVariantMap>> {
            log << QStringLiteral("report dialog ") + title;
            co_return reportAnswer;
        };
        s.setGroupChatModerator = [this](qint64, qint64 target, bool on, qint64) -> Task<void> {
            log << QStringLiteral("moderator %1 %2").arg(target).arg(on ? "1" : "0");
            if (requestFailure) throw MessageException(*requestFailure);
            co_return;
        };
        s.removeGroupChatMember = [this](qint64, qint64 target, qint64) -> Task<void> {
            log << QStringLiteral("remove %1").arg(target);
            co_return;
        };
        s.setGroupChatMemberBlock = [this](qint64, qint64 target, bool permanent, bool deleteMessages, qint64 seconds,
                                           qint64) -> Task<void> {
            log << QStringLiteral("block %1 permanent=%2 delete=%3 seconds=%4")
                       .arg(target)
                       .arg(int(permanent))
                       .arg(int(deleteMessages))
                       .arg(seconds);
            if (requestFailure) throw MessageException(*requestFailure);
            co_return;
        };
        s.setGroupChatMemberTitle = [this](qint64, qint64 target, QString title, qint64) -> Task<void> {
            log << QStringLiteral("custom title %1 '%2'").arg(target).arg(title);
            co_return;
        };
        s.reportGroupChat = [this](qint64 chatId, QString reason, QString message, qint64) -> Task<void> {
            log << QStringLiteral("report %1 %2 '%3'").arg(chatId).arg(reason, message);
            if (requestFailure) throw MessageException(*requestFailure);
            co_return;
        };
    }
    void TearDown() override {
        state.reset();
        GroupManageServices::resetForTesting();
        SignedInStoreTest::TearDown();
    }
    GroupChatMemberPage pageOf(int start, int limit, const QString& namePrefix = QString()) const {
        GroupChatMemberPage page;
        page.items = members.mid(start, limit);
        if (!namePrefix.isEmpty()) {
            for (Json& item : page.items) item["name"] = namePrefix.toStdString() + item["name"].get<std::string>();
        }
        page.total = members.size();
        page.hasMore = start + limit < members.size();
        return page;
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
    GroupChatMember member(qint64 id, qint64 siteGroup = 4) const {
        GroupChatMember m;
        m.userId = id;
        m.name = QStringLiteral("user%1").arg(id);
        m.siteGroup = siteGroup;
        m.customTitle = QStringLiteral("Старожил");
        return m;
    }
    int callsOf(const QString& prefix) const {
        return int(std::count_if(log.begin(), log.end(), [&](const QString& e) { return e.startsWith(prefix); }));
    }

    test::FakeClock clock;
    GroupChat chat;
    QList<Json> members;
    QStringList log;
    QStringList toasts;
    bool holdMembers = false;
    std::deque<Completer<GroupChatMemberPage>> held;
    bool confirmAnswer = true;
    std::optional<QVariantMap> blockChoice;
    std::optional<QString> typedTitle;
    std::optional<QVariantMap> reportAnswer;
    std::optional<QString> requestFailure;
    std::optional<qint64> foundTotal;
    std::unique_ptr<GroupChatManageScreenState> state;
};

// The header's member count stays the chat's while a search shows only
// the found members; the members title counts those.
TEST_F(GroupChatMembersTest, GroupChatMemberSearchLeavesTheChatsMemberCount) {
    GroupChatManageScreenState& s = open();
    EXPECT_TRUE(s.countsLine().startsWith(u"Участников: 12 "));
    foundTotal = 4;
    s.onMemberSearchChanged(QStringLiteral("user1"));
    clock.advance(320ms);
    ASSERT_TRUE(spinUntil([&] { return callsOf("members") == 1 && !s.membersLoading(); }));
    EXPECT_EQ(s.membersTitle(), u"Участники · найдено: 4");
    EXPECT_TRUE(s.countsLine().startsWith(u"Участников: 12 ")) << s.countsLine().toStdString();
    s.clearMemberSearch();
    ASSERT_TRUE(spinUntil([&] { return callsOf("members") == 2 && !s.membersLoading(); }));
    EXPECT_TRUE(s.countsLine().startsWith(u"Участников: 12 "));
}

TEST_F(GroupChatMembersTest, GroupChatMemberSearchWaitsForAPauseAndSendsOnlyANewTrimmedQuery) {
    GroupChatManageScreenState& s = open();
    // Two letters typed and deleted within the pause: nothing goes out.
    s.onMemberSearchChanged(QStringLiteral("u"));
    clock.advance(100ms);
    s.onMemberSearchChanged(QStringLiteral("us"));
    clock.advance(100ms);
    s.onMemberSearchChanged(QString());
    clock.advance(319ms);
    EXPECT_TRUE(s.memberSearchPending());
    clock.advance(1ms);
    EXPECT_FALSE(s.memberSearchPending());
    // Spaces trim to the applied (empty) query.
    s.onMemberSearchChanged(QStringLiteral("   "));
    clock.advance(320ms);
    EXPECT_EQ(callsOf("members"), 0);

    s.onMemberSearchChanged(QStringLiteral("  user1 "));
    clock.advance(320ms);
    ASSERT_TRUE(spinUntil([&] { return !s.membersLoading(); }));
    EXPECT_EQ(log, (QStringList{"members 0/10 q=user1"}));
    EXPECT_EQ(s.membersTitle(), u"Участники · найдено: 12");
    s.onMemberSearchChanged(QStringLiteral("user1  "));
    clock.advance(320ms);
    EXPECT_EQ(callsOf("members"), 1) << "the same trimmed query";

    s.clearMemberSearch();
    ASSERT_TRUE(spinUntil([&] { return !s.membersLoading(); }));
    EXPECT_EQ(log.last(), u"members 0/10 q=");
    EXPECT_EQ(s.membersTitle(), u"Участники");
    s.clearMemberSearch();
    EXPECT_EQ(callsOf("members"), 2) << "nothing to clear";

    // Information mode: the field does nothing and nothing is filtered.
    GroupChatManageScreenState& info = open(true);
    info.onMemberSearchChanged(QStringLiteral("user"));
    clock.advance(320ms);
    EXPECT_EQ(callsOf("members"), 0);
    EXPECT_EQ(info.activeMemberQuery(), QString());
}

TEST_F(GroupChatMembersTest, GroupChatMemberSearchTheNewestFirstPageWinsAndFailuresKeepTheRows) {
    GroupChatManageScreenState& s = open();
    ASSERT_EQ(s.members().size(), 10);
    holdMembers = true;
    // A next page, then two searches overtaking each other.
    s.requestMoreMembers();
    ASSERT_EQ(held.size(), 1u);
    s.onMemberSearchChanged(QStringLiteral("a"));
    clock.advance(320ms);
    s.onMemberSearchChanged(QStringLiteral("ab"));
    clock.advance(320ms);
    ASSERT_EQ(held.size(), 3u);
    EXPECT_TRUE(s.membersLoading());
    EXPECT_FALSE(s.hasMoreMembers());
    EXPECT_EQ(s.members().size(), 10) << "the old rows stay meanwhile";

    held[1].complete(pageOf(0, 1, QStringLiteral("old-")));
    drain();
    EXPECT_TRUE(s.membersLoading()) << "the spinner waits for the newest reply";
    EXPECT_EQ(s.members().size(), 10);
    held[0].complete(pageOf(10, 10));
    drain();
    EXPECT_FALSE(s.loadingMoreMembers());
    EXPECT_EQ(s.members().size(), 10) << "the next page started before the search is dropped";
    held[2].complete(pageOf(0, 2, QStringLiteral("new-")));
    ASSERT_TRUE(spinUntil([&] { return !s.membersLoading(); }));
    ASSERT_EQ(s.members().size(), 2);
    EXPECT_EQ(s.members()[0].name, u"new-user1");
    EXPECT_TRUE(toasts.isEmpty());

    s.onMemberSearchChanged(QStringLiteral("abc"));
    clock.advance(320ms);
    held.back().completeError(MessageException(QStringLiteral("Exception: Не удалось получить участников")));
    ASSERT_TRUE(spinUntil([&] { return !s.membersLoading(); }));
    EXPECT_EQ(s.members().size(), 2);
    EXPECT_EQ(toasts, QStringList{"Не удалось получить участников"});
    // The title counts the rows when the total says nothing.
    EXPECT_EQ(s.membersTitle(), u"Участники · найдено: 12");
}

TEST_F(GroupChatMembersTest, GroupChatMemberActionsAskSendAndGoBackToTheFirstPage) {
    GroupChatManageScreenState& s = open();
    runTask(s.loadMoreMembers());
    ASSERT_EQ(s.members().size(), 12);
    log.clear();

    runTask(s.setMemberModerator(member(3), true));
    runTask(s.setMemberModerator(member(3), false));
    EXPECT_EQ(log, (QStringList{"moderator 3 1", "info", "members 0/10 q=", "moderator 3 0", "info",
                                "members 0/10 q="}));
    EXPECT_EQ(s.members().size(), 10) << "back to the first page";
    EXPECT_FALSE(s.busy());

    struct Row {
        const char* name;
        std::function<void()> arrange;
        std::function<Task<void>()> act;
        QStringList calls;
        QStringList toasts;
    } rows[] = {
        {"kick refused", [&] { confirmAnswer = false; }, [&] { return s.kickMember(member(4)); },
         {"confirm Исключить участника?|Исключить user4?|Нет|Да"}, {}},
        {"kick", [&] { confirmAnswer = true; }, [&] { return s.kickMember(member(4)); },
         {"confirm Исключить участника?|Исключить user4?|Нет|Да", "remove 4", "info", "members 0/10 q="}, {}},
        {"block sheet dismissed", [&] { blockChoice.reset(); }, [&] { return s.blockMember(member(5)); },
         {"sheet user5"}, {}},
        {"block for 12 hours",
         [&] {
             blockChoice = QVariantMap{{"label", "12 часов"}, {"seconds", 43200}, {"delete_messages", false}};
         },
         [&] { return s.blockMember(member(5)); },
         {"sheet user5", "block 5 permanent=0 delete=0 seconds=43200", "info", "members 0/10 q="},
         {"user5 заблокирован на 12 часов"}},
        {"block for good",
         [&] { blockChoice = QVariantMap{{"permanent", true}, {"label", "навсегда"}, {"delete_messages", true}}; },
         [&] { return s.blockMember(member(5)); },
         {"sheet user5", "block 5 permanent=1 delete=1 seconds=0", "info", "members 0/10 q="},
         {"user5 заблокирован навсегда"}},
        {"site administrator", [&] {}, [&] { return s.blockMember(member(6, 1)); }, {"sheet user6"},
         {"Администратора нельзя добавлять в бан-лист"}},
        {"block refused by the server", [&] { requestFailure = QStringLiteral("Exception: Нельзя заблокировать"); },
         [&] { return s.blockMember(member(5)); }, {"sheet user5", "block 5 permanent=1 delete=1 seconds=0"},
         {"Нельзя заблокировать"}},
        {"title dismissed",
         [&] {
             requestFailure.reset();
             typedTitle.reset();
         },
         [&] { return s.editMemberTitle(member(7)); }, {"title dialog user7|Старожил"}, {}},
        {"empty title", [&] { typedTitle = QString(); }, [&] { return s.editMemberTitle(member(7)); },
         {"title dialog user7|Старожил", "custom title 7 ''", "info", "members 0/10 q="}, {}},
        {"long title", [&] { typedTitle = QString(65, u'я'); }, [&] { return s.editMemberTitle(member(7)); },
         {"title dialog user7|Старожил", "custom title 7 '" + QString(64, u'я') + "'", "info", "members 0/10 q="},
         {}},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        log.clear();
        toasts.clear();
        row.arrange();
        runTask(row.act());
        EXPECT_EQ(log, row.calls);
        EXPECT_EQ(toasts, row.toasts);
        EXPECT_FALSE(s.busy());
    }
}

// In English the notice is the translated line with the member's name and
// the sheet's period filled in, not the Russian words around them.
TEST_F(GroupChatMembersTest, BlockNoticeInEnglishFillsTheNameAndThePeriod) {
    GroupChatManageScreenState& s = open();
    setAppLanguageSource([] { return QStringLiteral("en"); });
    struct Row {
        QVariantMap choice;
        QString toast;
    } rows[] = {
        {{{"label", "12 часов"}, {"seconds", 43200}, {"delete_messages", false}}, "user5 is banned for 12 hours"},
        {{{"permanent", true}, {"label", "навсегда"}, {"delete_messages", true}}, "user5 is banned for good"},
    };
    for (const Row& row : rows) {
        toasts.clear();
        blockChoice = row.choice;
        runTask(s.blockMember(member(5)));
        EXPECT_EQ(toasts, QStringList{row.toast});
    }
    setAppLanguageSource({});
}

TEST_F(GroupChatMembersTest, GroupChatMemberActionsKeepTheMenusUsableWhileBusyAndStopWhenClosed) {
    GroupChatManageScreenState& s = open();
    std::deque<Completer<void>> pending;
    GroupManageServices::current().setGroupChatModerator = [&](qint64, qint64 target, bool, qint64) -> Task<void> {
        log << QStringLiteral("moderator %1").arg(target);
        pending.emplace_back();
        co_await pending.back().task();
    };
    s.requestMemberAction(3, QStringLiteral("make_mod"));
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_TRUE(s.busy());
    s.requestMemberAction(4, QStringLiteral("make_mod"));
    EXPECT_EQ(pending.size(), 2u) << "a second member action starts while the first runs";
    requestFailure = QStringLiteral("Не удалось изменить модератора");
    pending[0].completeError(MessageException(*requestFailure));
    ASSERT_TRUE(spinUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last(), u"Не удалось изменить модератора");
    EXPECT_EQ(callsOf("info"), 0) << "no reload after a failure";

    // An open member menu holds the silent refresh like a dialog does.
    s.setMemberMenuShown(true);
    clock.advance(20s);
    EXPECT_EQ(callsOf("info"), 0);
    s.setMemberMenuShown(false);
    clock.advance(20s);
    EXPECT_TRUE(spinUntil([&] { return callsOf("info") == 1; }));

    // A reply after the screen closed changes nothing and says nothing.
    ASSERT_TRUE(spinUntil([&] { return !s.refreshing(); }));
    s.dispose();
    toasts.clear();
    log.clear();
    pending[1].complete();
    drain();
    EXPECT_EQ(callsOf("info"), 0);
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(GroupChatMembersTest, ReportGroupChatReasonCommentRefusalAndFailure) {
    GroupChatManageScreenState& s = open();
    EXPECT_TRUE(s.canReport());
    struct Row {
        const char* name;
        std::optional<QVariantMap> answer;
        std::optional<QString> failure;
        QStringList calls;
        QStringList toasts;
    } rows[] = {
        {"cancelled", std::nullopt, std::nullopt, {"report dialog Клуб"}, {}},
        {"untouched", QVariantMap{{"reason", "insult"}, {"message", ""}}, std::nullopt,
         {"report dialog Клуб", "report 40 insult ''"}, {"Жалоба отправлена модераторам"}},
        {"comment of spaces", QVariantMap{{"reason", "spam"}, {"message", "   "}}, std::nullopt,
         {"report dialog Клуб", "report 40 spam ''"}, {"Жалоба отправлена модераторам"}},
        {"no reason", QVariantMap{{"message", " Реклама казино "}}, std::nullopt,
         {"report dialog Клуб", "report 40 other 'Реклама казино'"}, {"Жалоба отправлена модераторам"}},
        {"refused", QVariantMap{{"reason", "fraud"}}, QStringLiteral("Жалоба уже отправлена"),
         {"report dialog Клуб", "report 40 fraud ''"}, {"Жалоба уже отправлена"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        log.clear();
        toasts.clear();
        reportAnswer = row.answer;
        requestFailure = row.failure;
        runTask(s.reportChat());
        EXPECT_EQ(log, row.calls);
        EXPECT_EQ(toasts, row.toasts);
    }

    // A staff creator among the loaded members: refused before any dialog.
    members[0]["user_group"] = 2;
    GroupChatManageScreenState& staffChat = open();
    EXPECT_FALSE(staffChat.canReport());
    toasts.clear();
    runTask(staffChat.reportChat());
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(toasts, QStringList{"На административную беседу нельзя отправлять жалобы"});
}

}  // namespace
