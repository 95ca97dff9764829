#include "messages/starts/evening_chat_rules_view_state.h"
#include "messages/starts/invite_to_group_chat_page_state.h"
#include "messages/starts/messages_archive_screen_state.h"
#include "messages/starts/recommend_anime_sheet_state.h"

#include "core/decorations/decor_asset_resolvers.h"
#include "core/decorations/profile_decor_refresher.h"
#include "core/errors.h"
#include "core/messages/conversation_mutes.h"
#include "core/messages/conversation_utils.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/user_session.h"
#include "support/fresh_services.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::spinUntil;

class MessageScreenStartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        ProfileDecorRefresher::setForTesting(ProfileDecorRefresher{[] { return true; }, [this] {
                                                                       ++decorLoads;
                                                                       return Task<void>::ready();
                                                                   }});
    }
    void TearDown() override {
        ProfileDecorRefresher::setForTesting(std::nullopt);
        resetServicesForTesting();
    }
    void signIn() {
        UserAccount account;
        account.id = 4;
        account.name = QStringLiteral("demo");
        account.userHash = QStringLiteral("hash");
        ASSERT_TRUE(test::runTask(UserSession::instance().save(account)));
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    int decorLoads = 0;
};

TEST_F(MessageScreenStartsTest, ArchiveLoadsBothListsOfASignedInUserAtOnce) {
    signIn();
    Completer<QList<PmDialog>> dialogs;
    Completer<QList<GroupChat>> chats;
    QList<qint64> asked;
    MessagesArchiveLoads loads;
    loads.archive = []() -> Task<MessagesArchive> { co_return MessagesArchive{}; };
    loads.dialogs = [&](qint64 user) -> Task<QList<PmDialog>> {
        asked << user;
        co_return co_await dialogs.task();
    };
    loads.chats = [&](qint64 user) -> Task<QList<GroupChat>> {
        asked << user;
        co_return co_await chats.task();
    };
    MessagesArchiveScreenState screen(loads);
    screen.start();
    ASSERT_TRUE(spinUntil([&] { return asked.size() == 2; })) << "both asked before either answers";
    EXPECT_EQ(asked, (QList<qint64>{4, 4}));
    chats.completeError(std::make_exception_ptr(MessageException(QStringLiteral("Не удалось получить беседы"))));
    PmDialog d;
    d.peerId = 9;
    dialogs.complete({d});
    ASSERT_TRUE(spinUntil([&] { return !screen.loading(); }));
    EXPECT_EQ(screen.loadError(), QStringLiteral("Не удалось получить беседы")) << "one failed list fails the load";
    EXPECT_TRUE(screen.dialogs().isEmpty()) << "nothing of a failed load is kept";
    EXPECT_GE(screen.buildCount(), 2) << "after the catalogue and after the load";
}

TEST_F(MessageScreenStartsTest, ArchiveSearchIgnoresBlanksAtTheEnds) {
    MessagesArchiveLoads loads;
    loads.archive = []() -> Task<MessagesArchive> { co_return MessagesArchive{}; };
    MessagesArchiveScreenState screen(loads);
    const int before = screen.buildCount();
    struct Step {
        const char* text;
        const char* filter;
        int builds;
    } steps[] = {{"ab", "ab", 1}, {" ab ", "ab", 1}, {"ab c", "ab c", 2}, {"", "", 3}};
    for (const Step& s : steps) {
        screen.onSearchChanged(QString::fromUtf8(s.text));
        EXPECT_EQ(screen.filterText(), QString::fromUtf8(s.filter));
        EXPECT_EQ(screen.buildCount() - before, s.builds) << s.text;
    }
}

TEST_F(MessageScreenStartsTest, InvitePageLoadsChatsWithoutWaitingForTheCatalogue) {
    Completer<void> catalogue;
    ProfileDecorRefresher::setForTesting(ProfileDecorRefresher{[] { return false; }, [&] { return catalogue.task(); }});
    int chatLoads = 0;
    InviteToGroupChatPageState page([&]() -> Task<QList<GroupChat>> {
        ++chatLoads;
        co_return QList<GroupChat>{GroupChat{}};
    });
    page.onStart();
    ASSERT_TRUE(spinUntil([&] { return !page.loadingChats() && chatLoads == 1; }));
    EXPECT_EQ(page.chats().size(), 1);
    const int builds = page.buildCount();
    catalogue.complete();
    ASSERT_TRUE(spinUntil([&] { return page.buildCount() == builds + 1; }));
}

