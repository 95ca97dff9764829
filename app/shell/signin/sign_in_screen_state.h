#pragma once

// The state of the sign-in sheet: login, registration with a live check of
// the nick, and password recovery, in one object whose view swaps the form
// of the current mode. A sign-in or registration that reached the server
// completes even when the sheet closes meanwhile: the account is stored and
// onSignedIn runs; only the sheet's own updates are skipped.

#include "core/async/task.h"
#include "core/json.h"
#include "core/ui/text_field_controller.h"
#include "core/users/user_account.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqml.h>

#include <chrono>
#include <functional>
#include <optional>

namespace quorvinel {

// The server calls and the clipboard the sheet uses; tests replace them.
struct SignInCalls {
    std::function<Task<UserAccount>(QString login, QString password)> externalAuth;
    std::function<Task<Json>(QString email, QString login)> requestRegisterCode;
    std::function<Task<void>(QString code, QString email, QString login, QString password)> registerWithCode;
    std::function<Task<Json>(QString login)> checkLoginAvailability;
    std::function<Task<Json>(QString identifier)> requestPasswordResetCode;
    std::function<Task<Json>(QString code, QString identifier, QString newPassword)> resetPasswordWithCode;
    // Stores the account and makes it the current one.
    std::function<Task<bool>(UserAccount account)> saveSession;
    std::function<QString()> clipboardText;

    // AuthApi, UserSession and the system clipboard.
    static SignInCalls live();
};

// The sign-in flow's one channel of texts: made when the first sign-in sheet
// is, then shared by every later one.
class SignInTextBroadcaster : public QObject {
    Q_OBJECT

public:
    static SignInTextBroadcaster& instance();
    // Whether a sign-in sheet has made it yet.
    static bool made();
    void send(const QString& text) { emit textSent(text); }

signals:
    void textSent(const QString& text);

private:
    SignInTextBroadcaster() = default;
};

class SignInScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AuthMode mode READ mode NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString info READ info NOTIFY changed)
    Q_PROPERTY(bool obscurePassword MEMBER obscurePassword_ NOTIFY changed)
    Q_PROPERTY(bool obscureRegPassword MEMBER obscureRegPassword_ NOTIFY changed)
    Q_PROPERTY(bool obscureRegRepeat MEMBER obscureRegRepeat_ NOTIFY changed)
    Q_PROPERTY(bool obscureResetPassword MEMBER obscureResetPassword_ NOTIFY changed)
    Q_PROPERTY(bool obscureResetRepeat MEMBER obscureResetRepeat_ NOTIFY changed)
    Q_PROPERTY(bool regCodeSent READ regCodeSent NOTIFY changed)
    Q_PROPERTY(bool resetCodeSent READ resetCodeSent NOTIFY changed)
    Q_PROPERTY(bool nickChecking READ nickChecking NOTIFY changed)
    // true, false or undefined.
    Q_PROPERTY(QVariant nickAvailable READ qmlNickAvailable NOTIFY changed)
    Q_PROPERTY(QString nickStatus READ nickStatus NOTIFY changed)
    Q_PROPERTY(quorvinel::TextFieldController* loginField READ loginField CONSTANT)
    Q_PROPERTY(quorvinel::TextFieldController* passwordField READ passwordField CONSTANT)
    Q_PROPERTY(quorvinel::TextFieldController* regLoginField READ regLoginField CONSTANT)
    Q_PROPERTY(quorvinel::TextFieldController* regEmailField READ regEmailField CONSTANT)
    Q_PROPERTY(quorvinel::TextFieldController* regCodeField READ regCodeField CONSTANT)
    Q_PROPERTY(quorvinel::TextFieldController* regPasswordField READ regPasswordField CONSTANT)
    Q_PROPERTY(quorvinel::TextFieldController* regRepeatField READ regRepeatField CONSTANT)
    Q_PROPERTY(quorvinel::TextFieldController* resetIdField READ resetIdField CONSTANT)
    Q_PROPERTY(quorvinel::TextFieldController* resetCodeField READ resetCodeField CONSTANT)
    Q_PROPERTY(quorvinel::TextFieldController* resetPasswordField READ resetPasswordField CONSTANT)
    Q_PROPERTY(quorvinel::TextFieldController* resetRepeatField READ resetRepeatField CONSTANT)
    // The TV layout: fields move on and first fields take the focus.
    Q_PROPERTY(bool tv MEMBER tv_ NOTIFY changed)
    Q_PROPERTY(bool startInRegistration MEMBER startInRegistration_ NOTIFY changed)
    // Run once an account was signed in; a JS function or undefined.
    Q_PROPERTY(QJSValue signedInCallback READ qmlOnSignedIn WRITE setQmlOnSignedIn NOTIFY changed)

