#include "core/auth/login_format.h"
#include "core/errors.h"
#include "core/service_reset.h"
#include "shell/signin/pre_login_progress.h"
#include "shell/signin/sign_in_screen_state.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvinel {
namespace {

using Mode = SignInScreenState::AuthMode;
using test::runTask;

// Server calls answered by the test: each call is recorded and waits for
// its completer unless an answer was queued.
struct FakeAuth {
    struct Call {
        QString method;
        QStringList args;
    };
    QList<Call> calls;
    QList<Completer<Json>> jsonReplies;
    QList<Completer<UserAccount>> authReplies;
    QList<Completer<void>> voidReplies;
    QString clipboard;
    QList<UserAccount> saved;
    // Answered at once when set.
    std::function<Json(const Call&)> autoJson;
    std::function<std::optional<UserAccount>(const Call&)> autoAuth;
    bool autoVoid = false;
    // What the session answers a save: false when it refused the account.
    bool saveTakes = true;

    Task<Json> json(QString method, QStringList args) {
        calls.push_back({method, args});
        if (autoJson) co_return autoJson(calls.back());
        Completer<Json> c;
        jsonReplies.push_back(c);
        co_return co_await c.task();
    }

    SignInCalls make() {
        SignInCalls c;
        c.externalAuth = [this](QString login, QString password) -> Task<UserAccount> {
            calls.push_back({"externalAuth", {login, password}});
            if (autoAuth)
                if (auto account = autoAuth(calls.back())) co_return *account;
            Completer<UserAccount> r;
            authReplies.push_back(r);
            co_return co_await r.task();
        };
        c.requestRegisterCode = [this](QString email, QString login) {
            return json("requestRegisterCode", {email, login});
        };
        c.registerWithCode = [this](QString code, QString email, QString login, QString password) -> Task<void> {
            calls.push_back({"registerWithCode", {code, email, login, password}});
            if (autoVoid) co_return;
            Completer<void> r;
            voidReplies.push_back(r);
            co_await r.task();
        };
        c.checkLoginAvailability = [this](QString login) { return json("checkLoginAvailability", {login}); };
        c.requestPasswordResetCode = [this](QString id) { return json("requestPasswordResetCode", {id}); };
        c.resetPasswordWithCode = [this](QString code, QString id, QString password) {
            return json("resetPasswordWithCode", {code, id, password});
        };
        c.saveSession = [this](UserAccount account) -> Task<bool> {
            saved.push_back(account);
            co_return saveTakes;
        };
        c.clipboardText = [this] { return clipboard; };
        return c;
    }
    int count(const QString& method) const {
        return int(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.method == method; }));
    }
};

UserAccount account(qint64 id) {
    UserAccount a;
    a.id = id;
    a.name = QStringLiteral("demo");
    a.userHash = QStringLiteral("hash");
    return a;
}

class SignInScreenStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        SignInScreenState::setCallsForTesting(fake.make());
        setPreLoginProgressHooks({});
        state = std::make_unique<SignInScreenState>();
        state->setOnSignedIn([this] { ++signedIn; });
        QObject::connect(state.get(), &SignInScreenState::closeRequested, [this] { ++closed; });
    }
    void TearDown() override {
        state.reset();
        SignInScreenState::setCallsForTesting(std::nullopt);
        setPreLoginProgressHooks({});
    }
    void type(TextFieldController* field, const QString& text) {
        field->updateFromView(text, int(text.size()), int(text.size()), int(text.size()));
    }
    void fillRegistration(const QString& login = "nick", const QString& email = "a@b.cd") {
        type(state->regLoginField(), login);
        type(state->regEmailField(), email);
        type(state->regPasswordField(), "secret1");
        type(state->regRepeatField(), "secret1");
    }
    // A registration at its code step, with the nick known to be free.
    void reachRegistrationCodeStep() {
        state->switchMode(Mode::Register);
        fillRegistration();
        fake.autoJson = [](const FakeAuth::Call& call) {
            if (call.method == "checkLoginAvailability") return Json{{"available", true}};
            return Json{{"masked_email", "a***@b.cd"}, {"expires_minutes", 10}};
        };
        runTask(state->submitRegistration());
        ASSERT_TRUE(state->regCodeSent());
        fake.autoJson = nullptr;
        fake.calls.clear();
    }

    test::FakeClock clock;
    FakeAuth fake;
    std::unique_ptr<SignInScreenState> state;
    int signedIn = 0;
    int closed = 0;
};

