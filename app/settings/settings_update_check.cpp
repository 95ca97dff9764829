#include "settings/settings_update_check.h"

#include "core/errors.h"
#include "core/startup/start_routines.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "core/ui/awaited_dialog.h"
#include "desktop/updater/update_prompt_flow.h"
#include "settings/settings_screen_hooks.h"

#include <QDebug>
#include <QQuickWindow>

namespace quorvinel {
namespace {

bool isShown(const QPointer<QQuickItem>& view) { return view && view->window(); }

QVariantMap dialogProperties(const ReleaseManifestEntry& release) {
    QVariantList changes;
    for (const QString& change : release.changes) {
        if (!change.trimmed().isEmpty()) changes << QStringLiteral("• ") + translateText(change);
    }
    const QString notes = release.notes.trimmed();
    return {
        {QStringLiteral("titleText"), translateText(translateKeyedText(QStringLiteral("update_available")) +
                                                    QStringLiteral(": ") + release.versionName)},
        {QStringLiteral("descriptionText"), notes.isEmpty() ? QString() : translateText(release.notes)},
        {QStringLiteral("whatsNewText"), translateKeyedText(QStringLiteral("whats_new"))},
        {QStringLiteral("changes"), changes},
        {QStringLiteral("downloadText"), translateKeyedText(QStringLiteral("download_update"))},
        {QStringLiteral("laterText"), translateText(QStringLiteral("Позже"))},
        {QStringLiteral("mandatory"), release.force},
    };
}

const StartRoutineRegistration updateCheckRoutine{
    {QStringLiteral("SettingsUpdateCheck.install"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         SettingsUpdateCheck::install();
         return Task<void>::ready();
     }}};

}  // namespace

void SettingsUpdateCheck::install() {
    SettingsScreenHooks::instance().checkForUpdates = [](QPointer<QQuickItem> view,
                                                         std::function<void(QString)> toast) {
        return run(std::move(view), std::move(toast));
    };
}

Task<void> SettingsUpdateCheck::run(QPointer<QQuickItem> view, std::function<void(QString)> toast) {
    if (!isShown(view)) co_return;
    // The flow that shows the download dialog lives with the screen's view;
    // its failure toast goes over the same screen.
    auto* flow = new UpdatePromptFlow({view, kDialog, [view](const QString& text) { showTextToast(view, text); }, {}},
                                      view.data());
    QPointer<UpdatePromptFlow> flowGuard(flow);
    bool failed = false;
    try {
        const UpdateCheckResult result = co_await flow->startCheck();
        if (!isShown(view)) {
            if (flowGuard) flowGuard->deleteLater();
            co_return;
        }
        if (!result.hasNewerRelease() || !result.release) {
            if (toast) toast(translateKeyedText(QStringLiteral("up_to_date")));
            if (flowGuard) flowGuard->deleteLater();
            co_return;
        }
        const ReleaseManifestEntry release = *result.release;
        const QVariant answer = co_await runAwaitedDialog(view, kDialog, dialogProperties(release));
        if (answer.toString() == u"download" && flowGuard && isShown(view)) {
            flowGuard->startUpdateDownload(release);
            co_return;  // the flow stays for its download dialog
        }
    } catch (...) {
        qDebug().noquote() << QStringLiteral("Update check failed: ") + errorTextForm(std::current_exception());
        failed = true;
    }
    if (flowGuard && !flowGuard->currentDownload()) flowGuard->deleteLater();
    if (failed && isShown(view) && toast) toast(translateText(kFailedText));
}

}  // namespace quorvinel