public:
    enum class AuthMode { Login, Register, Reset };
    Q_ENUM(AuthMode)

    explicit SignInScreenState(QObject* parent = nullptr);
    ~SignInScreenState() override;

    // Test seam: the calls every state made afterwards uses; empty: live().
    static void setCallsForTesting(std::optional<SignInCalls> calls);

    // The labels of the 24 controls TV navigation reaches, in table order.
    static const QStringList& focusLabels();
    // The flow's shared channel (not owned).
    SignInTextBroadcaster* textBroadcaster() const { return broadcaster_; }

    AuthMode mode() const { return mode_; }
    bool busy() const { return busy_; }
    QString error() const { return error_.value_or(QString()); }
    QString info() const { return info_.value_or(QString()); }
    bool hasError() const { return error_.has_value(); }
    bool hasInfo() const { return info_.has_value(); }
    bool regCodeSent() const { return regCodeSent_; }
    bool resetCodeSent() const { return resetCodeSent_; }
    bool nickChecking() const { return nickChecking_; }
    std::optional<bool> nickAvailable() const { return nickAvailable_; }
    QString nickStatus() const { return nickStatus_.value_or(QString()); }
    const QString& nickCheckedLogin() const { return nickCheckedLogin_; }
    bool obscurePassword() const { return obscurePassword_; }
    bool isShown() const { return started_ && !ended_; }

    TextFieldController* loginField() { return &login_; }
    TextFieldController* passwordField() { return &password_; }
    TextFieldController* regLoginField() { return &regLogin_; }
    TextFieldController* regEmailField() { return &regEmail_; }
    TextFieldController* regCodeField() { return &regCode_; }
    TextFieldController* regPasswordField() { return &regPassword_; }
    TextFieldController* regRepeatField() { return &regRepeat_; }
    TextFieldController* resetIdField() { return &resetId_; }
    TextFieldController* resetCodeField() { return &resetCode_; }
    TextFieldController* resetPasswordField() { return &resetPassword_; }
    TextFieldController* resetRepeatField() { return &resetRepeat_; }

    void setTv(bool tv) { tv_ = tv; }
    void setStartInRegistration(bool on) { startInRegistration_ = on; }
    void setOnSignedIn(std::function<void()> callback) { onSignedIn_ = std::move(callback); }

    // The sheet is shown: the start mode and the field listeners; on TV the
    // first field takes the focus after the first frame.
    Q_INVOKABLE void start();
    // The sheet's route was popped: timers and listeners go; work under way
    // no longer touches this state.
    Q_INVOKABLE void end();

    // The operations of the three forms; each returns when its work is done.
    Task<void> submitLogin();
    void switchMode(AuthMode mode);
    Task<void> submitRegistration();
    Task<bool> checkLoginAvailable();
    Task<void> requestResetCode();
    Task<void> submitPasswordReset();
    Task<void> pasteCode();
    // "Отправить код ещё раз" of the register form.
    Task<void> resendRegistrationCode();
    // "Изменить логин / e-mail".
    void changeRegistrationIdentity();
    // "Изменить почту".
    void changeResetEmail();
    // The label of the current mode's first control, and the TV focus moves
    // to it after the next frame and again 40 ms later.
    QString firstFieldLabel() const;
    void focusFirstField();

    // The same for QML: started and left to run.
    Q_INVOKABLE void submitLoginAction();
    Q_INVOKABLE void switchModeAction(int mode) { switchMode(AuthMode(mode)); }
    Q_INVOKABLE void submitRegistrationAction();
    Q_INVOKABLE void requestResetCodeAction();
    Q_INVOKABLE void submitPasswordResetAction();
    Q_INVOKABLE void pasteCodeAction();
    Q_INVOKABLE void resendRegistrationCodeAction();
    Q_INVOKABLE void changeRegistrationIdentityAction() { changeRegistrationIdentity(); }
    Q_INVOKABLE void changeResetEmailAction() { changeResetEmail(); }
    // "Позже", Escape and Back: the sheet closes without signing in.
    Q_INVOKABLE void closeSheet() { emit closeRequested(); }

    static constexpr std::chrono::milliseconds kNickCheckDelay{450};
    static constexpr std::chrono::milliseconds kRefocusDelay{40};

