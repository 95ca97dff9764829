import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// An action tile of the wheel's top bar (RESET): icon or progress ring over
// its label; faded while it has no action and is not busy.
Rectangle {
    // Sizes its texts with its own (capped) text scale.
    AppTextScale.factor: 1
    id: tile
    property string icon
    property string label
    property color accent: AppColors.primary
    property bool busy: false
    property var tapAction: null
    property bool animationsAllowed: true
    property real fontScale: AppSettings.fontScale
    readonly property real textScale: DailyWheelViews.headerTextScale(tile.fontScale)

    readonly property bool active: tile.tapAction !== null && tile.tapAction !== undefined
    enabled: tile.active
    implicitWidth: 50
    implicitHeight: 72
    radius: 19
    opacity: tile.active || tile.busy ? 1 : 0.48
    Behavior on opacity {
        enabled: tile.animationsAllowed
        NumberAnimation { duration: 160 }
    }
    gradient: Gradient {
        GradientStop { position: 0; color: Qt.alpha(tile.accent, AppColors.dark ? 0.22 : 0.14) }
        GradientStop { position: 1; color: Qt.alpha(AppColors.surface, AppColors.dark ? 0.18 : 0.5) }
    }
    border.width: 1
    border.color: Qt.alpha(tile.accent, 0.34)
    ToolTip.visible: tapArea.containsMouse
    ToolTip.text: tile.label

    AppGlow {
        objectName: "daily-wheel-action-glow"
        z: -1
        anchors.fill: parent
        color: Qt.alpha(tile.accent, AppColors.dark ? 0.3 : 0.16)
        glowRadius: 10
        cornerRadius: tile.radius
    }

    Column {
        anchors.centerIn: parent
        spacing: 5
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 25
            height: 25
            AppBusyIndicator {
                objectName: "daily-wheel-action-busy"
                anchors.centerIn: parent
                width: 22
                height: 22
                visible: tile.busy
                running: tile.busy
                color: tile.accent
            }
            AppIcon {
                anchors.centerIn: parent
                visible: !tile.busy
                name: tile.icon
                size: 25
                color: tile.accent
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: tile.width - 6
            horizontalAlignment: Text.AlignHCenter
            text: tile.label
            textFormat: Text.PlainText
            font.pixelSize: 8 * tile.textScale
            font.weight: Font.Black
            font.letterSpacing: 0.4
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 5
            maximumLineCount: 1
            color: DailyWheelViews.mix(tile.accent, AppColors.surfaceForeground, 0.28)
        }
    }
    MouseArea {
        id: tapArea
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: tile.active ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            const tap = tile.tapAction;
            if (tap)
                tap();
        }
    }
}
