import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Ranks

// The last tournament page: opens the whole history.
Rectangle {
    id: card
    objectName: "profile-game-show-all-tournaments"
    property var pal
    property real count: 0
    signal activated()
    radius: 22
    color: mouse.containsMouse || card.activeFocus ? Qt.alpha(card.pal.accent, 0.1) : card.pal.tileFill
    border.width: 1
    border.color: Qt.alpha(card.pal.accent, 0.3)
    activeFocusOnTab: true
    Keys.onReturnPressed: card.activated()
    Keys.onEnterPressed: card.activated()
    Keys.onSpacePressed: card.activated()
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Показать все турниры")
    ProfileGameCardShadows { anchors.fill: parent; pal: card.pal; cornerRadius: card.radius }
    Column {
        anchors.centerIn: parent
        spacing: 10
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            radius: 32
            color: Qt.alpha(card.pal.accent, 0.16)
            border.width: 1
            border.color: Qt.alpha(card.pal.accent, 0.38)
            AppIcon { anchors.centerIn: parent; name: "grid_view"; size: 30; color: card.pal.accent }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Показать все турниры")
            textFormat: Text.PlainText
            color: card.pal.textPrimary
            font.pixelSize: 18
            font.weight: Font.Black
        }
        Text {
            objectName: "profile-game-show-all-count"
            anchors.horizontalCenter: parent.horizontalCenter
            text: ProfileGamePanelViews.historyText(card.count)
            textFormat: Text.PlainText
            color: card.pal.textSecondary
            font.pixelSize: 12
            font.weight: Font.Bold
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: pillRow.implicitWidth + 28
            height: 36
            radius: 18
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: card.pal.accentGradient[0] }
                GradientStop { position: 1; color: card.pal.accentGradient[1] }
            }
            Row {
                id: pillRow
                anchors.centerIn: parent
                spacing: 6
                AppIcon { name: "open_in_new"; size: 16; color: card.pal.onAccent; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Открыть список")
                    textFormat: Text.PlainText
                    color: card.pal.onAccent
                    font.pixelSize: 13
                    font.weight: Font.Black
                }
            }
        }
    }
    FocusRing { shown: card.activeFocus }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: card.activated()
    }
}