TEST_F(MessageScreenStartsTest, InviteHeaderShowsTheUsersDecorationOnlyWhenAllowedAndTheirFrame) {
    const struct {
        qint64 group;
        bool decorActive;
        bool decorated;
    } rows[] = {{4, true, true}, {1, false, true}, {4, false, false}};
    for (const auto& row : rows) {
        UserProfile user;
        user.id = 9;
        user.groupId = row.group;
        user.decorActive = row.decorActive;
        user.avatarDecorKey = QStringLiteral("wheel_avatar_3");
        user.frameKey = QStringLiteral("frame_3");
        InviteToGroupChatPageState sheet([]() -> Task<QList<GroupChat>> { co_return QList<GroupChat>{}; });
        sheet.setUserDecorations(user);
        const QString decoration = profileAvatarAssetPath(QStringLiteral("wheel_avatar_3")).value_or(QString());
        ASSERT_FALSE(decoration.isEmpty());
        EXPECT_EQ(sheet.userDecorationPath(), row.decorated ? decoration : QString()) << row.group << row.decorActive;
        const std::optional<QString> frame = activeFrameKey(user);
        EXPECT_EQ(sheet.userFramePath(), frame ? profileFrameAssetPath(*frame).value_or(QString()) : QString());
        if (row.decorated) EXPECT_FALSE(sheet.userFramePath().isEmpty()) << "the chosen frame shows";
    }
}

TEST_F(MessageScreenStartsTest, EveningRulesBellFollowsTheOptIn) {
    EveningChatRegistry::defaultIds() = {77};
    EveningChatRegistry::optInIds() = {77, 78};
    struct Case {
        qint64 chat;
        bool on;
    } cases[] = {{77, true}, {78, false}, {0, false}};
    for (const Case& c : cases) {
        EveningChatRulesViewState view(c.chat);
        view.onStart();
        EXPECT_EQ(view.reminderOn(), c.on) << c.chat;
    }
}

QList<AnimeRecommendationItem> pickerPage(int start, int count) {
    QList<AnimeRecommendationItem> page;
    for (int i = 0; i < count; ++i) {
        AnimeRecommendationItem item;
        item.postId = 1000 + start + i;
        item.title = QStringLiteral("Тайтл %1").arg(start + i);
        page << item;
    }
    return page;
}

TEST_F(MessageScreenStartsTest, EveningPickerNeverAsksForTheQuota) {
    int quotaCalls = 0;
    QList<int> offsets;
    RecommendAnimeSheetLoads loads{[&]() -> Task<AnimeRecommendationQuota> {
                                       ++quotaCalls;
                                       co_return AnimeRecommendationQuota{};
                                   },
                                   [&](RecommendAnimePageRequest request) -> Task<QList<AnimeRecommendationItem>> {
                                       offsets << request.start;
                                       co_return pickerPage(request.start, RecommendAnimeSheetState::kPageSize);
                                   }};
    RecommendAnimeSheetState evening(loads, true);
    evening.onStart();
    EXPECT_FALSE(evening.quotaLoading());
    EXPECT_EQ(evening.maxChoosable(), 5);
    EXPECT_EQ(evening.quota()->remaining, 1);
    ASSERT_TRUE(spinUntil([&] { return !evening.items().isEmpty(); }));
    EXPECT_EQ(quotaCalls, 0);
    evening.onListScrolled(900, 1000);
    ASSERT_TRUE(spinUntil([&] { return offsets.size() == 2; }));
    EXPECT_EQ(offsets, (QList<int>{0, RecommendAnimeSheetState::kPageSize}));
}

