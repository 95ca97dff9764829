import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// A voted card's thumbnail in its result colour, with "R{round}" under it.
Item {
    id: thumb
    property var card
    property var pal
    property real size: 42
    property bool withRound: true
    readonly property color resultColor: thumb.card.result === "win" ? (thumb.pal.isDark ? "#FFC857" : "#168F91")
                                       : thumb.card.result === "loss" ? thumb.pal.alert
                                       : (thumb.pal.isDark ? "#49CFFF" : "#2A6EAD")
    width: thumb.size
    height: thumb.size + (thumb.withRound ? 14 : 0)
    Rectangle {
        anchors.fill: box
        anchors.margins: -3
        radius: 15
        color: Qt.alpha(thumb.resultColor, 0.16)
    }
    Rectangle {
        id: box
        width: thumb.size
        height: thumb.size
        radius: 12
        color: thumb.pal.tileFill
        clip: true
        RoundedClip {
            anchors.fill: parent
            radius: parent.radius
            RetryingNetworkImage {
                objectName: "profile-game-tournament-poster-" + thumb.card.entryId + "-" + thumb.card.roundNo
                visible: thumb.card.image !== ""
                anchors.fill: parent
                source: thumb.card.image
                // qmllint disable unqualified
                loading: Component { AppIcon { name: "image"; size: 18; color: thumb.pal.textFaint } }
                error: Component { AppIcon { name: "image"; size: 18; color: thumb.pal.textFaint } }
                // qmllint enable unqualified
            }
        }
        AppIcon {
            visible: thumb.card.image === ""
            anchors.centerIn: parent
            name: "image"
            size: 18
            color: thumb.pal.textFaint
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: "transparent"
            border.width: 2
            border.color: Qt.alpha(thumb.resultColor, 0.72)
        }
    }
    Text {
        visible: thumb.withRound
        anchors.top: box.bottom
        anchors.horizontalCenter: box.horizontalCenter
        text: thumb.card.roundNo >= 1 ? "R" + thumb.card.roundNo : "R?"
        textFormat: Text.PlainText
        color: thumb.pal.textSecondary
        font.pixelSize: 9
        font.weight: Font.Black
    }
}
