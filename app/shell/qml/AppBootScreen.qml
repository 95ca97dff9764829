import QtQuick

// Boot placeholder: the product name and a loading line until the boot
// sequence gives way to the root screen.
Item {
    id: boot
    property bool dark: true
    property int progress: 0

    Column {
        anchors.centerIn: parent
        spacing: 14

        Text {
            objectName: "bootTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTrId("app_title")
            color: boot.dark ? "#ffffff" : "#15171c"
            font.pixelSize: 40
            font.weight: Font.DemiBold
        }
        Text {
            objectName: "bootStatus"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Загрузка") + " " + boot.progress + "%"
            color: boot.dark ? "#9aa3b2" : "#5b6270"
            font.pixelSize: 16
        }
    }
}
