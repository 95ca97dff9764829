import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// The dock's animation switch: "ВКЛ"/"ВЫКЛ", faded and inert while the
// system disables animations.
Item {
    // Sizes its texts with its own (capped) text scale.
    AppTextScale.factor: 1
    id: toggle
    property bool animationsOn: true
    property real textScale: 1
    property bool systemDisabled: false
    property bool interactive: true
    property bool compact: false
    property var setAnimationsAction: null

    readonly property string mainLabel: toggle.animationsOn ? qsTr("ВКЛ") : qsTr("ВЫКЛ")
    readonly property string accessibleLabel: toggle.systemDisabled ? qsTr("Анимация отключена системой")
                                              : (toggle.animationsOn ? qsTr("Анимация включена") : qsTr("Анимация выключена"))
    readonly property string tooltip: toggle.systemDisabled ? qsTr("Анимация отключена системой")
                                      : (toggle.animationsOn ? qsTr("Отключить анимацию") : qsTr("Включить анимацию"))
    readonly property color accent: toggle.animationsOn ? "#7CDFFF" : "#7A8AA8"

    signal clicked()
    onClicked: {
        const set = toggle.setAnimationsAction;
        if (toggle.interactive && set)
            set(!toggle.animationsOn);
    }

    implicitWidth: toggle.compact ? 50 : 60
    width: toggle.compact ? 50 : 60


    Rectangle {
        objectName: "daily-wheel-animation-toggle"
        anchors.fill: parent
        // Announced as a disabled button while the system holds animations;
        // the hover (and its tooltip) stays on the switch around it.
        enabled: toggle.interactive
        Accessible.role: Accessible.Button
        Accessible.name: toggle.accessibleLabel
        Accessible.checkable: true
        Accessible.checked: toggle.animationsOn
        radius: 16
        opacity: toggle.interactive ? 1 : 0.55
        color: Qt.alpha(toggle.accent, toggle.animationsOn ? 0.14 : 0.08)
        border.color: Qt.alpha(toggle.accent, toggle.animationsOn ? 0.55 : 0.3)
        AppGlow {
            objectName: "daily-wheel-animation-glow"
            z: -1
            anchors.fill: parent
            visible: toggle.animationsOn
            color: Qt.alpha(toggle.accent, 0.3)
            glowRadius: 8
            cornerRadius: parent.radius
        }
        Column {
            anchors.centerIn: parent
            spacing: 1
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: toggle.animationsOn ? "auto_awesome" : "motion_photos_off"
                size: 18
                color: toggle.accent
            }
            Text {
                font.family: DailyWheelViews.stageFontFamily
                anchors.horizontalCenter: parent.horizontalCenter
                visible: !toggle.compact
                text: qsTr("Анимация")
                textFormat: Text.PlainText
                color: Qt.alpha("#FFFFFF", 0.6)
                font.pixelSize: 8 * toggle.textScale
            }
            Text {
                font.family: DailyWheelViews.stageFontFamily
                objectName: "daily-wheel-animation-label"
                anchors.horizontalCenter: parent.horizontalCenter
                text: toggle.mainLabel
                textFormat: Text.PlainText
                color: toggle.accent
                font.pixelSize: 12 * toggle.textScale
                font.weight: Font.Black
            }
        }
    }
    HoverHandler {
        id: hover
        cursorShape: toggle.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
    TapHandler {
        enabled: toggle.interactive
        onTapped: toggle.clicked()
    }
    ToolTip.visible: hover.hovered
    ToolTip.text: toggle.tooltip
}
