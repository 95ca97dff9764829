#include "shell/signin/sign_in_screen_state.h"

#include "core/async/clock.h"
#include "core/auth/auth_api.h"
#include "core/auth/login_format.h"
#include "core/errors.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"
#include "shell/signin/pre_login_progress.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>

namespace quorvinel {
namespace {

std::optional<SignInCalls>& testCalls() {
    static std::optional<SignInCalls> calls;
    return calls;
}

QString failureText(std::exception_ptr error) { return stripExceptionPrefix(error); }

// The reply's "available" counts only as the boolean true.
bool availableIn(const Json& reply) {
    const Json& value = jsonValueAt(reply, "available");
    return value.is_boolean() && value.get<bool>();
}

}  // namespace

SignInCalls SignInCalls::live() {
    SignInCalls calls;
    calls.externalAuth = [](QString login, QString password) { return AuthApi::externalAuth(login, password); };
    calls.requestRegisterCode = [](QString email, QString login) { return AuthApi::requestRegisterCode(email, login); };
    calls.registerWithCode = [](QString code, QString email, QString login, QString password) {
        return AuthApi::registerWithCode(code, email, login, password);
    };
    calls.checkLoginAvailability = [](QString login) { return AuthApi::checkLoginAvailability(login); };
    calls.requestPasswordResetCode = [](QString identifier) { return AuthApi::requestPasswordResetCode(identifier); };
    calls.resetPasswordWithCode = [](QString code, QString identifier, QString password) {
        return AuthApi::resetPasswordWithCode(code, identifier, password);
    };
    calls.saveSession = [](UserAccount account) { return UserSession::instance().save(std::move(account)); };
    calls.clipboardText = []() -> QString {
        QClipboard* clipboard = QGuiApplication::clipboard();
        return clipboard ? clipboard->text() : QString();
    };
    return calls;
}

namespace {
SignInTextBroadcaster*& broadcasterSlot() {
    static SignInTextBroadcaster* made = nullptr;
    return made;
}
}  // namespace

SignInTextBroadcaster& SignInTextBroadcaster::instance() {
    SignInTextBroadcaster*& slot = broadcasterSlot();
    if (!slot) slot = new SignInTextBroadcaster;  // lives until exit
    return *slot;
}

bool SignInTextBroadcaster::made() { return broadcasterSlot() != nullptr; }

SignInScreenState::SignInScreenState(QObject* parent)
    : QObject(parent), calls_(testCalls() ? *testCalls() : SignInCalls::live()) {}

SignInScreenState::~SignInScreenState() { end(); }

void SignInScreenState::setCallsForTesting(std::optional<SignInCalls> calls) { testCalls() = std::move(calls); }

const QStringList& SignInScreenState::focusLabels() {
    static const QStringList labels = {
        QStringLiteral("authLoginField"),       QStringLiteral("authLoginPassword"),
        QStringLiteral("authLoginForgot"),      QStringLiteral("authLoginSubmit"),
        QStringLiteral("authLoginRegister"),    QStringLiteral("authLoginLater"),
        QStringLiteral("authRegisterBack"),     QStringLiteral("authRegisterLogin"),
        QStringLiteral("authRegisterEmail"),    QStringLiteral("authRegisterCode"),
        QStringLiteral("authRegisterPassword"), QStringLiteral("authRegisterPasswordRepeat"),
        QStringLiteral("authRegisterSubmit"),   QStringLiteral("authRegisterResend"),
        QStringLiteral("authRegisterChangeIdentity"), QStringLiteral("authResetBack"),
        QStringLiteral("authResetIdentifier"),  QStringLiteral("authResetRequestCode"),
        QStringLiteral("authResetCode"),        QStringLiteral("authResetPassword"),
        QStringLiteral("authResetPasswordRepeat"), QStringLiteral("authResetSave"),
        QStringLiteral("authResetResend"),      QStringLiteral("authResetChangeEmail"),
    };
    return labels;
}

void SignInScreenState::setQmlOnSignedIn(const QJSValue& value) {
    qmlOnSignedIn_ = value;
    if (value.isCallable()) {
        QJSValue callback = value;
        onSignedIn_ = [callback]() mutable { callback.call(); };
    }
    emit changed();
}

void SignInScreenState::start() {
    if (started_) return;
    started_ = true;
    if (startInRegistration_) mode_ = AuthMode::Register;
    listeners_ << connect(&regLogin_, &TextFieldController::changed, this, [this] {
        onNickChanged();
        onCredentialsChanged();
    });
    listeners_ << connect(&regEmail_, &TextFieldController::changed, this, [this] { onCredentialsChanged(); });
    listeners_ << connect(&resetId_, &TextFieldController::changed, this, [this] { onLoginFieldChanged(); });
    emit changed();
    if (tv_) focusFirstField();
}

void SignInScreenState::end() {
    if (ended_) return;
    ended_ = true;
    stopNickTimer();
    for (const auto& listener : listeners_) disconnect(listener);
    listeners_.clear();
}

void SignInScreenState::setError(const QString& text) {
    error_ = translateText(text);
    emit changed();
}

// ---- login ----

Task<void> SignInScreenState::submitLogin() {
    const QString identifier = trimmedText(login_.text());
    const QString password = password_.text();
    if (identifier.isEmpty() || password.isEmpty()) {
        setError(QStringLiteral("Введи логин или e-mail и пароль"));
        co_return;
    }
    busy_ = true;
    error_.reset();
    info_.reset();
    emit changed();
    QPointer<SignInScreenState> self(this);
    try {
        co_await signInAndFinish(self, calls_, onSignedIn_, identifier, password);
    } catch (...) {
        if (self && self->isShown()) self->setError(failureText(std::current_exception()));
    }
    if (self && self->isShown()) {
        self->busy_ = false;
        emit self->changed();
    }
}

// Steps that run to their end once begun, whether the sheet stays or not:
// nothing here reads the state after the first await.
Task<void> SignInScreenState::signInAndFinish(QPointer<SignInScreenState> self, SignInCalls calls,
                                              std::function<void()> onSignedIn, QString login, QString password) {
    const UserAccount account = co_await calls.externalAuth(login, password);
    co_await capturePreLoginProgress(self.data(), account.id);
    // A session that refused the account (a sign-out still under way, or a
    // later change) leaves a guest: that is no sign-in to report.
    const bool current = co_await calls.saveSession(account);
    if (!current) throw MessageException(QStringLiteral("Не удалось сохранить вход. Попробуй ещё раз."));
    if (self && self->isShown()) self->finishSignIn();
    if (onSignedIn) onSignedIn();
}

void SignInScreenState::finishSignIn() { emit closeRequested(); }

void SignInScreenState::switchMode(AuthMode mode) {
    emit focusDropRequested();
    mode_ = mode;
    error_.reset();
    info_.reset();
    emit changed();
    if (tv_) focusFirstField();
}

// ---- registration ----

void SignInScreenState::stopNickTimer() {
    if (nickTimer_ == 0) return;
    Clock::current().stopTimer(nickTimer_);
    nickTimer_ = 0;
}

void SignInScreenState::onNickChanged() {
    stopNickTimer();
    const QString login = trimmedText(regLogin_.text());
    if (login.isEmpty()) {
        nickChecking_ = false;
        nickAvailable_.reset();
        nickStatus_.reset();
        nickCheckedLogin_.clear();
    } else if (const auto reason = loginFormatError(login)) {
        nickChecking_ = false;
        nickAvailable_ = false;
        nickStatus_ = *reason;
        nickCheckedLogin_ = login;
    } else {
        nickChecking_ = true;
        nickAvailable_.reset();
        nickStatus_ = translateText(QStringLiteral("Проверяем доступность ника…"));
        startNickTimer(login);
    }
    emit changed();
}

void SignInScreenState::startNickTimer(const QString& login) {
    QPointer<SignInScreenState> self(this);
    nickTimer_ = Clock::current().startTimer(kNickCheckDelay, false, Zone::bind([self, login] {
        if (!self) return;
        self->nickTimer_ = 0;
        if (trimmedText(self->regLogin_.text()) != login) return;
        self->checkTypedLogin(login);
    }));
}

void SignInScreenState::checkTypedLogin(QString login) {
    QPointer<SignInScreenState> self(this);
    auto check = calls_.checkLoginAvailability;
    launch([self, login, check]() -> Task<void> {
        const auto current = [&] {
            return self && self->isShown() && trimmedText(self->regLogin_.text()) == login;
        };
        try {
            const Json reply = co_await check(login);
            if (!current()) co_return;
            self->nickChecking_ = false;
            self->nickAvailable_ = availableIn(reply);
            self->nickStatus_ = readJsonString(jsonValueAt(reply, "message"));
            self->nickCheckedLogin_ = login;
        } catch (...) {
            if (!current()) co_return;
            self->nickChecking_ = false;
            self->nickAvailable_.reset();
            self->nickStatus_ = failureText(std::current_exception());
            self->nickCheckedLogin_ = login;
        }
        emit self->changed();
    });
}

void SignInScreenState::onCredentialsChanged() {
    if (!regCodeSent_) return;
    if (trimmedText(regLogin_.text()) == regCodeLogin_ && trimmedText(regEmail_.text()) == regCodeEmail_) return;
    regCodeSent_ = false;
    regCode_.clear();
    info_ = translateText(QStringLiteral("Логин или e-mail изменён. Запроси новый код."));
    emit changed();
}

Task<bool> SignInScreenState::checkLoginAvailable() {
    const QString login = trimmedText(regLogin_.text());
    if (const auto reason = loginFormatError(login)) {
        nickAvailable_ = false;
        nickStatus_ = *reason;
        emit changed();
        co_return false;
    }
    if (nickCheckedLogin_ == login && nickAvailable_ == true) co_return true;
    QPointer<SignInScreenState> self(this);
    auto check = calls_.checkLoginAvailability;
    try {
        const Json reply = co_await check(login);
        const bool available = availableIn(reply);
        if (self && self->isShown()) {
            self->nickAvailable_ = available;
            self->nickStatus_ = readJsonString(jsonValueAt(reply, "message"));
            self->nickCheckedLogin_ = login;
            emit self->changed();
        }
        co_return available;
    } catch (...) {
        if (self && self->isShown()) {
            self->nickAvailable_ = false;
            self->nickStatus_ = failureText(std::current_exception());
            self->nickCheckedLogin_ = login;
            emit self->changed();
        }
    }
    co_return false;
}

bool SignInScreenState::alreadyRegistered(const QString& login, const QString& email) const {
    return registered_ && registered_->first == login && registered_->second == email;
}

Task<void> SignInScreenState::submitRegistration() {
    const QString login = trimmedText(regLogin_.text());
    const QString email = trimmedText(regEmail_.text());
    const QString code = trimmedText(regCode_.text());
    const QString password = regPassword_.text();
    const QString repeat = regRepeat_.text();
    if (const auto reason = loginFormatError(login)) co_return setError(*reason);
    if (const auto reason = emailFormatError(email)) co_return setError(*reason);
    if (password.isEmpty()) co_return setError(QStringLiteral("Введи пароль"));
    if (password.size() < 6) co_return setError(QStringLiteral("Пароль должен быть минимум 6 символов"));
    if (password != repeat) co_return setError(QStringLiteral("Пароли не совпадают"));
    QPointer<SignInScreenState> self(this);
    // An account created a moment ago is not asked about again: its own
    // login now counts as taken.
    if (!(regCodeSent_ && alreadyRegistered(login, email))) {
        const bool available = co_await checkLoginAvailable();
        if (!self || !self->isShown()) co_return;
        if (!available) {
            const QString status = nickStatus();
            co_return setError(status.isEmpty() ? QStringLiteral("Этот ник уже занят") : status);
        }
    }
    if (regCodeSent_ && code.isEmpty()) co_return setError(QStringLiteral("Введи код"));

    busy_ = true;
    error_.reset();
    info_.reset();
    emit changed();
    try {
        if (!regCodeSent_) {
            const Json reply = co_await calls_.requestRegisterCode(email, login);
            if (!self || !self->isShown()) co_return;
            regCodeLogin_ = login;
            regCodeEmail_ = email;
            regCodeSent_ = true;
            info_ = codeSentMessage(reply);
            emit changed();
            if (tv_) focusFirstField();
        } else {
            // From here on the steps finish even when the sheet closes.
            const SignInCalls calls = calls_;
            const std::function<void()> onSignedIn = onSignedIn_;
            if (!alreadyRegistered(login, email)) {
                co_await calls.registerWithCode(code, email, login, password);
                if (self) self->registered_ = std::make_pair(login, email);
            }
            co_await signInAndFinish(self, calls, onSignedIn, login, password);
        }
    } catch (...) {
        if (self && self->isShown()) self->setError(failureText(std::current_exception()));
    }
    if (self && self->isShown()) {
        self->busy_ = false;
        emit self->changed();
    }
}

Task<void> SignInScreenState::resendRegistrationCode() {
    regCodeSent_ = false;
    emit changed();
    co_await submitRegistration();
}

void SignInScreenState::changeRegistrationIdentity() {
    regCodeSent_ = false;
    regCode_.clear();
    info_ = translateText(QStringLiteral("Можно изменить логин или e-mail и получить новый код."));
    emit changed();
}

Task<void> SignInScreenState::pasteCode() {
    static const QRegularExpression digits = ecmaRegex(u"(\\d{4,8})");
    try {
        const QString text = trimmedText(calls_.clipboardText ? calls_.clipboardText() : QString());
        const QRegularExpressionMatch match = digits.match(text);
        if (!match.hasMatch() || match.captured(1).isEmpty()) co_return;
        TextFieldController& target = mode_ == AuthMode::Register && regCodeSent_ ? regCode_ : resetCode_;
        target.setText(match.captured(1));
    } catch (...) {
    }
}

// ---- password recovery ----

void SignInScreenState::onLoginFieldChanged() {
    if (!resetCodeSent_) return;
    if (trimmedText(resetId_.text()) == resetCodeIdentifier_) return;
    resetCodeSent_ = false;
    resetCode_.clear();
    resetPassword_.clear();
    resetRepeat_.clear();
    info_ = translateText(QStringLiteral("Логин или e-mail изменён. Запроси новый код."));
    emit changed();
}

Task<void> SignInScreenState::requestResetCode() {
    const QString identifier = trimmedText(resetId_.text());
    if (identifier.isEmpty()) co_return setError(QStringLiteral("Введи логин или e-mail"));
    busy_ = true;
    error_.reset();
    info_.reset();
    emit changed();
    QPointer<SignInScreenState> self(this);
    try {
        const Json reply = co_await calls_.requestPasswordResetCode(identifier);
        if (!self || !self->isShown()) co_return;
        resetCodeIdentifier_ = identifier;
        resetCodeSent_ = true;
        info_ = codeSentMessage(reply);
        emit changed();
        if (tv_) focusFirstField();
    } catch (...) {
        if (self && self->isShown()) self->setError(failureText(std::current_exception()));
    }
    if (self && self->isShown()) {
        self->busy_ = false;
        emit self->changed();
    }
}

Task<void> SignInScreenState::submitPasswordReset() {
    const QString identifier = trimmedText(resetId_.text());
    const QString code = trimmedText(resetCode_.text());
    const QString password = resetPassword_.text();
    const QString repeat = resetRepeat_.text();
    if (identifier.isEmpty()) co_return setError(QStringLiteral("Введи логин или e-mail"));
    if (code.isEmpty()) co_return setError(QStringLiteral("Введи код"));
    if (password.isEmpty()) co_return setError(QStringLiteral("Введи новый пароль"));
    if (password.size() < 6) co_return setError(QStringLiteral("Пароль должен быть минимум 6 символов"));
    if (password != repeat) co_return setError(QStringLiteral("Пароли не совпадают"));
    busy_ = true;
    error_.reset();
    emit changed();
    QPointer<SignInScreenState> self(this);
    try {
        co_await calls_.resetPasswordWithCode(code, identifier, password);
        if (!self || !self->isShown()) co_return;
        info_ = translateText(QStringLiteral("Пароль обновлён. Теперь можно войти."));
        mode_ = AuthMode::Login;
        login_.setText(identifier);
        password_.clear();
        // Not a mode switch: the reset form keeps its step and fields for the next visit.
        emit changed();
        if (tv_) focusFirstField();
    } catch (...) {
        if (self && self->isShown()) self->setError(failureText(std::current_exception()));
    }
    if (self && self->isShown()) {
        self->busy_ = false;
        emit self->changed();
    }
}

void SignInScreenState::changeResetEmail() {
    resetCodeSent_ = false;
    resetCode_.clear();
    resetPassword_.clear();
    resetRepeat_.clear();
    info_ = translateText(QStringLiteral("Можно изменить логин или e-mail и получить новый код."));
    emit changed();
    if (tv_) focusFirstField();
}

// ---- TV focus ----

QString SignInScreenState::firstFieldLabel() const {
    switch (mode_) {
    case AuthMode::Login: return QStringLiteral("authLoginField");
    case AuthMode::Register: return QStringLiteral("authRegisterLogin");
    case AuthMode::Reset: return resetCodeSent_ ? QStringLiteral("authResetCode") : QStringLiteral("authResetIdentifier");
    }
    return {};
}

void SignInScreenState::focusFirstField() {
    if (!tv_) return;
    const QString label = firstFieldLabel();
    // A zero wait lets the next frame lay the new form out first.
    clock::singleShot(std::chrono::milliseconds(0), this, [this, label] {
        if (!isShown()) return;
        emit focusFieldRequested(label);
        clock::singleShot(kRefocusDelay, this, [this, label] {
            if (isShown()) emit focusFieldRequested(label);
        });
    });
}

// ---- QML entry points ----

namespace {

// Runs one of the screen's steps from a view action; nothing once the screen is gone.
void launchStep(SignInScreenState* screen, Task<void> (SignInScreenState::*step)()) {
    launch([self = QPointer<SignInScreenState>(screen), step]() -> Task<void> {
        if (self) co_await (self.data()->*step)();
    });
}

}  // namespace

void SignInScreenState::submitLoginAction() {
    if (busy_) return;
    launchStep(this, &SignInScreenState::submitLogin);
}
void SignInScreenState::submitRegistrationAction() {
    if (busy_) return;
    launchStep(this, &SignInScreenState::submitRegistration);
}
void SignInScreenState::requestResetCodeAction() {
    if (busy_) return;
    launchStep(this, &SignInScreenState::requestResetCode);
}
void SignInScreenState::submitPasswordResetAction() {
    if (busy_) return;
    launchStep(this, &SignInScreenState::submitPasswordReset);
}
void SignInScreenState::pasteCodeAction() {
    launchStep(this, &SignInScreenState::pasteCode);
}
void SignInScreenState::resendRegistrationCodeAction() {
    if (busy_) return;
    launchStep(this, &SignInScreenState::resendRegistrationCode);
}

}  // namespace quorvinel

#include "moc_sign_in_screen_state.cpp"
