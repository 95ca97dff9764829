#include "core/prefs/json_file_preferences_platform.h"
#include "core/prefs/preferences_store.h"
#include "fake_preferences_platform.h"
#include "prefs_crash_layout.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

using quorvinel::JsonFilePreferencesPlatform;
using quorvinel::PreferencesStore;
using quorvinel::test::runTask;

namespace {

// Runs the writer until it prints `line` (with an empty `line`: until it has
// reported `commits` commits), reads `extraLines` more lines and kills it
// with SIGKILL. Answers the last generation it reported as committed; being
// ahead of its pipe, it may have committed more.
int runAndKill(const QStringList& arguments, const QByteArray& line, int commits, int extraLines) {
    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start(QStringLiteral(PREFS_CRASH_WRITER), arguments);
    EXPECT_TRUE(writer.waitForStarted());
    int lastCommitted = 0;
    int commitsSeen = 0;
    int linesRead = 0;
    int targetAt = -1;
    auto done = [&] { return targetAt >= 0 && linesRead - targetAt >= extraLines; };
    while (!done()) {
        if (!writer.canReadLine() && !writer.waitForReadyRead(60000)) {
            ADD_FAILURE() << "the writer stopped talking";
            break;
        }
        while (!done() && writer.canReadLine()) {
            const QByteArray text = writer.readLine().trimmed();
            ++linesRead;
            if (text.startsWith("committed ")) {
                lastCommitted = text.mid(10).toInt();
                ++commitsSeen;
            }
            const bool target = line.isEmpty() ? commitsSeen >= commits : text == line;
            if (targetAt < 0 && target) targetAt = linesRead;
        }
    }
    writer.kill();
    writer.waitForFinished();
    return lastCommitted;
}

// The generation every key of the file holds; fails when they disagree.
int generationOf(const QString& path) {
    auto store = runTask(PreferencesStore::create(std::make_shared<JsonFilePreferencesPlatform>(path)));
    const auto generation = store->getInt(crash_layout::kGenerationKey);
    if (!generation) {
        ADD_FAILURE() << "no generation in the file";
        return -1;
    }
    for (int k = 0; k < crash_layout::kKeys; ++k) {
        const auto value = store->getString(crash_layout::key(k));
        EXPECT_EQ(value, crash_layout::value(int(*generation), k)) << "key " << k << " is of another generation";
    }
    return int(*generation);
}

TEST(PrefsCrashSafety, KillHalfWayThroughACommitLeavesTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("preferences.json");
    runAndKill({path, "stall", "3"}, "stalled", 0, 0);
    EXPECT_EQ(generationOf(path), 2) << "the interrupted generation 3 must not show at all";
    EXPECT_FALSE(QDir(dir.path()).entryList({"*.corrupt-*"}).size()) << "the file was not broken";
}

TEST(PrefsCrashSafety, KillAtRandomMomentsLeavesOneWholeGeneration) {
    QTemporaryDir dir;
    const QString path = dir.filePath("preferences.json");
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const int extra = int(QRandomGenerator::global()->bounded(6));
        const int reported = runAndKill({path, "loop"}, {}, 2, extra);
        const int found = generationOf(path);
        EXPECT_GE(found, reported) << "a reported commit is on disk";
        EXPECT_FALSE(QDir(dir.path()).entryList({"*.corrupt-*"}).size());
    }
}

// The process ends while the worker still has writes to do: the end waits
// for them, so the newest one is what the file holds.
TEST(PrefsCrashSafety, AProcessThatEndsRightAfterItsWritesLeavesTheNewestOnDisk) {
    QTemporaryDir dir;
    const QString path = dir.filePath("preferences.json");
    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start(QStringLiteral(PREFS_CRASH_WRITER), {path, "end", "6"});
    ASSERT_TRUE(writer.waitForFinished(60000));
    EXPECT_EQ(writer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(writer.exitCode(), 0);
    EXPECT_EQ(writer.readAllStandardOutput().trimmed(), "handed in 6");
    EXPECT_EQ(generationOf(path), 6);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"preferences.json"})
        << "no temporary file is left behind";
}

}  // namespace
