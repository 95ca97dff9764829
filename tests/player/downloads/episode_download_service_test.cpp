#include "episode_download_test_support.h"

#include "core/downloads/download_completeness.h"
#include "core/startup/start_routines.h"
#include "player/downloads/download_failures.h"
#include "player/downloads/download_transfer.h"

#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>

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

class EpisodeDownloadServiceTest : public test::EpisodeDownloadTestBase {};

void setModified(const QString& path, const QDateTime& time) {
    const timespec stamp{time.toSecsSinceEpoch(), 0};
    const timespec times[2] = {stamp, stamp};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << path.toStdString();
}

// The media files a local playlist names, in order.
QStringList namedFiles(const QString& playlistPath) {
    QStringList names;
    for (const QString& line : QString::fromUtf8(readAll(playlistPath)).split('\n')) {
        if (!line.isEmpty() && !line.startsWith('#')) names << line;
    }
    return names;
}

TEST_F(EpisodeDownloadServiceTest, DownloadsAnMp4ByteForByteRecordsItAndReusesIt) {
    const DownloadedEpisodeEntry entry = download(HlsFixture::mp4());
    const QByteArray expected = readAll(HlsFixture::instance().path(HlsFixture::mp4()));
    EXPECT_EQ(readAll(entry.localPath), expected);
    EXPECT_EQ(entry.animeId, 42);
    EXPECT_EQ(entry.animeTitle, "Тестовое аниме");
    EXPECT_EQ(entry.posterUrl, "");
    EXPECT_EQ(entry.episodeIndex, 0);
    EXPECT_EQ(entry.episodeTitle, "1 серия");
    EXPECT_EQ(entry.sourceUrl, host.url(HlsFixture::mp4()));
    EXPECT_EQ(entry.bytes, expected.size());
    EXPECT_EQ(entry.durationSeconds, 0);
    EXPECT_EQ(entry.downloadSchemaVersion, 105);
    EXPECT_TRUE(entry.localPath.endsWith(".mp4"));
    EXPECT_TRUE(entry.localPath.startsWith(cache() + '/'));
    EXPECT_EQ(gets(".mp4"), 1);

    ASSERT_GE(lastProgress.size(), 3);
    EXPECT_EQ(lastProgress.first(), 0.02);
    EXPECT_EQ(lastProgress.last(), 1.0);
    EXPECT_TRUE(std::is_sorted(lastProgress.begin(), lastProgress.end()));
    EXPECT_EQ(registry(), QList<DownloadedEpisodeEntry>{entry});
    EXPECT_EQ(titleRecords().value("42"), titleWith(host.url(HlsFixture::mp4())).toMap());
    // Nothing but the finished file and the folder marker stays.
    const QString folder = QFileInfo(entry.localPath).path();
    EXPECT_EQ(test::filesUnder(folder), QStringList({".nomedia", QFileInfo(entry.localPath).fileName()}));

    host.clearFaults();
    const int before = host.requests().size();
    EXPECT_EQ(download(HlsFixture::mp4()), entry);
    EXPECT_EQ(host.requests().size(), before);
    EXPECT_EQ(lastProgress, QList<double>{1.0});
}

// The bar never moves back: not for a first chunk under the 2 % shown at the
// start (a busy machine reads what has come), nor when the file starts again.
TEST_F(EpisodeDownloadServiceTest, ProgressNeverFallsBack) {
    {
        host.addFault({Fault::StallAfter, ".mp4", 1, 1, 0, 100});
        Run run = start(HlsFixture::mp4());
        ASSERT_TRUE(test::spinUntil([&] { return run.progress->size() >= 2; })) << requestTrail();
        host.resumeStalled();
        runTask(run.task, 30s);
        EXPECT_TRUE(std::is_sorted(run.progress->begin(), run.progress->end())) << ::testing::PrintToString(*run.progress);
        EXPECT_EQ(run.progress->last(), 1.0);
    }
    runTask(OfflineDownloadStore::deleteDownloadedTitle(42));
    host.clearFaults();
    // Half the file, then bytes from the wrong offset: it starts again from 0.
    host.addFault({Fault::CloseAfter, ".mp4", 1, 1, 0, host.content("/clip.mp4").size() / 2});
    host.addFault({Fault::WrongRange, ".mp4", 0, 1, 0, 0});
    Run run = start(HlsFixture::mp4());
    runTask(run.task, 30s);
    EXPECT_TRUE(std::is_sorted(run.progress->begin(), run.progress->end())) << ::testing::PrintToString(*run.progress);
    EXPECT_EQ(run.progress->last(), 1.0);
}

