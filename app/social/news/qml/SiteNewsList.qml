import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Social.News

// The site's news, newest first: a header, the article cards (two halves
// from 720 wide), "Загрузить ещё" at the end; the loading, error and empty
// states. The host hands over its search text.
Item {
    id: list
    objectName: "siteNewsList"
    property string query
    readonly property SiteNewsListState newsState: news
    // A card's tap: the host opens the article page.
    signal articleTapped(var article)

    SiteNewsListState {
        id: news
        query: list.query
        onScrollToTopRequested: cards.positionViewAtBeginning()
    }

    BusyIndicator {
        objectName: "siteNewsLoading"
        anchors.centerIn: parent
        visible: news.loading && news.items.length === 0
        running: visible
    }

    LoadErrorPanel {
        objectName: "siteNewsError"
        anchors.fill: parent
        visible: !news.loading && news.error.length > 0 && news.items.length === 0
        title: qsTr("Не удалось загрузить новости")
        details: news.error
        retryEnabled: true
        onRetried: news.load(true, false)
    }

    ListView {
        id: cards
        objectName: "siteNewsCards"
        anchors.fill: parent
        visible: !(news.loading && news.items.length === 0) && !(news.error.length > 0 && news.items.length === 0)
        spacing: 14
        clip: true
        boundsBehavior: Flickable.DragAndOvershootBounds
        model: news.items
        onContentYChanged: news.onScroll(cards.contentY - cards.originY, cards.contentHeight - cards.height)
        onDragEnded: if (cards.contentY - cards.originY < -80) news.refresh()
        ScrollBar.vertical: AppScrollBar {}

        header: Item {
            width: cards.width
            height: headerRow.height + 16 + (news.items.length === 0 ? 120 + emptyLabel.height : 0)
            Row {
                id: headerRow
                objectName: "siteNewsHeader"
                x: 16
                y: 8
                width: cards.width - 32
                spacing: 12
                Rectangle {
                    width: 44
                    height: 44
                    radius: 14
                    color: Qt.alpha(AppColors.primary, 0.14)
                    AppIcon { anchors.centerIn: parent; name: "newspaper"; size: 24; color: AppColors.primary }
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
                        text: news.subtitle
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
                    enabled: !news.refreshing
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Обновить")
                    contentItem: Item {
                        implicitWidth: 24
                        implicitHeight: 24
                        AppIcon { anchors.centerIn: parent; visible: !news.refreshing; name: "refresh"; size: 22; color: AppColors.surfaceForeground }
                        BusyIndicator { anchors.fill: parent; visible: news.refreshing; running: visible }
                    }
                    onClicked: news.refresh()
                }
            }
            Text {
                id: emptyLabel
                objectName: "siteNewsEmpty"
                visible: news.items.length === 0
                anchors.horizontalCenter: parent.horizontalCenter
                y: headerRow.y + headerRow.height + 120
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                text: news.emptyText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 15
            }
        }

        delegate: SiteNewsCard {
            id: card
            required property var modelData
            required property int index
            x: 16
            width: cards.width - 32
            article: card.modelData
            onTapped: list.articleTapped(news.articleAt(card.index))
        }

        footer: Item {
            width: cards.width
            height: news.items.length === 0 ? 28 : (news.loadingMore || news.hasMore ? 64 : 16) + 28
            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 12
                visible: news.loadingMore
                running: visible
            }
            Button {
                objectName: "siteNewsMore"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 12
                visible: !news.loadingMore && news.hasMore && news.items.length > 0
                text: qsTr("Загрузить ещё")
                icon.name: "expand_more"
                onClicked: news.load(false, false)
            }
        }
    }
}
