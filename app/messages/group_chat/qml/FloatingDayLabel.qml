import QtQuick
import Quorvinel.Core.Ui

// The day of the messages scrolled past while their own header is out of
// view: a pill near the top of the list that lets pointer events through
// and fades in and out.
Item {
    id: floating
    objectName: "groupChatFloatingDayLabel"

    property string label
    property bool shown: false

    width: pill.width
    height: pill.height
    visible: floating.label !== "" && opacity > 0
    opacity: floating.shown ? 1 : 0
    enabled: false
    Behavior on opacity { NumberAnimation { duration: 160 } }

    SoftShadow {
        anchors.fill: pill
        z: -1
        shadowOpacity: 0.14
        blurRadius: 10
        cornerRadius: pill.radius
        offsetY: 2
    }

    Rectangle {
        id: pill
        width: text.implicitWidth + 24
        height: text.implicitHeight + 12
        radius: height / 2
        color: Qt.alpha(AppColors.surface, 0.96)

        Text {
            id: text
            objectName: "groupChatFloatingDayText"
            anchors.centerIn: parent
            text: qsTr(floating.label)
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.Medium
            color: AppColors.surfaceForegroundVariant
        }
    }
}
