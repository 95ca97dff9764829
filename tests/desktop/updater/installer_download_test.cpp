// The installer download over loopback TLS (a certificate trusted only
// through the test seam), its failures and cancel, the start attempts and
// their launch log on a recording starter.

#include "core/api/http_exchange.h"
#include "core/service_reset.h"
#include "desktop/updater/app_updater.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/tls_file_server.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;
using test::TlsFileReply;

class RecordingStarter : public ProcessStarter {
public:
    std::map<QString, ProcessStartResult> results;  // by label; others fail
    QList<ProcessStartRequest> requests;
    ProcessStartResult start(const ProcessStartRequest& request) override {
        requests << request;
        if (auto it = results.find(request.label); it != results.end()) return it->second;
        return {std::nullopt, false, QStringLiteral("blocked")};
    }
};

TlsFileReply reply(int status, QByteArray body, bool announceLength = true, qint64 stallAfter = -1,
                   qint64 announcedLength = -1) {
    TlsFileReply made;
    made.status = status;
    made.body = std::move(body);
    made.announceLength = announceLength;
    made.stallAfter = stallAfter;
    made.announcedLength = announcedLength;
    return made;
}

QByteArray installerBytes(qsizetype size) {
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i) bytes[i] = char((i * 131) % 251);
    return bytes;
}

QString sha256Of(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

class InstallerDownloadLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        ASSERT_TRUE(temp.isValid());
        auto made = test::makeLoopbackTlsIdentity(temp.path());
        ASSERT_TRUE(made) << "the openssl tool makes the loopback certificate";
        identity = *made;
        server = std::make_unique<test::TlsFileServer>(identity);
        ASSERT_TRUE(server->listen());
        folder = QDir(temp.path()).filePath("updates");
        installer_download::setDownloadFolderForTesting(folder);
        installer_download::setTrustedCertificatesForTesting({identity.certificate});
        installer_download::setKnownBasesForTesting(QStringList{});
        installer_download::setProcessStarterForTesting(starter);
        AppUpdater::setInstalledVersionForTesting(InstalledVersion{"1.1.0", "40"});
        qunsetenv("SystemRoot");
        qunsetenv("WINDIR");
    }
    void TearDown() override { resetServicesForTesting(); }

    QString url(const char* path) const { return server->baseUrl() + QString::fromLatin1(path); }
    ReleaseManifestEntry release(QStringList paths, const QByteArray& body, qint64 code = 57) const {
        ReleaseManifestEntry entry;
        entry.versionName = "1.2.0";
        entry.versionCode = code;
        for (const QString& path : paths) entry.windowsInstallerUrls << server->baseUrl() + path;
        entry.windowsSha256 = sha256Of(body).toUpper();
        return entry;
    }
    QStringList folderEntries() const {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    QStringList installerFiles() const {
        return folderEntries().filter(QRegularExpression("^QuorvinelSetup"));
    }

    QTemporaryDir temp;
    test::TlsIdentity identity;
    std::unique_ptr<test::TlsFileServer> server;
    QString folder;
    std::shared_ptr<RecordingStarter> starter = std::make_shared<RecordingStarter>();
};

