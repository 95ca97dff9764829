import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// "Порядок просмотра" and the franchise in one line; opens the watch order.
TitleSectionCard {
    id: card
    objectName: "mobile-anime-watch-order-card"
    property var anime: null
    readonly property string summary: card.anime ? TitlePhoneRules.watchOrderSummary(card.anime) : ""
    alwaysCard: true
    hasAction: true
    radius: 13
    padding: 12
    leftPadding: 14
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Порядок просмотра")

    Item {
        width: parent.width
        height: Math.max(texts.implicitHeight, chevron.height)
        Column {
            id: texts
            width: parent.width - chevron.width - 8
            spacing: 3
            Text {
                width: texts.width
                text: qsTr("Порядок просмотра")
                textFormat: Text.PlainText
                color: card.accentColor
                font.pixelSize: 16
                font.weight: Font.ExtraBold
                elide: Text.ElideRight
            }
            Text {
                objectName: "mobile-anime-watch-order-summary"
                width: texts.width
                text: card.summary
                textFormat: Text.PlainText
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 13
                lineHeight: 1.2
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        AppIcon {
            id: chevron
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron_right"
            size: 22
            color: AppColors.surfaceForegroundVariant
        }
    }
}
