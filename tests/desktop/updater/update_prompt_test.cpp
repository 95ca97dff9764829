// The update prompts offscreen: the offer's buttons and dismissal (root and
// TV), the progress dialog's texts through download, cancel and launch, and
// the single failure notice. The install is scripted; time is a fake clock.

#include "core/service_reset.h"
#include "desktop/updater/update_prompt_flow.h"
#include "support/fake_clock.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>

namespace quorvinel {
namespace {

using test::findItem;
using test::spinUntil;

ReleaseManifestEntry releaseOf(bool force) {
    ReleaseManifestEntry release;
    release.versionName = "2.0.0";
    release.versionCode = 60;
    release.force = force;
    release.notes = "Новая лента.";
    release.changes = {"Быстрее поиск", " ", "Исправлен плеер"};
    release.windowsInstallerUrls = {"https://dl.invalid/QuorvinelSetup.exe"};
    release.windowsSha256 = QString(64, u'a');
    return release;
}

// A scripted install: the test completes it and drives its progress.
struct ScriptedInstall {
    int calls = 0;
    UpdateCancelToken token;
    UpdateProgressCallback progress;
    std::optional<Completer<InstallOutcome>> done;
    Task<InstallOutcome> operator()(ReleaseManifestEntry, UpdateCancelToken t, UpdateProgressCallback p) {
        ++calls;
        token = t;
        progress = std::move(p);
        done.emplace();
        return done->task();
    }
};

class UpdatePromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&loader.engine());
        component.setData("import QtQuick\nItem { anchors.fill: parent }", QUrl(QStringLiteral("qrc:/test/Shell.qml")));
        shellItem.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(shellItem);
        shellItem->setParentItem(window.contentItem());
        window.resize(800, 600);
        window.show();
        ASSERT_TRUE(spinUntil([this] { return window.contentItem()->width() == 800; }));
        AppUpdater::setInstalledVersionForTesting(InstalledVersion{"1.9.0", "59"});
        UpdatePromptFlow::setInstallerForTesting(
            [this](ReleaseManifestEntry r, UpdateCancelToken t, UpdateProgressCallback p) {
                return install(std::move(r), std::move(t), std::move(p));
            });
    }
    void TearDown() override {
        flow.reset();
        shellItem.reset();
        EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
        resetServicesForTesting();
    }

    void makeFlow(const QUrl& dialog) {
        UpdatePromptShell shell;
        shell.view = shellItem.get();
        shell.availableDialog = dialog;
        shell.showNotice = [this](const QString& text) { notices << text; };
        shell.markDownloadStarted = [this] { ++downloadsStarted; };
        flow = std::make_unique<UpdatePromptFlow>(std::move(shell));
    }
    Task<void> offer(bool force) {
        UpdateCheckResult result{InstalledVersion{"1.9.0", "59"}, releaseOf(force)};
        return flow->checkForUpdate(Task<UpdateCheckResult>::fromValue(result));
    }
    QQuickItem* item(const char* name) { return findItem(window.contentItem(), QString::fromLatin1(name)); }
    QString textOf(const char* name) {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QStringLiteral("<none>");
    }
    bool shownItem(const char* name) {
        QQuickItem* found = item(name);
        return found && found->isVisible();
    }
    UpdateDownloadState* openDownload() {
        const int before = install.calls;
        flow->startUpdateDownload(releaseOf(false));
        EXPECT_TRUE(spinUntil([&] { return shownItem("updateProgressStatus") && install.calls == before + 1; }));
        return flow->currentDownload();
    }

    test::FakeClock clock;
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> shellItem;
    std::unique_ptr<UpdatePromptFlow> flow;
    ScriptedInstall install;
    QStringList notices;
    int downloadsStarted = 0;
};

