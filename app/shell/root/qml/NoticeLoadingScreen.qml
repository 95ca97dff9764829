import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui

// Stands in while a notice's material is being opened.
Rectangle {
    id: page
    objectName: "noticeLoadingScreen"
    property string message

    color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground

    NoticeScreenBar {
        id: bar
        width: page.width
    }

    Rectangle {
        objectName: "noticeLoadingCard"
        anchors.horizontalCenter: parent.horizontalCenter
        y: bar.height + (page.height - bar.height - height) / 2
        width: Math.min(page.width - 48, content.implicitWidth + 48)
        height: content.implicitHeight + 48
        radius: 24
        color: Qt.alpha(AppColors.card, 0.68)
        border.width: 1
        border.color: Qt.alpha(AppColors.outlineVariant, 0.55)
        ColumnLayout {
            id: content
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 18
            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                running: true
            }
            Text {
                objectName: "noticeLoadingMessage"
                Layout.fillWidth: true
                text: qsTr(page.message)
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: AppColors.surfaceForeground
                font.pixelSize: 18
                font.weight: Font.Black
            }
        }
    }
}
