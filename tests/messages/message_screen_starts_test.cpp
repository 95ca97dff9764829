#include "messages/starts/evening_chat_rules_view_state.h"
#include "messages/starts/invite_to_group_chat_page_state.h"
#include "messages/starts/messages_archive_screen_state.h"
#include "messages/starts/recommend_anime_sheet_state.h"

#include "core/decorations/profile_decor_refresher.h"
#include "core/messages/conversation_mutes.h"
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
    MessagesArchiveLoads loads{[]() -> Task<MessagesArchive> { co_return MessagesArchive{}; },
                               [&](qint64 user) -> Task<QList<PmDialog>> {
                                   asked << user;
                                   co_return co_await dialogs.task();
                               },
                               [&](qint64 user) -> Task<QList<GroupChat>> {
                                   asked << user;
                                   co_return co_await chats.task();
                               }};
    MessagesArchiveScreenState screen(loads);
    screen.start();
    ASSERT_TRUE(spinUntil([&] { return asked.size() == 2; })) << "both asked before either answers";
    EXPECT_EQ(asked, (QList<qint64>{4, 4}));
    chats.completeError(std::make_exception_ptr(std::runtime_error("down")));
    PmDialog d;
    d.peerId = 9;
    dialogs.complete({d});
    ASSERT_TRUE(spinUntil([&] { return !screen.loading(); }));
    EXPECT_EQ(screen.dialogs().size(), 1);
    EXPECT_TRUE(screen.chats().isEmpty());
    EXPECT_GE(screen.buildCount(), 2) << "after the catalogue and after the load";
}

TEST_F(MessageScreenStartsTest, ArchiveSearchIgnoresBlanksAtTheEnds) {
    MessagesArchiveScreenState screen(MessagesArchiveLoads{[]() -> Task<MessagesArchive> { co_return MessagesArchive{}; }, {}, {}});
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

TEST_F(MessageScreenStartsTest, EveningPickerNeverAsksForTheQuota) {
    int quotaCalls = 0;
    QList<int> offsets;
    RecommendAnimeSheetLoads loads{[&]() -> Task<AnimeRecommendationQuota> {
                                       ++quotaCalls;
                                       co_return AnimeRecommendationQuota{};
                                   },
                                   [&](int offset, int) -> Task<QList<QVariantMap>> {
                                       offsets << offset;
                                       co_return QList<QVariantMap>(RecommendAnimeSheetState::kPageSize);
                                   }};
    RecommendAnimeSheetState evening(loads, true);
    evening.onStart();
    EXPECT_FALSE(evening.quotaLoading());
    EXPECT_EQ(evening.maxChoosable(), 5);
    EXPECT_EQ(evening.quota()->remaining, 1);
    ASSERT_TRUE(spinUntil([&] { return !evening.candidates().isEmpty(); }));
    EXPECT_EQ(quotaCalls, 0);
    evening.onListScroll(900, 1000);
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
                                       [](int, int) -> Task<QList<QVariantMap>> { co_return QList<QVariantMap>{}; }};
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

}  // namespace
}  // namespace quorvinel
