// Every decorative painter loads from QML and draws on a dark and a light
// surface; the picture goes to $QUORVINEL_SHOT_DIR as painters-gallery.png.

#include "core/service_reset.h"
#include "quick_test_window.h"
#include "support/view_shot.h"

#include <QImage>

namespace quorvinel {
namespace {

TEST(PaintersGallery, EveryPainterLoadsAndDrawsOnBothSurfaces) {
    resetServicesForTesting();
    test::UiTestWindow ui({1200, 760}, R"(
import QtQuick
import Quorvinel.Core.Ui
Row {
    anchors.fill: parent
    Repeater {
        model: [{ dark: true, ground: "#0B1626" }, { dark: false, ground: "#F4F7FB" }]
        Rectangle {
            id: surface
            required property var modelData
            required property int index
            objectName: "gallerySurface" + index
            readonly property bool dark: modelData.dark
            width: 600
            height: 760
            color: modelData.ground
            Flow {
                anchors.fill: parent
                anchors.margins: 12
                spacing: 12
                SegmentRingPainter { width: 96; height: 96; values: [5, 0, 3, 2]; colors: ["#4A90FF", "red", "#FFC86A", "#8B7DFF"]; trackColor: Qt.rgba(0.5, 0.5, 0.5, 0.2); thickness: 14 }
                DownloadProgressRingPainter { width: 48; height: 48; progress: 0.62; trackColor: Qt.rgba(0.5, 0.5, 0.5, 0.3) }
                ChronicleProgressRingPainter { width: 96; height: 96; progress: 0.7; color: "#4AD1FF"; dark: surface.dark }
                TournamentDialPainter { width: 96; height: 96; color: "#FF5C7A"; secondColor: "#FFC86A"; live: true }
                TournamentDialPainter { width: 96; height: 96; color: "#8B7DFF"; secondColor: "#4A90FF"; live: false }
                HonourRingPainter { width: 56; height: 56; color: "#FFC86A"; topThree: true }
                HonourRingPainter { width: 56; height: 56; color: "#4A90FF"; topThree: false }
                BadgeLightStreakPainter { width: 260; height: 96; color: "#4A90FF"; secondColor: "#8B5CF6"; dark: surface.dark }
                StarDustPainter { width: 160; height: 120; seed: 7; color: "#FF5C7A"; dark: surface.dark }
                Rectangle {
                    width: 160; height: 60; radius: 12; color: "#3B4B9A"
                    DiagonalHatchPainter { anchors.fill: parent; lineOpacity: 0.12 }
                }
                SlantedGridPainter { width: 160; height: 120; color: Qt.rgba(0.5, 0.6, 1, 0.35) }
                PodiumStreakPainter { width: 240; height: 120; phase: 0.3; colorA: "#FFC86A"; colorB: "#8B7DFF"; dark: surface.dark }
                WheelTabGlowPainter { width: 140; height: 120; glowColor: "#62DFFF"; dotColor: "#FFD979"; phase: 0.2 }
                GlowCardOrbitPainter { width: 200; height: 110 }
                PodiumHaloPainter { width: 110; height: 110; phase: 0.1; colorA: "#FFC86A"; colorB: "#8B7DFF"; colorC: "#62DFFF"; pulsing: true; emphasized: true; dark: surface.dark }
                BackdropSpecklePainter { width: 160; height: 60; dark: surface.dark }
                TrendSparklinePainter { width: 112; height: 34; values: [2, 4, 3, 6, 5, 8, 7, 9, 6, 10, 9, 12]; color: "#4AD1FF" }
                Item {
                    width: 360; height: 74
                    NotchedBarPainter {
                        anchors.fill: parent
                        notchWidth: 92; notchDepth: 31.32
                        fillColor: surface.dark ? Qt.rgba(12 / 255, 24 / 255, 42 / 255, 0.88) : Qt.rgba(1, 1, 1, 0.94)
                        borderColor: surface.dark ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(0.5, 0.55, 0.65, 0.74)
                        shadowColor: Qt.rgba(0, 0, 0, surface.dark ? 0.34 : 0.12)
                    }
                    NotchedBarClip {
                        anchors.fill: parent
                        notchWidth: 92; notchDepth: 31.32
                        Rectangle { anchors.fill: parent; color: Qt.rgba(0.29, 0.56, 1, 0.25) }
                    }
                }
            }
        }
    }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    // Each surface carries the painters: plenty of pixels off its ground.
    QImage picture;
    ASSERT_TRUE(test::spinUntil([&] {
        picture = ui.window.grabWindow();
        return !picture.isNull();
    }));
    for (int side = 0; side < 2; ++side) {
        const QColor ground = picture.pixelColor(side * 600 + 2, 758);
        int off = 0;
        for (int y = 0; y < 760; y += 2)
            for (int x = side * 600; x < side * 600 + 600; x += 2) off += picture.pixelColor(x, y) != ground;
        EXPECT_GT(off, 4000) << "surface " << side;
    }
    test::saveViewShot(ui.window, QStringLiteral("painters-gallery"));
}

}  // namespace
}  // namespace quorvinel
