import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A row that opens something: leading icon, title, subtitle and a chevron.
ItemDelegate {
    id: row
    property string leadingIcon: "tune"
    property string title
    property string subtitle
    signal activated()
    padding: 0
    hoverEnabled: true
    onClicked: row.activated()
    contentItem: Row {
        spacing: 14
        AppIcon { anchors.verticalCenter: parent.verticalCenter; name: row.leadingIcon; size: 22; color: AppColors.primaryText }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 22 - 24 - 28
            Text {
                width: parent.width
                text: qsTr(row.title)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: AppColors.surfaceForeground
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            Text {
                width: parent.width
                visible: row.subtitle.length > 0
                text: qsTr(row.subtitle)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 13
            }
        }
        AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "chevron_right"; size: 24; color: AppColors.surfaceForegroundVariant }
    }
}
