#include "core/channels/method_channel.h"
#include "core/log/app_log_service.h"
#include "core/media/media_fullscreen_registry.h"
#include "desktop/desktop_tray_service.h"
#include "core/prefs/json_file_preferences_platform.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "desktop/desktop_window_service.h"
#include "desktop/quick_window_manager.h"
#include "desktop/x11/icon_file.h"
#include "support/fake_clock.h"
#include "support/fake_window_manager.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QQuickWindow>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using quorvinel::DesktopWindowService;
using quorvinel::MediaFullscreenRegistry;
using quorvinel::MethodChannel;
using quorvinel::PreferenceMap;
using quorvinel::Task;
using quorvinel::test::runTask;
using quorvinel::test::spinUntil;

namespace {

using FakeWindow = quorvinel::test::FakeWindowManager;

struct DesktopWindowServiceTest : ::testing::Test {
    FakeWindow window;
    DesktopWindowService service;
    int fits = 0;
    QList<int> exits;
    bool tray = true;
    // While set, every fit waits for it: a transition held at its await.
    std::optional<quorvinel::Completer<void>> fitGate;

    void SetUp() override {
        service.setWindowManager(&window);
        service.setTrayAvailable([this] { return tray; });
        service.setProcessExit([this](int code) { exits << code; });
        MethodChannel::setHandler("quorvinel/window_safety", [this](const QString&, const QVariant&) -> Task<QVariant> {
            ++fits;
            window.calls << "fit";
            if (fitGate) co_await fitGate->task();
            co_return QVariant(true);
        });
    }
    void TearDown() override { MethodChannel::removeHandler("quorvinel/window_safety"); }
};

const QStringList kSetUp = {"preventClose:1", "size:1280x820", "center", "min:720x480", "skipTaskbar:0", "title:Quorvinel"};

}  // namespace

TEST_F(DesktopWindowServiceTest, NormalStartConfiguresThenShowsFocusesAndMaximises) {
    window.maximized = true;
    runTask(service.ensureInitialized(false));
    ASSERT_TRUE(spinUntil([&] { return window.calls.contains("maximize"); }));
    QStringList expected = {"preventClose:1", "unmaximize"};
    expected += kSetUp.mid(1);
    expected += {"skipTaskbar:0", "show", "focus", "fullScreen:0", "maximize"};
    EXPECT_EQ(window.calls, expected);
    EXPECT_EQ(fits, 0) << "a maximised window is not fitted";

    // A second call does nothing, whatever its flag.
    window.calls.clear();
    runTask(service.ensureInitialized(true));
    EXPECT_TRUE(window.calls.isEmpty());
}

TEST_F(DesktopWindowServiceTest, HiddenStartHidesToTrayOrMinimisesWithoutOne) {
    runTask(service.ensureInitialized(true));
    ASSERT_TRUE(spinUntil([&] { return window.calls.contains("hide"); }));
    EXPECT_EQ(window.calls, kSetUp + QStringList({"skipTaskbar:1", "hide"}));

    FakeWindow other;
    DesktopWindowService noTray;
    noTray.setWindowManager(&other);
    noTray.setTrayAvailable([] { return false; });
    runTask(noTray.ensureInitialized(true));
    EXPECT_EQ(other.calls.mid(kSetUp.size()), QStringList({"show", "minimize"}));
}

TEST_F(DesktopWindowServiceTest, ShowAndFocusFitsUnlessMaximisedOrInMediaFullScreen) {
    runTask(service.showAndFocus(false));
    EXPECT_EQ(fits, 1);
    window.maximized = true;
    runTask(service.showAndFocus(false));
    EXPECT_EQ(fits, 1);

    window.maximized = false;
    const int token = MediaFullscreenRegistry::instance().acquire();
    window.calls.clear();
    runTask(service.showAndFocus(false));
    EXPECT_EQ(window.calls, QStringList({"skipTaskbar:0", "show", "focus"})) << "full screen stays as it is";
    EXPECT_EQ(fits, 1);
    MediaFullscreenRegistry::instance().release(token);
}

