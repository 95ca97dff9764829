// The app's loading loops (the busy indicator, the image loading ring) move
// on the interface thread: the render thread draws no frame of its own for
// them. Frames it drew by itself, one after another, made every sync the
// interface thread asked for meanwhile wait for a whole frame.
#include "quick_test_window.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>

#include <atomic>

namespace quorvinel {
namespace {

using test::spinUntil;

TEST(LoopFramesTest, TheLoadingLoopsDrawOnlyFramesTheInterfaceThreadSynced) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const struct {
        const char* name;
        const char* scene;
    } cases[] = {
        {"busy indicator", "import QtQuick\nimport Quorvinel.Core.Ui\n"
                           "Item { anchors.fill: parent; AppBusyIndicator { running: true } }"},
        {"image loading ring", "import QtQuick\nimport Quorvinel.Core.Images\n"
                               "Item { anchors.fill: parent; ImageLoadingRing {} }"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::UiTestWindow ui(QSize(160, 160), c.scene);
        ASSERT_TRUE(ui.root);
        std::atomic<bool> synced{false};
        std::atomic<int> syncedFrames{0};
        std::atomic<int> ownFrames{0};
        QObject::connect(
            &ui.window, &QQuickWindow::beforeSynchronizing, &ui.window, [&] { synced = true; },
            Qt::DirectConnection);
        QObject::connect(
            &ui.window, &QQuickWindow::frameSwapped, &ui.window,
            [&] { ++(synced.exchange(false) ? syncedFrames : ownFrames); }, Qt::DirectConnection);
        ASSERT_TRUE(ui.show());
        ASSERT_TRUE(spinUntil([&] { return syncedFrames > 0; }));
        QElapsedTimer watched;
        watched.start();
        // The loop keeps moving (a dozen pictures or more) while no frame
        // comes that nobody synced.
        ASSERT_TRUE(spinUntil([&] { return syncedFrames > 12 || ownFrames > 0; }));
        EXPECT_EQ(ownFrames, 0) << "after " << syncedFrames << " synced frames";
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
        QObject::disconnect(&ui.window, nullptr, &ui.window, nullptr);
    }
}

}  // namespace
}  // namespace quorvinel
