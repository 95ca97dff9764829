pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Social.Post
import Quorvinel.Social.SupportBoard

// One question: the header opens and closes it; open, the answer, its
// photos as a collage (the viewer titled with the question) and its link.
Rectangle {
    id: tile
    property var item: ({})
    property bool open: false
    signal toggled()
    signal linkOpened(string link)

    readonly property var photos: SupportBoardRules.pictures(tile.item.images || [])
    readonly property int imageCount: (tile.item.images || []).length
    readonly property bool hasLink: String(tile.item.linkUrl || "").trim() !== ""
    // The pictures load once the question is first opened, and stay.
    property bool everOpened: false
    onOpenChanged: if (tile.open) tile.everOpened = true
    Component.onCompleted: if (tile.open) tile.everOpened = true

    implicitHeight: header.height + body.height
    radius: 18
    clip: true
    color: tile.open ? Qt.alpha(AppColors.primary, AppColors.dark ? 0.16 : 0.09) : Qt.alpha(AppColors.surfaceNeutral, 0.45)
    border.width: 1
    border.color: tile.open ? Qt.alpha(AppColors.primary, 0.55) : Qt.alpha(AppColors.outlineVariant, 0.6)
    Behavior on color { ColorAnimation { duration: 180 } }
    Behavior on border.color { ColorAnimation { duration: 180 } }

    FocusableTapCard {
        id: header
        objectName: "supportBoardFaqHeader"
        width: tile.width
        height: Math.max(56, headerRow.implicitHeight + 24)
        borderRadius: 18
        tapAction: () => tile.toggled()
        Row {
            id: headerRow
            x: 14
            y: (header.height - headerRow.height) / 2
            width: header.width - 28
            spacing: 10
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: tile.open ? "help" : "help_outline"
                size: 22
                color: tile.open ? AppColors.primaryText : AppColors.surfaceForegroundVariant
            }
            Text {
                objectName: "supportBoardFaqQuestion"
                anchors.verticalCenter: parent.verticalCenter
                width: headerRow.width - 22 - 24 - (countPill.visible ? countPill.width + headerRow.spacing : 0)
                       - 2 * headerRow.spacing
                text: qsTr(tile.item.question || "")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppColors.surfaceForeground
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            Rectangle {
                id: countPill
                objectName: "supportBoardFaqPhotoCount"
                anchors.verticalCenter: parent.verticalCenter
                visible: tile.imageCount > 0
                width: countRow.implicitWidth + 14
                height: 24
                radius: 12
                color: Qt.alpha(AppColors.primary, 0.14)
                Row {
                    id: countRow
                    anchors.centerIn: parent
                    spacing: 4
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "photo_library"; size: 14; color: AppColors.primaryText }
                    Text {
                        objectName: "supportBoardFaqPhotoCountText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: AppTexts.fill(qsTr("{count} фото"), { count: tile.imageCount })
                        textFormat: Text.PlainText
                        color: AppColors.primaryText
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                    }
                }
            }
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "expand_more"
                size: 24
                color: AppColors.surfaceForegroundVariant
                rotation: tile.open ? 180 : 0
                Behavior on rotation { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
            }
        }
    }

    Item {
        id: body
        objectName: "supportBoardFaqBody"
        y: header.height
        width: tile.width
        height: tile.open ? bodyColumn.implicitHeight + 16 : 0
        clip: true
        visible: height > 0
        Behavior on height { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }

        Column {
            id: bodyColumn
            x: 14
            width: body.width - 28
            spacing: 12
            Rectangle { width: bodyColumn.width; height: 1; color: Qt.alpha(AppColors.primary, 0.25) }
            Text {
                objectName: "supportBoardFaqAnswer"
                visible: (tile.item.answer || "") !== ""
                width: bodyColumn.width
                text: qsTr(tile.item.answer || "")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppColors.surfaceForeground
                font.pixelSize: 14
                lineHeight: 1.15
            }
            PhotoMosaic {
                visible: tile.open && tile.photos.length > 0
                width: bodyColumn.width
                photoUrls: tile.everOpened ? tile.photos : []
                title: tile.item.question || ""
            }
            Button {
                objectName: "supportBoardFaqLink"
                visible: tile.hasLink
                flat: true
                leftPadding: 12
                rightPadding: 14
                contentItem: Row {
                    spacing: 6
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "open_in_new"; size: 18; color: AppColors.primaryText }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: (tile.item.linkLabel || "") !== "" ? qsTr(tile.item.linkLabel) : qsTr("Открыть в браузере")
                        textFormat: Text.PlainText
                        color: AppColors.primaryText
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }
                }
                onClicked: tile.linkOpened(tile.item.linkUrl)
            }
        }
    }
}
