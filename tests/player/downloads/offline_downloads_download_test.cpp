// tools/offline_downloads download, run as a child process that is
// cancelled or killed midway; the next download picks up what it left.
#include "episode_download_test_support.h"

#include "core/downloads/download_completeness.h"

#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::FakeMediaHost;
using test::HlsFixture;
using test::readAll;
using test::runTask;
using test::titleWith;
using Fault = FakeMediaHost::Fault;

class OfflineDownloadsDownloadTest : public test::EpisodeDownloadTestBase {
protected:
    // The tool's names, so both processes use the same folders.
    void SetUp() override {
        savedName_ = QCoreApplication::applicationName();
        savedOrganization_ = QCoreApplication::organizationName();
        QCoreApplication::setApplicationName(QStringLiteral("Quorvinel"));
        QCoreApplication::setOrganizationName(QStringLiteral("Quorvinel"));
        EpisodeDownloadTestBase::SetUp();
    }
    void TearDown() override {
        EpisodeDownloadTestBase::TearDown();
        QCoreApplication::setApplicationName(savedName_);
        QCoreApplication::setOrganizationName(savedOrganization_);
    }

    void startTool(QProcess& process, const QString& source, const QByteArray& holdAt = {}, const QString& poster = {}) {
        const QString titleFile = appData.root() + "/title.json";
        QFile file(titleFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        Json title = test::titleWith(host.url(source)).toMap();
        if (!poster.isEmpty()) title["poster"] = poster.toStdString();
        file.write(QByteArray::fromStdString(dumpJson(title)));
        file.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!holdAt.isEmpty()) env.insert("QUORVINEL_OFFLINE_DOWNLOADS_HOLD_AT", holdAt);
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QUORVINEL_OFFLINE_DOWNLOADS_TOOL), {"download", titleFile, "0", "--quality", "720"});
        ASSERT_TRUE(process.waitForStarted());
    }
    static QStringList lines(QProcess& process) {
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed().split('\n', Qt::SkipEmptyParts);
    }
    // Waits for the process to end (the fake clock moves no real time).
    static bool finished(QProcess& process) {
        return test::spinUntil([&] { return process.state() == QProcess::NotRunning; }, 60s);
    }

    QString savedName_;
    QString savedOrganization_;
    // Reads the registry the child left, as a restarted client would.
    QList<DownloadedEpisodeEntry> storedRegistry() {
        PreferencesStore::resetInstanceForTesting();
        OfflineDownloadStore::resetForTesting();
        return registry();
    }
};

TEST_F(OfflineDownloadsDownloadTest, PrintsProgressThenTheEntry) {
    QProcess process;
    startTool(process, HlsFixture::variant720());
    ASSERT_TRUE(finished(process));
    EXPECT_EQ(process.exitCode(), 0);
    const QStringList out = lines(process);
    ASSERT_GE(out.size(), 3);
    EXPECT_EQ(out.first(), "progress 0.0200");
    EXPECT_EQ(out.at(out.size() - 2), "progress 1.0000");
    const DownloadedEpisodeEntry entry = DownloadedEpisodeEntry::fromJson(parseJson(out.last().toUtf8()));
    EXPECT_EQ(entry.animeId, 42);
    EXPECT_EQ(storedRegistry(), QList<DownloadedEpisodeEntry>{entry});
    EXPECT_TRUE(runTask(isDownloadComplete(entry)));
}

// The title's poster is fetched once the entry is saved; the tool ends only
// after it is stored, its network work done while the application lives.
TEST_F(OfflineDownloadsDownloadTest, EndsOnceTheTitlesPosterIsCached) {
    const QByteArray poster = "poster of the downloaded title " + QByteArray(2000, 'p');
    host.serve("/poster.png", poster, "image/png");
    // Held part way until the download has printed its entry.
    host.addFault({Fault::StallAfter, "/poster.png", 0, 1, 0, 100});
    QProcess process;
    startTool(process, HlsFixture::variant720(), {}, host.url("poster.png"));
    QByteArray out;
    ASSERT_TRUE(test::spinUntil(
        [&] {
            out += process.readAllStandardOutput();
            return (out.contains("\"anime_id\"") && host.requestCount("/poster.png") == 1) ||
                   process.state() == QProcess::NotRunning;
        },
        60s));
    host.resumeStalled();
    ASSERT_TRUE(finished(process));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << out.constData() << process.readAllStandardError().constData();
    EXPECT_EQ(host.requestCount("/poster.png"), 1);
    QStringList holders;
    for (const QString& name : test::filesUnder(appData.root())) {
        if (readAll(appData.root() + '/' + name) == poster) holders << name;
    }
    EXPECT_EQ(holders.size(), 1) << holders.join(", ").toStdString();
    // And the cache's record of it, or the next run finds no file for it.
    QStringList records;
    for (const QString& name : test::filesUnder(appData.root())) {
        if (name.endsWith(QLatin1String("quorvinel_images_v2.json")) &&
            readAll(appData.root() + '/' + name).contains(host.url("poster.png").toUtf8()))
            records << name;
    }
    EXPECT_EQ(records.size(), 1) << "no record of the poster in the media cache";
}

