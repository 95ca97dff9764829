import QtQuick
import QtQuick.Controls
import Quorvinel.Social.News

// The news list's last row: the next page's progress, "Загрузить ещё", or a
// gap when there is nothing more.
Item {
    id: foot
    property SiteNewsListState newsState
    implicitHeight: foot.newsState.items.length === 0 ? 28 : (foot.newsState.loadingMore || foot.newsState.hasMore ? 64 : 16) + 28
    BusyIndicator {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 12
        visible: foot.newsState.loadingMore
        running: visible
    }
    Button {
        objectName: "siteNewsMore"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 12
        visible: !foot.newsState.loadingMore && foot.newsState.hasMore && foot.newsState.items.length > 0
        text: qsTr("Загрузить ещё")
        icon.name: "expand_more"
        onClicked: foot.newsState.load(false, false)
    }
}
