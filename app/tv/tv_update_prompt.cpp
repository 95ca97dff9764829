// The TV shell's update prompt: the TV dialog over the shell (a forced
// release is not dismissed by a tap outside) and its own failure toast.
#include "core/startup/start_routines.h"
#include "core/ui/app_toast.h"
#include "desktop/updater/update_prompt_flow.h"
#include "tv/tv_root_shell_hooks.h"

namespace quorvinel {
namespace {

UpdatePromptFlow& tvUpdatePrompt(QQuickItem& shellView, tv::TvRootShellHooks::DownloadStarted started) {
    static const QString name = QStringLiteral("tvUpdatePrompt");
    if (auto* flow = shellView.findChild<UpdatePromptFlow*>(name, Qt::FindDirectChildrenOnly)) return *flow;
    UpdatePromptShell shell;
    shell.view = &shellView;
    shell.availableDialog = UpdatePromptFlow::kTvDialog;
    // The TV shell's failure toast, 4 s.
    shell.showNotice = [view = QPointer(&shellView)](const QString& text) {
        if (view && view->window()) showAppToast(view, AppToastData{text, {}, std::nullopt, std::chrono::seconds(4)});
    };
    // The next return to the foreground skips its check.
    shell.markDownloadStarted = std::move(started);
    auto* flow = new UpdatePromptFlow(std::move(shell), &shellView);
    flow->setObjectName(name);
    return *flow;
}

const StartRoutineRegistration tvUpdatePromptRoutine{
    {QStringLiteral("TvRootShell.registerUpdateCheck"), StartPhase::BeforeFirstFrame, 0, [] {
         tv::TvRootShellHooks& hooks = tv::tvRootShellHooks();
         hooks.startPendingCheck = [](QPointer<QQuickItem> shell, tv::TvRootShellHooks::DownloadStarted started) {
             if (!shell) return;
             UpdatePromptFlow& flow = tvUpdatePrompt(*shell, std::move(started));
             if (!flow.pendingCheck) flow.pendingCheck = flow.startCheck();
         };
         hooks.checkForUpdate = [](QPointer<QQuickItem> shell, bool pending,
                                   tv::TvRootShellHooks::DownloadStarted started) -> Task<void> {
             if (!shell) return Task<void>::ready();
             UpdatePromptFlow& flow = tvUpdatePrompt(*shell, std::move(started));
             if (flow.checkRunning()) return Task<void>::ready();
             return flow.checkForUpdate(pending ? flow.pendingCheck : std::nullopt);
         };
         return Task<void>::ready();
     }}};

}  // namespace
}  // namespace quorvinel
