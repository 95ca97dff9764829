#include "shell/root_update_prompt.h"

#include "core/async/task.h"
#include "core/startup/start_routines.h"
#include "core/ui/app_toast.h"
#include "desktop/updater/update_prompt_flow.h"
#include "shell/legacy_root_screen_state.h"

namespace quorvinel {

UpdatePromptFlow& rootUpdatePrompt(LegacyRootScreenState& root) {
    static const QString name = QStringLiteral("rootUpdatePrompt");
    if (auto* flow = root.findChild<UpdatePromptFlow*>(name, Qt::FindDirectChildrenOnly)) return *flow;
    const QPointer<LegacyRootScreenState> owner(&root);
    UpdatePromptShell shell;
    shell.view = root.view();
    shell.availableDialog = UpdatePromptFlow::kRootDialog;
    shell.showNotice = [owner](const QString& text) {
        if (owner && owner->mounted()) showTextToast(owner->view(), text);
    };
    // The resume after the download started skips its refresh and check.
    shell.markDownloadStarted = [owner] {
        if (owner) owner->setSkipNextResume(true);
    };
    auto* flow = new UpdatePromptFlow(std::move(shell), &root);
    flow->setObjectName(name);
    return *flow;
}

void checkRootForUpdate(LegacyRootScreenState& root) {
    if (!root.mounted() || !root.view()) return;
    UpdatePromptFlow& flow = rootUpdatePrompt(root);
    if (flow.checkRunning()) return;
    if (!flow.pendingCheck) flow.pendingCheck = flow.startCheck();
    launch([guard = QPointer(&flow)]() -> Task<void> {
        if (guard) co_await guard->checkForUpdate(guard->pendingCheck);
    });
}

namespace {

const StartRoutineRegistration rootUpdateRoutine{
    {QStringLiteral("LegacyRootScreen.registerUpdateCheck"), StartPhase::BeforeFirstFrame, 0, [] {
         RootScreenHooks::instance().checkForUpdate = checkRootForUpdate;
         return Task<void>::ready();
     }}};

}  // namespace

}  // namespace quorvinel
