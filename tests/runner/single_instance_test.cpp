// Two real processes of the program's start (the probe stands in for the
// window): the lock, the hand-over over the local socket and its failures.

#include <QProcess>
#include <QDir>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

// A hang guard only: every wait ends as soon as its line or exit is there.
constexpr int kGuardMs = 60'000;

class Probe {
public:
    Probe(const QString& runtimeDir, const QStringList& arguments) : process_(std::make_unique<QProcess>()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        process_->setProcessEnvironment(environment);
        process_->setProcessChannelMode(QProcess::SeparateChannels);
        process_->start(QStringLiteral(QUORVINEL_PROBE_PATH), arguments);
    }
    ~Probe() {
        if (process_->state() != QProcess::NotRunning) {
            process_->kill();
            process_->waitForFinished(kGuardMs);
        }
    }

    // Waits until the probe has written `line` (after the lines read so far).
    bool waitForLine(const QString& line) {
        QElapsedTimer guard;
        guard.start();
        while (guard.elapsed() < kGuardMs) {
            while (process_->canReadLine()) {
                const QString next = QString::fromUtf8(process_->readLine()).trimmed();
                lines_ << next;
                if (next == line) return true;
            }
            if (process_->state() == QProcess::NotRunning) return false;
            process_->waitForReadyRead(200);
        }
        return false;
    }
    // The exit code, or -1 when it did not end.
    int waitForExit() {
        if (!process_->waitForFinished(kGuardMs)) return -1;
        return process_->exitStatus() == QProcess::NormalExit ? process_->exitCode() : -1;
    }
    void write(const QByteArray& data) {
        process_->write(data);
        process_->waitForBytesWritten(kGuardMs);
    }
    void killHard() {
        ::kill(pid_t(process_->processId()), SIGKILL);
        process_->waitForFinished(kGuardMs);
    }
    QStringList output() {
        lines_ += QString::fromUtf8(process_->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        return lines_;
    }

private:
    std::unique_ptr<QProcess> process_;
    QStringList lines_;
};

struct SingleInstanceProcessTest : ::testing::Test {
    QTemporaryDir runtime;  // 0700, as a runtime folder is
    std::unique_ptr<Probe> start(const QStringList& arguments = {}) {
        return std::make_unique<Probe>(runtime.path(), arguments);
    }
};

}  // namespace

TEST_F(SingleInstanceProcessTest, ASecondStartRaisesTheFirstAndEndsWithZero) {
    auto first = start();
    ASSERT_TRUE(first->waitForLine("first"));
    auto hidden = start({"/background"});
    EXPECT_EQ(hidden->waitForExit(), 0) << "a start-hidden second start leaves quietly";
    auto second = start({"--some-option"});
    EXPECT_EQ(second->waitForExit(), 0);
    ASSERT_TRUE(first->waitForLine("raised"));
    // The second start's request is the only one: the hidden start sent none.
    auto third = start();
    EXPECT_EQ(third->waitForExit(), 0);
    ASSERT_TRUE(first->waitForLine("raised"));
    EXPECT_EQ(first->output().count("raised"), 2);
}

TEST_F(SingleInstanceProcessTest, AKilledInstanceLeavesNoStaleLockAndItsSocketIsReplaced) {
    auto first = start();
    ASSERT_TRUE(first->waitForLine("first"));
    first->killHard();
    ASSERT_TRUE(QFile::exists(runtime.filePath("Quorvinel_SingleInstance_Mutex_v1.sock"))) << "the socket file stays behind";
    auto next = start();
    ASSERT_TRUE(next->waitForLine("first")) << "the kernel freed the lock";
    auto other = start();
    EXPECT_EQ(other->waitForExit(), 0);
    EXPECT_TRUE(next->waitForLine("raised")) << "the stale socket was replaced by a listening one";
}

TEST_F(SingleInstanceProcessTest, TheParallelSwitchStartsAnotherInstance) {
    auto first = start();
    ASSERT_TRUE(first->waitForLine("first"));
    auto parallel = start({" --Quorvinel-Test-Allow-Parallel-Instance"});
    EXPECT_TRUE(parallel->waitForLine("alone")) << "started beside the first, without the lock";
}

TEST_F(SingleInstanceProcessTest, AFailedWindowEndsWithOneAndFreesTheLock) {
    auto failing = start({"--probe-window-fails"});
    EXPECT_EQ(failing->waitForExit(), 1);
    auto next = start();
    EXPECT_TRUE(next->waitForLine("first"));
}

TEST_F(SingleInstanceProcessTest, ARequestBeforeTheWindowExistsWaitsForIt) {
    auto first = start({"--probe-window-late"});
    ASSERT_TRUE(first->waitForLine("first"));
    auto second = start();
    EXPECT_EQ(second->waitForExit(), 0) << "the first instance listened before it had a window";
    first->write("window\n");
    ASSERT_TRUE(first->waitForLine("window"));
    EXPECT_TRUE(first->waitForLine("raised")) << "the request was kept for the window";
}

TEST_F(SingleInstanceProcessTest, WithoutTheLockAStartStillHandsOverToTheRunningInstance) {
    // The lock file cannot be opened: a folder stands in its place.
    ASSERT_TRUE(QDir(runtime.path()).mkdir(QStringLiteral("Quorvinel_SingleInstance_Mutex_v1.lock")));
    auto first = start();
    ASSERT_TRUE(first->waitForLine("alone"));
    auto hidden = start({"--hidden"});
    EXPECT_EQ(hidden->waitForExit(), 0) << "found, and left as it is";
    auto second = start();
    EXPECT_EQ(second->waitForExit(), 0);
    ASSERT_TRUE(first->waitForLine("raised"));
    EXPECT_EQ(first->output().count("raised"), 1);
}
