// The app library as the runner starts it. Start-up runs once per process,
// so each case needs a process of its own; CTest runs every case alone.
#include "app_entry.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QQuickView>
#include <QStandardPaths>
#include <QTimer>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <QApplication>

#include <link.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// Whether a shared library whose file name contains `fragment` is mapped.
bool isMapped(const char* fragment) {
    struct Search {
        const char* fragment;
        bool found;
    } search{fragment, false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name && std::strstr(info->dlpi_name, s->fragment)) s->found = true;
            return 0;
        },
        &search);
    return search.found;
}

// The started app's window. Like the runner, main lets it go before the
// application object: its engine still compiles views on its loader thread
// after the first frame, and a process that ends with the engine alive
// tears the type registry down under that thread.
QQuickView* startedWindow = nullptr;

struct Mapped {
    bool libmpv = false;
    bool module = false;
};

Mapped mapped() { return {isMapped("/libmpv.so"), isMapped("/libquorvinel_mpv.so")}; }

template <class Pred>
bool spinUntil(Pred done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // The timed processEvents() never blocks: a timer wakes the blocking one.
    QTimer wake;
    wake.start(20);
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Starts the app once in this process and follows its log until the video
// back end reports ready.
void startAndFollow(const QStringList& arguments) {
    static bool started = false;
    if (started) GTEST_SKIP() << "start-up runs once per process; run this case on its own (CTest does)";
    started = true;

    ASSERT_FALSE(mapped().libmpv) << "libmpv is linked at load time";
    ASSERT_FALSE(mapped().module);

    QFile log(QCoreApplication::applicationDirPath() + QStringLiteral("/logs/quorvinel.log"));
    const qint64 offset = log.exists() ? log.size() : 0;
    const auto newLog = [&]() -> QString {
        if (!log.open(QIODevice::ReadOnly)) return {};
        log.seek(offset);
        const QString text = QString::fromUtf8(log.readAll());
        log.close();
        return text;
    };

    // Lives until the end of main, like the runner's window: the app's
    // services keep it.
    auto* window = new QQuickView;
    startedWindow = window;
    std::optional<Mapped> atViewTree, atFirstFrame;
    QObject::connect(window, &QQuickView::statusChanged, window, [&atViewTree](QQuickView::Status status) {
        if (status == QQuickView::Ready && !atViewTree) atViewTree = mapped();
    });
    quorvinel::AppHost host;
    host.window = window;
    host.arguments = arguments;
    host.firstFrameReady = [&atFirstFrame] {
        if (!atFirstFrame) atFirstFrame = mapped();
    };
    quorvinel::startApp(host);

    const QString videoLine = QStringLiteral("[VIDEO] Desktop video back end ready: libmpv client API");
    const QString videoError = QStringLiteral("DesktopVideoPlayerService.ensureInitialized");
    ASSERT_TRUE(spinUntil([&] { return newLog().contains(videoLine) || newLog().contains(videoError); }, 60'000))
        << newLog().toStdString();
    const QString text = newLog();
    ASSERT_TRUE(text.contains(videoLine)) << text.toStdString();

    // Nothing of libmpv while the view tree was built and the first frame drawn.
    ASSERT_TRUE(atViewTree.has_value());
    EXPECT_FALSE(atViewTree->libmpv);
    EXPECT_FALSE(atViewTree->module);
    const bool hidden = arguments.contains(QStringLiteral("--hidden"));
    if (hidden) {
        EXPECT_FALSE(atFirstFrame.has_value()) << "a hidden start draws no frame";
    } else {
        ASSERT_TRUE(atFirstFrame.has_value());
        EXPECT_FALSE(atFirstFrame->libmpv);
        EXPECT_FALSE(atFirstFrame->module);
    }
    // The BOOT line of the first frame comes before the back end's line.
    const QString bootLine = hidden ? QStringLiteral("[BOOT] Hidden start ready ")
                                    : QStringLiteral("[BOOT] First frame drawn ");
    const qsizetype boot = text.indexOf(bootLine);
    ASSERT_GE(boot, 0) << text.toStdString();
    EXPECT_LT(boot, text.indexOf(videoLine));
    EXPECT_EQ(text.count(QStringLiteral("[VIDEO]")), 1);
    EXPECT_TRUE(mapped().libmpv);
    EXPECT_TRUE(mapped().module);
}

TEST(AppStartTest, ShownStartLoadsThePlayerModuleAfterTheFirstFrame) { startAndFollow({}); }

TEST(AppStartTest, HiddenStartLoadsThePlayerModuleAfterStartUp) { startAndFollow({QStringLiteral("--hidden")}); }

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The web engine starts after the first frame and refuses root with its sandbox on.
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    ::testing::InitGoogleTest(&argc, argv);
    // As the runner does it.
    QtWebEngineQuick::initialize();
    QApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("QuorvinelAppStartTests"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quorvinel"));
    QStandardPaths::setTestModeEnabled(true);
    const int result = RUN_ALL_TESTS();
    delete startedWindow;
    return result;
}
