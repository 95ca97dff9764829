#include "desktop/updater/update_prompt_flow.h"

#include "core/async/clock.h"
#include "core/service_reset.h"
#include "core/texts/translate.h"
#include "core/ui/awaited_dialog.h"

#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

struct PromptSeams {
    UpdatePromptFlow::Installer installer;
    UpdatePromptFlow::Checker checker;
};

PromptSeams& promptSeams() {
    static PromptSeams s;
    return s;
}

const ServiceReset promptReset([] { UpdatePromptFlow::resetForTesting(); });

}  // namespace

// ---- the progress dialog's state

QString UpdateDownloadState::title() const {
    if (launching_) return translateText(QStringLiteral("Установка..."));
    if (cancelling_) return translateText(QStringLiteral("Отмена..."));
    return translateText(QStringLiteral("Скачивание обновления"));
}

QString UpdateDownloadState::statusText() const {
    if (launching_) return translateText(QStringLiteral("Открываем установщик..."));
    if (cancelling_) return translateText(QStringLiteral("Останавливаем загрузку..."));
    if (progress_ > 0) return QString::number(std::lround(progress_ * 100)) + u'%';
    return translateText(QStringLiteral("Подготовка..."));
}

void UpdateDownloadState::cancel() {
    if (cancelling_ || launching_ || closed_) return;
    cancelling_ = true;
    token_.cancel();
    emit changed();
}

void UpdateDownloadState::setProgress(double value) {
    if (closed_ || std::isnan(value)) return;
    const double clamped = std::clamp(value, 0.0, 1.0);
    if (clamped == progress_) return;
    progress_ = clamped;
    emit changed();
}

void UpdateDownloadState::setLaunching() {
    launching_ = true;
    emit changed();
}

void UpdateDownloadState::markClosed() {
    if (closed_) return;
    closed_ = true;
    emit changed();
}

bool UpdateDownloadState::takeStart() {
    if (started_) return false;
    started_ = true;
    return true;
}

// ---- the flow

UpdatePromptFlow::UpdatePromptFlow(UpdatePromptShell shell, QObject* parent) : QObject(parent), shell_(std::move(shell)) {}

void UpdatePromptFlow::setInstallerForTesting(Installer installer) { promptSeams().installer = std::move(installer); }
void UpdatePromptFlow::setCheckerForTesting(Checker checker) { promptSeams().checker = std::move(checker); }
void UpdatePromptFlow::resetForTesting() { promptSeams() = PromptSeams{}; }

QString UpdatePromptFlow::availableTitle(const ReleaseManifestEntry& release) {
    return translateTextWith(QStringLiteral("Доступно обновление: {version}"), {{"version", release.versionName}});
}

QString UpdatePromptFlow::availableText(const ReleaseManifestEntry& release) {
    QStringList parts;
    if (!release.notes.trimmed().isEmpty()) parts << release.notes;
    for (const QString& change : release.changes) {
        if (!change.trimmed().isEmpty()) parts << QStringLiteral("• ") + change;
    }
    return translateText(parts.join(u'\n'));
}

bool UpdatePromptFlow::shown() const { return shell_.view && shell_.view->window(); }

Task<UpdateCheckResult> UpdatePromptFlow::startCheck() {
    if (promptSeams().checker) return promptSeams().checker();
    return AppUpdater::fetchLatestRelease();
}

