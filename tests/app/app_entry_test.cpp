#include "app_entry.h"
#include "support/run_task.h"
#include "support/sanitized_heap.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

#include <malloc.h>

#include <cstdlib>

namespace {

// Whether a large block is mapped on its own rather than taken from the
// heap. A freed mapped block raises glibc's own threshold past its size, so
// the second block comes from the heap unless the threshold is fixed.
bool largeBlockMappedOnItsOwn() {
    constexpr size_t kSize = 1 << 20;
    std::free(std::malloc(kSize));
    const size_t mappedBefore = mallinfo2().hblks;
    void* block = std::malloc(kSize);
    const bool mapped = mallinfo2().hblks > mappedBefore;
    std::free(block);
    return mapped;
}

// startApp starts the process-wide services once; each case needs a process
// of its own, as CTest runs them.
bool claimProcess() {
    static bool claimed = false;
    return !std::exchange(claimed, true);
}

struct Started {
    quorvinel::test::TempAppData appData;
    QQuickView window;
    int firstFrames = 0;
    bool largeBlocksMappedAtFirstFrame = false;
    bool bootScreenAtFirstFrame = false;
    // A turn of the event loop came while the root view was being made.
    bool turnWhileRootMade = false;
    QTimer turns;

    void start(QStringList arguments) {
        window.resize(1280, 720);
        QObject::connect(&turns, &QTimer::timeout, &turns, [this] {
            if (rootLoaded()) return turns.stop();
            const QQmlIncubationController* making = window.engine()->incubationController();
            if (making && making->incubatingObjectCount() > 0) turnWhileRootMade = true;
        });
        turns.start(0);
        quorvinel::AppHost host;
        host.window = &window;
        host.arguments = std::move(arguments);
        host.firstFrameReady = [this] {
            ++firstFrames;
            largeBlocksMappedAtFirstFrame = largeBlockMappedOnItsOwn();
            // The window may have drawn its ground before the root view was
            // made: the first frame is the one that shows the boot screen.
            bootScreenAtFirstFrame = rootLoaded() && window.rootObject()->findChild<QObject*>("bootStatus");
            if (!window.isVisible()) window.show();
        };
        quorvinel::startApp(host);
    }
    bool rootLoaded() const {
        return window.status() == QQuickView::Ready && window.rootObject() &&
               window.rootObject()->objectName() == QStringLiteral("appRoot");
    }
};

}  // namespace

TEST(AppEntryTest, NormalStartLoadsTheRootViewAndShowsTheWindowOnItsFirstFrame) {
    if (!claimProcess()) GTEST_SKIP() << "needs a process of its own";
    Started app;
    app.start({});
    ASSERT_TRUE(quorvinel::test::spinUntil([&] { return app.firstFrames == 1; }, std::chrono::seconds(30)));
    EXPECT_TRUE(app.window.isVisible());
    EXPECT_TRUE(app.rootLoaded()) << app.window.errors().size();
    EXPECT_TRUE(app.bootScreenAtFirstFrame);
    EXPECT_TRUE(app.turnWhileRootMade) << "the root view is made a slice a turn, not in one go";
    EXPECT_EQ(app.window.title(), "Quorvinel");
    // The start's large blocks are reused from the heap up to the first
    // frame; after it they are mapped on their own.
    if (quorvinel::test::heapIsGlibcs()) {
        EXPECT_FALSE(app.largeBlocksMappedAtFirstFrame);
        EXPECT_TRUE(largeBlockMappedOnItsOwn());
    }
    // The boot screen gives way to the root shell.
    QObject* root = app.window.rootObject();
    EXPECT_TRUE(quorvinel::test::spinUntil([&] { return root->findChild<QObject*>("legacyRootScreenState"); },
                                           std::chrono::seconds(30)));
    EXPECT_TRUE(quorvinel::test::spinUntil([&] { return !root->findChild<QObject*>("bootStatus"); },
                                           std::chrono::seconds(30)));
}

TEST(AppEntryTest, HiddenStartLoadsTheRootViewAndStaysHidden) {
    if (!claimProcess()) GTEST_SKIP() << "needs a process of its own";
    Started app;
    app.start({QStringLiteral("--hidden")});
    ASSERT_TRUE(quorvinel::test::spinUntil([&] { return app.rootLoaded(); }, std::chrono::seconds(30)));
    // The start is over once the view tree is up; one more turn of the loop
    // for anything it posted.
    QCoreApplication::processEvents();
    EXPECT_FALSE(app.window.isVisible() && app.window.visibility() != QWindow::Minimized)
        << "hidden: in the tray, or minimised where no tray exists";
    EXPECT_EQ(app.firstFrames, 0);
    EXPECT_TRUE(app.turnWhileRootMade) << "the root view is made a slice a turn, not in one go";
    if (quorvinel::test::heapIsGlibcs()) EXPECT_TRUE(largeBlockMappedOnItsOwn()) << "past the start's first-frame point";
    // No frame is drawn while hidden, and the boot still reaches the root shell.
    QObject* root = app.window.rootObject();
    EXPECT_TRUE(quorvinel::test::spinUntil([&] { return root->findChild<QObject*>("legacyRootScreenState"); },
                                           std::chrono::seconds(30)));
    EXPECT_EQ(app.firstFrames, 0);
}
