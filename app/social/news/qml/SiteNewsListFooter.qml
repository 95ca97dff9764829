import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Social.News

// The news list's last row: the next page's progress, "Загрузить ещё", or a
// gap when there is nothing more; then the bottom space, which clears the
// phone's floating navigation bar where it shows.
Item {
    id: foot
    property SiteNewsListState newsState
    readonly property real bottomSpace: foot.FormFactor.navBarContentPadding > 0 ? foot.FormFactor.navBarContentPadding + 18 : 28
    implicitHeight: (foot.newsState.items.length === 0 ? 0 : (foot.newsState.loadingMore || foot.newsState.hasMore ? 64 : 16)) + foot.bottomSpace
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