TEST_F(EpisodeDownloadServiceTest, WithoutALengthNoProgressShowsBetweenStartAndEnd) {
    host.serveWithoutLength("/clip.mp4");
    const DownloadedEpisodeEntry entry = download(HlsFixture::mp4());
    EXPECT_EQ(readAll(entry.localPath), readAll(HlsFixture::instance().path(HlsFixture::mp4())));
    for (double value : lastProgress) EXPECT_TRUE(value == 0.02 || value == 1.0) << value;
}

TEST_F(EpisodeDownloadServiceTest, DownloadsTheChosenVariantOfAMasterAsLocalFiles) {
    const DownloadedEpisodeEntry entry = download(HlsFixture::master(), "720");
    EXPECT_EQ(entry.sourceUrl, host.url(HlsFixture::master()));
    EXPECT_EQ(entry.durationSeconds, 24);
    EXPECT_TRUE(entry.localPath.endsWith(".m3u8"));
    EXPECT_EQ(gets("/360/index.m3u8"), 0);
    const QStringList names = namedFiles(entry.localPath);
    ASSERT_EQ(names.size(), 6);
    const QString folder = QFileInfo(entry.localPath).path();
    qint64 bytes = QFileInfo(entry.localPath).size();
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(readAll(folder + '/' + names[i]), readAll(HlsFixture::instance().path(QString("720/seg%1.ts").arg(i))));
        EXPECT_FALSE(names[i].contains('/'));
        bytes += QFileInfo(folder + '/' + names[i]).size();
        EXPECT_EQ(gets(QString("/720/seg%1.ts").arg(i).toUtf8()), 1);
    }
    EXPECT_EQ(entry.bytes, bytes);
    EXPECT_FALSE(readAll(entry.localPath).contains("http"));
    EXPECT_TRUE(runTask(isDownloadComplete(entry)));
    // 0.02, then 0.08 + 0.9 × done / 6 for each segment, then 1.0.
    ASSERT_EQ(lastProgress.size(), 8);
    EXPECT_DOUBLE_EQ(lastProgress[1], 0.08 + 0.9 / 6);
    EXPECT_DOUBLE_EQ(lastProgress[6], 0.98);
}

TEST_F(EpisodeDownloadServiceTest, KeysAndInitSectionsAreFetchedOnceAndNamedLocally) {
    const struct {
        QString playlist;
        QByteArray resource;
        const char* prefix;
    } cases[] = {
        {HlsFixture::aesVariant(), "/aes/enc.key", "key_"},
        {HlsFixture::fmp4Variant(), "/fmp4/init.mp4", "init_"},
    };
    for (const auto& c : cases) {
        const DownloadedEpisodeEntry entry = download(c.playlist);
        const QString text = QString::fromUtf8(readAll(entry.localPath));
        const qsizetype at = text.indexOf(QString("URI=\"") + c.prefix);
        ASSERT_GE(at, 0) << text.toStdString();
        const QString name = text.mid(at + 5, text.indexOf('"', at + 5) - at - 5);
        EXPECT_EQ(readAll(QFileInfo(entry.localPath).path() + '/' + name), host.content(c.resource)) << name.toStdString();
        EXPECT_EQ(gets(c.resource), 1);
        EXPECT_TRUE(runTask(isDownloadComplete(entry)));
        runTask(OfflineDownloadStore::deleteDownloadedEpisode(42, 0));
    }
}

TEST_F(EpisodeDownloadServiceTest, CancelClosesEveryConnectionAndRemovesTheFolder) {
    host.addFault({Fault::StallAfter, ".ts", 0, 0, 0, 20000});
    Run run = start(HlsFixture::variant720());
    ASSERT_TRUE(test::spinUntil([&] { return gets(".ts") >= 2; }));
    EXPECT_GE(host.openConnections(), 2);
    // From the event loop, as a click cancels it: the job's network manager
    // goes at the loop's next turn, and with it the connections it opened
    // for requests it had not sent yet (called from here, outside any event,
    // its deferred deletion waited for a loop the test never runs).
    QTimer::singleShot(0, [&] { run.token->cancel(); });
    EXPECT_EQ(failureOf(run.task), "Загрузка отменена");
    EXPECT_TRUE(episodeFolders().isEmpty());
    EXPECT_TRUE(registry().isEmpty());
    EXPECT_TRUE(test::spinUntil([&] { return host.openConnections() == 0; })) << requestTrail();
    EXPECT_EQ(EpisodeDownloadService::runningJobCount(), 0);
}