Task<void> UpdatePromptFlow::checkForUpdate(std::optional<Task<UpdateCheckResult>> pending) {
    if (checkRunning_) co_return;
    checkRunning_ = true;
    QPointer<UpdatePromptFlow> self(this);
    try {
        const Task<UpdateCheckResult> check = pending ? *pending : startCheck();
        const UpdateCheckResult result = co_await check;
        if (self && self->shown() && result.hasNewerRelease()) {
            const ReleaseManifestEntry& release = *result.release;
            QVariantList changes;
            for (const QString& change : release.changes) {
                if (!change.trimmed().isEmpty()) changes << translateText(change);
            }
            const QVariantMap properties{
                {QStringLiteral("titleText"), availableTitle(release)},
                // The TV dialog's keyed texts.
                {QStringLiteral("tvTitleText"), translateText(translateKeyedText(QStringLiteral("update_available")) +
                                                              QStringLiteral(": ") + release.versionName)},
                {QStringLiteral("whatsNewText"), translateKeyedText(QStringLiteral("whats_new"))},
                {QStringLiteral("downloadText"), translateKeyedText(QStringLiteral("download_update"))},
                {QStringLiteral("bodyText"), availableText(release)},
                {QStringLiteral("notes"), release.notes.trimmed()},
                {QStringLiteral("versionName"), release.versionName},
                {QStringLiteral("changes"), changes},
                {QStringLiteral("forced"), release.force},
            };
            const QVariant answer = co_await runAwaitedDialog(self->shell_.view, self->shell_.availableDialog, properties);
            if (self && answer.toString() == u"download") self->startUpdateDownload(release);
        }
    } catch (...) {
        // A failed check shows nothing.
    }
    if (!self) co_return;
    self->pendingCheck.reset();
    self->checkRunning_ = false;
}

void UpdatePromptFlow::startUpdateDownload(ReleaseManifestEntry release) {
    if (!shown()) return;
    auto* state = new UpdateDownloadState(std::move(release), this);
    download_ = state;
    if (shell_.markDownloadStarted) shell_.markDownloadStarted();
    const QPointer<UpdateDownloadState> guard(state);
    launch([view = shell_.view, guard]() -> Task<void> {
        const QVariantMap properties{{QStringLiteral("downloadState"), QVariant::fromValue<QObject*>(guard.data())}};
        co_await runAwaitedDialog(view, kProgressDialog, properties);
        // The dialog went (closed by the run, or with its window): progress
        // reports after this are dropped.
        if (guard) guard->markClosed();
    });
    launch([self = QPointer(this), guard]() -> Task<void> {
        if (self) co_await self->runUpdateInstall(guard);
    });
}

void UpdatePromptFlow::closeDownload(UpdateDownloadState* state) {
    if (state && !state->closed()) state->markClosed();
}

Task<void> UpdatePromptFlow::runUpdateInstall(QPointer<UpdateDownloadState> state) {
    if (!state || !state->takeStart()) co_return;
    QPointer<UpdatePromptFlow> self(this);
    const Installer installer = promptSeams().installer ? promptSeams().installer : Installer(&AppUpdater::installRelease);
    UpdateProgressCallback progress = [state](double value) {
        if (state && !state->closed()) state->setProgress(value);
    };
    std::optional<InstallOutcome> outcome;
    bool cancelled = false;
    try {
        outcome = co_await installer(state->release(), state->token(), std::move(progress));
    } catch (const UpdateCancelledException&) {
        cancelled = true;
    } catch (...) {
        qWarning().noquote() << QStringLiteral("Update install failed: ") + errorTextForm(std::current_exception());
    }
    if (!self || !state) co_return;
    if (!outcome) {
        self->closeDownload(state);
        if (!cancelled && self->shown() && self->shell_.showNotice) {
            self->shell_.showNotice(translateText(kFailedText));
        }
        co_return;
    }
    if (state->closed()) co_return;
    state->setLaunching();
    co_await clock::delay(kLaunchingHold);
    if (!self || !state || state->closed()) co_return;
    self->closeDownload(state);
    // The installer did not start by itself: say where the verified file is.
    if (*outcome == InstallOutcome::Revealed && self->shown() && self->shell_.showNotice) {
        self->shell_.showNotice(translateTextWith(kRevealedText, {{"path", AppUpdater::downloadFolder()}}));
    }
}

}  // namespace quorvinel

#include "moc_update_prompt_flow.cpp"
