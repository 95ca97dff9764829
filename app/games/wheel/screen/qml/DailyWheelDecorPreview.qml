import QtQuick
import QtQuick.Shapes
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Games.Wheel

// The large preview of a won decoration: a rounded tile for headers and
// backgrounds, a circle for frames and avatars, lit in the rarity's colour.
Item {
    id: preview
    property var prize: ({})
    property bool animate: false
    readonly property string type: preview.prize.type || ""
    readonly property bool wide: preview.type === "profile_header" || preview.type === "profile_background"
    readonly property string path: DailyWheelViews.decorPreviewPath(preview.prize, !AppColors.dark)
    readonly property color tint: DailyWheelViews.rarityColor(preview.prize.rarity || "")

    objectName: "daily-wheel-decor-preview"

    Item {
        id: tile
        anchors.centerIn: parent
        width: preview.wide ? preview.width : Math.min(preview.width, preview.height)
        height: preview.wide ? preview.height * 0.62 : width
        SoftShadow {
            z: -1
            anchors.fill: parent
            color: preview.tint
            shadowOpacity: 0.46
            cornerRadius: shape.radius
            blurRadius: 20
        }
        // The ground: a round gradient from the middle, its radius half the
        // shorter side, dark beyond it.
        RoundedClip {
            anchors.fill: parent
            radius: shape.radius
            Shape {
                id: ground
                objectName: "daily-wheel-decor-preview-ground"
                anchors.fill: parent
                ShapePath {
                    strokeWidth: -1
                    strokeColor: "transparent"
                    fillGradient: RadialGradient {
                        centerX: ground.width / 2
                        centerY: ground.height / 2
                        centerRadius: Math.min(ground.width, ground.height) / 2
                        focalX: ground.width / 2
                        focalY: ground.height / 2
                        GradientStop { position: 0; color: Qt.alpha(preview.tint, 0.34) }
                        GradientStop { position: 1; color: Qt.rgba(0x0A / 255, 0x10 / 255, 0x22 / 255, 0.93) }
                    }
                    startX: 0
                    startY: 0
                    PathLine { x: ground.width; y: 0 }
                    PathLine { x: ground.width; y: ground.height }
                    PathLine { x: 0; y: ground.height }
                    PathLine { x: 0; y: 0 }
                }
            }
        }
        Rectangle {
            id: shape
            anchors.fill: parent
            radius: preview.wide ? 18 : width / 2
            color: "transparent"
            border.width: 1.5
            border.color: Qt.alpha(preview.tint, 0.82)
        }
        RoundedClip {
            anchors.fill: parent
            anchors.margins: 1
            radius: preview.wide ? 17 : width / 2
            DailyWheelDecorPicture {
                anchors.fill: parent
                visible: preview.path.length > 0
                path: visible ? preview.path : ""
                fit: preview.type === "profile_frame" ? "contain" : "cover"
                wide: preview.wide
                header: preview.type === "profile_header"
                animate: preview.animate
            }
        }
        AppIcon {
            anchors.centerIn: parent
            visible: preview.path.length === 0
            name: DailyWheelViews.decorPreviewIcon(preview.prize)
            size: 54
            color: preview.tint
        }
    }
}
