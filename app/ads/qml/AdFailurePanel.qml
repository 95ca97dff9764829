import QtQuick
import QtQuick.Layouts
import Quorvinel.Core.Ui

// The panel over a web ad that could not show: an icon, the title in bold
// and the details below it when there are any.
Rectangle {
    id: panel
    required property string title
    required property string details
    color: "black"

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 560)
        spacing: 12
        AppIcon { Layout.alignment: Qt.AlignHCenter; name: "wifi_off"; size: 40; color: "white" }
        Text {
            Layout.fillWidth: true
            text: panel.title
            color: "white"
            font.bold: true
            font.pixelSize: 17
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "adFailureDetails"
            Layout.fillWidth: true
            visible: panel.details.length > 0
            text: panel.details
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 14
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
}
