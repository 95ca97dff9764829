pragma ComponentBehavior: Bound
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
    // A card's tap; the list itself opens the article page.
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
        model: news.rows
        onContentYChanged: news.onScroll(cards.contentY - cards.originY, cards.contentHeight - cards.height)
        onDragEnded: if (cards.contentY - cards.originY < -80) news.refresh()
        ScrollBar.vertical: AppScrollBar {}

        // Row 0 the header, then the cards, the last row the footer.
        delegate: Loader {
            id: row
            required property var modelData
            required property int index
            readonly property bool isCard: row.modelData.kind === "card"
            x: row.isCard ? 16 : 0
            width: row.isCard ? cards.width - 32 : cards.width
            Component.onCompleted: {
                if (row.modelData.kind === "header")
                    row.setSource("SiteNewsListHeader.qml", { newsState: news });
                else if (row.modelData.kind === "footer")
                    row.setSource("SiteNewsListFooter.qml", { newsState: news });
                else
                    row.setSource("SiteNewsCard.qml", { article: row.modelData.article });
            }
            onLoaded: {
                const card = row.item as SiteNewsCard;
                if (card)
                    card.tapped.connect(() => {
                        list.articleTapped(news.articleAt(row.modelData.position));
                        news.openArticle(row.modelData.position);
                    });
            }
        }
    }
}