TEST(LoginFormatTest, SixRulesInOrder) {
    struct Case {
        const char* login;
        const char* reason;  // "" when valid
    };
    const Case cases[] = {
        {"", "Введи логин"},
        {"   ", "Введи логин"},
        {"ab", "Минимум 3 символа"},
        {"  ab  ", "Минимум 3 символа"},
        {"abcdefghijklmnopqrstuvwxyz", "Логин не должен быть длиннее 25 символов"},
        {"abcdefghijklmnopqrstuvwxy", ""},
        {"a.bc", "Разрешены только буквы, цифры, -, _"},
        {"ab cd", "Разрешены только буквы, цифры, -, _"},
        {"abcЖ", "Используй либо латиницу, либо кириллицу"},
        {"a-b-c_d", "Символов - и _ может быть не больше двух"},
        {"a-b_c", ""},
        {"123", ""},
        {"-_1", ""},
        {"Їжак", ""},
        {"  nick  ", ""},
        // Case-sensitive classes: a Greek letter is not a Latin one.
        {"Αbc", "Разрешены только буквы, цифры, -, _"},
    };
    for (const Case& c : cases) {
        const LoginFormatCheck check = checkLoginFormat(QString::fromUtf8(c.login));
        EXPECT_EQ(check.valid, *c.reason == 0) << c.login;
        EXPECT_EQ(check.reason, QString::fromUtf8(c.reason)) << c.login;
    }
    // 25 UTF-16 units: a letter outside the BMP counts twice and fails the letter rule anyway.
    EXPECT_FALSE(checkLoginFormat(QString::fromUtf8("ab😀")).valid);
    EXPECT_EQ(loginFormatError("nick"), std::nullopt);
}

TEST(LoginFormatTest, EmailAndCodeSentTexts) {
    EXPECT_EQ(emailFormatError("  "), QString("Введи e-mail"));
    EXPECT_EQ(emailFormatError("a@bcd"), QString("Некорректный e-mail"));
    EXPECT_EQ(emailFormatError("a b@c.d"), QString("Некорректный e-mail"));
    EXPECT_EQ(emailFormatError("  a@b.cd "), std::nullopt);

    const QString bound = "Код отправлен на привязанную почту. Он действует %1 мин. Можно изменить логин или e-mail и "
                          "запросить новый код.";
    EXPECT_EQ(codeSentMessage(Json::object()), bound.arg(15));
    EXPECT_EQ(codeSentMessage(Json{{"expires_in", "7"}}), bound.arg(7));
    EXPECT_EQ(codeSentMessage(Json{{"expires_minutes", "x"}, {"expires_in", 7}}), bound.arg(15));
    EXPECT_EQ(codeSentMessage(Json{{"masked_email", " a***@b.cd "}, {"expires_minutes", 10}}),
              QString("Код отправлен на a***@b.cd. Он действует 10 мин. Можно изменить логин или e-mail и запросить "
                      "новый код."));
}