TEST_F(EpisodeDownloadServiceTest, DeletingTheTitleCancelsItsRunningDownload) {
    host.addFault({Fault::StallAfter, ".mp4", 0, 0, 0, 1000});
    Run run = start(HlsFixture::mp4());
    ASSERT_TRUE(test::spinUntil([&] { return gets(".mp4") >= 1; }));
    runTask(OfflineDownloadStore::deleteDownloadedTitle(42));
    EXPECT_TRUE(run.task.isReady());
    EXPECT_EQ(failureOf(run.task), "Загрузка отменена");
    EXPECT_TRUE(episodeFolders().isEmpty());
}

// Any failure leaves nothing behind, and the next run fetches the whole episode again from an empty folder.
TEST_F(EpisodeDownloadServiceTest, AFailedSegmentRemovesTheFolderAndTheNextRunStartsAfresh) {
    for (const int status : {404, 500}) {
        resetServicesForTesting();
        QDir(cache()).removeRecursively();
        host.clearFaults();
        // By path: the workers fetch in parallel, so the n-th request may be any segment.
        host.addFault({Fault::Status, "/seg3.ts", 1, 0, status, 0});
        Run run = start(HlsFixture::variant720());
        EXPECT_EQ(failureOf(run.task), QString("HttpException: HTTP %1, uri = %2")
                                           .arg(status)
                                           .arg(host.url("720/seg3.ts")))
            << status;
        EXPECT_TRUE(registry().isEmpty());
        EXPECT_EQ(episodeFolders().size(), 0) << status;
    }
    host.clearFaults();
    const int before = gets(".ts");
    const DownloadedEpisodeEntry entry = download(HlsFixture::variant720());
    EXPECT_EQ(gets(".ts") - before, 6);
    const QString folder = QFileInfo(entry.localPath).path();
    const QStringList names = namedFiles(entry.localPath);
    ASSERT_EQ(names.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(readAll(folder + '/' + names[i]), readAll(HlsFixture::instance().path(QString("720/seg%1.ts").arg(i))));
    }
    EXPECT_FALSE(test::filesUnder(folder).join(' ').contains(".part"));
}

TEST_F(EpisodeDownloadServiceTest, ADroppedConnectionResumesWithOnlyTheMissingBytes) {
    const QByteArray expected = host.content("/clip.mp4");
    host.addFault({Fault::CloseAfter, ".mp4", 1, 1, 0, 100000});
    const DownloadedEpisodeEntry entry = download(HlsFixture::mp4());
    EXPECT_EQ(readAll(entry.localPath), expected);
    // The whole file, then only what it lacked. The request the connection
    // closed under may reach the host twice: Qt sends it again by itself, and
    // the host answers that copy in full to a reply that has already failed.
    ASSERT_EQ(triedRanges(".mp4"), (QList<QByteArray>{"", "bytes=100000-"})) << requestTrail();
    const qsizetype last = host.requests().size() - 1;
    const auto& resumed = host.requests().at(last);
    EXPECT_EQ(resumed.headers.value("range"), "bytes=100000-");
    EXPECT_EQ(resumed.headers.value("if-range"), host.etag("/clip.mp4"));
    EXPECT_EQ(resumed.status, 206);
    EXPECT_EQ(host.bytesSentFor(last), expected.size() - 100000);
}

TEST_F(EpisodeDownloadServiceTest, ABodyWithoutAByteForThirtySecondsResumes) {
    const QByteArray expected = host.content("/clip.mp4");
    host.addFault({Fault::StallAfter, ".mp4", 1, 1, 0, 50000});
    Run run = start(HlsFixture::mp4());
    // The first 50000 bytes are on disk: the body has started, then stalls.
    ASSERT_TRUE(test::spinUntil([&] {
        const QStringList parts = cachedFiles().filter(".part");
        return parts.size() == 1 && QFileInfo(parts.first()).size() == 50000;
    }));
    clock.advance(29s);
    QCoreApplication::processEvents();
    EXPECT_EQ(gets(".mp4"), 1);
    clock.advance(1s);
    const DownloadedEpisodeEntry entry = runTask(run.task, 30s);
    EXPECT_EQ(readAll(entry.localPath), expected);
    EXPECT_EQ(host.requests().last().headers.value("range"), "bytes=50000-");
}

