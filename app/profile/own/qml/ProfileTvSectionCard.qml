import QtQuick
import Quorvinel.Core.Ui

// A section of the TV profile: the title, an optional subtitle, the body.
Rectangle {
    id: section
    property string title: ""
    property string subtitle: ""
    default property alias body: bodyHolder.data

    implicitHeight: column.implicitHeight
    radius: 24
    color: AppColors.card
    border.width: 1
    border.color: Qt.rgba(AppColors.outline.r, AppColors.outline.g, AppColors.outline.b, 0.3)

    Column {
        id: column
        width: section.width
        padding: 24
        spacing: 8
        Text {
            objectName: "profileTvSectionTitle"
            width: column.width - 2 * column.padding
            text: qsTr(section.title)
            font.pixelSize: 24
            font.weight: Font.Black
            color: AppColors.surfaceForeground
        }
        Text {
            objectName: "profileTvSectionSubtitle"
            visible: section.subtitle !== ""
            width: column.width - 2 * column.padding
            text: qsTr(section.subtitle)
            wrapMode: Text.Wrap
            font.pixelSize: 17
            color: AppColors.surfaceForegroundVariant
        }
        Item { width: 1; height: 6 }
        Item {
            id: bodyHolder
            width: column.width - 2 * column.padding
            height: childrenRect.height
        }
    }
}
