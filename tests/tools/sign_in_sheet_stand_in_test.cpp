#include "shell/signin/sign_in_screen_state.h"
#include "stand_in_client_test.h"

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

// The sheet's state with its live calls against the stand-in on loopback.
class SignInSheetStandInTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        test::StandInClientTest::SetUp();
        if (HasFatalFailure()) return;
        state = std::make_unique<SignInScreenState>();
        state->setOnSignedIn([this] { ++signedIn; });
        QObject::connect(state.get(), &SignInScreenState::closeRequested, [this] { ++closed; });
        state->start();
    }
    void TearDown() override {
        state.reset();
        test::StandInClientTest::TearDown();
    }
    std::optional<qint64> storedUserId() {
        auto store = runTask(PreferencesStore::instance());
        return store->getInt("user_id");
    }

    std::unique_ptr<SignInScreenState> state;
    int signedIn = 0;
    int closed = 0;
};

TEST_F(SignInSheetStandInTest, SignInStoresTheAccountAndItsHash) {
    state->loginField()->setText("demo");
    state->passwordField()->setText("wrong");
    runTask(state->submitLogin());
    EXPECT_EQ(state->error(), "Неверный логин или пароль");
    state->passwordField()->setText("demo");
    runTask(state->submitLogin());
    EXPECT_FALSE(state->hasError()) << state->error().toStdString();
    EXPECT_EQ(signedIn, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(storedUserId(), 1);
    EXPECT_EQ(keyring->values.value("user_hash"), "stand-in-session-1");
    EXPECT_EQ(UserSession::instance().currentUserId(), 1);
    EXPECT_EQ(service.rejectedCount(), 0);
}

TEST_F(SignInSheetStandInTest, RegistrationRunsBothSteps) {
    state->switchMode(SignInScreenState::AuthMode::Register);
    state->regLoginField()->setText("demo");
    state->regEmailField()->setText("new@stand-in.invalid");
    state->regPasswordField()->setText("secret1");
    state->regRepeatField()->setText("secret1");
    runTask(state->submitRegistration());
    EXPECT_EQ(state->error(), "Логин занят");

    state->regLoginField()->setText(" newnick ");
    runTask(state->submitRegistration());
    ASSERT_TRUE(state->regCodeSent()) << state->error().toStdString();
    EXPECT_TRUE(state->info().startsWith("Код отправлен на n***@stand-in.invalid. Он действует 15 мин."));
    state->regCodeField()->setText("123456");
    runTask(state->submitRegistration());
    EXPECT_FALSE(state->hasError()) << state->error().toStdString();
    const QList<standin::Json> registered = service.bodiesOf("externalRegisterWithCode");
    ASSERT_EQ(registered.size(), 1);
    EXPECT_EQ(registered[0]["login"], "newnick");
    EXPECT_EQ(service.bodiesOf("requestEmailAuthCode")[0]["purpose"], "register");
    EXPECT_EQ(signedIn, 1);
    EXPECT_EQ(storedUserId(), 2);
    EXPECT_EQ(keyring->values.value("user_hash"), "stand-in-session-2");
}

TEST_F(SignInSheetStandInTest, PasswordResetRunsBothSteps) {
    state->switchMode(SignInScreenState::AuthMode::Reset);
    state->resetIdField()->setText("nobody");
    runTask(state->requestResetCode());
    EXPECT_EQ(state->error(), "Пользователь не найден");
    state->resetIdField()->setText("demo");
    runTask(state->requestResetCode());
    ASSERT_TRUE(state->resetCodeSent()) << state->error().toStdString();
    EXPECT_TRUE(state->info().startsWith("Код отправлен на d***@stand-in.invalid. Он действует 10 мин."));
    state->resetCodeField()->setText("111111");
    state->resetPasswordField()->setText("newpass");
    state->resetRepeatField()->setText("newpass");
    runTask(state->submitPasswordReset());
    EXPECT_EQ(state->error(), "Неверный код");
    state->resetCodeField()->setText("654321");
    runTask(state->submitPasswordReset());
    EXPECT_FALSE(state->hasError()) << state->error().toStdString();
    EXPECT_EQ(state->mode(), SignInScreenState::AuthMode::Login);
    EXPECT_EQ(state->loginField()->text(), "demo");
    EXPECT_EQ(service.bodiesOf("resetPasswordWithCode").back()["new_password"], "newpass");
    EXPECT_EQ(service.rejectedCount(), 0);
}

}  // namespace
}  // namespace quorvinel
