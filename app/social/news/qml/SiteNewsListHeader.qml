import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Social.News

// The news list's first row: the title, the search or the default line, the
// refresh button; without articles the empty text under it.
Item {
    id: head
    property SiteNewsListState newsState
    implicitHeight: headerRow.height + 16 + (head.newsState.items.length === 0 ? 120 + emptyLabel.height : 0)
    Row {
        id: headerRow
        objectName: "siteNewsHeader"
        x: 16
        y: 8
        width: head.width - 32
        spacing: 12
        Rectangle {
            width: 44
            height: 44
            radius: 14
            color: Qt.alpha(AppColors.primary, 0.14)
            AppIcon { anchors.centerIn: parent; name: "newspaper"; size: 24; color: AppColors.primaryText }
        }
        Column {
            width: headerRow.width - 44 - 48 - 24
            anchors.verticalCenter: parent.verticalCenter
            Text {
                text: qsTr("Новости сайта")
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 19
                font.weight: Font.Black
            }
            Text {
                objectName: "siteNewsSubtitle"
                width: parent.width
                text: head.newsState.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 13
            }
        }
        ToolButton {
            objectName: "siteNewsRefresh"
            enabled: !head.newsState.refreshing
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Обновить")
            contentItem: Item {
                implicitWidth: 24
                implicitHeight: 24
                AppIcon { anchors.centerIn: parent; visible: !head.newsState.refreshing; name: "refresh"; size: 22; color: AppColors.surfaceForeground }
                BusyIndicator { anchors.fill: parent; visible: head.newsState.refreshing; running: visible }
            }
            onClicked: head.newsState.refresh()
        }
    }
    Text {
        id: emptyLabel
        objectName: "siteNewsEmpty"
        visible: head.newsState.items.length === 0
        anchors.horizontalCenter: parent.horizontalCenter
        y: headerRow.y + headerRow.height + 120
        width: parent.width - 32
        horizontalAlignment: Text.AlignHCenter
        text: head.newsState.emptyText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: 15
    }
}
