import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// Holds the daily wheel's view (registered by the wheel) with its close
// callback, or a stand-in until one is registered.
Item {
    id: holder
    property url wheelUrl
    signal closeRequested()

    // The address may arrive after the holder was made: a binding follows
    // it, where a change handler could run before `active` did and leave
    // the loader on with nothing in it.
    Loader {
        id: wheel
        objectName: "dailyWheelScreenLoader"
        anchors.fill: parent
        active: String(holder.wheelUrl) !== ""
        source: holder.wheelUrl
        onLoaded: {
            if ("onClose" in wheel.item)
                wheel.item.onClose = function() { holder.closeRequested(); };
        }
    }
    Column {
        objectName: "dailyWheelStandIn"
        visible: !wheel.active
        anchors.centerIn: parent
        spacing: 14
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "casino"
            size: 64
            color: AppColors.primaryText
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Карусель удачи")
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 22
            font.weight: Font.Black
        }
        Button {
            objectName: "dailyWheelStandInClose"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Закрыть")
            onClicked: holder.closeRequested()
        }
    }
}