TEST_F(OfflineDownloadsDownloadTest, ASignalCancelsTheDownload) {
    host.addFault({Fault::StallAfter, ".ts", 0, 0, 0, 10000});
    QProcess process;
    startTool(process, HlsFixture::variant720());
    ASSERT_TRUE(test::spinUntil([&] { return gets(".ts") >= 2; }, 60s));
    process.terminate();  // SIGTERM
    ASSERT_TRUE(finished(process));
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_EQ(lines(process).last(), "cancelled");
    EXPECT_TRUE(episodeFolders().isEmpty());
    EXPECT_TRUE(storedRegistry().isEmpty());
    EXPECT_TRUE(test::spinUntil([&] { return host.openConnections() == 0; }));
}

// What a killed run left on disk is no download: the next run empties the folder and fetches the episode whole.
TEST_F(OfflineDownloadsDownloadTest, KilledMidDownloadTheNextRunStartsFromAnEmptyFolder) {
    // Three segments arrive whole, the others stall part way.
    host.addFault({Fault::StallAfter, ".ts", 4, 0, 0, 30000});
    QProcess process;
    startTool(process, HlsFixture::variant720());
    const auto stalledParts = [&] {
        const QStringList parts = cachedFiles().filter(QRegularExpression("\\.ts\\.part$"));
        return std::count_if(parts.begin(), parts.end(), [](const QString& part) { return QFileInfo(part).size() == 30000; });
    };
    ASSERT_TRUE(test::spinUntil([&] { return stalledParts() == 3; }, 60s));
    process.kill();  // SIGKILL
    ASSERT_TRUE(finished(process));
    EXPECT_TRUE(storedRegistry().isEmpty());

    host.clearFaults();
    const qsizetype before = host.requests().size();
    const DownloadedEpisodeEntry entry = download(HlsFixture::variant720());
    int segmentGets = 0;
    for (qsizetype i = before; i < host.requests().size(); ++i) {
        const auto& request = host.requests().at(i);
        if (request.method != "GET" || !request.path.endsWith(".ts")) continue;
        ++segmentGets;
        EXPECT_TRUE(request.headers.value("range").isEmpty()) << request.path.constData();
        EXPECT_EQ(request.status, 200);
    }
    EXPECT_EQ(segmentGets, 6);
    const QString folder = QFileInfo(entry.localPath).path();
    QStringList names;
    for (const QString& line : QString::fromUtf8(readAll(entry.localPath)).split('\n')) {
        if (!line.isEmpty() && !line.startsWith('#')) names << line;
    }
    ASSERT_EQ(names.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(readAll(folder + '/' + names[i]), readAll(HlsFixture::instance().path(QString("720/seg%1.ts").arg(i))));
    }
    EXPECT_TRUE(test::filesUnder(folder).filter(".part").isEmpty());
    EXPECT_EQ(episodeFolders().size(), 1);
}

TEST_F(OfflineDownloadsDownloadTest, KilledInsideTheRecordingStepLeavesNoEntryOrAWholeOne) {
    const struct {
        QByteArray stage;
        bool entryKept;
    } cases[] = {{"title-recorded", false}, {"entry-recorded", true}};
    for (const auto& c : cases) {
        runTask(OfflineDownloadStore::clearAllDownloads());
        QProcess process;
        startTool(process, HlsFixture::variant720(), c.stage);
        QByteArray out;
        ASSERT_TRUE(test::spinUntil(
            [&] {
                out += process.readAllStandardOutput();
                return out.contains("holding " + c.stage) || process.state() == QProcess::NotRunning;
            },
            60s));
        ASSERT_TRUE(out.contains("holding " + c.stage)) << out.constData();
        process.kill();  // SIGKILL inside the recording step
        ASSERT_TRUE(finished(process));
        const QList<DownloadedEpisodeEntry> stored = storedRegistry();
        EXPECT_EQ(stored.size(), c.entryKept ? 1 : 0) << c.stage.constData();
        for (const DownloadedEpisodeEntry& entry : stored) EXPECT_TRUE(runTask(isDownloadComplete(entry)));
        EXPECT_TRUE(titleRecords().contains("42"));

        // A whole entry is reused; without one the next download fetches the episode afresh.
        const int before = gets(".ts");
        const DownloadedEpisodeEntry entry = download(HlsFixture::variant720());
        EXPECT_EQ(gets(".ts") - before, c.entryKept ? 0 : 6) << c.stage.constData();
        EXPECT_TRUE(runTask(isDownloadComplete(entry)));
        EXPECT_EQ(registry(), QList<DownloadedEpisodeEntry>{entry});
    }
}

}  // namespace
}  // namespace quorvinel