TEST_F(MessageScreenStartsTest, FriendPickerShowsTheQuotaLoadingUntilItAnswersAndClampsItsTitles) {
    struct Case {
        int maxItems;
        int choosable;
    } cases[] = {{0, 1}, {3, 3}, {9, 5}};
    for (const Case& c : cases) {
        Completer<AnimeRecommendationQuota> quota;
        RecommendAnimeSheetLoads loads{[&]() { return quota.task(); },
                                       [](RecommendAnimePageRequest) -> Task<QList<AnimeRecommendationItem>> {
                                           co_return QList<AnimeRecommendationItem>{};
                                       }};
        RecommendAnimeSheetState sheet(loads, false);
        sheet.onStart();
        EXPECT_TRUE(sheet.quotaLoading());
        EXPECT_EQ(sheet.maxChoosable(), 5);
        AnimeRecommendationQuota q;
        q.maxItems = c.maxItems;
        quota.complete(q);
        ASSERT_TRUE(spinUntil([&] { return !sheet.quotaLoading(); }));
        EXPECT_EQ(sheet.maxChoosable(), c.choosable) << c.maxItems;
    }
}

GroupChat inviteChat(qint64 id, qint64 role, qint64 secs, QString title = QStringLiteral("chat")) {
    GroupChat c;
    c.id = id;
    c.title = std::move(title);
    c.myRole = role;
    c.lastMessageAt = QDateTime::fromSecsSinceEpoch(secs);
    return c;
}

TEST_F(MessageScreenStartsTest, InviteOffersCreatedThenModeratedChatsWithoutEveningOrBlocked) {
    GroupChat evening = inviteChat(5, 2, 900, QStringLiteral("Вечерний чат"));
    GroupChat blocked = inviteChat(6, 2, 950);
    blocked.myBlocked = true;
    const QList<GroupChat> all{inviteChat(1, 1, 1000), inviteChat(2, 2, 100), inviteChat(3, 0, 2000),
                               inviteChat(4, 2, 500), evening, blocked, inviteChat(7, -1, 3000)};
    QList<qint64> ids;
    for (const GroupChat& c : offeredInviteChats(all)) ids << c.id;
    EXPECT_EQ(ids, (QList<qint64>{4, 2, 1}));
    EXPECT_TRUE(offeredInviteChats({inviteChat(3, 0, 1), inviteChat(8, 0, 2)}).isEmpty());
    EXPECT_EQ(inviteChatLetter(QString()), QStringLiteral("#"));
    EXPECT_EQ(inviteChatLetter(QStringLiteral(" аниме")), QStringLiteral("А"));
}

TEST_F(MessageScreenStartsTest, InviteVerdictsOneAtATimeAndCloseOnlyOnAnAdd) {
    struct Case {
        GroupChatAddVerdict verdict;
        bool fails;
        QString notice;
        bool added;
    } cases[] = {
        {{1, {}, {}}, false, QStringLiteral("Пользователь добавлен в беседу «Клуб»"), true},
        {{0, {QStringLiteral("demo")}, {}}, false, QStringLiteral("Пользователь уже есть в этой беседе"), false},
        {{0, {}, {QStringLiteral("demo")}}, false, QStringLiteral("Пользователь сейчас заблокирован в этой беседе"),
         false},
        {{}, false, QStringLiteral("Не удалось изменить состав беседы"), false},
        {{}, true, QStringLiteral("Не удалось добавить участников"), false},
    };
    for (const Case& c : cases) {
        InviteToGroupChatPageState sheet([]() -> Task<QList<GroupChat>> { co_return QList<GroupChat>{}; });
        Completer<GroupChatAddVerdict> reply;
        int sent = 0;
        sheet.setInviter([&](qint64) -> Task<GroupChatAddVerdict> {
            ++sent;
            co_return co_await reply.task();
        });
        QStringList notices;
        sheet.setToast([&](QString text) { notices << text; });
        bool added = false;
        QObject::connect(&sheet, &InviteToGroupChatPageState::added, [&] { added = true; });
        const GroupChat chat = inviteChat(40, 2, 1, QStringLiteral("Клуб"));
        Task<void> first = sheet.inviteInto(chat);
        test::runTask(sheet.inviteInto(chat));  // the double tap
        EXPECT_EQ(sent, 1);
        EXPECT_TRUE(sheet.busy());
        if (c.fails) reply.completeError(std::make_exception_ptr(MessageException(QStringLiteral("Не удалось добавить участников"))));
        else reply.complete(c.verdict);
        test::runTask(std::move(first));
        EXPECT_EQ(notices, QStringList{c.notice});
        EXPECT_EQ(added, c.added) << c.notice.toStdString();
        EXPECT_FALSE(sheet.busy());
    }
}