// Qt's HTTP layer may send a GET whose connection closed early once more, on
// a new connection, even after the reply failed (triedRanges folds such a
// repeat): each case has a host of its own, so that a late repeat of one
// download cannot take another's fault or count among its requests.
TEST_F(EpisodeDownloadServiceTest, ABrokenFileLeavesNothing) {
    // Every try breaks: after three resumes the download fails and its folder goes.
    host.addFault({Fault::CloseAfter, ".mp4", 1, 0, 0, 30000});
    const QString failure = failureOf(start(HlsFixture::mp4()).task);
    EXPECT_TRUE(failure.startsWith("ClientException")) << failure.toStdString();
    EXPECT_EQ(triedRanges(".mp4"), (QList<QByteArray>{"", "bytes=30000-", "bytes=60000-", "bytes=90000-"}))
        << requestTrail();
    EXPECT_TRUE(episodeFolders().isEmpty());
    EXPECT_TRUE(registry().isEmpty());
}

TEST_F(EpisodeDownloadServiceTest, AWrongRangeStartsTheFileAgain) {
    // Bytes from another offset than the one asked for: the file starts again.
    host.addFault({Fault::CloseAfter, ".mp4", 1, 1, 0, 40000});
    host.addFault({Fault::WrongRange, ".mp4", 0, 1, 0, 0});
    const DownloadedEpisodeEntry entry = download(HlsFixture::mp4());
    EXPECT_EQ(readAll(entry.localPath), host.content("/clip.mp4"));
    EXPECT_EQ(triedRanges(".mp4"), (QList<QByteArray>{"", "bytes=40000-", ""})) << requestTrail();
}

TEST_F(EpisodeDownloadServiceTest, BadSourcesFailWithTheirTexts) {
    host.serve("/short.m3u8", "#EXTM3U\n#EXTINF:5,\n720/seg0.ts\n#EXTINF:5,\n720/seg1.ts\n#EXT-X-ENDLIST\n",
               "application/vnd.apple.mpegurl");
    host.serve("/uriless.m3u8", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\n#EXT-X-STREAM-INF:BANDWIDTH=2\n",
               "application/vnd.apple.mpegurl");
    host.serve("/page.mp4", "<html><body>nothing</body></html>", "text/html");
    host.addFault({Fault::Html, "/master.m3u8", 0, 0, 0, 0});
    host.addFault({Fault::Status, "/gone.mp4", 0, 0, 404, 0});
    const struct {
        QString source;
        QString failure;
    } cases[] = {
        {HlsFixture::master(), "Exception: Не удалось разобрать поток серии"},
        {"uriless.m3u8", "Exception: Не удалось разобрать поток серии"},
        {"short.m3u8", "Exception: Поток серии вернул слишком короткий фрагмент вместо полной серии. Попробуйте скачать позже."},
        {"gone.mp4", "Exception: Не удалось скачать серию"},
        {"page.mp4", "Exception: Не удалось скачать серию"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureOf(start(c.source).task), c.failure) << c.source.toStdString();
        EXPECT_TRUE(episodeFolders().isEmpty()) << c.source.toStdString();
    }
    EXPECT_TRUE(registry().isEmpty());
    EXPECT_TRUE(titleRecords().isEmpty());
}

