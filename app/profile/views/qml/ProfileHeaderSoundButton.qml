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
    // Ease-out cubic (0.215, 0.61, 0.355, 1.0) over 180 ms for size and look.
    readonly property var curve: [0.215, 0.61, 0.355, 1.0, 1, 1]
    Behavior on implicitWidth { NumberAnimation { duration: 180; easing.type: Easing.Bezier; easing.bezierCurve: button.curve } }
    Behavior on implicitHeight { NumberAnimation { duration: 180; easing.type: Easing.Bezier; easing.bezierCurve: button.curve } }
    activeFocusOnTab: true
    Keys.onPressed: (event) => {
        if ([Qt.Key_Return, Qt.Key_Enter, Qt.Key_Space].indexOf(event.key) < 0 || event.isAutoRepeat) return;
        event.accepted = true;
        button.toggle();
    }
    function toggle() {
        const action = button.toggleAction;
        if (typeof action === "function") action();
    }

    // A dark shadow when muted, a blue glow when the sound is on.
    SoftShadow {
        objectName: "profile-header-sound-shadow"
        anchors.fill: parent
        cornerRadius: height / 2
        color: button.muted ? "black" : "#3b7bff"
        shadowOpacity: button.muted ? 0.35 : 0.45
        blurRadius: button.muted ? 10 : 14
        offsetY: button.muted ? 3 : 0
    }
    Rectangle {
        id: pill
        anchors.fill: parent
        radius: height / 2
        border.width: 1
        border.color: button.muted ? Qt.rgba(1, 1, 1, 0.14) : Qt.rgba(0.62, 0.78, 1, 0.7)
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop {
                position: 0
                color: button.muted ? "#2a3242" : "#3b7bff"
                Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.Bezier; easing.bezierCurve: button.curve } }
            }
            GradientStop {
                position: 1
                color: button.muted ? "#1a1f2b" : "#8a4dff"
                Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.Bezier; easing.bezierCurve: button.curve } }
            }
        }
    }
    // The pill-shaped ink: hover, press and keyboard focus.
    Rectangle {
        objectName: "profile-header-sound-ink"
        anchors.fill: parent
        radius: height / 2
        color: "white"
        opacity: tap.pressed ? 0.22 : (hover.hovered || button.activeFocus) ? 0.1 : 0
        border.width: button.activeFocus ? 2 : 0
        border.color: "white"
        Behavior on opacity { NumberAnimation { duration: 120 } }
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
        Item {
            visible: !button.compact
            anchors.verticalCenter: parent.verticalCenter
            width: label.implicitWidth
            height: label.implicitHeight
            // A soft dark shadow keeps the label readable over the clip,
            // painted once per text rather than blurred by a shader.
            TextShadow {
                id: labelShadow
                objectName: "profile-header-sound-label-shadow"
                x: label.x - labelShadow.margin
                y: label.y - labelShadow.margin
                width: label.width + 2 * labelShadow.margin
                height: label.height + 2 * labelShadow.margin
                text: label.text
                font: label.font
                color: Qt.rgba(0, 0, 0, 0.6)
                verticalOffset: 1
                blur: 4
            }
            Text {
                id: label
                objectName: "profile-header-sound-label"
                text: button.label
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 13
                font.weight: Font.ExtraBold
                font.letterSpacing: 0.1
            }
        }
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        id: tap
        onTapped: button.toggle()
    }
    ToolTip.visible: hover.hovered
    ToolTip.text: button.muted ? qsTr("Включить звук шапки") : qsTr("Выключить звук шапки")
}
