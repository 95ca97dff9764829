import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Rooms

// A failed load inside a list: a tinted row with the reason and a retry.
Rectangle {
    id: row
    objectName: "inline-retry-row"
    property string message
    signal retry()

    implicitHeight: layout.implicitHeight + 16
    radius: 12
    color: Qt.rgba(1, 0.32, 0.32, 0.12)

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8
        AppIcon {
            objectName: "inline-retry-icon"
            name: "error_outline"
            size: 20
            color: "#ff6b6b"
        }
        Text {
            objectName: "inline-retry-message"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            maximumLineCount: 6
            elide: Text.ElideRight
            textFormat: Text.PlainText
            color: WatchRoomCreateColors.text
            text: row.message
        }
        Button {
            objectName: "inline-retry-button"
            flat: true
            text: qsTr("Повторить")
            onClicked: row.retry()
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
    }
}
