import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// One action tile: the primary one bright with its value only; the others
// dark with the value above the caption. Announced as a button with its
// semantic label, which is also the tooltip.
Rectangle {
    // Its texts take the app's text scale themselves, within their caps.
    AppTextScale.factor: 1
    id: tile
    property string icon
    property string value
    property string caption
    property string semanticLabel
    property bool primary: false
    property real systemTextScale: tile.AppScopes.layoutScope ? tile.AppScopes.layoutScope.textScale : 1
    // Text inside a tile grows at most to 1.5.
    readonly property real textScale: TournamentViews.textScaleWithin(tile.systemTextScale, 1.5)
    signal activated()

    implicitHeight: Math.max(44, column.implicitHeight + 12)
    radius: 12
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: tile.primary ? "#38BDF8" : Qt.rgba(0.06, 0.09, 0.16, 0.72) }
        GradientStop { position: 1; color: tile.primary ? "#A78BFA" : Qt.rgba(0.06, 0.09, 0.16, 0.6) }
    }
    border.color: tile.primary ? "transparent" : Qt.rgba(1, 1, 1, 0.08)
    Accessible.role: Accessible.Button
    Accessible.name: tile.semanticLabel
    ToolTip.visible: tapArea.containsMouse && tile.semanticLabel !== ""
    ToolTip.text: tile.semanticLabel

    Row {
        id: column
        anchors.centerIn: parent
        width: Math.min(18 + 6 + texts.width, tile.width - 12)
        spacing: 6
        AppIcon {
            name: tile.icon
            size: 18
            color: tile.primary ? "#0B1220" : "#38BDF8"
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            id: texts
            anchors.verticalCenter: parent.verticalCenter
            Text {
                id: valueText
                objectName: "tournament-card-tile-value"
                width: Math.min(implicitWidth, tile.width - 36)
                text: tile.value
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: Math.round(13 * tile.textScale)
                font.weight: Font.Bold
                color: tile.primary ? "#0B1220" : "#FFFFFF"
            }
            Text {
                id: captionText
                objectName: "tournament-card-tile-caption"
                visible: !tile.primary && tile.caption !== ""
                width: Math.min(implicitWidth, tile.width - 36)
                text: tile.caption
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: Math.round(10 * tile.textScale)
                color: Qt.rgba(1, 1, 1, 0.7)
            }
        }
    }
    MouseArea {
        id: tapArea
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.activated()
    }
}
