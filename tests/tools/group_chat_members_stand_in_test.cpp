// The management screen's members part against the stand-in: the creator of
// a new chat sees both members with their roles, searches in any letter
// case, blocks the other for 12 hours and reports the chat; the blocked
// member's message is refused until the block is lifted.

#include "core/errors.h"
#include "core/messages/messages_api.h"
#include "group_chat_replies.h"
#include "messages/group_manage/group_chat_manage_screen_state.h"
#include "messages/group_manage/group_manage_services.h"
#include "stand_in_client_test.h"
#include "support/run_task.h"

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

class StandInGroupChatMembersTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        StandInClientTest::SetUp();
        service.groupChats().setClock([this] { return now; });
        service.groupChats().reset();
        GroupManageServices& s = GroupManageServices::current();
        s.refreshDecorCatalog = [] { return Task<void>::ready(); };
        s.showToast = [this](QQuickItem*, QString text) { toasts << text; };
        s.pickMemberBlock = [](QQuickItem*, QString) -> Task<std::optional<QVariantMap>> {
            co_return QVariantMap{{"label", "12 часов"}, {"seconds", 43200}, {"delete_messages", false}};
        };
        s.askChatReport = [](QQuickItem*, QString) -> Task<std::optional<QVariantMap>> {
            co_return QVariantMap{{"reason", "spam"}, {"message", "  "}};
        };
        signIn(1, "demo", "stand-in-session-1");
    }
    void TearDown() override {
        GroupManageServices::resetForTesting();
        StandInClientTest::TearDown();
    }
    void signIn(qint64 id, const char* name, const char* hash) {
        UserAccount account;
        account.id = id;
        account.name = QString::fromUtf8(name);
        account.userHash = QString::fromUtf8(hash);
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    template <class T>
    QString failureOf(Task<T> task) {
        try {
            runTask(task);
        } catch (const std::exception&) {
            return stripExceptionPrefix(std::current_exception());
        }
        return {};
    }

    long long now = 1765900000;
    QStringList toasts;
};

TEST_F(StandInGroupChatMembersTest, DemoBlocksNewnickForTwelveHoursFromTheMembersList) {
    const GroupChat made = runTask(MessagesApi::createGroupChat(QStringLiteral("Клуб аниме"), {}, {}, 1));
    ASSERT_EQ(GroupChatAddVerdict::fromJson(runTask(MessagesApi::addGroupChatMembers(made.id, {2}, 1))).added, 1);

    GroupChatManageScreenState screen;
    screen.setChat(made);
    screen.start();
    ASSERT_TRUE(spinUntil([&] { return !screen.loading(); }));
    ASSERT_FALSE(screen.hasError()) << screen.errorText().toStdString();
    ASSERT_EQ(screen.members().size(), 2);
    EXPECT_EQ(screen.members()[0].name, u"demo");
    EXPECT_EQ(screen.memberRoleLine(screen.members()[0]), u"Создатель");
    EXPECT_EQ(screen.memberRoleLine(screen.members()[1]), u"Участник");
    EXPECT_EQ(screen.memberPresenceText(screen.members()[0]), u"в сети");
    EXPECT_TRUE(screen.memberActionItems(screen.members()[1]).contains(QStringLiteral("block")));

    // The query matches in any letter case.
    screen.onMemberSearchChanged(QStringLiteral("NEW"));
    ASSERT_TRUE(spinUntil([&] { return screen.memberQuery() == u"NEW" && !screen.membersLoading(); }));
    ASSERT_EQ(screen.members().size(), 1);
    EXPECT_EQ(screen.members()[0].name, u"newnick");
    EXPECT_EQ(screen.membersTitle(), u"Участники · найдено: 1");

    runTask(screen.blockMember(screen.members()[0]));
    EXPECT_EQ(toasts.value(0), u"newnick заблокирован на 12 часов");
    const QList<Json> blocked = runTask(MessagesApi::getGroupChatBlockedMembers(made.id, 1));
    ASSERT_EQ(blocked.size(), 1);
    EXPECT_EQ(blocked[0].value("expires_at", 0LL), now + 43200);

    runTask(screen.reportChat());
    EXPECT_EQ(toasts.value(1), u"Жалоба отправлена модераторам");
    ASSERT_EQ(service.groupChats().reports().size(), 1u);
    EXPECT_EQ(service.groupChats().reports()[0].reason, "spam");
    EXPECT_FALSE(service.groupChats().reports()[0].message) << "a blank comment is not sent";
    screen.dispose();

    signIn(2, "newnick", "stand-in-session-2");
    EXPECT_EQ(failureOf(MessagesApi::sendGroupChatMessage(made.id, {QStringLiteral("привет")}, 2)),
              QStringLiteral("Вы заблокированы в этой беседе"));
    signIn(1, "demo", "stand-in-session-1");
    runTask(MessagesApi::removeGroupChatMemberBlock(made.id, 2, 1));
    signIn(2, "newnick", "stand-in-session-2");
    EXPECT_EQ(runTask(MessagesApi::sendGroupChatMessage(made.id, {QStringLiteral("привет")}, 2))["text"], "привет");
    EXPECT_EQ(service.rejectedCount(), 0);
}

TEST_F(StandInGroupChatMembersTest, TheEveningChatListsItsSiteAdministratorWithHisLastAction) {
    signIn(4, "admin", "stand-in-session-4");
    const GroupChatMemberPage page = runTask(MessagesApi::getGroupChatMembers(41, 0, 10, QString(), 4));
    ASSERT_EQ(page.items.size(), 4);
    EXPECT_FALSE(page.hasMore);
    const Json& admin = page.items[3];
    EXPECT_EQ(admin.value("user_group", 0), 1);
    EXPECT_EQ(admin.value("recent_action", std::string()), "PIN");
    EXPECT_FALSE(admin.contains("lastdate") || admin.contains("is_online"));
    EXPECT_GT(page.items[2].value("lastdate", 0LL), 100000000000LL) << "demo2's visit in milliseconds";
    const GroupChatMemberPage first = runTask(MessagesApi::getGroupChatMembers(41, 0, 2, QString(), 4));
    EXPECT_TRUE(first.hasMore);
    EXPECT_EQ(first.total, 4);
    // The other chats of the list can be opened.
    signIn(1, "demo", "stand-in-session-1");
    EXPECT_EQ(runTask(MessagesApi::getGroupChatInfo(42, 1)).myRole, 1);
}

}  // namespace
}  // namespace quorvinel