TEST_F(SignInScreenStateTest, LoginChecksThenSignsInStoresAndCloses) {
    state->start();
    type(state->loginField(), "   ");
    type(state->passwordField(), "pw");
    runTask(state->submitLogin());
    EXPECT_EQ(state->error(), "Введи логин или e-mail и пароль");
    EXPECT_TRUE(fake.calls.isEmpty());

    QList<QString> order;
    setPreLoginProgressHooks({[&](qint64 id) -> Task<void> {
                                  order << "capture" + QString::number(id);
                                  throw MessageException("boom");
                              },
                              [&](qint64) -> Task<void> {
                                  order << "recent";
                                  co_return;
                              },
                              {}});
    type(state->loginField(), "  demo ");
    type(state->passwordField(), "  ");  // sent as typed
    Task<void> submit = state->submitLogin();
    EXPECT_TRUE(state->busy());
    EXPECT_FALSE(state->hasError());
    ASSERT_EQ(fake.calls.size(), 1);
    EXPECT_EQ(fake.calls[0].args, QStringList({"demo", "  "}));
    fake.authReplies[0].complete(account(7));
    runTask(submit);
    EXPECT_EQ(order, QStringList({"capture7", "recent"}));
    ASSERT_EQ(fake.saved.size(), 1);
    EXPECT_EQ(fake.saved[0].id, 7);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(signedIn, 1);
    EXPECT_FALSE(state->busy());
}

TEST_F(SignInScreenStateTest, FailureTextLosesOnlyItsFirstExceptionPrefix) {
    state->start();
    type(state->loginField(), "demo");
    type(state->passwordField(), "pw");
    Task<void> submit = state->submitLogin();
    fake.authReplies[0].completeError(MessageException("Exception: Неверный пароль"));
    runTask(submit);
    EXPECT_EQ(state->error(), "Exception: Неверный пароль");
    EXPECT_FALSE(state->busy());
    EXPECT_EQ(signedIn, 0);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(state->loginField()->text(), "demo");
}

