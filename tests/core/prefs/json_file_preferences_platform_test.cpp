#include "core/prefs/json_file_preferences_platform.h"
#include "core/prefs/preferences_store.h"
#include "fake_preferences_platform.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <cmath>
#include <numeric>
#include <iostream>
#include <limits>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

using quorvinel::JsonFilePreferencesPlatform;
using quorvinel::PreferenceMap;
using quorvinel::PreferencesStore;
using quorvinel::PreferenceType;
using quorvinel::PreferenceValue;
using quorvinel::Task;
using quorvinel::test::runTask;

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class FilePreferences : public ::testing::Test {
protected:
    std::shared_ptr<PreferencesStore> openStore(std::shared_ptr<JsonFilePreferencesPlatform> platform = nullptr) {
        if (!platform) platform = std::make_shared<JsonFilePreferencesPlatform>(path);
        return runTask(PreferencesStore::create(platform));
    }

    quorvinel::test::TempAppData appData;
    QString folder = appData.appDataPath();
    QString path = JsonFilePreferencesPlatform::defaultFilePath();
};

TEST_F(FilePreferences, LivesUnderTheApplicationDataFolder) {
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folder).absoluteFilePath());
    auto store = openStore();
    ASSERT_TRUE(runTask(store->setBool("flag", true)));
    EXPECT_TRUE(QFileInfo::exists(folder + "/preferences.json"));
}

TEST_F(FilePreferences, ValuesReadBackWithTheirTypes) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<QString, PreferenceValue>> rows = {
        {"bool_true", true},
        {"bool_false", false},
        {"int_zero", 0},
        {"int_negative", -1},
        {"int_beyond_double", qint64(9007199254740993LL)},
        {"int_max", std::numeric_limits<qint64>::max()},
        {"int_min", std::numeric_limits<qint64>::min()},
        {"double_whole", 3.0},
        {"double_tenth", 0.1},
        {"double_huge", -2.5e300},
        {"double_tiny", 4.9e-324},
        {"double_inf", inf},
        {"double_minus_inf", -inf},
        {"string_empty", ""},
        {"string_unicode", QStringLiteral("Юникод ✓ \"quotes\"\n\ttab \\ slash")},
        {"list_empty", QStringList{}},
        {"list_items", QStringList{"a", "", "б", "a"}},
    };
    {
        auto store = openStore();
        for (const auto& [key, value] : rows) ASSERT_TRUE(runTask(store->setValue(value.type(), key, value)));
        ASSERT_TRUE(runTask(store->setDouble("double_nan", std::nan(""))));
    }
    auto reopened = openStore();
    for (const auto& [key, value] : rows) {
        SCOPED_TRACE(key.toStdString());
        ASSERT_TRUE(reopened->get(key));
        EXPECT_EQ(reopened->get(key)->type(), value.type());
        EXPECT_EQ(*reopened->get(key), value);
    }
    ASSERT_TRUE(reopened->getDouble("double_nan"));
    EXPECT_TRUE(std::isnan(*reopened->getDouble("double_nan")));
    EXPECT_EQ(reopened->getKeys().size(), int(rows.size()) + 1);
}

TEST_F(FilePreferences, FileIsReplacedOncePerWriteAndOncePerBatch) {
    auto platform = std::make_shared<JsonFilePreferencesPlatform>(path);
    int replacements = 0;
    platform->setWriteProbeForTesting([&](int chunk) { replacements += chunk == 0 ? 1 : 0; });
    auto store = openStore(platform);

    ASSERT_TRUE(runTask(store->setInt("a", 1)));
    ASSERT_TRUE(runTask(store->setInt("b", 2)));
    ASSERT_TRUE(runTask(store->remove("a")));
    EXPECT_EQ(replacements, 3);

    runTask(store->runInBatch([&]() -> Task<void> {
        for (int i = 0; i < 5; ++i) co_await store->setString(QStringLiteral("k%1").arg(i), "v");
        co_await store->remove("b");
    }));
    EXPECT_EQ(replacements, 4);
    runTask(store->runInBatch([&]() -> Task<void> { co_return; }));
    EXPECT_EQ(replacements, 4) << "an empty batch does not touch the file";

    auto reopened = openStore();
    EXPECT_EQ(reopened->getKeys(), QSet<QString>({"k0", "k1", "k2", "k3", "k4"}));
}

