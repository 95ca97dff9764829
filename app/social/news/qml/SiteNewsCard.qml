import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// One article of the news list: the picture and the text side by side from
// 720 wide, else the picture above; one tap target.
Rectangle {
    id: card
    property var article: ({})
    readonly property bool wide: card.width >= 720
    signal tapped()
    objectName: "site-news-card-" + (card.article.id || 0)
    implicitHeight: card.wide ? 280 : picture.height + 12 + text.implicitHeight + 16
    height: implicitHeight
    radius: 22
    color: AppColors.card
    border.color: AppColors.outlineVariant
    clip: true

    // Rounded with the card; beside the text only on its left.
    RoundedClip {
        objectName: "site-news-card-picture-clip"
        width: picture.width + (card.wide ? card.radius : 0)
        height: picture.height
        radius: card.radius
        Rectangle {
            id: picture
            width: card.wide ? card.width / 2 : card.width
            height: card.wide ? card.height : card.width * 9 / 16
            color: Qt.alpha(AppColors.primary, 0.1)
            AppImage {
                anchors.fill: parent
                visible: (card.article.imageUrl || "").length > 0
                source: card.article.imageUrl || ""
                fillMode: Image.PreserveAspectCrop
                maxWidth: card.wide ? 540 : 900
                maxHeight: card.wide ? 340 : 520
            }
            AppIcon {
                anchors.centerIn: parent
                visible: (card.article.imageUrl || "").length === 0
                name: "newspaper"
                size: 48
                color: AppColors.primaryText
            }
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.58) }
                }
            }
            Rectangle {
                objectName: "siteNewsVideoBadge"
                visible: card.article.hasVideo === true
                anchors { left: parent.left; bottom: parent.bottom; margins: 12 }
                width: videoRow.implicitWidth + 16
                height: 28
                radius: 14
                color: Qt.rgba(0, 0, 0, 0.55)
                Row {
                    id: videoRow
                    anchors.centerIn: parent
                    spacing: 4
                    AppIcon { name: "play_arrow"; size: 16; color: "white" }
                    Text { text: qsTr("Видео"); textFormat: Text.PlainText; color: "white"; font.pixelSize: 12; font.bold: true }
                }
            }
        }
    }

    Column {
        id: text
        x: card.wide ? card.width / 2 + 18 : 16
        y: card.wide ? 18 : picture.height + 12
        width: card.wide ? card.width / 2 - 36 : card.width - 32
        spacing: 8
        Text {
            width: parent.width
            text: card.article.title || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: AppColors.surfaceForeground
            font.pixelSize: 17
            font.weight: Font.Black
        }
        Row {
            visible: (card.article.dateLabel || "").length > 0
            spacing: 6
            AppIcon { name: "schedule"; size: 14; color: AppColors.surfaceForegroundVariant }
            Text { text: card.article.dateLabel || ""; textFormat: Text.PlainText; color: AppColors.surfaceForegroundVariant; font.pixelSize: 12 }
        }
        Text {
            visible: (card.article.excerpt || "").length > 0
            width: parent.width
            text: card.article.excerpt || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
            color: AppColors.surfaceForeground
            font.pixelSize: 14
        }
        Row {
            spacing: 14
            Row { spacing: 4; AppIcon { name: "visibility"; size: 15; color: AppColors.surfaceForegroundVariant }
                  Text { text: card.article.views || "0"; textFormat: Text.PlainText; color: AppColors.surfaceForegroundVariant; font.pixelSize: 12 } }
            Row { spacing: 4; AppIcon { name: "mode_comment"; size: 15; color: AppColors.surfaceForegroundVariant }
                  Text { text: card.article.comments || "0"; textFormat: Text.PlainText; color: AppColors.surfaceForegroundVariant; font.pixelSize: 12 } }
            Row { visible: (card.article.links || 0) > 0; spacing: 4; AppIcon { name: "link"; size: 15; color: AppColors.surfaceForegroundVariant }
                  Text { text: String(card.article.links || 0); textFormat: Text.PlainText; color: AppColors.surfaceForegroundVariant; font.pixelSize: 12 } }
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.tapped()
    }
}