TEST_F(MessageScreenStartsTest, InviteTapWhileSignedOutSendsNothingAndSaysNothing) {
    InviteToGroupChatPageState sheet([]() -> Task<QList<GroupChat>> { co_return QList<GroupChat>{}; });
    int sent = 0;
    sheet.setInviter([&](qint64) -> Task<GroupChatAddVerdict> {
        ++sent;
        co_return GroupChatAddVerdict{};
    });
    bool signedIn = false;
    sheet.setSignedIn([&] { return signedIn; });
    QStringList notices;
    sheet.setToast([&](QString text) { notices << text; });
    test::runTask(sheet.inviteInto(inviteChat(40, 2, 1, QStringLiteral("Клуб"))));
    EXPECT_EQ(sent, 0);
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_FALSE(sheet.busy());
    signedIn = true;
    test::runTask(sheet.inviteInto(inviteChat(40, 2, 1, QStringLiteral("Клуб"))));
    EXPECT_EQ(sent, 1);
}

TEST_F(MessageScreenStartsTest, InviteLoadFailureIsShownWithoutItsPrefix) {
    InviteToGroupChatPageState sheet([]() -> Task<QList<GroupChat>> {
        throw MessageException(QStringLiteral("Требуется авторизация"));
        co_return QList<GroupChat>{};
    });
    test::runTask(sheet.loadChats());
    EXPECT_FALSE(sheet.loadingChats());
    EXPECT_EQ(sheet.error(), QStringLiteral("Требуется авторизация"));
}

TEST_F(MessageScreenStartsTest, EveningBellSendsTheOppositeMuteThenStoresTheOptIn) {
    GroupChat chat;
    chat.id = 77;
    chat.title = QStringLiteral("Вечерний чатик");
    EveningChatRegistry::defaultIds().clear();
    EveningChatRegistry::optInIds().clear();
    QStringList sent, notices;
    bool refuse = false;
    EveningChatRulesViewState view(
        chat,
        [&](qint64 id, bool muted) -> Task<void> {
            sent << QStringLiteral("%1 %2").arg(id).arg(muted ? 1 : 0);
            if (refuse) throw MessageException(QStringLiteral("Нет связи"));
            co_return;
        },
        [&](QString text) { notices << text; });
    view.onStart();
    test::runTask(view.toggleReminder());
    EXPECT_TRUE(view.reminderOn());
    EXPECT_TRUE(EveningChatRegistry::isOptedIn(77));
    refuse = true;
    test::runTask(view.toggleReminder());
    EXPECT_TRUE(EveningChatRegistry::isOptedIn(77));
    EXPECT_EQ(sent, (QStringList{"77 0", "77 1"}));
    EXPECT_EQ(notices, (QStringList{QStringLiteral("Напоминание в 21:00 включено"), QStringLiteral("Нет связи")}));
}

TEST(EveningChatHoursTest, ServerFieldsWithDefaults) {
    struct Case {
        bool open;
        QString from, to, tz, text;
    } cases[] = {
        {false, {}, {}, {}, QStringLiteral("Закрыт · откроется в 21:00 (МСК)")},
        {true, {}, {}, {}, QStringLiteral("Открыт до 01:00 (МСК)")},
        {false, QStringLiteral("20:00"), {}, QStringLiteral("UTC"), QStringLiteral("Закрыт · откроется в 20:00 (UTC)")},
        {true, {}, QStringLiteral("02:30"), QStringLiteral("МСК"), QStringLiteral("Открыт до 02:30 (МСК)")},
    };
    for (const Case& c : cases) {
        GroupChat chat;
        chat.specialType = QStringLiteral("evening");
        chat.timeIsOpen = c.open;
        chat.timeOpenFrom = c.from;
        chat.timeOpenTo = c.to;
        chat.timeZone = c.tz;
        EXPECT_EQ(eveningChatHoursText(chat), c.text);
    }
}

}  // namespace
}  // namespace quorvinel
