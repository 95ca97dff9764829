#pragma once

// Offering a found update over one shell (the root screen or the TV shell):
// one check at a time, the update dialog, and on consent the install under
// a progress dialog that can cancel it. A failed install ends with one
// short notice; a cancel ends quietly.

#include "core/async/task.h"
#include "desktop/updater/app_updater.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqml.h>

#include <chrono>
#include <functional>
#include <optional>

namespace quorvinel {

// The state behind one progress dialog; the dialog re-reads it on changed().
class UpdateDownloadState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the update prompt")
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(bool launching READ launching NOTIFY changed)
    Q_PROPERTY(bool cancelling READ cancelling NOTIFY changed)
    Q_PROPERTY(bool closed READ closed NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)

public:
    UpdateDownloadState(ReleaseManifestEntry release, QObject* parent = nullptr)
        : QObject(parent), release_(std::move(release)) {}

    const ReleaseManifestEntry& release() const { return release_; }
    const UpdateCancelToken& token() const { return token_; }
    double progress() const { return progress_; }
    bool launching() const { return launching_; }
    bool cancelling() const { return cancelling_; }
    bool closed() const { return closed_; }
    QString title() const;
    QString statusText() const;

    // The button: sets cancelling and cancels the token.
    Q_INVOKABLE void cancel();

    void setProgress(double value);
    void setLaunching();
    void markClosed();
    // The run starts once.
    bool takeStart();

signals:
    void changed();

private:
    ReleaseManifestEntry release_;
    UpdateCancelToken token_;
    double progress_ = 0;
    bool started_ = false;
    bool launching_ = false;
    bool cancelling_ = false;
    bool closed_ = false;
};

// What a shell gives its prompt.
struct UpdatePromptShell {
    QPointer<QQuickItem> view;
    QUrl availableDialog;
    // The failure notice over the shell (4 s).
    std::function<void(const QString&)> showNotice;
    // Called when the user starts a download (the next resume skips its check).
    std::function<void()> markDownloadStarted;
};

class UpdatePromptFlow : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kLaunchingHold{250};
    static inline const QString kFailedText = QStringLiteral("Не удалось скачать или открыть обновление.");
    static inline const QString kRevealedText =
        QStringLiteral("Обновление скачано и проверено. Запустите установщик из открытой папки: {path}");
    static inline const QUrl kRootDialog{QStringLiteral("qrc:/Quorvinel/Desktop/Updater/UpdateAvailableDialog.qml")};
    static inline const QUrl kTvDialog{QStringLiteral("qrc:/Quorvinel/Desktop/Updater/TvUpdateAvailableDialog.qml")};
    static inline const QUrl kProgressDialog{QStringLiteral("qrc:/Quorvinel/Desktop/Updater/UpdateProgressDialog.qml")};

    using Installer = std::function<Task<InstallOutcome>(ReleaseManifestEntry, UpdateCancelToken, UpdateProgressCallback)>;
    using Checker = std::function<Task<UpdateCheckResult>()>;

    explicit UpdatePromptFlow(UpdatePromptShell shell, QObject* parent = nullptr);

    // The check: the pending one, else a new fetch; never fails. A call while
    // a check runs returns at once.
    Task<void> checkForUpdate(std::optional<Task<UpdateCheckResult>> pending = std::nullopt);
    bool checkRunning() const { return checkRunning_; }
    // A check started ahead of the prompt (the root's start-up, the TV shell's creation).
    std::optional<Task<UpdateCheckResult>> pendingCheck;
    Task<UpdateCheckResult> startCheck();

    // "Скачать": the progress dialog and its run.
    void startUpdateDownload(ReleaseManifestEntry release);
    UpdateDownloadState* currentDownload() const { return download_; }

    // The dialog texts for a release.
    static QString availableTitle(const ReleaseManifestEntry& release);
    static QString availableText(const ReleaseManifestEntry& release);

    static void setInstallerForTesting(Installer installer);
    static void setCheckerForTesting(Checker checker);
    static void resetForTesting();

private:
    bool shown() const;
    Task<void> runUpdateInstall(QPointer<UpdateDownloadState> state);
    void closeDownload(UpdateDownloadState* state);

    UpdatePromptShell shell_;
    bool checkRunning_ = false;
    QPointer<UpdateDownloadState> download_;
};

}  // namespace quorvinel