TEST_F(InstallerDownloadLoopbackTest, A404MovesOnAndTheSecondStartAttemptIsLogged) {
    const QByteArray body = installerBytes(300000);
    server->route("/a/QuorvinelSetup.exe", reply(404, "missing"));
    server->route("/b/QuorvinelSetup.exe", reply(200, body, /*announceLength=*/false));
    starter->results["ShellExecute FileProtocolHandler launch"] = {4242, false, {}};
    QList<double> progress;

    const InstallOutcome outcome = runTask(AppUpdater::installRelease(
        release({"/a/QuorvinelSetup.exe", "/b/QuorvinelSetup.exe"}, body), UpdateCancelToken(),
        [&](double share) { progress << share; }));

    EXPECT_EQ(outcome, InstallOutcome::Started);
    EXPECT_EQ(progress, QList<double>{1.0}) << "without a length only the end is reported";
    const QString installer = QDir(folder).filePath("QuorvinelSetup_57.exe");
    EXPECT_EQ(AppUpdater::fileSha256(installer), sha256Of(body));
    ASSERT_EQ(starter->requests.size(), 2);
    EXPECT_EQ(starter->requests[0].executable, installer);
    EXPECT_EQ(starter->requests[1].executable, "rundll32.exe");
    EXPECT_EQ(starter->requests[1].arguments, (QStringList{"url.dll,FileProtocolHandler", installer}));
    EXPECT_EQ(starter->requests[1].workingFolder, folder);

    const QStringList logs = folderEntries().filter(QRegularExpression("^quorvinel_update_\\d+\\.log$"));
    ASSERT_EQ(logs.size(), 1);
    QFile log(QDir(folder).filePath(logs.first()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    ASSERT_TRUE(text.endsWith("\r\n"));
    QStringList lines = text.split("\r\n");
    lines.removeLast();
    static const QRegularExpression stamp("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\d{3})? ");
    for (QString& line : lines) {
        EXPECT_TRUE(stamp.match(line).hasMatch()) << line.toStdString();
        line.remove(stamp);
    }
    EXPECT_EQ(lines, (QStringList{
                         "Downloaded installer is ready: " + installer,
                         "Trying direct EXE launch. Executable=" + installer + " Args=",
                         "Failed direct EXE launch: blocked",
                         "Trying ShellExecute FileProtocolHandler launch. Executable=rundll32.exe Args=url.dll,FileProtocolHandler " + installer,
                         "ShellExecute FileProtocolHandler launch started. Pid=4242",
                     }));
}

TEST_F(InstallerDownloadLoopbackTest, FailedDownloadsLeaveNoFileBehind) {
    const QByteArray body = installerBytes(50000);
    struct Case {
        const char* name;
        TlsFileReply reply;
        QString expected;  // part of the failure text
    };
    const Case cases[] = {
        {"wrong hash", reply(200, installerBytes(50001)), installer_download::kChecksumText},
        {"server error", reply(500, "oops"), "HTTP 500"},
        {"empty body", reply(200, ""), installer_download::kEmptyDownloadText},
        {"cut short", reply(200, body, true, -1, body.size() + 10), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->route("/x/QuorvinelSetup.exe", c.reply);
        QString failure;
        try {
            runTask(AppUpdater::downloadInstaller(url("/x/QuorvinelSetup.exe"), UpdateCancelToken(), sha256Of(body),
                                                  "QuorvinelSetup_3.exe", {}));
            ADD_FAILURE() << "downloaded";
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        EXPECT_FALSE(failure.isEmpty());
        EXPECT_TRUE(failure.contains(c.expected)) << failure.toStdString();
        EXPECT_TRUE(installerFiles().isEmpty()) << folderEntries().join(',').toStdString();
    }
}

TEST_F(InstallerDownloadLoopbackTest, TheInstallerHostMustBeTrusted) {
    installer_download::setTrustedCertificatesForTesting({});
    const QByteArray body = installerBytes(1000);
    server->route("/QuorvinelSetup.exe", reply(200, body));
    try {
        runTask(AppUpdater::downloadInstaller(url("/QuorvinelSetup.exe"), UpdateCancelToken(), sha256Of(body),
                                              "QuorvinelSetup.exe", {}));
        ADD_FAILURE() << "an untrusted host delivered the installer";
    } catch (const HttpClientException& e) {
        EXPECT_EQ(e.networkError(), QNetworkReply::SslHandshakeFailedError) << e.what();
    }
    EXPECT_TRUE(installerFiles().isEmpty());
}

TEST_F(InstallerDownloadLoopbackTest, AStalledBodyTimesOutOnTheClock) {
    test::FakeClock clock;
    const QByteArray body = installerBytes(40000);
    server->route("/QuorvinelSetup.exe", reply(200, body, true, 10000));
    double reported = 0;
    Task<QString> download = AppUpdater::downloadInstaller(url("/QuorvinelSetup.exe"), UpdateCancelToken(),
                                                           sha256Of(body), "QuorvinelSetup.exe",
                                                           [&](double share) { reported = share; });
    // The first quarter may come in several reads; then the body stalls.
    ASSERT_TRUE(spinUntil([&] { return reported >= 0.25; })) << reported;
    EXPECT_DOUBLE_EQ(reported, 0.25);
    EXPECT_EQ(installerFiles(), QStringList{"QuorvinelSetup.exe.part"});
    clock.advance(installer_download::kStallLimit - std::chrono::milliseconds(1));
    QCoreApplication::processEvents();
    EXPECT_FALSE(download.isReady());
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_THROW(runTask(download), TimeoutException);
    EXPECT_TRUE(installerFiles().isEmpty());
}

TEST_F(InstallerDownloadLoopbackTest, ASilentHostTimesOutAndACancelWakesAStalledBody) {
    test::FakeClock clock;
    TlsFileReply silent;
    silent.silent = true;
    server->route("/silent/QuorvinelSetup.exe", silent);
    Task<QString> waiting = AppUpdater::downloadInstaller(url("/silent/QuorvinelSetup.exe"), UpdateCancelToken(),
                                                          QString(64, u'a'), "QuorvinelSetup.exe", {});
    ASSERT_TRUE(spinUntil([&] { return server->requestCount("/silent/QuorvinelSetup.exe") == 1; }));
    clock.advance(installer_download::kResponseLimit);
    EXPECT_THROW(runTask(waiting), TimeoutException);

    // A cancel during a stall ends the download at once, quietly.
    const QByteArray body = installerBytes(40000);
    server->route("/QuorvinelSetup.exe", reply(200, body, true, 10000));
    UpdateCancelToken token;
    Task<QString> stalled = AppUpdater::downloadInstaller(url("/QuorvinelSetup.exe"), token, sha256Of(body),
                                                          "QuorvinelSetup.exe", [&](double) {});
    ASSERT_TRUE(spinUntil([&] { return installerFiles() == QStringList{"QuorvinelSetup.exe.part"}; }));
    token.cancel();
    EXPECT_THROW(runTask(stalled), UpdateCancelledException);
    EXPECT_TRUE(installerFiles().isEmpty());
}

TEST_F(InstallerDownloadLoopbackTest, ACancelMidBodyStopsWithoutTryingAnotherCandidate) {
    const QByteArray body = installerBytes(2 * 1024 * 1024);
    server->route("/a/QuorvinelSetup.exe", reply(200, body));
    server->route("/b/QuorvinelSetup.exe", reply(200, body));
    UpdateCancelToken token;
    EXPECT_THROW(runTask(AppUpdater::installRelease(release({"/a/QuorvinelSetup.exe", "/b/QuorvinelSetup.exe"}, body),
                                                    token, [&](double) { token.cancel(); })),
                 UpdateCancelledException);
    EXPECT_EQ(server->requestCount("/b/QuorvinelSetup.exe"), 0);
    EXPECT_TRUE(installerFiles().isEmpty());
    EXPECT_TRUE(starter->requests.isEmpty());
}

TEST_F(InstallerDownloadLoopbackTest, InstallRefusalsBeforeAnyDownload) {
    const QByteArray body = installerBytes(10);
    ReleaseManifestEntry older = release({"/QuorvinelSetup.exe"}, body, 40);
    older.versionName = "1.1.0";
    ReleaseManifestEntry plainHttp = release({}, body);
    plainHttp.windowsInstallerUrls = {"http://127.0.0.1:" + QString::number(server->port()) + "/QuorvinelSetup.exe"};
    const ReleaseManifestEntry msi = release({"/QuorvinelSetup.msi"}, body);
    const std::pair<ReleaseManifestEntry, QString> cases[] = {
        {older, installer_download::kNotNewerText},
        {plainHttp, installer_download::kNoCandidateText},
        {msi, installer_download::kNoCandidateText},
    };
    for (const auto& [entry, text] : cases) {
        EXPECT_EQ(test::failureMessage(AppUpdater::installRelease(entry, UpdateCancelToken(), {})), text);
    }
    EXPECT_EQ(server->requestCount("/QuorvinelSetup.exe") + server->requestCount("/QuorvinelSetup.msi"), 0);
}

TEST_F(InstallerDownloadLoopbackTest, LaunchChecksTheFileAgainAndNeverCallsAFolderAnInstall) {
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray body = installerBytes(1000);
    const QString path = QDir(folder).filePath("QuorvinelSetup_9.exe");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(body);
    file.close();

    // Quoted paths are cleaned; only the folder could be shown.
    starter->results["Explorer select downloaded EXE"] = {std::nullopt, true, {}};
    EXPECT_EQ(runTask(AppUpdater::launchInstaller("  \"" + path + "\" ", sha256Of(body))), InstallOutcome::Revealed);
    ASSERT_EQ(starter->requests.size(), 3);
    EXPECT_EQ(starter->requests[2].executable, "explorer.exe");
    EXPECT_EQ(starter->requests[2].arguments, QStringList{"/select," + path});

    starter->results.clear();
    const QString allFailed = test::failureMessage(AppUpdater::launchInstaller(path, sha256Of(body)));
    EXPECT_TRUE(allFailed.startsWith("Не удалось открыть скачанный установщик Windows. Файл: " + path + ". Лог запуска: "));
    EXPECT_TRUE(allFailed.endsWith(". direct EXE launch: blocked; ShellExecute FileProtocolHandler launch: blocked; "
                                   "Explorer select downloaded EXE: blocked"))
        << allFailed.toStdString();

    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("x");
    file.close();
    starter->requests.clear();
    EXPECT_EQ(test::failureMessage(AppUpdater::launchInstaller(path, sha256Of(body))), installer_download::kChecksumText);
    EXPECT_TRUE(starter->requests.isEmpty()) << "a changed file is never started";

    EXPECT_EQ(test::failureMessage(AppUpdater::launchInstaller(folder + "/gone.exe", sha256Of(body))),
              "Файл установщика Windows не найден: " + folder + "/gone.exe");
}

TEST_F(InstallerDownloadLoopbackTest, ALinkedFolderIsRefused) {
    const QString real = QDir(temp.path()).filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(real));
    const QString link = QDir(temp.path()).filePath("linked");
    ASSERT_TRUE(QFile::link(real, link));
    installer_download::setDownloadFolderForTesting(link);
    const QByteArray body = installerBytes(100);
    server->route("/QuorvinelSetup.exe", reply(200, body));
    EXPECT_ANY_THROW(runTask(AppUpdater::downloadInstaller(url("/QuorvinelSetup.exe"), UpdateCancelToken(),
                                                           sha256Of(body), "QuorvinelSetup.exe", {})));
    EXPECT_TRUE(QDir(real).isEmpty());
}

TEST(InstallerDownloadTest, FileSha256StreamsTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("abc");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("abc");
    file.close();
    EXPECT_EQ(AppUpdater::fileSha256(path), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(AppUpdater::fileSha256(dir.filePath("none")), QString());
}

}  // namespace
}  // namespace quorvinel
