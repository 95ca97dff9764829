// The root screen's update check: registered at start-up, one check at a
// time (a check under way is reused), the offer over the root, and the
// download's effect on the next resume and its failure toast.

#include "core/service_reset.h"
#include "core/startup/start_routines.h"
#include "core/ui/app_toast.h"
#include "desktop/updater/update_prompt_flow.h"
#include "shell/legacy_root_screen_state.h"
#include "shell/root_update_prompt.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickWindow>

namespace quorvinel {
namespace {

using test::findItem;
using test::spinUntil;

TEST(RootUpdatePromptTest, TheHookOffersTheReleaseAndTheDownloadSkipsTheNextResume) {
    resetServicesForTesting();
    for (const StartRoutine& routine : StartRoutines::instance().inPhase(StartPhase::BeforeFirstFrame)) {
        if (routine.name == u"LegacyRootScreen.registerUpdateCheck") test::runTask(routine.run());
    }
    ASSERT_TRUE(RootScreenHooks::instance().checkForUpdate);

    test::QmlTestLoader loader;
    loader.engine().addImportPath(QStringLiteral("qrc:/"));
    QQuickWindow window;
    QQmlComponent component(&loader.engine());
    component.setData("import QtQuick\nItem { anchors.fill: parent }", QUrl(QStringLiteral("qrc:/test/Root.qml")));
    std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(view);
    view->setParentItem(window.contentItem());
    window.resize(800, 600);
    window.show();

    int checks = 0;
    Completer<UpdateCheckResult> answer;
    UpdatePromptFlow::setCheckerForTesting([&] {
        ++checks;
        return answer.task();
    });
    UpdatePromptFlow::setInstallerForTesting([](ReleaseManifestEntry, UpdateCancelToken, UpdateProgressCallback)
                                                 -> Task<InstallOutcome> { throw MessageException("HTTP 404"); });
    AppUpdater::setInstalledVersionForTesting(InstalledVersion{"1.0.0", "1"});

    {
        LegacyRootScreenState state;
        state.setView(view.get());
        RootScreenHooks::instance().checkForUpdate(state);
        RootScreenHooks::instance().checkForUpdate(state);
        EXPECT_EQ(checks, 1) << "a second trigger while a check runs does nothing";
        ReleaseManifestEntry release;
        release.versionName = "1.5.0";
        release.versionCode = 15;
        answer.complete(UpdateCheckResult{InstalledVersion{"1.0.0", "1"}, release});
        ASSERT_TRUE(spinUntil([&] { return findItem(window.contentItem(), "updateDownloadButton"); }));
        EXPECT_FALSE(state.skipNextResume());
        test::click(window, findItem(window.contentItem(), "updateDownloadButton"));
        ASSERT_TRUE(spinUntil([&] { return currentAppToastCard() != nullptr; }));
        EXPECT_TRUE(state.skipNextResume());
        EXPECT_FALSE(rootUpdatePrompt(state).checkRunning());
        EXPECT_FALSE(rootUpdatePrompt(state).pendingCheck);
        hideAppToast();
    }
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
    resetServicesForTesting();
}

}  // namespace
}  // namespace quorvinel