TEST_F(EpisodeDownloadServiceTest, TheFirstRequestIsGivenTwentySeconds) {
    // The source's first reply decides between a file and a playlist: its
    // host has 20 s to answer, whatever the source turns out to be.
    const struct {
        QString source;
        int get;  // the download's own GET of it: the mirror probe reads a playlist first
    } cases[] = {{HlsFixture::mp4(), 1}, {HlsFixture::variant720(), 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        const QByteArray path = '/' + c.source.toUtf8();
        host.addFault({Fault::Silent, path, c.get, 1, 0, 0});
        Run run = start(c.source);
        ASSERT_TRUE(test::spinUntil([&] { return gets(path) == c.get; }));
        clock.advance(19s);
        QCoreApplication::processEvents();
        EXPECT_FALSE(run.task.isReady());
        clock.advance(1s);
        ASSERT_TRUE(test::spinUntil([&] { return run.task.isReady(); }, 5s));
        EXPECT_TRUE(failureOf(run.task).contains(QStringLiteral("within 20 s"))) << failureOf(run.task).toStdString();
        EXPECT_TRUE(episodeFolders().isEmpty());
    }
    EXPECT_TRUE(registry().isEmpty());
}

TEST_F(EpisodeDownloadServiceTest, AFullDiskFailsTheJobWithoutAnEntry) {
    DownloadJobNetwork::setPartPathMapperForTesting([](const QString&) { return QStringLiteral("/dev/full"); });
    EXPECT_TRUE(failureOf(start(HlsFixture::mp4()).task).startsWith("FileSystemException: Cannot write file"));
    EXPECT_TRUE(episodeFolders().isEmpty());
    EXPECT_TRUE(registry().isEmpty());
    EXPECT_TRUE(titleRecords().isEmpty());
}

TEST_F(EpisodeDownloadServiceTest, RecordingWritesTheTitleBeforeTheEntry) {
    QList<QString> seen;
    EpisodeDownloadService::setRecordingObserverForTesting([&](QString stage) -> Task<void> {
        const bool hasRecord = (co_await OfflineTitleStore::load()).contains("42");
        const bool hasEntry = !(co_await OfflineDownloadStore::loadDownloadedEpisodes()).isEmpty();
        seen << QString("%1 record=%2 entry=%3").arg(stage).arg(hasRecord).arg(hasEntry);
    });
    download(HlsFixture::mp4());
    EXPECT_EQ(seen, (QList<QString>{"title-recorded record=1 entry=0", "entry-recorded record=1 entry=1"}));
}

class EpisodeDownloadServiceRefusedSaveTest : public test::EpisodeDownloadTestBase {
protected:
    PreferencesStore::PlatformFactory platformFactory() override {
        return [this] { return std::shared_ptr<PreferencesPlatform>(platform); };
    }
    std::shared_ptr<test::FakePreferencesPlatform> platform = std::make_shared<test::FakePreferencesPlatform>();
};

TEST_F(EpisodeDownloadServiceRefusedSaveTest, ARefusedRegistrySaveFailsTheJobAndLeavesNoEntry) {
    using Reply = test::FakePreferencesPlatform::Reply;
    platform->replies = {Reply::accept, Reply::refuse};  // the title record, then the registry
    EXPECT_NE(failureOf(start(HlsFixture::mp4()).task), "no failure");
    EXPECT_TRUE(registry().isEmpty());
    EXPECT_TRUE(titleRecords().isEmpty());
    EXPECT_TRUE(episodeFolders().isEmpty());
    // What the platform holds: no entry either.
    PreferencesStore::resetInstanceForTesting(platformFactory());
    OfflineDownloadStore::resetForTesting();
    EXPECT_TRUE(registry().isEmpty());
}

TEST(EpisodeDownloadServiceSweep, RunsAsADeferredStartRoutine) {
    const auto routines = StartRoutines::instance().inPhase(StartPhase::Deferred);
    EXPECT_TRUE(std::any_of(routines.begin(), routines.end(), [](const StartRoutine& routine) {
        return routine.name == "EpisodeDownloadService.sweepAbandonedEpisodeFolders";
    }));
}

TEST_F(EpisodeDownloadServiceTest, TheSweepRemovesOnlyOldFoldersNoEntryNames) {
    const DownloadedEpisodeEntry kept = download(HlsFixture::mp4());
    const QString keptFolder = QFileInfo(kept.localPath).path();
    const QString titleFolder = QFileInfo(keptFolder).path();
    const QDateTime old = clock::localNow().addDays(-8);
    const auto makeFolder = [&](const QString& name, const QDateTime& written) {
        const QString folder = titleFolder + '/' + name;
        QDir().mkpath(folder);
        QFile file(folder + "/s.ts.part");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("bytes");
        file.close();
        setModified(folder + "/s.ts.part", written);
        setModified(folder, written);
        return folder;
    };
    const QString abandoned = makeFolder("e_abandoned", old);
    const QString recent = makeFolder("e_recent", clock::localNow().addDays(-6));
    // Old files elsewhere, reached through a link: never touched.
    QTemporaryDir outside;
    const QString outsideFile = outside.path() + "/precious.ts";
    {
        QFile file(outsideFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    setModified(outsideFile, old);
    setModified(outside.path(), old);
    ASSERT_TRUE(QFile::link(outside.path(), titleFolder + "/e_link"));
    for (const QString& path : test::filesUnder(keptFolder)) setModified(keptFolder + '/' + path, old);
    setModified(keptFolder, old);

    EXPECT_EQ(runTask(EpisodeDownloadService::sweepAbandonedEpisodeFolders()), 1);
    EXPECT_FALSE(QFileInfo::exists(abandoned));
    EXPECT_TRUE(QFileInfo::exists(recent));
    EXPECT_TRUE(QFileInfo::exists(kept.localPath));
    EXPECT_TRUE(QFileInfo::exists(outsideFile));
    EXPECT_TRUE(QFileInfo(titleFolder + "/e_link").isSymLink());
}

}  // namespace
}  // namespace quorvinel
