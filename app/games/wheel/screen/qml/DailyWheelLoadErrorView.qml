import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The wheel page when loading its state failed. It always scrolls, so a
// surrounding pull-to-refresh keeps working.
Flickable {
    id: view
    property string errorText
    signal retry()

    objectName: "daily-wheel-load-error"
    contentWidth: width
    contentHeight: Math.max(height + 1, column.implicitHeight + 96)
    boundsBehavior: Flickable.DragOverBounds
    flickableDirection: Flickable.VerticalFlick

    Column {
        id: column
        y: 72
        width: Math.min(420, view.width - 32)
        x: (view.width - width) / 2
        spacing: 14
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "casino"
            size: 48
            color: AppColors.primaryText
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Карусель не загрузилась"
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 20
            font.weight: Font.Black
        }
        Text {
            objectName: "daily-wheel-load-error-text"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: view.errorText === "" ? qsTr("Попробуй ещё раз.") : qsTr(view.errorText)
            textFormat: Text.PlainText
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 15
        }
        Button {
            objectName: "daily-wheel-load-retry"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Повторить"
            icon.name: "refresh"
            highlighted: true
            onClicked: view.retry()
        }
    }
}