// Closing drives the real window under the offscreen platform: the manager
// turns the close into a request, and the service decides.
struct DesktopWindowServiceRealWindowTest : DesktopWindowServiceTest {
    QQuickWindow quickWindow;
    quorvinel::QuickWindowManager manager{&quickWindow};
    quorvinel::test::FakeClock clock;

    void SetUp() override {
        DesktopWindowServiceTest::SetUp();
        service.setWindowManager(&manager);
        runTask(service.ensureInitialized(false));
        ASSERT_TRUE(spinUntil([&] { return quickWindow.isVisible(); }));
    }
};

TEST_F(DesktopWindowServiceRealWindowTest, TheSystemTitleBarIsHidden) {
    EXPECT_TRUE(quickWindow.flags().testFlag(Qt::FramelessWindowHint)) << "the app draws its own window buttons";
    manager.setTitleBarHidden(false);
    EXPECT_FALSE(quickWindow.flags().testFlag(Qt::FramelessWindowHint));
}

TEST_F(DesktopWindowServiceRealWindowTest, CloseHidesToTrayUntilExitThenProcessEnds) {
    EXPECT_FALSE(quickWindow.close()) << "the window stays";
    ASSERT_TRUE(spinUntil([&] { return !quickWindow.isVisible(); }));
    clock.advance(1000ms);
    EXPECT_TRUE(exits.isEmpty()) << "hidden to the tray, still running";

    runTask(service.showAndFocus());
    EXPECT_TRUE(quickWindow.isVisible());
    runTask(service.exitApplication());
    EXPECT_FALSE(quickWindow.isVisible()) << "exit closes the window for real";
    clock.advance(349ms);
    EXPECT_TRUE(exits.isEmpty()) << "the process ends 350 ms after the close";
    clock.advance(1ms);
    EXPECT_EQ(exits, QList<int>({0}));
}

TEST_F(DesktopWindowServiceRealWindowTest, CloseWithoutTrayExits) {
    tray = false;
    quickWindow.close();
    clock.advance(350ms);
    EXPECT_EQ(exits, QList<int>({0}));
}

TEST_F(DesktopWindowServiceTest, MessagesCompactModeNarrowsTheWindowAndRestoresIt) {
    runTask(service.enterMessagesCompactMode());
    EXPECT_TRUE(service.isMessagesCompactMode());
    EXPECT_EQ(window.calls,
              QStringList({"onTop:0", "skipTaskbar:0", "show", "fullScreen:0", "min:380x620", "size:430x820", "fit", "focus"}));
    EXPECT_EQ(fits, 1);
    // Entering again only brings the window up.
    window.calls.clear();
    runTask(service.enterMessagesCompactMode());
    EXPECT_EQ(window.calls, QStringList({"skipTaskbar:0", "show", "focus"}));

    window.calls.clear();
    runTask(service.exitMessagesCompactMode());
    EXPECT_FALSE(service.isMessagesCompactMode());
    EXPECT_EQ(window.calls, QStringList({"onTop:0", "min:720x480", "fullScreen:0", "size:1280x820", "pos:40,30", "fit",
                                         "skipTaskbar:0", "show", "focus"}));
    EXPECT_EQ(fits, 2);

    // A maximised window comes back maximised, without a fit.
    window.maximized = true;
    runTask(service.enterMessagesCompactMode());
    EXPECT_TRUE(window.calls.contains("unmaximize"));
    window.calls.clear();
    runTask(service.exitMessagesCompactMode());
    EXPECT_EQ(window.calls, QStringList({"onTop:0", "min:720x480", "fullScreen:0", "maximize", "skipTaskbar:0", "show", "focus"}));
    EXPECT_EQ(fits, 3);
}

