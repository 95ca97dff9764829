import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// "ВСЕ · n": opens the list of all wins of the spin.
AbstractButton {
    // Sizes its texts with its own (capped) text scale.
    AppTextScale.factor: 1
    id: chip
    property int count: 0
    property color accent: "#8EDFFF"
    property bool stacked: false
    property real textScale: 1
    property var showAllAction: null
    // Held motion: hover, focus and press draw no tint.
    property bool motionReduced: false
    // Off for a copy that is leaving: other code finds only the shown chip.
    property bool keyed: true

    objectName: chip.keyed ? "dailyWheelReactionAll" : ""
    implicitWidth: Math.max(chip.stacked ? 72 : 80, face.width)
    implicitHeight: 44
    padding: 0
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Все выигрыши") + ": " + chip.count
    ToolTip.visible: chip.hovered
    ToolTip.text: qsTr("Все выигрыши")
    onClicked: {
        const show = chip.showAllAction;
        if (show)
            show();
    }
    background: null
    contentItem: null
    // The chip's box by its layout key; the button itself is the focus node.
    Item {
        objectName: chip.keyed ? "daily-wheel-reaction-all" : ""
        anchors.fill: parent
        Rectangle {
            id: face
            anchors.centerIn: parent
            width: row.implicitWidth + 20
            height: 28
            radius: 14
            objectName: "daily-wheel-reaction-all-face"
            color: Qt.alpha(chip.accent, chip.motionReduced ? 0.18
                                         : (chip.pressed ? 0.32 : (chip.hovered || chip.activeFocus ? 0.26 : 0.18)))
            border.width: 1
            border.color: Qt.alpha(chip.accent, chip.activeFocus ? 1 : 0.6)
            Row {
                id: row
                anchors.centerIn: parent
                spacing: 5
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "list"
                    size: 15
                    color: chip.accent
                }
                Text {
                    font.family: DailyWheelViews.stageFontFamily
                    objectName: chip.keyed ? "daily-wheel-reaction-all-label" : ""
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("ВСЕ") + " · " + chip.count
                    textFormat: Text.PlainText
                    color: chip.accent
                    font.pixelSize: 12 * chip.textScale
                    font.weight: Font.Black
                }
            }
        }
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
