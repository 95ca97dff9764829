// The shell's screens as their views make them: the root screen, the start-up
// loader, sign-in with its 24 labels, the sign-in gate, the wheel page's
// frame and the in-app web page start with their own values and start
// nothing before they show.

#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "messages/webpage/in_app_web_view_screen_state.h"
#include "shell/app_boot_state.h"
#include "shell/authgate/auth_gate_panel_state.h"
#include "shell/legacy_root_screen_state.h"
#include "shell/root/daily_wheel_page_frame_state.h"
#include "shell/signin/sign_in_screen_state.h"
#include "support/fresh_services.h"
#include "support/run_task.h"
#include "support/screen_state_probe.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::make;
using test::ScreenStateProbe;
using test::StateRow;

class ShellRootActionsScreenStateConstruction : public ::testing::Test {
protected:
    void SetUp() override { test::resetServicesWithKeyring(keyring); }
    void TearDown() override {
        AppSettings::instance().setUiMode(AppUiMode::Auto);
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }
    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
};

StateRow rootRow(const char* name, bool signedIn, qint64 userId) {
    return {name, make<LegacyRootScreenState>,
            {{"selectedTab", 0}, {"signedIn", signedIn}, {"userId", userId}, {"railExpanded", true},
             {"myListSortMode", int(MyListSortMode::Newest)}, {"myListQuery", QString()}, {"headerTitle", "Турниры"},
             {"headerDetailOpen", false}, {"unreadTotal", 0}, {"signInSheetOpen", false}},
            {},
            {},
            [](QObject* state) {
                auto* root = static_cast<LegacyRootScreenState*>(state);
                for (int tab = 0; tab < 5; ++tab)
                    EXPECT_EQ(root->isTabBuilt(tab), tab == 0) << "only the home tab is built at first: " << tab;
            }};
}

TEST_F(ShellRootActionsScreenStateConstruction, Shell) {
    ScreenStateProbe probe;
    const StateRow signedOutRoot = rootRow("LegacyRootScreen, signed out", false, 0);
    probe.checkAll({
        signedOutRoot,
        {"StartupLoaderScreen", make<AppBootState>,
         {{"progress", 1}, {"failed", false}, {"finished", false}, {"videoShown", false}, {"errorText", QString()}}},
        {"SignInScreen", make<SignInScreenState>,
         {{"mode", int(SignInScreenState::AuthMode::Login)}, {"busy", false}, {"error", QString()},
          {"info", QString()}, {"obscurePassword", true}, {"obscureRegPassword", true}, {"obscureRegRepeat", true},
          {"obscureResetPassword", true}, {"obscureResetRepeat", true}, {"regCodeSent", false},
          {"resetCodeSent", false}, {"loginField.text", QString()}, {"passwordField.text", QString()},
          {"regEmailField.text", QString()}, {"resetIdField.text", QString()}},
         {},
         {},
         [](QObject*) { EXPECT_EQ(SignInScreenState::focusLabels().size(), 24); }},
        {"AuthGatePanel", make<AuthGatePanelState>, {{"kind", "feed"}}},
        {"DailyWheelPageFrame", make<DailyWheelPageFrameState>,
         {{"recentEntries", QVariantList()}, {"recentLoading", false}, {"openingRecentId", -1.0}}},
        {"InAppWebViewScreen", make<InAppWebViewScreenState>, {{"progress", 0}, {"ready", false}}},
    });

    // Signed in at construction: the user's id is recorded, so a later
    // change of user is seen as one.
    UserAccount account;
    account.id = 7;
    account.name = QStringLiteral("Аня");
    account.userHash = QStringLiteral("hash");
    ASSERT_TRUE(test::runTask(UserSession::instance().save(account)));
    probe.check(rootRow("LegacyRootScreen, signed in", true, 7));
}

// Every sign-in sheet holds the flow's one text channel, made by the first.
TEST_F(ShellRootActionsScreenStateConstruction, SignInSheetsShareOneTextBroadcaster) {
    SignInScreenState first;
    ASSERT_TRUE(SignInTextBroadcaster::made());
    SignInScreenState second;
    ASSERT_NE(first.textBroadcaster(), nullptr);
    EXPECT_EQ(first.textBroadcaster(), second.textBroadcaster());
    EXPECT_EQ(first.textBroadcaster(), &SignInTextBroadcaster::instance());
}

// On TV the sign-in controls carry their focus labels, all 24 of them.
TEST_F(ShellRootActionsScreenStateConstruction, SignInLabelsOnTv) {
    AppSettings::instance().setUiMode(AppUiMode::Tv);
    ScreenStateProbe probe;
    probe.check({"SignInScreen on TV", nullptr, {}, {QUrl(QStringLiteral("qrc:/Quorvinel/Shell/SignIn/SignInScreen.qml"))},
                 SignInScreenState::focusLabels()});
}

}  // namespace
}  // namespace quorvinel
