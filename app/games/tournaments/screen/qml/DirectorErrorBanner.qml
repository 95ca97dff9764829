import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// A later page failed: the message and "Повторить".
Rectangle {
    id: banner
    property var palette: DirectorViews.palette(AppColors.dark)
    property string message
    signal retry()

    implicitHeight: row.implicitHeight + 20
    radius: 14
    color: Qt.alpha(banner.palette.worst, 0.12)
    border.color: Qt.alpha(banner.palette.worst, 0.4)
    RowLayout {
        id: row
        x: 12
        y: 10
        width: banner.width - 24
        spacing: 10
        AppIcon {
            name: "error_outline"
            size: 20
            color: banner.palette.worst
        }
        Text {
            Layout.fillWidth: true
            text: banner.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 13
            color: banner.palette.text
        }
        Button {
            objectName: "director-error-retry"
            flat: true
            text: qsTr("Повторить")
            onClicked: banner.retry()
        }
    }
}
