#include "show_request_server.h"
#include "single_instance.h"
#include "win32/command_line.h"
#include "win32/work_area_clamp.h"

#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace quorvinel::runner;

TEST(HasSwitchTest, NormalisesWhitespaceAndAsciiCaseOnly) {
    struct Case { std::string argument; std::string_view switchText; bool matches; };
    const Case cases[] = {
        {"--hidden", "--hidden", true},
        {" /HIDDEN ", "/hidden", true},
        {"--back ground", "--background", true},
        {"\t--Background\r\n", "--background", true},
        {"-hidden", "--hidden", false},
        {"hidden", "--hidden", false},
        {"--hidden=1", "--hidden", false},
        {"\xD0\x9F--hidden", "--hidden", false},
        {"--QUORVINEL-TEST-ALLOW-PARALLEL-INSTANCE", kParallelInstanceSwitch, true},
        {"", "--hidden", false},
    };
    for (const Case& c : cases) EXPECT_EQ(HasSwitch({"x", c.argument}, c.switchText), c.matches) << c.argument;
    EXPECT_EQ(NormalizeSwitchArgument("A\vB\fÄ"), "ab\xC3\x84") << "only ASCII letters are lower-cased";
}

TEST(HasSwitchTest, StartHiddenSwitches) {
    for (const char* hidden : {"--background", "/background", "--hidden", "/HIDDEN"}) EXPECT_TRUE(HasStartHiddenSwitch({hidden}));
    EXPECT_FALSE(HasStartHiddenSwitch({"--bg", "/hide", "background"}));
    EXPECT_FALSE(HasStartHiddenSwitch({}));
}

TEST(HasSwitchTest, ArgumentsAreStrictUtf8AndKeepTheirOrder) {
    const char* argv[] = {"Quorvinel", "--hidden", "\xD0\x9F\xD1\x80\xD0\xB8", "\xC0\xAF", "\xED\xA0\x80", "-platform", "\xF4\x90\x80\x80", "\xE2\x82"};
    const std::vector<std::string> arguments = ArgumentsFromArgv(int(std::size(argv)), argv);
    // Overlong, surrogate, above U+10FFFF and cut short become empty texts.
    EXPECT_EQ(arguments, (std::vector<std::string>{"--hidden", "\xD0\x9F\xD1\x80\xD0\xB8", "", "", "-platform", "", ""}));
    EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x98\x80"));
}

TEST(WorkAreaClampTest, MakesNoMoveWhenTheWindowFits) {
    const ScreenRect area{0, 0, 1920, 1040};
    EXPECT_EQ(ClampToWorkArea({10, 10, 1290, 730}, area), std::nullopt);
    EXPECT_EQ(ClampToWorkArea({0, 0, 1920, 1040}, area), std::nullopt);
    EXPECT_EQ(ClampToWorkArea({1000, 100, 2020, 700}, area), (ScreenRect{900, 100, 1920, 700}));
    // Above the work area: down to its top. Wider than it: its width from its left edge.
    EXPECT_EQ(ClampToWorkArea({100, -40, 900, 560}, area), (ScreenRect{100, 0, 900, 600}));
    EXPECT_EQ(ClampToWorkArea({300, 50, 2500, 650}, area), (ScreenRect{0, 50, 1920, 650}));
    // A taskbar on the left: a window at x = 0 moves right to its edge.
    EXPECT_EQ(ClampToWorkArea({0, 20, 800, 620}, {48, 0, 1920, 1080}), (ScreenRect{48, 20, 848, 620}));
    // A degenerate work area still leaves a window of one pixel.
    EXPECT_EQ(ClampToWorkArea({5, 5, 50, 50}, {0, 0, 0, 0}), (ScreenRect{0, 0, 1, 1}));
}

TEST(SingleInstancePathsTest, UsesThePrivateRuntimeFolderOrFallsBackToOne) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const std::string base = root.path().toStdString();
    const std::string runtime = base + "/run";
    ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
    const auto inRuntime = singleInstancePaths(runtime.c_str(), getuid(), base);
    ASSERT_TRUE(inRuntime);
    EXPECT_EQ(inRuntime->lockPath, runtime + "/Quorvinel_SingleInstance_Mutex_v1.lock");
    EXPECT_EQ(inRuntime->socketPath, runtime + "/Quorvinel_SingleInstance_Mutex_v1.sock");

    const std::string fallback = base + "/quorvinel-" + std::to_string(getuid());
    struct Case { const char* name; std::string runtimeDir; };
    const std::string longDir = runtime + "/" + std::string(80, 'd');
    ASSERT_EQ(mkdir(longDir.c_str(), 0700), 0);
    const std::string shared = base + "/shared";
    ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
    ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
    const Case cases[] = {
        {"unset", ""},
        {"relative", "run"},
        {"a socket path over 107 bytes", longDir},
        {"writable by others", shared},
        {"missing", base + "/missing"},
    };
    for (const Case& c : cases) {
        const auto paths = singleInstancePaths(c.runtimeDir.empty() ? nullptr : c.runtimeDir.c_str(), getuid(), base);
        ASSERT_TRUE(paths) << c.name;
        EXPECT_EQ(paths->folder, fallback) << c.name;
        EXPECT_LE(paths->socketPath.size(), 107u) << c.name;
    }
    struct stat info {};
    ASSERT_EQ(lstat(fallback.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A fallback folder others may write is refused rather than shared.
    ASSERT_EQ(chmod(fallback.c_str(), 0777), 0);
    EXPECT_EQ(singleInstancePaths(nullptr, getuid(), base), std::nullopt);
}

TEST(SingleInstanceLockTest, OneHolderAtATime) {
    QTemporaryDir root;
    const std::string path = root.filePath("x.lock").toStdString();
    SingleInstanceLock first, second;
    EXPECT_EQ(first.claim(path), SingleInstanceLock::Claim::First);
    EXPECT_EQ(second.claim(path), SingleInstanceLock::Claim::Running);
    first.release();
    EXPECT_EQ(second.claim(path), SingleInstanceLock::Claim::First);
    EXPECT_EQ(SingleInstanceLock().claim(root.filePath("no/such/folder.lock").toStdString()),
              SingleInstanceLock::Claim::Unavailable);
}

// A start that takes the lock while the first instance is still ending
// stays reachable once that instance's objects are gone.
TEST(SingleInstanceLockTest, TheEndingInstanceLeavesTheNextOnesSocketInPlace) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const std::optional<SingleInstancePaths> paths = singleInstancePaths(root.path().toUtf8().constData(), getuid());
    ASSERT_TRUE(paths);
    const QString socket = QString::fromStdString(paths->socketPath);

    SingleInstanceLock ending;
    auto endingRequests = std::make_unique<ShowRequestServer>();
    ASSERT_EQ(ending.claim(paths->lockPath), SingleInstanceLock::Claim::First);
    ASSERT_TRUE(endingRequests->listen(socket));
    endSingleInstance(*endingRequests, ending);

    SingleInstanceLock next;
    ShowRequestServer nextRequests;
    int raised = 0;
    nextRequests.setTarget([&raised] { ++raised; });
    ASSERT_EQ(next.claim(paths->lockPath), SingleInstanceLock::Claim::First);
    ASSERT_TRUE(nextRequests.listen(socket));
    endingRequests.reset();  // the ending process exits

    ASSERT_TRUE(sendShowExistingInstance(paths->socketPath, 1, std::chrono::milliseconds(0)));
    EXPECT_TRUE(quorvinel::test::spinUntil([&raised] { return raised == 1; }));
}
