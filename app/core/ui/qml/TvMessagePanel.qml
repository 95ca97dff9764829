pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui

// A rounded card with a heading over a body and, when given, an extra
// control (a spinner or a button) under both.
Rectangle {
    id: panel
    property string heading: ""
    property string body: ""
    default property alias extra: extraHolder.data

    implicitWidth: 480
    implicitHeight: column.implicitHeight + 2 * column.padding
    radius: FormFactor.tvScaledAt(FormFactor.tvUiScale, 24, 30, 18)
    color: AppColors.card
    border.width: 1
    border.color: Qt.rgba(AppColors.outline.r, AppColors.outline.g, AppColors.outline.b, 0.3)

    Column {
        id: column
        width: panel.width
        padding: FormFactor.tvScaledAt(FormFactor.tvUiScale, 20, 26, 14)
        spacing: FormFactor.tvScaledAt(FormFactor.tvUiScale, 8, 10, 6)
        Text {
            objectName: "tvMessagePanelHeading"
            width: column.width - 2 * column.padding
            text: panel.heading
            wrapMode: Text.Wrap
            font.weight: Font.Black
            font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 20, 24, 16)
            color: AppColors.surfaceForeground
        }
        Text {
            objectName: "tvMessagePanelBody"
            visible: panel.body !== ""
            width: column.width - 2 * column.padding
            text: panel.body
            wrapMode: Text.Wrap
            font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 16, 18, 13)
            color: AppColors.surfaceForegroundVariant
        }
        Item {
            id: extraHolder
            width: childrenRect.width
            height: childrenRect.height
        }
    }
}
