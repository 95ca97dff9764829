// The hub's messaging and friendship settings over a fake server: the
// friends load that reads them, the optimistic save and its rollback, the
// server's answer that wins, the controls held off until the first load,
// the PM mute mirrored in the app's settings, and the chat order.

#include "core/boot/app_lifecycle.h"
#include "core/messages/conversations_store.h"
#include "core/net/connectivity_monitor.h"
#include "core/net/connectivity_probe.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "messages/hub/messages_hub_screen_state.h"
#include "messages_hub_test_support.h"
#include "support/fake_clock.h"

#include <memory>

using namespace quorvinel;
using test::runTask;
using test::spinUntil;

namespace {

class MessagesHubSettingsTest : public test::SignedInStoreTest {
protected:
    void SetUp() override {
        SignedInStoreTest::SetUp();
        ConversationsStore::instance().resetForTesting();
        ConnectivityMonitor::instance().resetForTesting();
        ConnectivityMonitor::instance().onLifecycleChanged(AppLifecycleState::Paused);
        AppReachability::instance().resetForTesting();
        AppLifecycle::instance().resetForTesting();
        resetMessagesHubPagesForTesting();
        resetMessagesHubSheetsForTesting();
        messagesHubPages().showToast = [this](QQuickItem*, QString text) { toasts << text; };
        server.friends << test::fakeFriend(102);
        server.friendSettings.pmPrivacy = QStringLiteral("none");
        server.friendSettings.chatInvitePrivacy = QStringLiteral("friends");
        server.friendSettings.autoPm = false;
        MessagesHubApi::setForTesting(server.api());
    }
    void TearDown() override {
        hub.reset();
        EXPECT_TRUE(spinUntil([&] { return server.pending == 0; }));
        MessagesHubApi::setForTesting(std::nullopt);
        resetMessagesHubPagesForTesting();
        resetMessagesHubSheetsForTesting();
        ConnectivityMonitor::instance().resetForTesting();
        AppLifecycle::instance().resetForTesting();
        SignedInStoreTest::TearDown();
    }
    MessagesHubScreenState& startHub() {
        hub = std::make_unique<MessagesHubScreenState>();
        hub->start();
        EXPECT_TRUE(spinUntil([&] {
            return !hub->dialogsLoading() && !hub->groupChatsLoading() && !hub->friendsLoading() &&
                   !hub->resolvingPeers();
        }));
        return *hub;
    }
    std::optional<bool> storedFlag(const QString& key) const {
        const auto it = platform->stored.find(PreferencesStore::kKeyPrefix + key);
        if (it == platform->stored.end() || !it->second.asBool()) return std::nullopt;
        return *it->second.asBool();
    }

