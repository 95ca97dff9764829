import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A centred icon, title, message and, with both a label and a handler, a
// retry button.
Column {
    id: panel
    property string icon
    property string title
    property string message
    property string retryLabel
    signal retry()
    spacing: 10

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 58
        height: 58
        radius: 29
        color: Qt.alpha(AppColors.primary, 0.12)
        AppIcon {
            anchors.centerIn: parent
            name: panel.icon
            size: 28
            color: AppColors.primaryText
        }
    }
    Text {
        width: panel.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: panel.title
        font.pixelSize: 16
        font.weight: Font.Bold
        color: AppColors.surfaceForeground
    }
    Text {
        width: panel.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: panel.message
        font.pixelSize: 13
        color: AppColors.surfaceForegroundVariant
    }
    Button {
        id: retryButton
        objectName: "recommendSheetRetry"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: panel.retryLabel !== ""
        height: 40
        text: panel.retryLabel
        onClicked: panel.retry()
        contentItem: Row {
            spacing: 6
            leftPadding: 12
            rightPadding: 14
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "refresh"
                size: 18
                color: AppColors.primaryForeground
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: retryButton.text
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: AppColors.primaryForeground
            }
        }
        background: Rectangle {
            radius: 12
            color: AppColors.primary
        }
    }
}