TEST_F(UpdatePromptTest, TheOfferShowsNotesAndChangesAndHidesLaterWhenForced) {
    EXPECT_EQ(UpdatePromptFlow::availableText(releaseOf(false)), "Новая лента.\n• Быстрее поиск\n• Исправлен плеер");
    ReleaseManifestEntry bare = releaseOf(false);
    bare.notes.clear();
    bare.changes.clear();
    EXPECT_EQ(UpdatePromptFlow::availableText(bare), QString());

    struct Case {
        const char* name;
        QUrl dialog;
        bool force;
        const char* later;
        const char* download;
        bool closesOnTapOutside;
    };
    const Case cases[] = {
        {"root, optional", UpdatePromptFlow::kRootDialog, false, "updateLaterButton", "updateDownloadButton", true},
        {"root, forced", UpdatePromptFlow::kRootDialog, true, "updateLaterButton", "updateDownloadButton", true},
        {"tv, optional", UpdatePromptFlow::kTvDialog, false, "tvUpdateLaterButton", "tvUpdateDownloadButton", true},
        {"tv, forced", UpdatePromptFlow::kTvDialog, true, "tvUpdateLaterButton", "tvUpdateDownloadButton", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeFlow(c.dialog);
        Task<void> check = offer(c.force);
        ASSERT_TRUE(spinUntil([&] { return shownItem(c.download); }));
        EXPECT_TRUE(flow->checkRunning());
        EXPECT_EQ(shownItem(c.later), !c.force);
        if (c.dialog == UpdatePromptFlow::kRootDialog) {
            EXPECT_EQ(textOf("updateAvailableTitle"), "Доступно обновление: 2.0.0");
            EXPECT_EQ(textOf("updateAvailableText"), "Новая лента.\n• Быстрее поиск\n• Исправлен плеер");
        } else {
            EXPECT_EQ(textOf("tvUpdateAvailableTitle"), "Доступно обновление: 2.0.0");
        }
        EXPECT_EQ(textOf(c.download), c.dialog == UpdatePromptFlow::kRootDialog ? "Скачать" : "Скачать обновление");
        test::saveViewShot(window, QStringLiteral("update_offer_%1").arg(QString::fromLatin1(c.name).replace(", ", "_")));

        // A second trigger while the dialog is up does nothing.
        EXPECT_TRUE(flow->checkForUpdate().isReady());

        test::clickAt(window, QPointF(4, 4));
        if (c.closesOnTapOutside) {
            ASSERT_TRUE(spinUntil([&] { return check.isReady(); }));
            EXPECT_FALSE(flow->checkRunning());
        } else {
            QCoreApplication::processEvents();
            EXPECT_FALSE(check.isReady()) << "a forced release stays on the TV";
            test::click(window, item(c.download));
            ASSERT_TRUE(spinUntil([&] { return check.isReady() && install.calls == 1; }));
            EXPECT_EQ(downloadsStarted, 1);
        }
        ASSERT_TRUE(spinUntil([&] { return !shownItem(c.download); }));
        flow.reset();
    }
}

TEST_F(UpdatePromptTest, ProgressDialogThroughDownloadCancelAndQuietEnd) {
    makeFlow(UpdatePromptFlow::kRootDialog);
    UpdateDownloadState* state = openDownload();
    ASSERT_TRUE(state);
    EXPECT_EQ(downloadsStarted, 1);
    EXPECT_EQ(textOf("updateProgressTitle"), "Скачивание обновления");
    EXPECT_EQ(textOf("updateProgressStatus"), "Подготовка...");
    EXPECT_TRUE(item("updateProgressBar")->property("indeterminate").toBool());

    install.progress(0.424);
    EXPECT_EQ(textOf("updateProgressStatus"), "42%");
    EXPECT_FALSE(item("updateProgressBar")->property("indeterminate").toBool());
    install.progress(7.0);
    EXPECT_EQ(textOf("updateProgressStatus"), "100%") << "clamped to 0..1";
    test::saveViewShot(window, QStringLiteral("update_progress"));

    test::click(window, item("updateCancelButton"));
    EXPECT_TRUE(install.token.isCancelled());
    EXPECT_EQ(textOf("updateProgressTitle"), "Отмена...");
    EXPECT_EQ(textOf("updateProgressStatus"), "Останавливаем загрузку...");
    EXPECT_EQ(textOf("updateCancelButton"), "Отмена...");
    EXPECT_FALSE(item("updateCancelButton")->isEnabled());

    install.done->completeError(UpdateCancelledException());
    ASSERT_TRUE(spinUntil([&] { return !shownItem("updateProgressStatus"); }));
    EXPECT_TRUE(notices.isEmpty()) << "a cancel shows nothing";
    EXPECT_EQ(install.calls, 1);
}

TEST_F(UpdatePromptTest, LaunchingHoldsFor250MsAndAFailureGivesOneNotice) {
    makeFlow(UpdatePromptFlow::kRootDialog);
    QPointer<UpdateDownloadState> state = openDownload();
    install.done->complete(InstallOutcome::Started);
    ASSERT_TRUE(spinUntil([&] { return state->launching(); }));
    EXPECT_EQ(textOf("updateProgressTitle"), "Установка...");
    EXPECT_EQ(textOf("updateProgressStatus"), "Открываем установщик...");
    EXPECT_FALSE(shownItem("updateCancelButton"));
    clock.advance(std::chrono::milliseconds(249));
    EXPECT_FALSE(state->closed());
    clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(spinUntil([&] { return !shownItem("updateProgressStatus"); }));
    EXPECT_TRUE(notices.isEmpty());
    const double before = state->progress();
    install.progress(0.5);
    EXPECT_EQ(state->progress(), before) << "progress after the close is dropped";

    // Only the folder could be shown: the user is told where the file is.
    state = openDownload();
    install.done->complete(InstallOutcome::Revealed);
    ASSERT_TRUE(spinUntil([&] { return state->launching(); }));
    clock.advance(UpdatePromptFlow::kLaunchingHold);
    ASSERT_TRUE(spinUntil([&] { return notices.size() == 1; }));
    EXPECT_TRUE(notices.first().startsWith("Обновление скачано и проверено. Запустите установщик из открытой папки: "));

    notices.clear();
    state = openDownload();
    install.done->completeError(MessageException("SHA-256 файла обновления не совпал с подписанным манифестом"));
    ASSERT_TRUE(spinUntil([&] { return !shownItem("updateProgressStatus"); }));
    EXPECT_EQ(notices, QStringList{"Не удалось скачать или открыть обновление."});
    EXPECT_EQ(install.calls, 3);
}

TEST_F(UpdatePromptTest, NothingIsOfferedWithoutANewerRelease) {
    makeFlow(UpdatePromptFlow::kRootDialog);
    int checks = 0;
    UpdatePromptFlow::setCheckerForTesting([&]() -> Task<UpdateCheckResult> {
        ++checks;
        ReleaseManifestEntry same = releaseOf(false);
        same.versionName = "1.9.0";
        same.versionCode = 59;
        co_return UpdateCheckResult{InstalledVersion{"1.9.0", "59"}, same};
    });
    test::runTask(flow->checkForUpdate());
    UpdatePromptFlow::setCheckerForTesting([&]() -> Task<UpdateCheckResult> {
        ++checks;
        throw MessageException("offline");
    });
    test::runTask(flow->checkForUpdate());
    EXPECT_EQ(checks, 2);
    EXPECT_FALSE(flow->checkRunning());
    EXPECT_EQ(item("updateDownloadButton"), nullptr);
}

}  // namespace
}  // namespace quorvinel
