import QtQuick
import QtQuick.Controls
import Quorvinel.Core

// "+N" in place of the screenshots a strip has no room for.
Rectangle {
    id: tile
    property int hiddenCount: 0
    property color accentColor: "#4A90FF"
    signal tapped()

    readonly property string label: AppTexts.fill(qsTr("Ещё {count}"), {"count": tile.hiddenCount})
    radius: 9
    color: Qt.alpha(tile.accentColor, 0.13)
    Accessible.name: tile.label
    ToolTip.text: tile.label
    ToolTip.visible: hover.hovered
    Text {
        anchors.centerIn: parent
        text: "+" + tile.hiddenCount
        textFormat: Text.PlainText
        color: tile.accentColor
        font.pixelSize: 14
        font.weight: Font.Black
        maximumLineCount: 1
    }
    HoverHandler {
        id: hover
    }
    TapHandler {
        onTapped: tile.tapped()
    }
}