signals:
    void changed();
    // The view pops the sheet.
    void closeRequested();
    // The view moves the focus to the control with this label.
    void focusFieldRequested(const QString& label);
    // The view takes the focus from the field it holds: a form it hides
    // keeps a focused field's keys (and Enter's submit) otherwise.
    void focusDropRequested();

private:
    void onNickChanged();
    void onCredentialsChanged();
    void onLoginFieldChanged();
    void startNickTimer(const QString& login);
    void stopNickTimer();
    void checkTypedLogin(QString login);
    void setError(const QString& text);
    // The registered login and e-mail of an account whose sign-in failed
    // after it was created: a retry only signs in.
    bool alreadyRegistered(const QString& login, const QString& email) const;
    // Reads nothing of the state but through `self`, so it may outlive it.
    static Task<void> signInAndFinish(QPointer<SignInScreenState> self, SignInCalls calls,
                                      std::function<void()> onSignedIn, QString login, QString password);
    void finishSignIn();
    QJSValue qmlOnSignedIn() const { return qmlOnSignedIn_; }
    void setQmlOnSignedIn(const QJSValue& value);
    QVariant qmlNickAvailable() const { return nickAvailable_ ? QVariant(*nickAvailable_) : QVariant(); }

    SignInCalls calls_;
    AuthMode mode_ = AuthMode::Login;
    bool busy_ = false;
    std::optional<QString> error_;
    std::optional<QString> info_;
    bool obscurePassword_ = true;
    bool obscureRegPassword_ = true;
    bool obscureRegRepeat_ = true;
    bool obscureResetPassword_ = true;
    bool obscureResetRepeat_ = true;
    bool regCodeSent_ = false;
    QString regCodeLogin_;
    QString regCodeEmail_;
    std::optional<std::pair<QString, QString>> registered_;
    quint64 nickTimer_ = 0;
    bool nickChecking_ = false;
    std::optional<bool> nickAvailable_;
    std::optional<QString> nickStatus_;
    QString nickCheckedLogin_;
    bool resetCodeSent_ = false;
    QString resetCodeIdentifier_;
    bool tv_ = false;
    bool startInRegistration_ = false;
    bool started_ = false;
    bool ended_ = false;
    std::function<void()> onSignedIn_;
    QJSValue qmlOnSignedIn_;

    TextFieldController login_, password_;
    TextFieldController regLogin_, regEmail_, regCode_, regPassword_, regRepeat_;
    TextFieldController resetId_, resetCode_, resetPassword_, resetRepeat_;
    QList<QMetaObject::Connection> listeners_;
    SignInTextBroadcaster* broadcaster_ = &SignInTextBroadcaster::instance();
};

}  // namespace quorvinel