TEST_F(DesktopWindowServiceTest, FollowsMediaFullScreen) {
    runTask(service.ensureInitialized(false));
    ASSERT_TRUE(spinUntil([&] { return window.maximized; }));
    window.calls.clear();
    const int a = MediaFullscreenRegistry::instance().acquire();
    const int b = MediaFullscreenRegistry::instance().acquire();
    ASSERT_TRUE(spinUntil([&] { return window.fullScreen; }));
    MediaFullscreenRegistry::instance().release(a);
    EXPECT_TRUE(window.fullScreen) << "one token is still held";
    MediaFullscreenRegistry::instance().release(b);
    ASSERT_TRUE(spinUntil([&] { return !window.fullScreen; }));
    EXPECT_TRUE(window.maximized);
    EXPECT_EQ(service.revision(), 2);
}

TEST(DesktopTrayServiceTest, MenuKeysCallTheirActionsAndTheMenuFollowsTheLanguage) {
    quorvinel::test::TempAppData appData;
    quorvinel::resetServicesForTesting();
    quorvinel::PreferencesStore::resetInstanceForTesting();
    quorvinel::DesktopTrayService tray;
    QStringList called;
    tray.setActions([&] { called << "show"; }, [&] { called << "hide"; }, [&] { called << "exit"; });
    runTask(tray.ensureInitialized());
    ASSERT_TRUE(tray.isInitialized());
    QStringList labels;
    for (QAction* action : tray.menu()->actions()) {
        if (action->isSeparator()) labels << "-";
        else labels << action->text();
    }
    EXPECT_EQ(labels, QStringList({"Открыть Quorvinel", "Скрыть в фон", "-", "Выйти"}));
    EXPECT_EQ(tray.trayIcon()->toolTip(), "Quorvinel работает в фоне");
    for (QAction* action : tray.menu()->actions()) {
        if (!action->isSeparator()) action->trigger();
    }
    tray.activateMenuKey("unknown");
    EXPECT_EQ(called, QStringList({"show", "hide", "exit"}));

    // Without an icon file the stand-in is painted at whatever size is asked.
    for (int side : {16, 22, 48}) {
        const QImage image = tray.trayIcon()->icon().pixmap(side, side).toImage();
        ASSERT_EQ(image.size(), QSize(side, side));
        EXPECT_EQ(image.pixelColor(side / 10, side / 2).name(), "#6c5ce7") << side;
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << side;
    }

    struct Row { const char* language; QStringList labels; const char* tooltip; };
    const Row rows[] = {
        {"en", {"Open Quorvinel", "Hide to background", "-", "Exit"}, "Quorvinel is running in the background"},
        {"uk", {"Відкрити Quorvinel", "Сховати у фон", "-", "Вийти"}, "Quorvinel працює у фоні"},
        {"ru", {"Открыть Quorvinel", "Скрыть в фон", "-", "Выйти"}, "Quorvinel работает в фоне"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        quorvinel::AppSettings::instance().setLocaleCode(row.language);
        QStringList shown;
        for (QAction* action : tray.menu()->actions()) shown << (action->isSeparator() ? "-" : action->text());
        EXPECT_EQ(shown, row.labels);
        EXPECT_EQ(tray.trayIcon()->toolTip(), QString::fromUtf8(row.tooltip));
    }
    quorvinel::resetServicesForTesting();
}

// Each compact mode saves the window as it found it and gives it back.
TEST_F(DesktopWindowServiceTest, CompactPlayerModeSavesAndRestoresTheWindow) {
    struct Row {
        const char* name;
        bool maximized;
        QStringList enter;
        QStringList exit;
    };
    const Row rows[] = {
        {"normal window",
         false,
         {"skipTaskbar:0", "show", "fullScreen:0", "min:360x214", "size:460x278", "center", "fit", "onTop:1", "focus"},
         {"onTop:0", "min:720x480", "fullScreen:0", "size:1280x820", "pos:40,30", "fit", "skipTaskbar:0", "show", "focus"}},
        {"maximised window",
         true,
         {"skipTaskbar:0", "show", "fullScreen:0", "unmaximize", "min:360x214", "size:460x278", "center", "fit", "onTop:1",
          "focus"},
         {"onTop:0", "min:720x480", "fullScreen:0", "maximize", "skipTaskbar:0", "show", "focus"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        window.maximized = row.maximized;
        window.calls.clear();
        const int revision = service.revision();
        runTask(service.enterCompactPlayerMode());
        EXPECT_TRUE(service.isCompactPlayerMode());
        EXPECT_EQ(window.calls, row.enter);
        EXPECT_EQ(service.revision(), revision + 1);
        window.calls.clear();
        runTask(service.enterCompactPlayerMode());
        EXPECT_EQ(window.calls, QStringList({"skipTaskbar:0", "show", "focus"})) << "already on: only brought up";
        window.calls.clear();
        runTask(service.exitCompactPlayerMode());
        EXPECT_FALSE(service.isCompactPlayerMode());
        EXPECT_EQ(window.calls, row.exit);
        EXPECT_EQ(service.revision(), revision + 2);
    }
    // Leaving while off still brings the window back to normal, without moving it.
    window.calls.clear();
    runTask(service.exitCompactPlayerMode());
    EXPECT_EQ(window.calls, QStringList({"onTop:0", "min:720x480", "fullScreen:0", "skipTaskbar:0", "show", "focus"}));
}

TEST_F(DesktopWindowServiceTest, EachCompactModeLeavesTheOtherFirst) {
    window.geometry = QRect(100, 50, 1000, 700);
    runTask(service.enterMessagesCompactMode());
    window.geometry = QRect(300, 0, 430, 820);
    window.calls.clear();
    runTask(service.enterCompactPlayerMode());
    EXPECT_FALSE(service.isMessagesCompactMode());
    EXPECT_TRUE(service.isCompactPlayerMode());
    // The messages geometry comes back first; the player saves what it finds then.
    EXPECT_EQ(window.calls.mid(0, 6), QStringList({"onTop:0", "min:720x480", "fullScreen:0", "size:1000x700", "pos:100,50", "fit"}));
    window.geometry = QRect(100, 50, 1000, 700);
    runTask(service.enterMessagesCompactMode());
    EXPECT_TRUE(service.isMessagesCompactMode());
    EXPECT_FALSE(service.isCompactPlayerMode());
    EXPECT_FALSE(window.onTop) << "the messages window is not kept on top";
    window.calls.clear();
    runTask(service.exitMessagesCompactMode());
    EXPECT_TRUE(window.calls.contains("size:1000x700"));
}

// Operations started from different places run one after another: a
// compact player asked for during a messages transition still leaves the
// messages mode, so the two modes never hold at once.
TEST_F(DesktopWindowServiceTest, ModeOperationsRunOneAfterAnother) {
    bool bothOn = false;
    QObject::connect(&service, &DesktopWindowService::revisionChanged, &service,
                     [&] { bothOn = bothOn || (service.isMessagesCompactMode() && service.isCompactPlayerMode()); });
    fitGate.emplace();
    auto messages = service.enterMessagesCompactMode();
    ASSERT_TRUE(spinUntil([&] { return fits == 1; })) << "held in its fit";
    auto player = service.enterCompactPlayerMode();
    auto dropped = service.exitMessagesCompactMode();
    EXPECT_TRUE(dropped.isReady()) << "a messages call during a messages transition is dropped";
    QCoreApplication::processEvents();
    EXPECT_EQ(fits, 1) << "the player waits for the messages transition";
    auto gate = *fitGate;
    fitGate.reset();
    gate.complete();
    runTask(messages);
    runTask(player);
    EXPECT_TRUE(service.isCompactPlayerMode());
    EXPECT_FALSE(service.isMessagesCompactMode());
    EXPECT_FALSE(bothOn);
}

TEST_F(DesktopWindowServiceTest, AnExitInTheMiddleOfATransitionStopsItAndFlushesBeforeEnding) {
    quorvinel::test::FakeClock clock;
    quorvinel::Completer<void> flushed;
    int flushes = 0;
    service.setExitFlush([&] {
        ++flushes;
        return flushed.task();
    });
    fitGate.emplace();
    auto player = service.enterCompactPlayerMode();
    ASSERT_TRUE(spinUntil([&] { return fits == 1; }));
    runTask(service.exitApplication());
    fitGate->complete();
    runTask(player);
    const QStringList afterClose = window.calls.mid(window.calls.indexOf("close") + 1);
    EXPECT_TRUE(afterClose.isEmpty()) << afterClose.join(' ').toStdString();
    runTask(service.showAndFocus());
    EXPECT_FALSE(window.visible) << "nothing shows the window again once exiting";

    clock.advance(350ms);
    ASSERT_TRUE(spinUntil([&] { return flushes == 1; }));
    EXPECT_TRUE(exits.isEmpty()) << "the end waits for the log and the preferences";
    flushed.complete();
    ASSERT_TRUE(spinUntil([&] { return !exits.isEmpty(); }));
    EXPECT_EQ(exits, QList<int>({0}));
}

// The real exit flush: preferences written just before the exit, still on
// their way to the worker that writes the file (held inside its first file
// write here), are on disk when the process is told to end.
TEST_F(DesktopWindowServiceTest, TheExitWritesThePreferencesStillOnTheirWayBeforeTheProcessEnds) {
    quorvinel::test::TempAppData appData;
    quorvinel::test::FakeClock clock;
    QSemaphore held;
    quorvinel::PreferencesStore::resetInstanceForTesting([&held] {
        auto platform = std::make_shared<quorvinel::JsonFilePreferencesPlatform>();
        platform->setWriteProbeForTesting([&held, first = true](int) mutable {
            if (std::exchange(first, false)) held.acquire();
        });
        return platform;
    });
    auto store = runTask(quorvinel::PreferencesStore::instance());
    QByteArray onDiskAtTheEnd;
    service.setProcessExit([&](int code) {
        exits << code;
        QFile file(quorvinel::JsonFilePreferencesPlatform::defaultFilePath());
        if (file.open(QIODevice::ReadOnly)) onDiskAtTheEnd = file.readAll();
    });
    std::vector<Task<bool>> writes;
    for (int i = 1; i <= 20; ++i) writes.push_back(store->setInt("volume", i));
    writes.push_back(store->setString("last", "written just before the exit"));

    runTask(service.exitApplication());
    clock.advance(350ms);
    QCoreApplication::processEvents();
    EXPECT_TRUE(exits.isEmpty()) << "the end waits for the preferences";
    held.release();
    ASSERT_TRUE(spinUntil([&] { return !exits.isEmpty(); }));
    const PreferenceMap stored = quorvinel::JsonFilePreferencesPlatform::decode(onDiskAtTheEnd);
    const auto at = [&](const char* key) { return stored.at(quorvinel::PreferencesStore::kKeyPrefix + key); };
    ASSERT_EQ(stored.size(), 2u) << onDiskAtTheEnd.toStdString();
    EXPECT_EQ(at("volume"), quorvinel::PreferenceValue(qint64(20)));
    EXPECT_EQ(at("last"), quorvinel::PreferenceValue(QStringLiteral("written just before the exit")));
    for (const Task<bool>& write : writes) EXPECT_TRUE(write.isReady() && runTask(write));
    quorvinel::PreferencesStore::resetInstanceForTesting();
}

TEST_F(DesktopWindowServiceTest, MediaFullScreenInACompactModeOnlyBringsTheWindowUp) {
    runTask(service.ensureInitialized(false));
    ASSERT_TRUE(spinUntil([&] { return window.maximized; }));
    runTask(service.enterCompactPlayerMode());
    window.calls.clear();
    const int token = MediaFullscreenRegistry::instance().acquire();
    ASSERT_TRUE(spinUntil([&] { return window.calls.contains("focus"); }));
    EXPECT_EQ(window.calls, QStringList({"skipTaskbar:0", "show", "focus"}));
    runTask(service.exitCompactPlayerMode());
    EXPECT_FALSE(window.fullScreen) << "no full screen until the registry changes again";
    window.calls.clear();
    MediaFullscreenRegistry::instance().release(token);
    ASSERT_TRUE(spinUntil([&] { return window.calls.contains("fullScreen:0"); }));
    const int again = MediaFullscreenRegistry::instance().acquire();
    ASSERT_TRUE(spinUntil([&] { return window.fullScreen; }));
    MediaFullscreenRegistry::instance().release(again);
    ASSERT_TRUE(spinUntil([&] { return !window.fullScreen; }));
}

TEST_F(DesktopWindowServiceTest, FailuresAreLoggedUnderTheirOperationAndTheModeIsUndone) {
    struct Row {
        const char* name;
        std::function<Task<QVariant>()> fit;
        const char* logged;  // null: nothing is logged
    };
    const Row rows[] = {
        {"runner without the method", [] () -> Task<QVariant> {
             throw quorvinel::methodNotImplemented("quorvinel/window_safety", "fitToWorkArea");
             co_return QVariant();
         }, nullptr},
        {"failing runner", []() -> Task<QVariant> {
             throw quorvinel::MethodChannelError("boom", "clamp failed");
             co_return QVariant();
         }, "[ERROR] DesktopWindowService.fitWindowToWorkArea.enterCompactPlayerMode"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MethodChannel::setHandler("quorvinel/window_safety", [&row](const QString&, const QVariant&) { return row.fit(); });
        testing::internal::CaptureStderr();
        runTask(service.enterCompactPlayerMode());
        runTask(service.exitCompactPlayerMode());
        runTask(quorvinel::AppLogService::instance().flush());
        const QString console = QString::fromStdString(testing::internal::GetCapturedStderr());
        if (row.logged) EXPECT_TRUE(console.contains(row.logged)) << console.toStdString();
        else EXPECT_FALSE(console.contains("[ERROR]")) << console.toStdString();
    }

    // A step that fails switches the mode off again so views leave the compact layout.
    window.failSize = true;
    const int revision = service.revision();
    testing::internal::CaptureStderr();
    runTask(service.enterCompactPlayerMode());
    runTask(quorvinel::AppLogService::instance().flush());
    const QString console = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_FALSE(service.isCompactPlayerMode());
    EXPECT_EQ(service.revision(), revision + 2);
    EXPECT_TRUE(console.contains("[ERROR] DesktopWindowService.enterCompactPlayerMode")) << console.toStdString();
}

TEST(DesktopTrayServiceTest, TheIconBesideTheProgramWinsAndNoneComesFromTheWorkingFolder) {
    struct Row { const char* name; QStringList present; QString expected; };
    const QString dir = "/opt/quorvinel";
    const Row rows[] = {
        {"icon beside the program over the logo", {":/assets/logo/logo.png", dir + "/app_icon.ico"}, dir + "/app_icon.ico"},
        {"built-in logo", {":/assets/logo/logo.png", dir + "/data/bundle/assets/logo/logo.png"}, ":/assets/logo/logo.png"},
        {"icon beside the program", {dir + "/app_icon.ico", dir + "/data/bundle/assets/logo/logo.png"}, dir + "/app_icon.ico"},
        {"bundled logo", {dir + "/data/bundle/assets/logo/logo.png"}, dir + "/data/bundle/assets/logo/logo.png"},
        {"only in the working folder", {"app_icon.ico", QDir::currentPath() + "/app_icon.ico"}, ""},
    };
    for (const Row& row : rows) {
        QStringList asked;
        const QString chosen = quorvinel::chooseTrayIcon(dir, [&](const QString& path) {
            asked << path;
            return row.present.contains(path);
        });
        EXPECT_EQ(chosen, row.expected) << row.name;
        for (const QString& path : asked) EXPECT_TRUE(path.startsWith(':') || path.startsWith(dir)) << path.toStdString();
    }
}

namespace {

bool imagePluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

}  // namespace

// The window's and the tray's icons are read by their own format's handler:
// a PNG read by name loads every image plugin installed, at start.
TEST(DesktopTrayServiceTest, IconFilesAreReadByTheirOwnFormatAlone) {
    if (imagePluginLoaded()) GTEST_SKIP() << "an image plugin is loaded already: run this case on its own (CTest does)";
    static const char kPng[] =
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x06\x00"
        "\x00\x00\xf4\x22\x7f\x8a\x00\x00\x00\x0e\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x42\xff\x01\x0f\xf9\x03"
        "\xfd\x85\x11\x99\x76\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Row { const char* name; QByteArray content; bool readable; };
    const Row rows[] = {
        {"logo.png", QByteArray(kPng, sizeof kPng - 1), true},
        {"broken.png", QByteArray("not a picture"), false},
        {"missing.png", QByteArray(), false},
    };
    for (const Row& row : rows) {
        const QString path = dir.filePath(QString::fromLatin1(row.name));
        if (!row.content.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(row.content);
        }
        const QIcon icon = quorvinel::iconFromImageFile(path);
        EXPECT_EQ(!icon.isNull(), row.readable) << row.name;
        if (row.readable) EXPECT_EQ(icon.availableSizes(), QList<QSize>({QSize(2, 1)})) << row.name;
    }
    EXPECT_FALSE(imagePluginLoaded());
}

TEST(DesktopTrayServiceTest, AFailedSetUpIsTriedAgainByTheNextCall) {
    quorvinel::test::TempAppData appData;
    quorvinel::DesktopTrayService tray;
    int attempts = 0;
    tray.setSetUpCheck([&] {
        if (++attempts == 1) throw std::runtime_error("no tray yet");
    });
    testing::internal::CaptureStderr();
    runTask(tray.ensureInitialized());
    runTask(quorvinel::AppLogService::instance().flush());
    const QString console = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_FALSE(tray.isInitialized());
    EXPECT_TRUE(console.contains("[ERROR] DesktopTrayService.ensureInitialized")) << console.toStdString();
    EXPECT_FALSE(console.contains("Tray initialized"));

    testing::internal::CaptureStderr();
    runTask(tray.ensureInitialized());
    runTask(quorvinel::AppLogService::instance().flush());
    EXPECT_TRUE(QString::fromStdString(testing::internal::GetCapturedStderr()).contains("[TRAY] Tray initialized"));
    EXPECT_TRUE(tray.isInitialized());
    EXPECT_EQ(tray.menu()->actions().size(), 4);
    runTask(tray.ensureInitialized());
    EXPECT_EQ(attempts, 2) << "set up once it succeeded";
}

TEST_F(DesktopWindowServiceRealWindowTest, TheCompactPlayerWindowIsSmallAndStaysOnTop) {
    ASSERT_TRUE(spinUntil([&] { return quickWindow.windowStates().testFlag(Qt::WindowMaximized); }))
        << "a normal start ends maximised";
    runTask(service.enterCompactPlayerMode());
    EXPECT_EQ(quickWindow.size(), QSize(460, 278));
    EXPECT_EQ(quickWindow.minimumSize(), QSize(360, 214));
    EXPECT_TRUE(quickWindow.flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(quickWindow.windowStates().testFlag(Qt::WindowMaximized));
    runTask(service.exitCompactPlayerMode());
    EXPECT_FALSE(quickWindow.flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(quickWindow.minimumSize(), QSize(720, 480));
    EXPECT_TRUE(quickWindow.windowStates().testFlag(Qt::WindowMaximized)) << "maximised again, as it was";
}
