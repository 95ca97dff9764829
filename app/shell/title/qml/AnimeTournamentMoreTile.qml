import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// "+N ещё": the participants the row has no room for; on a finished card
// with wins it opens the list of every defeated opponent.
FocusableTapCard {
    id: more
    property string tournamentId: "0"
    property int hidden: 0
    property bool finished: false
    property bool opensSheet: false
    property var tones: ({})
    signal sheetRequested()

    objectName: (more.finished ? "anime-tournament-defeated-more-" : "anime-tournament-more-") + more.tournamentId
    width: 64
    height: 100
    borderRadius: 12
    tapAction: more.opensSheet ? function() { more.sheetRequested(); } : null

    Rectangle {
        width: more.width
        height: more.height
        radius: 12
        color: Qt.alpha(more.tones.accentStart || "#4A90FF", 0.14)
        border.width: 1
        border.color: Qt.alpha(more.tones.accentStart || "#4A90FF", 0.4)
        Column {
            anchors.centerIn: parent
            spacing: 2
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "+" + more.hidden
                textFormat: Text.PlainText
                color: more.tones.text || "#ffffff"
                font.pixelSize: 17
                font.weight: Font.Black
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("ещё")
                textFormat: Text.PlainText
                color: more.tones.secondaryText || "#A9B3CC"
                font.pixelSize: 11
            }
            AppIcon {
                visible: more.opensSheet
                anchors.horizontalCenter: parent.horizontalCenter
                name: "chevron_right"
                size: 16
                color: more.tones.secondaryText || "#A9B3CC"
            }
        }
        MouseArea {
            anchors.fill: parent
            enabled: more.opensSheet
            cursorShape: more.opensSheet ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: more.sheetRequested()
        }
    }
    HoverHandler { id: hover; enabled: more.opensSheet }
    ToolTip.visible: more.opensSheet && hover.hovered
    ToolTip.delay: 500
    ToolTip.text: qsTr("Показать всех побеждённых соперников")
    Accessible.role: more.opensSheet ? Accessible.Button : Accessible.StaticText
    Accessible.name: more.opensSheet ? qsTr("Показать всех побеждённых соперников") : "+" + more.hidden
}
