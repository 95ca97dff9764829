import QtQuick
import Quorvinel.Core.Ui

// An icon above a centred text; with `fill` centred in all the space given.
Item {
    id: empty
    property string text
    property string icon: "favorite_border"
    property bool fill: false

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight + 16

    Column {
        id: column
        width: empty.width
        y: empty.fill ? Math.max(0, (empty.height - height) / 2) : 8
        spacing: 8
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: empty.icon
            size: 28
            color: AppColors.surfaceForegroundVariant
        }
        Text {
            objectName: "favoritesEmptyText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr(empty.text)
            textFormat: Text.PlainText
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
    }
}
