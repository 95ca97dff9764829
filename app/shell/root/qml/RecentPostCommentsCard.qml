pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Shell.Home

// "Комментарии к моим постам": the latest comments under the user's feed
// posts. `comments` is the root's list with its loading flag and error.
Rectangle {
    id: card
    property var comments: null
    signal refreshTapped()
    signal commentTapped(var postId)

    readonly property bool loading: card.comments ? card.comments.loading : false
    readonly property var items: card.comments ? card.comments.items : []
    readonly property string error: card.comments ? card.comments.error : ""
    objectName: "recentPostCommentsCard"
    implicitHeight: column.implicitHeight + 24
    radius: 20
    color: Qt.alpha(AppColors.surface, AppColors.dark ? 0.34 : 0.46)
    border.width: 1
    border.color: Qt.alpha(AppColors.outline, 0.22)

    Column {
        id: column
        x: 12
        y: 12
        width: card.width - 24
        spacing: 10
        Item {
            width: parent.width
            height: 34
            Rectangle {
                id: badge
                anchors.verticalCenter: parent.verticalCenter
                width: 30
                height: 30
                radius: 12
                color: Qt.alpha(AppColors.primary, 0.14)
                AppIcon { anchors.centerIn: parent; name: "forum"; size: 17; color: AppColors.primaryText }
            }
            Column {
                x: badge.width + 9
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - x - 30
                Text {
                    width: parent.width
                    text: qsTr("Комментарии к моим постам")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: AppColors.surfaceForeground
                    font.weight: Font.Black
                    font.pixelSize: 14
                }
                Text {
                    width: parent.width
                    text: qsTr("Последние 10 из ленты")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 11
                }
            }
            ToolButton {
                objectName: "recentCommentsRefresh"
                visible: !card.loading
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 30
                height: 30
                contentItem: AppIcon { name: "refresh"; size: 18; color: AppColors.primaryText }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Обновить")
                ToolTip.delay: 500
                onClicked: card.refreshTapped()
            }
            AppBusyIndicator {
                objectName: "recentCommentsHeaderRing"
                // The control's own padding would leave a still 4 px dot.
                padding: 0
                visible: card.loading
                running: card.loading
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
            }
        }
        Item {
            objectName: "recentCommentsBodyRing"
            visible: card.loading && card.items.length === 0
            width: parent.width
            height: 92
            AppBusyIndicator { anchors.centerIn: parent; running: parent.visible; width: 28; height: 28 }
        }
        Column {
            objectName: "recentCommentsRows"
            visible: card.items.length > 0
            width: parent.width
            Repeater {
                model: card.items
                delegate: Column {
                    id: entry
                    required property var modelData
                    required property int index
                    width: column.width
                    Item {
                        objectName: "recentCommentDivider"
                        visible: entry.index > 0
                        width: parent.width
                        height: 10
                        Rectangle {
                            objectName: "recentCommentHairline"
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width
                            height: 1
                            color: Qt.alpha(AppColors.outline, 0.18)
                        }
                    }
                    FeedCommentRow {
                        objectName: "recentCommentRow" + entry.index
                        width: parent.width
                        comment: entry.modelData
                        onTapped: card.commentTapped(entry.modelData.postId)
                    }
                }
            }
        }
        DashboardNoticeBox {
            objectName: "recentCommentsError"
            visible: !card.loading && card.items.length === 0 && card.error.length > 0
            width: parent.width
            icon: "cloud_off"
            text: card.error
            actionLabel: qsTr("Повторить")
            hasAction: true
            onActionTriggered: card.refreshTapped()
        }
        DashboardNoticeBox {
            objectName: "recentCommentsEmpty"
            visible: !card.loading && card.items.length === 0 && card.error.length === 0
            width: parent.width
            icon: "forum"
            text: qsTr("Здесь появятся последние 10 комментариев к вашим постам ленты.")
        }
    }
}
