import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Ranks

// Opens the daily wheel from the own profile of a signed-in user; elsewhere
// a faded label that ignores taps.
Item {
    id: button
    objectName: "profile-game-open-wheel"
    required property ProfileGamePanelState panelState
    property var pal
    readonly property bool canOpen: button.panelState.canOpenWheel
    readonly property string label: button.canOpen ? qsTr("Открыть карусель") : qsTr("Карусель пользователя")
    height: 44
    opacity: button.canOpen ? 1 : 0.62

    SoftShadow {
        anchors.fill: face
        color: button.pal.accentGlow
        shadowOpacity: button.pal.accentGlow.a
        cornerRadius: 15
        offsetY: 7
        blurRadius: 16
    }
    Rectangle {
        id: face
        anchors.fill: parent
        radius: 15
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: button.pal.accentGradient[0] }
            GradientStop { position: 1; color: button.pal.accentGradient[1] }
        }
        Rectangle {
            anchors.fill: parent
            radius: 15
            color: "white"
            opacity: action.pressed ? 0.16 : action.containsMouse && button.canOpen ? 0.08 : 0
        }
        Row {
            anchors.centerIn: parent
            spacing: 8
            AppIcon { name: "casino"; size: 18; color: button.pal.onAccent; anchors.verticalCenter: parent.verticalCenter }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.label
                textFormat: Text.PlainText
                color: button.pal.onAccent
                font.pixelSize: 13
                font.weight: Font.Black
            }
        }
        FocusRing { shown: action.activeFocus }
    }
    MouseArea {
        id: action
        objectName: "profile-game-open-wheel-action"
        anchors.fill: parent
        enabled: button.canOpen
        hoverEnabled: true
        activeFocusOnTab: button.canOpen
        cursorShape: button.canOpen ? Qt.PointingHandCursor : Qt.ArrowCursor
        Accessible.role: Accessible.Button
        Accessible.name: button.label
        onClicked: button.panelState.openWheel()
        Keys.onReturnPressed: button.panelState.openWheel()
        Keys.onEnterPressed: button.panelState.openWheel()
        Keys.onSpacePressed: button.panelState.openWheel()
    }
}
