import QtQuick
import Quorvinel.Core.Ui

// "Китайское" with a 52×30 switch; a press anywhere flips it.
FocusableTapCard {
    id: toggle
    objectName: "schedule-chinese-toggle"
    property bool showChinese: true
    property var setAction: null

    implicitWidth: label.implicitWidth + 52 + 36
    implicitHeight: 48
    borderRadius: 14
    focusScale: 1.03
    tapAction: function() {
        if (typeof toggle.setAction === "function")
            toggle.setAction(!toggle.showChinese);
    }
    Rectangle {
        anchors.fill: parent
        radius: 14
        color: AppColors.card
        border.width: 1
        border.color: AppColors.outlineVariant
    }
    Text {
        id: label
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Китайское")
        textFormat: Text.PlainText
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: AppColors.surfaceForeground
    }
    Rectangle {
        objectName: "schedule-chinese-track"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 52
        height: 30
        radius: 15
        color: toggle.showChinese ? AppColors.primary : AppColors.switchTrackOff
        Behavior on color { ColorAnimation { duration: 160 } }
        Rectangle {
            objectName: "schedule-chinese-knob"
            width: 24
            height: 24
            radius: 12
            y: 3
            x: toggle.showChinese ? parent.width - width - 3 : 3
            color: toggle.showChinese ? AppColors.switchThumbOn : AppColors.switchThumbOff
            Behavior on x { NumberAnimation { duration: 160 } }
        }
    }
}
