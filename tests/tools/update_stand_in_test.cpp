// The updater end to end against the stand-in: its signed manifests (key made
// for the run, handed over as QUORVINEL_UPDATE_PUBLIC_KEY), the installer
// over its own loopback TLS host, and the prompt from the offer to the
// started installer.

#include "desktop/updater/app_updater.h"
#include "desktop/updater/update_prompt_flow.h"
#include "stand_in_client_test.h"
#include "support/fake_clock.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "update_replies.h"

#include <QCryptographicHash>
#include <QDir>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QTemporaryDir>

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

class StartingStarter : public ProcessStarter {
public:
    QList<ProcessStartRequest> requests;
    ProcessStartResult start(const ProcessStartRequest& request) override {
        requests << request;
        return {4321, false, {}};
    }
};

class UpdateStandInTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        StandInClientTest::SetUp();
        ASSERT_TRUE(service.updates().start()) << "the openssl tool makes the installer host's certificate";
        const QByteArray base = service.baseUrl().toUtf8();
        env.set("QUORVINEL_PLAYER_MIRRORS", base + ',' + base + ',' + base);
        env.set("QUORVINEL_UPDATE_CLOUD_MANIFESTS", base + "/cloud/app_update.json," + base + "/cloud/versions.json");
        env.set("QUORVINEL_UPDATE_PUBLIC_KEY", service.updates().publicKeyBase64().toUtf8());
        ServerMirrors::instance().resetForTesting();
        AppUpdater::setInstalledVersionForTesting(InstalledVersion{"1.1.0", "11"});
        installer_download::setDownloadFolderForTesting(QDir(temp.path()).filePath("quorvinel_update"));
        installer_download::setTrustedCertificatesForTesting({*service.updates().installerCertificate()});
        installer_download::setProcessStarterForTesting(starter);
    }

    QString installerPath() const { return QDir(temp.path()).filePath("quorvinel_update/QuorvinelSetup_990.exe"); }
    QString installerSha() {
        return QString::fromLatin1(
            QCryptographicHash::hash(service.updates().installerBytes(), QCryptographicHash::Sha256).toHex());
    }

    QTemporaryDir temp;
    std::shared_ptr<StartingStarter> starter = std::make_shared<StartingStarter>();
};

TEST_F(UpdateStandInTest, TheSignedReleaseIsFoundAndEachInstallerFaultEndsAsItShould) {
    const UpdateCheckResult check = runTask(AppUpdater::fetchLatestRelease());
    ASSERT_TRUE(check.release);
    EXPECT_TRUE(check.hasNewerRelease());
    EXPECT_EQ(check.release->versionName, "9.9.0");
    EXPECT_EQ(check.release->versionCode, 990);
    ASSERT_EQ(check.release->windowsInstallerUrls.size(), 2);

    struct Case {
        const char* fault;
        bool installs;
        int secondMirrorRequests;
    };
    const Case cases[] = {{"", true, 0}, {"404", true, 1}, {"no-length", true, 0}, {"wrong-hash", false, 1}};
    int secondBefore = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        service.updates().setInstallerFault(QString::fromLatin1(c.fault));
        starter->requests.clear();
        QList<double> progress;
        Task<InstallOutcome> install =
            AppUpdater::installRelease(*check.release, UpdateCancelToken(), [&](double share) { progress << share; });
        if (c.installs) {
            EXPECT_EQ(runTask(install), InstallOutcome::Started);
            ASSERT_EQ(starter->requests.size(), 1);
            EXPECT_EQ(starter->requests.first().executable, installerPath());
            EXPECT_EQ(AppUpdater::fileSha256(installerPath()), installerSha());
            ASSERT_FALSE(progress.isEmpty());
            EXPECT_EQ(progress.last(), 1.0);
        } else {
            EXPECT_EQ(test::failureMessage(install), installer_download::kChecksumText);
            EXPECT_TRUE(starter->requests.isEmpty());
            EXPECT_FALSE(QFileInfo::exists(installerPath()));
        }
        const int second = service.updates().installerRequests("/mirror-b/QuorvinelSetup_990.exe");
        EXPECT_EQ(second - secondBefore, c.secondMirrorRequests);
        secondBefore = second;
    }
}

TEST_F(UpdateStandInTest, AnotherKeyFindsNothing) {
    env.set("QUORVINEL_UPDATE_PUBLIC_KEY", "11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=");
    const UpdateCheckResult check = runTask(AppUpdater::fetchLatestRelease());
    EXPECT_FALSE(check.release);
}

TEST_F(UpdateStandInTest, ThePromptTakesTheOfferToAStartedInstaller) {
    test::FakeClock clock;
    test::QmlTestLoader loader;
    loader.engine().addImportPath(QStringLiteral("qrc:/"));
    QQuickWindow window;
    QQmlComponent component(&loader.engine());
    component.setData("import QtQuick\nItem { anchors.fill: parent }", QUrl(QStringLiteral("qrc:/test/Shell.qml")));
    std::unique_ptr<QQuickItem> shellItem(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(shellItem);
    shellItem->setParentItem(window.contentItem());
    window.resize(800, 600);
    window.show();

    QStringList notices;
    UpdatePromptShell shell{shellItem.get(), UpdatePromptFlow::kRootDialog,
                            [&](const QString& text) { notices << text; }, {}};
    UpdatePromptFlow flow(std::move(shell));
    Task<void> check = flow.checkForUpdate();
    ASSERT_TRUE(spinUntil([&] { return test::findItem(window.contentItem(), "updateDownloadButton"); }));
    EXPECT_EQ(test::findItem(window.contentItem(), "updateAvailableTitle")->property("text").toString(),
              "Доступно обновление: 9.9.0");
    test::click(window, test::findItem(window.contentItem(), "updateDownloadButton"));
    ASSERT_TRUE(spinUntil([&] { return check.isReady() && flow.currentDownload() && flow.currentDownload()->launching(); }));
    EXPECT_EQ(starter->requests.size(), 1);
    clock.advance(UpdatePromptFlow::kLaunchingHold);
    ASSERT_TRUE(spinUntil([&] { return flow.currentDownload()->closed(); }));
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