    // Frozen: the hub's silent refresh never runs on its own.
    test::FakeClock clock;
    test::FakeHubServer server;
    std::unique_ptr<MessagesHubScreenState> hub;
    QStringList toasts;
};

TEST_F(MessagesHubSettingsTest, TheFriendsLoadReadsTheSettingsAndAFailedReadFailsIt) {
    MessagesHubScreenState& state = startHub();
    EXPECT_EQ(server.settingsReads, 1);
    EXPECT_TRUE(state.friendSettingsLoaded());
    EXPECT_EQ(state.friendSettings(), server.friendSettings);
    EXPECT_EQ(state.friendSettingsValues().value("pmPrivacy").toString(), u"none");

    server.failSettingsRead = true;
    server.friendSettings.autoPm = true;
    runTask(state.loadFriends(false));
    EXPECT_TRUE(state.friendsError().has_value());
    EXPECT_FALSE(state.friendSettings().autoPm) << "a failed load keeps the settings";
    EXPECT_TRUE(state.friendSettingsLoaded());
}

TEST_F(MessagesHubSettingsTest, NoSaveBeforeTheSettingsWereReadOnce) {
    // Without the server's record a save would send the defaults and widen
    // the "none" and "friends" scopes to everybody.
    server.failSettingsRead = true;
    MessagesHubScreenState& state = startHub();
    EXPECT_FALSE(state.friendSettingsLoaded());
    EXPECT_FALSE(state.friendControlsEnabled());
    runTask(state.saveFriendSettings(state.friendSettings().withField(FriendSettingsField::NotifyPush, Json(false))));
    state.changeFriendSetting(int(FriendSettingsField::AllowRequests), false);
    EXPECT_TRUE(server.settingsSaves.empty());

    server.failSettingsRead = false;
    runTask(state.loadFriends(false));
    EXPECT_TRUE(state.friendControlsEnabled());
    runTask(state.saveFriendSettings(state.friendSettings().withField(FriendSettingsField::NotifyPush, Json(false))));
    ASSERT_EQ(server.settingsSaves.size(), 1u);
    EXPECT_EQ(server.settingsSaves[0].pmPrivacy, "none");
    EXPECT_EQ(server.settingsSaves[0].chatInvitePrivacy, "friends");
}

TEST_F(MessagesHubSettingsTest, ASaveShowsAtOnceIgnoresASecondTapAndTakesTheServersAnswer) {
    MessagesHubScreenState& state = startHub();
    server.holdSettingsSaves = true;
    state.changeFriendSetting(int(FriendSettingsField::ShowSuggestions), false);
    ASSERT_TRUE(spinUntil([&] { return server.heldSettingsSaves.size() == 1; }));
    EXPECT_TRUE(state.friendSettingsSaving());
    EXPECT_FALSE(state.friendControlsEnabled());
    EXPECT_FALSE(state.friendSettings().showSuggestions) << "shown before the answer";
    state.changeFriendSetting(int(FriendSettingsField::AllowRequests), false);
    state.changeFriendSetting(int(FriendSettingsField::PmPrivacy), QStringLiteral("all"));
    server.heldSettingsSaves.front().complete(true);
    ASSERT_TRUE(spinUntil([&] { return !state.friendSettingsSaving(); }));
    ASSERT_EQ(server.settingsSaves.size(), 1u) << "the second tap sent nothing";
    EXPECT_TRUE(state.friendSettings().allowRequests);
    EXPECT_EQ(state.friendSettings().profileFromMessages, "friends") << "the server's answer wins";
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(MessagesHubSettingsTest, AFailedSaveShowsThePreviousValuesAgainWithANotice) {
    MessagesHubScreenState& state = startHub();
    server.failing << QStringLiteral("setFriendSettings");
    server.holdSettingsSaves = true;
    state.changeFriendSetting(int(FriendSettingsField::AllowRequests), false);
    ASSERT_TRUE(spinUntil([&] { return server.heldSettingsSaves.size() == 1; }));
    EXPECT_FALSE(state.friendSettings().allowRequests);
    server.heldSettingsSaves.front().complete(true);
    ASSERT_TRUE(spinUntil([&] { return !state.friendSettingsSaving(); }));
    EXPECT_TRUE(state.friendSettings().allowRequests);
    EXPECT_TRUE(state.friendControlsEnabled());
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_FALSE(toasts[0].isEmpty());
}

TEST_F(MessagesHubSettingsTest, AScopeEqualToTheShownOneIsNoChange) {
    MessagesHubScreenState& state = startHub();
    state.changeFriendSetting(int(FriendSettingsField::PmPrivacy), QStringLiteral("none"));
    EXPECT_TRUE(server.settingsSaves.empty());
}

TEST_F(MessagesHubSettingsTest, PmMuteFlipsAtOnceAndAFailureRestoresTheOldPreference) {
    MessagesHubScreenState& state = startHub();
    AppSettings& settings = AppSettings::instance();
    ASSERT_FALSE(settings.pmMuteExceptAdmin());
    server.failing << QStringLiteral("setUserPmGlobalMuteExceptAdmin");
    QList<bool> shown;
    QObject::connect(&settings, &AppSettings::pmMuteExceptAdminChanged, hub.get(),
                     [&] { shown << settings.pmMuteExceptAdmin(); });
    runTask(state.togglePmMuteExceptAdmin(true));
    EXPECT_EQ(shown, (QList<bool>{true, false}));
    EXPECT_EQ(server.pmMuteCalls, std::vector<bool>{true});
    EXPECT_EQ(toasts, QStringList{"Не удалось изменить настройки уведомлений"});
    EXPECT_FALSE(state.pmMuteSaving());
    ASSERT_TRUE(spinUntil([&] { return storedFlag(QStringLiteral("pm_mute_except_admin")) == false; }));

    server.failing.clear();
    runTask(state.togglePmMuteExceptAdmin(true));
    EXPECT_TRUE(settings.pmMuteExceptAdmin());
    ASSERT_TRUE(spinUntil([&] { return storedFlag(QStringLiteral("pm_mute_except_admin")) == true; }));
}

TEST_F(MessagesHubSettingsTest, AGuestGetsTheSignInHintAndSendsNothing) {
    MessagesHubScreenState& state = startHub();
    runTask(UserSession::instance().clearStoredAccount());
    runTask(state.togglePmMuteExceptAdmin(true));
    EXPECT_TRUE(server.pmMuteCalls.empty());
    EXPECT_FALSE(AppSettings::instance().pmMuteExceptAdmin());
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0], translateKeyedText(QStringLiteral("guest_login_hint")));
}

TEST_F(MessagesHubSettingsTest, ChatOrderSegmentsStoreOnlyAChange) {
    MessagesHubScreenState& state = startHub();
    AppSettings& settings = AppSettings::instance();
    int notified = 0;
    QObject::connect(&settings, &AppSettings::chatMessageOrderChanged, hub.get(), [&] { ++notified; });
    struct Row {
        const char* chosen;
        const char* order;
        int notified;
    } rows[] = {{"bottom", "bottom", 0}, {" TOP ", "top", 1}, {"top", "top", 1}, {"middle", "top", 1},
                {"bottom", "bottom", 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.chosen);
        state.chooseChatMessageOrder(QString::fromLatin1(row.chosen));
        EXPECT_EQ(settings.chatMessageOrder(), row.order);
        EXPECT_EQ(notified, row.notified);
    }
}

TEST_F(MessagesHubSettingsTest, TheNotificationTestGoesThroughItsHook) {
    MessagesHubScreenState& state = startHub();
    QStringList tested;
    messagesHubPages().testNotification = [&](QString text) -> Task<void> {
        tested << text;
        co_return;
    };
    runTask(state.testNotifications());
    EXPECT_EQ(tested, QStringList{"Если вы это видите — уведомления работают ✅"});
}

TEST_F(MessagesHubSettingsTest, TheMenusFifthEntryOpensTheSettingsSheet) {
    MessagesHubScreenState& state = startHub();
    int sheets = 0;
    messagesHubSheets().showMessagesSettingsSheet = [&](QQuickItem*, QObject* shownHub) -> Task<void> {
        EXPECT_EQ(shownHub, hub.get());
        ++sheets;
        co_return;
    };
    runTask(state.onMenuAction(4));
    EXPECT_EQ(sheets, 1);
}

}  // namespace
