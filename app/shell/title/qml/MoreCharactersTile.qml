import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui

// "+N" with a group icon in place of the characters a strip has no room for.
Rectangle {
    id: tile
    property int hiddenCount: 0
    property color accentColor: "#4A90FF"
    signal tapped()

    readonly property string label: AppTexts.fill(qsTr("Ещё {count}"), {"count": tile.hiddenCount})
    radius: 11
    color: Qt.alpha(tile.accentColor, 0.12)
    Accessible.name: tile.label
    ToolTip.text: tile.label
    ToolTip.visible: hover.hovered
    Column {
        anchors.centerIn: parent
        spacing: 5
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "group"
            size: 25
            color: tile.accentColor
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "+" + tile.hiddenCount
            textFormat: Text.PlainText
            color: tile.accentColor
            font.pixelSize: 14
            font.weight: Font.Black
            maximumLineCount: 1
        }
    }
    HoverHandler {
        id: hover
    }
    TapHandler {
        onTapped: tile.tapped()
    }
}