// A session that refuses the account (a sign-out still under way) leaves the
// user a guest: the sheet stays open with the failure, and nothing is told
// that a sign-in happened. Login and registration end the same way.
TEST_F(SignInScreenStateTest, ARefusedSessionSaveIsAFailureNotASignIn) {
    state->start();
    fake.saveTakes = false;
    fake.autoAuth = [](const FakeAuth::Call&) { return std::optional<UserAccount>(account(7)); };
    fake.autoVoid = true;
    struct Case {
        const char* name;
        std::function<Task<void>()> submit;
    };
    const Case cases[] = {
        {"login",
         [&] {
             type(state->loginField(), "demo");
             type(state->passwordField(), "pw");
             return state->submitLogin();
         }},
        {"registration",
         [&] {
             reachRegistrationCodeStep();
             fake.autoAuth = [](const FakeAuth::Call&) { return std::optional<UserAccount>(account(8)); };
             fake.autoVoid = true;
             type(state->regCodeField(), "1234");
             return state->submitRegistration();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype savesBefore = fake.saved.size();
        runTask(c.submit());
        EXPECT_EQ(fake.saved.size(), savesBefore + 1);
        EXPECT_EQ(state->error(), "Не удалось сохранить вход. Попробуй ещё раз.");
        EXPECT_EQ(closed, 0);
        EXPECT_EQ(signedIn, 0);
        EXPECT_FALSE(state->busy());
    }
}

TEST_F(SignInScreenStateTest, ASheetClosedMidSignInStillSignsIn) {
    state->start();
    type(state->loginField(), "demo");
    type(state->passwordField(), "pw");
    Task<void> submit = state->submitLogin();
    Completer<UserAccount> reply = fake.authReplies[0];
    state.reset();  // the sheet's item goes away
    reply.complete(account(3));
    runTask(submit);
    ASSERT_EQ(fake.saved.size(), 1);
    EXPECT_EQ(signedIn, 1);
    EXPECT_EQ(closed, 0);  // no pop of a sheet that is gone
}

TEST_F(SignInScreenStateTest, BusyBlocksActionsNotClosing) {
    state->start();
    type(state->loginField(), "demo");
    type(state->passwordField(), "pw");
    state->submitLoginAction();
    ASSERT_TRUE(state->busy());
    state->submitLoginAction();
    state->requestResetCodeAction();
    state->submitRegistrationAction();
    EXPECT_EQ(fake.calls.size(), 1);
    // Fields and eye buttons stay live; closing stays possible.
    type(state->passwordField(), "pw2");
    state->setProperty("obscurePassword", false);
    EXPECT_FALSE(state->obscurePassword());
    state->closeSheet();
    EXPECT_EQ(closed, 1);
    fake.authReplies[0].completeError(MessageException("x"));
    EXPECT_TRUE(test::spinUntil([&] { return !state->busy(); }));
}

TEST_F(SignInScreenStateTest, ModeSwitchClearsBannersKeepsFields) {
    state->start();
    type(state->loginField(), "typed");
    runTask(state->submitLogin());
    ASSERT_TRUE(state->hasError());
    state->switchMode(Mode::Register);
    EXPECT_EQ(state->mode(), Mode::Register);
    EXPECT_FALSE(state->hasError());
    EXPECT_FALSE(state->hasInfo());
    type(state->regLoginField(), "nick");
    state->switchMode(Mode::Login);
    EXPECT_EQ(state->loginField()->text(), "typed");
    EXPECT_EQ(state->regLoginField()->text(), "nick");

    SignInScreenState registering;
    registering.setStartInRegistration(true);
    registering.start();
    EXPECT_EQ(registering.mode(), Mode::Register);
}

TEST_F(SignInScreenStateTest, NickCheckWaitsForTheLastChangeAndDropsStaleReplies) {
    state->start();
    state->switchMode(Mode::Register);
    for (const QString& text : {"n", "ni", "nic", "nick"}) {
        type(state->regLoginField(), text);
        clock.advance(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(fake.count("checkLoginAvailability"), 0);
    EXPECT_TRUE(state->nickChecking());
    EXPECT_EQ(state->nickStatus(), "Проверяем доступность ника…");
    // A caret move restarts the wait.
    state->regLoginField()->updateFromView("nick", 2, 2, 2);
    clock.advance(std::chrono::milliseconds(300));
    EXPECT_EQ(fake.count("checkLoginAvailability"), 0);
    clock.advance(std::chrono::milliseconds(150));
    ASSERT_EQ(fake.count("checkLoginAvailability"), 1);
    EXPECT_EQ(fake.calls[0].args, QStringList({"nick"}));

    // Typed on before the reply: the reply is dropped.
    type(state->regLoginField(), "nick2");
    fake.jsonReplies[0].complete(Json{{"available", true}, {"message", "ok"}});
    QCoreApplication::processEvents();
    EXPECT_TRUE(state->nickChecking());
    EXPECT_EQ(state->nickAvailable(), std::nullopt);

    clock.advance(std::chrono::milliseconds(450));
    ASSERT_EQ(fake.jsonReplies.size(), 2);
    fake.jsonReplies[1].complete(Json{{"available", "true"}, {"message", " Логин занят "}});
    EXPECT_TRUE(test::spinUntil([&] { return !state->nickChecking(); }));
    EXPECT_EQ(state->nickAvailable(), false);  // only the boolean true counts
    EXPECT_EQ(state->nickStatus(), "Логин занят");
    EXPECT_EQ(state->nickCheckedLogin(), "nick2");

    type(state->regLoginField(), "ab");
    EXPECT_EQ(state->nickStatus(), "Минимум 3 символа");
    EXPECT_EQ(state->nickAvailable(), false);
    type(state->regLoginField(), " ");
    EXPECT_EQ(state->nickStatus(), "");
    EXPECT_EQ(state->nickAvailable(), std::nullopt);
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(fake.count("checkLoginAvailability"), 2);

    // A failed question shows its text.
    type(state->regLoginField(), "nick3");
    clock.advance(std::chrono::milliseconds(450));
    fake.jsonReplies[2].completeError(MessageException("Нет сети"));
    EXPECT_TRUE(test::spinUntil([&] { return !state->nickChecking(); }));
    EXPECT_EQ(state->nickStatus(), "Нет сети");
    EXPECT_EQ(state->nickAvailable(), std::nullopt);
}

TEST_F(SignInScreenStateTest, RegistrationChecksInOrder) {
    state->start();
    state->switchMode(Mode::Register);
    struct Case {
        const char* login;
        const char* email;
        const char* password;
        const char* repeat;
        const char* error;
    };
    const Case cases[] = {
        {"ab", "a@b.cd", "secret1", "secret1", "Минимум 3 символа"},
        {"nick", "a@bcd", "secret1", "secret1", "Некорректный e-mail"},
        {"nick", "a@b.cd", "", "", "Введи пароль"},
        {"nick", "a@b.cd", "12345", "12345", "Пароль должен быть минимум 6 символов"},
        {"nick", "a@b.cd", "secret1", "secret1 ", "Пароли не совпадают"},
    };
    for (const Case& c : cases) {
        type(state->regLoginField(), c.login);
        type(state->regEmailField(), c.email);
        type(state->regPasswordField(), c.password);
        type(state->regRepeatField(), c.repeat);
        runTask(state->submitRegistration());
        EXPECT_EQ(state->error(), QString::fromUtf8(c.error)) << c.error;
    }
    EXPECT_TRUE(fake.calls.isEmpty());

    // A taken nick: its message, else the fixed text.
    fillRegistration();
    fake.autoJson = [](const FakeAuth::Call&) { return Json{{"message", ""}}; };
    runTask(state->submitRegistration());
    EXPECT_EQ(state->error(), "Этот ник уже занят");
    fake.autoJson = [](const FakeAuth::Call&) { return Json{{"available", false}, {"message", "Занят"}}; };
    type(state->regLoginField(), "nick4");
    runTask(state->submitRegistration());
    EXPECT_EQ(state->error(), "Занят");
    EXPECT_FALSE(state->regCodeSent());
    EXPECT_EQ(fake.count("requestRegisterCode"), 0);
}

TEST_F(SignInScreenStateTest, RegistrationRunsBothStepsAndSignsIn) {
    state->start();
    reachRegistrationCodeStep();
    EXPECT_EQ(state->info(), "Код отправлен на a***@b.cd. Он действует 10 мин. Можно изменить логин или e-mail и "
                             "запросить новый код.");
    // The nick was checked free: no second question, but the code is needed.
    runTask(state->submitRegistration());
    EXPECT_EQ(state->error(), "Введи код");
    EXPECT_TRUE(fake.calls.isEmpty());

    type(state->regCodeField(), " 123456 ");
    Task<void> submit = state->submitRegistration();
    ASSERT_EQ(fake.voidReplies.size(), 1);
    EXPECT_EQ(fake.calls[0].args, QStringList({"123456", "a@b.cd", "nick", "secret1"}));
    fake.voidReplies[0].complete();
    ASSERT_EQ(fake.authReplies.size(), 1);
    // The sign-in after it fails: the error shows, the code step stays.
    fake.authReplies[0].completeError(MessageException("Сервер недоступен"));
    runTask(submit);
    EXPECT_EQ(state->error(), "Сервер недоступен");
    EXPECT_TRUE(state->regCodeSent());

    // The retry only signs in: the account exists already.
    fake.autoAuth = [](const FakeAuth::Call&) { return std::optional<UserAccount>(account(9)); };
    runTask(state->submitRegistration());
    EXPECT_EQ(fake.count("registerWithCode"), 1);
    EXPECT_EQ(fake.count("checkLoginAvailability"), 0);
    ASSERT_EQ(fake.saved.size(), 1);
    EXPECT_EQ(signedIn, 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(SignInScreenStateTest, RegistrationClosedMidWayStillSignsIn) {
    state->start();
    reachRegistrationCodeStep();
    type(state->regCodeField(), "1234");
    Task<void> submit = state->submitRegistration();
    Completer<void> registered = fake.voidReplies[0];
    state.reset();
    fake.autoAuth = [](const FakeAuth::Call&) { return std::optional<UserAccount>(account(5)); };
    registered.complete();
    runTask(submit);
    ASSERT_EQ(fake.saved.size(), 1);
    EXPECT_EQ(signedIn, 1);
    EXPECT_EQ(closed, 0);
}

TEST_F(SignInScreenStateTest, ChangedCredentialsLeaveTheCodeStep) {
    state->start();
    reachRegistrationCodeStep();
    type(state->regCodeField(), "1234");
    type(state->regEmailField(), "  a@b.cd ");  // blanks around: no change
    EXPECT_TRUE(state->regCodeSent());
    type(state->regEmailField(), "x@b.cd");
    EXPECT_FALSE(state->regCodeSent());
    EXPECT_EQ(state->regCodeField()->text(), "");
    EXPECT_EQ(state->info(), "Логин или e-mail изменён. Запроси новый код.");

    reachRegistrationCodeStep();
    state->changeRegistrationIdentity();
    EXPECT_FALSE(state->regCodeSent());
    EXPECT_EQ(state->info(), "Можно изменить логин или e-mail и получить новый код.");

    // Resend keeps the typed code and asks for a new one.
    reachRegistrationCodeStep();
    type(state->regCodeField(), "5555");
    fake.autoJson = [](const FakeAuth::Call& call) {
        return call.method == "checkLoginAvailability" ? Json{{"available", true}} : Json::object();
    };
    runTask(state->resendRegistrationCode());
    EXPECT_EQ(fake.count("requestRegisterCode"), 1);
    EXPECT_TRUE(state->regCodeSent());
    EXPECT_EQ(state->regCodeField()->text(), "5555");
}

TEST_F(SignInScreenStateTest, PasteTakesTheFirstRunOfDigits) {
    state->start();
    struct Case {
        const char* clipboard;
        const char* code;
    };
    const Case cases[] = {
        {"code 12 and 345678 then 9999", "345678"},
        {" 123456789 ", "12345678"},
        {"no digits", "keep"},
        {"12", "keep"},
    };
    for (const Case& c : cases) {
        state->resetCodeField()->setText("keep");
        fake.clipboard = QString::fromUtf8(c.clipboard);
        runTask(state->pasteCode());
        EXPECT_EQ(state->resetCodeField()->text(), QString::fromUtf8(c.code)) << c.clipboard;
        EXPECT_EQ(state->resetCodeField()->cursorPosition(), state->resetCodeField()->text().size());
    }
    // At the register code step the register field takes it.
    reachRegistrationCodeStep();
    fake.clipboard = "4321";
    runTask(state->pasteCode());
    EXPECT_EQ(state->regCodeField()->text(), "4321");
}

TEST_F(SignInScreenStateTest, PasswordResetRunsBothStepsAndReturnsToLogin) {
    state->start();
    state->switchMode(Mode::Reset);
    type(state->resetIdField(), "   ");
    runTask(state->requestResetCode());
    EXPECT_EQ(state->error(), "Введи логин или e-mail");
    runTask(state->submitPasswordReset());
    EXPECT_EQ(state->error(), "Введи логин или e-mail");

    type(state->resetIdField(), " demo ");
    Task<void> request = state->requestResetCode();
    ASSERT_EQ(fake.jsonReplies.size(), 1);
    EXPECT_EQ(fake.calls[0].args, QStringList({"demo"}));
    fake.jsonReplies[0].complete(Json::object());
    runTask(request);
    EXPECT_TRUE(state->resetCodeSent());
    EXPECT_TRUE(state->info().startsWith("Код отправлен на привязанную почту. Он действует 15 мин."));

    struct Case {
        const char* code;
        const char* password;
        const char* repeat;
        const char* error;
    };
    const Case cases[] = {
        {" ", "secret1", "secret1", "Введи код"},
        {"1234", "", "", "Введи новый пароль"},
        {"1234", "12345", "12345", "Пароль должен быть минимум 6 символов"},
        {"1234", "secret1", "secret1 ", "Пароли не совпадают"},
    };
    for (const Case& c : cases) {
        type(state->resetCodeField(), c.code);
        type(state->resetPasswordField(), c.password);
        type(state->resetRepeatField(), c.repeat);
        runTask(state->submitPasswordReset());
        EXPECT_EQ(state->error(), QString::fromUtf8(c.error));
    }
    type(state->resetRepeatField(), "secret1");
    fake.autoJson = [](const FakeAuth::Call&) { return Json::object(); };
    type(state->passwordField(), "old");
    runTask(state->submitPasswordReset());
    EXPECT_EQ(fake.calls.back().args, QStringList({"1234", "demo", "secret1"}));
    EXPECT_EQ(state->mode(), Mode::Login);
    EXPECT_EQ(state->info(), "Пароль обновлён. Теперь можно войти.");
    EXPECT_EQ(state->loginField()->text(), "demo");
    EXPECT_EQ(state->passwordField()->text(), "");
    // The next visit opens at step 2 with the fields as they were.
    EXPECT_TRUE(state->resetCodeSent());
    EXPECT_EQ(state->resetIdField()->text(), " demo ");
    EXPECT_EQ(state->resetCodeField()->text(), "1234");
    EXPECT_EQ(state->resetPasswordField()->text(), "secret1");
    EXPECT_EQ(state->resetRepeatField()->text(), "secret1");
}

TEST_F(SignInScreenStateTest, EditedIdentifierDropsBackToStepOne) {
    state->start();
    state->switchMode(Mode::Reset);
    fake.autoJson = [](const FakeAuth::Call&) { return Json::object(); };
    type(state->resetIdField(), "demo");
    runTask(state->requestResetCode());
    type(state->resetCodeField(), "1234");
    type(state->resetIdField(), " demo  ");
    EXPECT_TRUE(state->resetCodeSent());
    type(state->resetIdField(), "demo2");
    EXPECT_FALSE(state->resetCodeSent());
    EXPECT_EQ(state->resetCodeField()->text(), "");
    EXPECT_EQ(state->info(), "Логин или e-mail изменён. Запроси новый код.");

    runTask(state->requestResetCode());
    state->changeResetEmail();
    EXPECT_FALSE(state->resetCodeSent());
    EXPECT_EQ(state->info(), "Можно изменить логин или e-mail и получить новый код.");
}

TEST_F(SignInScreenStateTest, TvFocusesTheFirstFieldAfterAFrameAndAgainLater) {
    QStringList focused;
    QObject::connect(state.get(), &SignInScreenState::focusFieldRequested, [&](const QString& l) { focused << l; });
    state->setTv(true);
    state->setStartInRegistration(true);
    state->start();
    EXPECT_TRUE(focused.isEmpty());
    clock.advance(std::chrono::milliseconds(0));
    EXPECT_EQ(focused, QStringList({"authRegisterLogin"}));
    clock.advance(std::chrono::milliseconds(40));
    EXPECT_EQ(focused, QStringList({"authRegisterLogin", "authRegisterLogin"}));
    focused.clear();
    state->switchMode(Mode::Reset);
    clock.advance(std::chrono::milliseconds(40));
    EXPECT_EQ(focused, QStringList({"authResetIdentifier", "authResetIdentifier"}));
    EXPECT_EQ(SignInScreenState::focusLabels().size(), 24);
}

TEST(TextFieldControllerTest, TrimsForSubmitAndReportsCaretMoves) {
    TextFieldController field;
    int changes = 0;
    int replaced = 0;
    QObject::connect(&field, &TextFieldController::changed, [&] { ++changes; });
    QObject::connect(&field, &TextFieldController::replaced, [&] { ++replaced; });
    field.updateFromView(" a ", 3, 3, 3);
    field.updateFromView(" a ", 1, 1, 1);
    field.updateFromView(" a ", 1, 1, 1);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(replaced, 0);
    EXPECT_TRUE(field.trimText());
    EXPECT_EQ(field.text(), "a");
    EXPECT_EQ(field.cursorPosition(), 1);
    EXPECT_EQ(replaced, 1);
    EXPECT_FALSE(field.trimText());
}

}  // namespace
}  // namespace quorvinel