// The file is written on a worker: while the worker is held inside a write,
// the UI thread goes on handing in writes. They are answered in call order
// and the file ends with the newest content; writes that piled up share one
// file write.
TEST_F(FilePreferences, WritesLeaveTheUiThreadAndAreAnsweredInOrderWithTheNewestContentLast) {
    auto platform = std::make_shared<JsonFilePreferencesPlatform>(path);
    QSemaphore entered, release;
    std::atomic<int> fileWrites = 0;
    std::atomic<bool> onUiThread = false;
    QThread* const ui = QThread::currentThread();
    platform->setWriteProbeForTesting([&](int chunk) {
        if (chunk != 0) return;
        onUiThread = onUiThread || QThread::currentThread() == ui;
        if (++fileWrites == 1) {
            entered.release();
            release.acquire();  // would hang the test if this ran on the UI thread
        }
    });

    std::vector<int> answered;
    std::vector<Task<void>> waits;
    const auto write = [&](int n, Task<bool> task) {
        waits.push_back([](Task<bool> task, std::vector<int>& answered, int n) -> Task<void> {
            if (co_await task) answered.push_back(n);
        }(std::move(task), answered, n));
    };
    write(0, platform->setValue("n", qint64(0)));
    entered.acquire();
    for (int n = 1; n <= 30; ++n) {
        if (n % 10 == 0) write(n, platform->remove("n"));
        else write(n, platform->setValue("n", qint64(n)));
    }
    write(31, platform->setBatch({{"n", qint64(31)}, {"other", QStringLiteral("kept")}}, {}));
    EXPECT_TRUE(answered.empty()) << "nothing is answered before it is on disk";
    release.release();
    for (const Task<void>& wait : waits) runTask(wait);

    std::vector<int> inOrder(32);
    std::iota(inOrder.begin(), inOrder.end(), 0);
    EXPECT_EQ(answered, inOrder);
    EXPECT_FALSE(onUiThread);
    EXPECT_EQ(fileWrites, 2) << "the writes made meanwhile share the next file write";
    const PreferenceMap stored = JsonFilePreferencesPlatform::decode(readAll(path));
    EXPECT_EQ(stored, (PreferenceMap{{"n", qint64(31)}, {"other", QStringLiteral("kept")}}));
}

// A write waiting on the disk holds no thread of the shared pool: Qt's
// painting waits for that pool's threads, of which a single-core machine has
// one, so a held one held every frame painted meanwhile.
TEST_F(FilePreferences, AWriteWaitingOnTheDiskLeavesTheSharedPoolFree) {
    QThreadPool& shared = *QThreadPool::globalInstance();
    const int threads = shared.maxThreadCount();
    shared.setMaxThreadCount(1);
    auto platform = std::make_shared<JsonFilePreferencesPlatform>(path);
    QSemaphore entered, release;
    platform->setWriteProbeForTesting([&](int chunk) {
        if (chunk != 0) return;
        entered.release();
        release.acquire();
    });
    Task<bool> write = platform->setValue("n", qint64(1));
    entered.acquire();
    QSemaphore ran;
    shared.start([&ran] { ran.release(); });
    const bool sharedRan = ran.tryAcquire(1, 5000);
    release.release();
    EXPECT_TRUE(runTask(write));
    shared.waitForDone(5000);
    shared.setMaxThreadCount(threads);
    EXPECT_TRUE(sharedRan) << "the shared pool's one thread was held by the write";
}

TEST_F(FilePreferences, BrokenFileIsMovedAsideAndTheStoreStartsEmpty) {
    QByteArray valid = JsonFilePreferencesPlatform::encode({{"quorvin.a", 1}, {"quorvin.b", "text"}});
    const std::vector<std::pair<const char*, QByteArray>> rows = {
        {"empty", ""},
        {"blanks only", "  \n\t "},
        {"garbage", QByteArray("\x00\xff\xfe garbage {", 13)},
        {"truncated", valid.left(valid.size() / 2)},
        {"a list", "[1, 2, 3]"},
        {"an object without values", "{\"format\": \"quorvinel-preferences\"}"},
        {"values not an object", "{\"values\": [1]}"},
    };
    for (const auto& [name, bytes] : rows) {
        SCOPED_TRACE(name);
        for (const QString& entry : entries(folder)) QFile::remove(folder + "/" + entry);
        writeAll(path, bytes);

        auto store = openStore();
        EXPECT_TRUE(store->getKeys().isEmpty());
        const QStringList left = entries(folder);
        ASSERT_EQ(left.size(), 1) << left.join(", ").toStdString();
        EXPECT_TRUE(left[0].startsWith("preferences.json.corrupt-")) << left[0].toStdString();
        EXPECT_EQ(readAll(folder + "/" + left[0]), bytes) << "the broken file is kept as it was";

        ASSERT_TRUE(runTask(store->setInt("fresh", 1)));
        EXPECT_EQ(openStore()->getInt("fresh"), 1);
        EXPECT_EQ(entries(folder).size(), 2);
    }
}

TEST_F(FilePreferences, MalformedEntriesAreDroppedAndTheRestKept) {
    writeAll(path, R"({"version": 1, "values": {
        "quorvin.good": {"type": "Int", "value": 7},
        "quorvin.unknown_type": {"type": "Colour", "value": 1},
        "quorvin.wrong_value": {"type": "Bool", "value": "yes"},
        "quorvin.mixed_list": {"type": "StringList", "value": ["a", 1]},
        "quorvin.fraction_as_int": {"type": "Int", "value": 1.5},
        "quorvin.whole_as_double": {"type": "Double", "value": 2}
    }})");
    auto store = openStore();
    EXPECT_EQ(store->getKeys(), QSet<QString>({"good", "whole_as_double"}));
    EXPECT_EQ(store->getInt("good"), 7);
    EXPECT_EQ(store->getDouble("whole_as_double"), 2.0);
    EXPECT_EQ(entries(folder), QStringList({"preferences.json"})) << "a readable file stays in place";
}

