pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui

// A rounded card: the icon in a small tile, the title and the trailing
// action on the first row, the subtitle under it, then the content.
Rectangle {
    id: panel
    property string icon: ""
    property string title: ""
    property string subtitle: ""
    // The trailing action of the first row.
    property alias trailing: trailingHolder.data
    default property alias content: contentHolder.data
    readonly property real inner: FormFactor.tvScaledAt(FormFactor.tvUiScale, 22, 28, 16)

    implicitHeight: column.implicitHeight + 2 * panel.inner
    radius: FormFactor.tvScaledAt(FormFactor.tvUiScale, 32, 38, 24)
    color: AppColors.card
    border.width: 1
    border.color: Qt.rgba(AppColors.outline.r, AppColors.outline.g, AppColors.outline.b, 0.26)

    Column {
        id: column
        x: panel.inner
        y: panel.inner
        width: panel.width - 2 * panel.inner
        spacing: FormFactor.tvScaledAt(FormFactor.tvUiScale, 12, 16, 8)

        Item {
            width: column.width
            height: Math.max(iconTile.height, titleText.implicitHeight, trailingHolder.height)
            Rectangle {
                id: iconTile
                width: FormFactor.tvScaledAt(FormFactor.tvUiScale, 44, 52, 36)
                height: width
                radius: width * 0.3
                anchors.verticalCenter: parent.verticalCenter
                color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.16)
                AppIcon {
                    anchors.centerIn: parent
                    name: panel.icon
                    size: iconTile.width * 0.56
                    color: AppColors.primaryText
                }
            }
            Text {
                id: titleText
                objectName: "tvSectionPanelTitle"
                anchors.left: iconTile.right
                anchors.leftMargin: FormFactor.tvScaledAt(FormFactor.tvUiScale, 14, 18, 10)
                anchors.right: trailingHolder.left
                anchors.rightMargin: FormFactor.tvScaledAt(FormFactor.tvUiScale, 12, 16, 8)
                anchors.verticalCenter: parent.verticalCenter
                text: panel.title
                font.weight: Font.Black
                font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 26, 30, 20)
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                color: AppColors.surfaceForeground
            }
            Item {
                id: trailingHolder
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: childrenRect.width
                height: childrenRect.height
            }
        }
        Text {
            visible: panel.subtitle !== ""
            width: column.width
            text: panel.subtitle
            maximumLineCount: 4
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 16, 18, 13)
            color: AppColors.surfaceForegroundVariant
        }
        Item {
            id: contentHolder
            width: column.width
            height: childrenRect.height
        }
    }
}
