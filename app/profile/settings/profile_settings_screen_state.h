#pragma once

// The account settings page: e-mail visibility, the rank the statistics
// show, the password change, the administrators' notice preview, and the
// removal of every profile decoration. One action runs at a time; after a
// write the account is reloaded and becomes the signed-in one.

#include "core/async/task.h"
#include "core/notices/notice_dialog_content.h"
#include "core/users/user_account.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

namespace quorvinel {

// The page's roads out; unset members use the real requests, the session
// and the app's toast.
struct ProfileSettingsHooks {
    std::function<Task<void>(QString oldPassword, QString newPassword, qint64 userId)> changePassword;
    std::function<Task<void>(bool show, qint64 userId)> setShowEmail;
    std::function<Task<void>(QString value, qint64 userId)> setRankPeriod;
    // kind: "header", "frame", "avatar" or "background".
    std::function<Task<void>(QString kind, QString key, qint64 userId)> setDecorKey;
    std::function<Task<UserAccount>(qint64 userId)> fetchAccount;
    std::function<Task<bool>(UserAccount account)> saveAccount;
    std::function<void(QString text)> showToast;
    // Shows a notice dialog over the view; completes when it closes.
    std::function<Task<void>(QQuickItem* view, NoticeDialogContent content)> showNotice;
};

// Filled at start-up by whoever can show notices.
ProfileSettingsHooks& profileSettingsHooks();

// The password checks in order; the first failing text, or none.
std::optional<QString> profilePasswordProblem(const QString& oldPassword, const QString& newPassword,
                                              const QString& repeatPassword);

class ProfileSettingsScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY changed)
    Q_PROPERTY(bool showEmail READ showEmail NOTIFY changed)
    Q_PROPERTY(QString emailText READ emailText NOTIFY changed)
    Q_PROPERTY(QString rankDisplay READ rankDisplay NOTIFY changed)
    // "Сейчас: …" under the rank drop-down, translated.
    Q_PROPERTY(QString rankCaption READ rankCaption NOTIFY changed)
    Q_PROPERTY(bool noticePreviewOffered READ noticePreviewOffered NOTIFY changed)
    Q_PROPERTY(QString oldPassword READ oldPassword WRITE setOldPassword NOTIFY passwordsChanged)
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY passwordsChanged)
    Q_PROPERTY(QString repeatPassword READ repeatPassword WRITE setRepeatPassword NOTIFY passwordsChanged)
    Q_PROPERTY(bool oldPasswordHidden READ oldPasswordHidden WRITE setOldPasswordHidden NOTIFY passwordsChanged)
    Q_PROPERTY(bool newPasswordHidden READ newPasswordHidden WRITE setNewPasswordHidden NOTIFY passwordsChanged)
    Q_PROPERTY(bool repeatPasswordHidden READ repeatPasswordHidden WRITE setRepeatPasswordHidden NOTIFY passwordsChanged)
    // The toasts' and dialogs' owner.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)

public:
    static constexpr std::chrono::milliseconds kStatusLife{2000};

    explicit ProfileSettingsScreenState(QObject* parent = nullptr);
    ~ProfileSettingsScreenState() override;

    void classBegin() override {}
    void componentComplete() override { start(); }

    // Tests give their own hooks and opening account before start().
    void setHooks(ProfileSettingsHooks hooks) { hooks_ = std::move(hooks); }
    void setOpenedWith(std::optional<UserAccount> account) { openedWith_ = std::move(account); }
    void start();
    // The page is gone: late results change nothing on it.
    void markClosed() { mounted_ = false; }

    // The signed-in account, else the one the page opened with.
    std::optional<UserAccount> account() const;

    Task<void> reloadAccount();
    // Runs `action` unless one is running; a failure is shown and rethrown.
    Task<void> runBusy(std::function<Task<void>()> action);
    void showStatus(const QString& text);

    Task<void> resetDecorationsFlow();
    Task<void> changePasswordFlow();
    Task<void> setRankDisplayFlow(QString value);
    Task<void> setShowEmailFlow(bool show);
    Task<void> previewMonthRankNoticeFlow();

    // The controls' actions; failures end here (shown by runBusy).
    Q_INVOKABLE void resetDecorations();
    Q_INVOKABLE void changePassword();
    Q_INVOKABLE void setRankDisplay(const QString& value);
    Q_INVOKABLE void setShowEmail(bool show);
    Q_INVOKABLE void previewMonthRankNotice();

    bool busy() const { return busy_; }
    QString statusMessage() const { return statusMessage_.value_or(QString()); }
    bool hasStatus() const { return statusMessage_.has_value(); }
    bool showEmail() const;
    QString emailText() const;
    QString rankDisplay() const { return rankDisplay_; }
    QString rankCaption() const;
    bool noticePreviewOffered() const;
    QString oldPassword() const { return oldPassword_; }
    QString newPassword() const { return newPassword_; }
    QString repeatPassword() const { return repeatPassword_; }
    void setOldPassword(const QString& text);
    void setNewPassword(const QString& text);
    void setRepeatPassword(const QString& text);
    bool oldPasswordHidden() const { return oldHidden_; }
    bool newPasswordHidden() const { return newHidden_; }
    bool repeatPasswordHidden() const { return repeatHidden_; }
    void setOldPasswordHidden(bool hidden);
    void setNewPasswordHidden(bool hidden);
    void setRepeatPasswordHidden(bool hidden);
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    std::optional<bool> showEmailOverride() const { return showEmailOverride_; }

signals:
    void changed();
    void passwordsChanged();
    void viewChanged();

private:
    void apply(const UserAccount& account);
    void toast(const QString& text);
    void launchAction(std::function<Task<void>()> flow);

    ProfileSettingsHooks hooks_;
    std::optional<UserAccount> openedWith_;
    bool started_ = false;
    bool mounted_ = true;
    bool busy_ = false;
    std::optional<QString> statusMessage_;
    std::optional<bool> showEmailOverride_;
    QString rankDisplay_ = QStringLiteral("all");
    QString oldPassword_, newPassword_, repeatPassword_;
    bool oldHidden_ = true, newHidden_ = true, repeatHidden_ = true;
    // Raised by every change a person makes; a reload begun before one
    // neither shows nor stores what it read.
    int changeGeneration_ = 0;
    QPointer<QQuickItem> view_;
};

}  // namespace quorvinel