TEST_F(FilePreferences, FileThatCannotBeReadFailsTheCreationAndIsLeftAlone) {
    ASSERT_TRUE(QDir().mkpath(path));  // a folder where the file should be
    ASSERT_TRUE(QDir().mkpath(path + "/inside"));
    EXPECT_THROW(openStore(), quorvinel::StateException);
    EXPECT_TRUE(QFileInfo(path + "/inside").isDir());
}

// Makes a folder unwritable even for root: permission bits, and where they do
// not bind (root), the immutable attribute.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder) : folder_(folder) {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        if (writable()) {
            const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags |= FS_IMMUTABLE_FL;
                immutable_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
            }
            if (fd >= 0) ::close(fd);
        }
        effective_ = !writable();
    }
    ~ReadOnlyFolder() {
        if (immutable_) {
            const int fd = ::open(QFile::encodeName(folder_).constData(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0) ::close(fd);
        }
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool effective() const { return effective_; }

private:
    bool writable() const {
        QFile probe(folder_ + "/.probe");
        if (!probe.open(QIODevice::WriteOnly)) return false;
        probe.remove();
        return true;
    }

    QString folder_;
    bool immutable_ = false;
    bool effective_ = false;
};

// Files may not grow beyond `bytes`: writes fail as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

// One way of making the storage unwritable: the file path to use, and a
// guard that keeps the storage unwritable while it lives (null: this machine
// cannot make it so).
struct UnwritableRow {
    const char* name;
    std::function<QString()> prepare;
    std::function<std::shared_ptr<void>(const QString& folder)> makeUnwritable;
};

// A write and a batch while the storage is unwritable answer false (the batch
// fails), memory returns to what is stored, and the file stays whole. False
// when the row's guard cannot take effect here.
bool answersFalseAndLeavesTheFileWhole(const QString& folder, const QString& path, const UnwritableRow& row) {
    const QString big(400 * 1024, QLatin1Char('x'));
    for (const QString& entry : entries(folder)) QFile::remove(folder + "/" + entry);
    const QString filePath = row.prepare();
    auto store = runTask(PreferencesStore::create(std::make_shared<JsonFilePreferencesPlatform>(filePath)));
    const bool hasFile = filePath == path;
    if (hasFile) {
        EXPECT_TRUE(runTask(store->setString("a", "old")));
    }
    const QByteArray before = readAll(filePath);
    const QStringList entriesBefore = entries(folder);

    bool answer = true;
    {
        auto guard = row.makeUnwritable(folder);
        if (!guard) return false;
        answer = runTask(store->setString("a", big));
        auto batch = store->runInBatch([&]() -> Task<void> {
            co_await store->setString("a", big);
            co_await store->setString("b", "also");
        });
        EXPECT_THROW(runTask(batch), quorvinel::StateException) << "a batch that cannot be stored fails";
    }
    EXPECT_FALSE(answer);
    EXPECT_EQ(store->getString("a"), hasFile ? std::optional<QString>("old") : std::nullopt)
        << "the refused value is gone from memory";
    EXPECT_FALSE(store->containsKey("b"));
    EXPECT_EQ(readAll(filePath), before) << "nothing half-written reached the file";
    EXPECT_EQ(entries(folder), entriesBefore) << "no temporary file is left behind";
    auto reopened = runTask(PreferencesStore::create(std::make_shared<JsonFilePreferencesPlatform>(filePath)));
    EXPECT_EQ(reopened->getString("a"), hasFile ? std::optional<QString>("old") : std::nullopt);
    return true;
}

TEST_F(FilePreferences, UnwritableStorageAnswersFalseRevertsAndLeavesTheFileWhole) {
    const UnwritableRow rows[] = {
        {"folder is a file",
         [&] {
             writeAll(folder + "/blocker", "not a folder");
             return folder + "/blocker/preferences.json";
         },
         [](const QString&) -> std::shared_ptr<void> { return std::make_shared<int>(0); }},
        {"disk full",
         [&] { return path; },
         [](const QString&) -> std::shared_ptr<void> { return std::make_shared<FileSizeLimit>(128 * 1024); }},
    };
    for (const UnwritableRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(answersFalseAndLeavesTheFileWhole(folder, path, row));
    }
}

TEST_F(FilePreferences, ReadOnlyFolderAnswersFalseRevertsAndLeavesTheFileWhole) {
    const UnwritableRow row{"read-only folder", [&] { return path; },
                            [](const QString& f) -> std::shared_ptr<void> {
                                auto guard = std::make_shared<ReadOnlyFolder>(f);
                                return guard->effective() ? guard : nullptr;
                            }};
    if (!answersFalseAndLeavesTheFileWhole(folder, path, row)) {
        GTEST_SKIP() << "the folder cannot be made read-only here";
    }
}

}  // namespace
