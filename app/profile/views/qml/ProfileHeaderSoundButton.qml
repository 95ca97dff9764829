import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The header sound pill over an animated profile header: the speaker state
// and, unless compact, "Звук выкл." or "Звук 50%". Without an action it is
// shown but does nothing.
Item {
    id: button
    objectName: "profile-header-sound-button"
    property bool muted: false
    // The toggle; null shows the button without an action.
    property var toggleAction: null
    property bool compact: false
    readonly property real pillHeight: button.compact ? 36 : 40
    readonly property real badgeSize: button.compact ? 24 : 26
    readonly property string label: button.muted ? qsTr("Звук выкл.") : qsTr("Звук 50%")

    implicitHeight: button.pillHeight
    implicitWidth: button.compact ? button.pillHeight : row.implicitWidth + 20
    Behavior on implicitWidth { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
    Behavior on implicitHeight { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }

    Rectangle {
        id: pill
        anchors.fill: parent
        radius: height / 2
        border.width: 1
        border.color: button.muted ? Qt.rgba(1, 1, 1, 0.14) : Qt.rgba(0.62, 0.78, 1, 0.7)
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: button.muted ? "#2a3242" : "#3b7bff"; Behavior on color { ColorAnimation { duration: 180 } } }
            GradientStop { position: 1; color: button.muted ? "#1a1f2b" : "#8a4dff"; Behavior on color { ColorAnimation { duration: 180 } } }
        }
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        Rectangle {
            width: button.badgeSize
            height: width
            radius: width / 2
            color: Qt.rgba(1, 1, 1, 0.16)
            anchors.verticalCenter: parent.verticalCenter
            AppIcon {
                anchors.centerIn: parent
                name: button.muted ? "volume_off" : "volume_up"
                size: button.compact ? 17 : 19
                color: "white"
            }
        }
        Text {
            objectName: "profile-header-sound-label"
            visible: !button.compact
            anchors.verticalCenter: parent.verticalCenter
            text: button.label
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 13
            font.weight: Font.ExtraBold
            font.letterSpacing: 0.1
            style: Text.Raised
            styleColor: Qt.rgba(0, 0, 0, 0.45)
        }
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: {
            const action = button.toggleAction;
            if (typeof action === "function") action();
        }
    }
    ToolTip.visible: hover.hovered
    ToolTip.text: button.muted ? qsTr("Включить звук шапки") : qsTr("Выключить звук шапки")
}
