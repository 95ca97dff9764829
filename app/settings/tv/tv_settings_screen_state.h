#pragma once

// The TV settings screen's state: two tabs of remote-friendly rows over the
// app settings, the theme and the TV-only values, the manual update check,
// and the support dialogs (bug report and donations). It keeps no copy of a
// setting: the rows are read afresh whenever the settings or the theme say
// they changed.

#include "core/async/task.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace quorvinel {

class TvSettingsScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString selectedTab READ selectedTab NOTIFY changed)
    Q_PROPERTY(bool updateCheckRunning READ updateCheckRunning NOTIFY changed)
    Q_PROPERTY(QString versionText READ versionText NOTIFY changed)
    // Sections of the tab shown: {title, rows: [{kind, icon, title, subtitle,
    // value, action, autofocus}]}; kind is "action", "info" or "accent".
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    Q_PROPERTY(QVariantList accentSwatches READ accentSwatches NOTIFY changed)
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(QString supportEmail READ supportEmail CONSTANT)

public:
    // What the screen reaches outside itself; tests replace them.
    struct Seams {
        // The choice dialog: the chosen value, or none when dismissed.
        std::function<Task<std::optional<QString>>(QString title, QVariantList options, QString current)> pickOption;
        // The personal conversation with the support account.
        std::function<Task<void>(qint64 peerId, QString peerName)> openConversation;
        // The manual update check with the screen's toast.
        std::function<Task<void>(QPointer<QQuickItem> view, std::function<void(QString)> toast)> checkForUpdate;
        // A modal dialog of the screen (bug report, donations) over the view.
        std::function<Task<void>(QString which, QVariantMap properties)> showDialog;
        // The installed version (none: unknown).
        std::function<std::optional<QString>()> readVersion;
    };
    static void setSeamsForTesting(Seams seams);

    explicit TvSettingsScreenState(QObject* parent = nullptr);
    ~TvSettingsScreenState() override;

    QString selectedTab() const { return selectedTab_; }
    bool updateCheckRunning() const { return updateCheckRunning_; }
    QString versionText() const { return version_.value_or(QStringLiteral("—")); }
    QVariantList sections() const;
    QVariantList accentSwatches() const;
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    static QString supportEmail();

    // Reads the version once.
    Q_INVOKABLE void start();
    Q_INVOKABLE void selectTab(const QString& key);
    // Runs the action of a row (its "action" key).
    Q_INVOKABLE void activate(const QString& action);
    Q_INVOKABLE void pickAccent(quint32 argb);

    // The support dialogs' actions; `dialog` is closed first while still open.
    Q_INVOKABLE void writeToSupportAccount(QObject* dialog);
    Q_INVOKABLE void writeSupportMail(QObject* dialog);
    Q_INVOKABLE void copySupportEmail();
    Q_INVOKABLE void copyLogin(QObject* dialog, const QString& login);
    Q_INVOKABLE void openLinkFromDialog(QObject* dialog, const QString& link);

    static QString languageLabel(const QString& code);
    static QString playerModeLabel(const QString& mode);
    static QString qualityLabel(const QString& quality);
    static QString sidebarModeLabel(const QString& mode);
    static QString chatOrderLabel(const QString& order);

    // The mail composition's two addresses (mailto, then the web-mail page).
    static QString supportMailtoUrl(const QString& email, const QString& subject);
    static QString webMailComposeUrl(const QString& page, const QString& email, const QString& subject);

    Task<void> checkForUpdate();
    Task<void> openLink(QString link);
    Task<void> composeSupportMail();
    Task<void> openSupportConversation();
    Task<void> openReportDialog();
    Task<void> openDonationDialog();
    Task<void> pickOption(QString title, QVariantList options, QString current, std::function<void(QString)> setter);
    void setDarkTheme(bool dark);

signals:
    void changed();
    void viewChanged();
    // A 4 s toast of the screen (shown over the view as well).
    void noticeRequested(const QString& text);

private:
    void toast(const QString& text);
    QVariantList mainTab() const;
    QVariantList customizationTab() const;

    QString selectedTab_ = QStringLiteral("main");
    bool updateCheckRunning_ = false;
    bool started_ = false;
    std::optional<QString> version_;
    QPointer<QQuickItem> view_;
    QList<QMetaObject::Connection> listeners_;
};

}  // namespace quorvinel
