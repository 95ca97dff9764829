import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Messages.Hub

// The personal dialogs tab, or the support page with the support board at
// its end: the loading and error states, the rows, the list footer and the
// near-end trigger.
Item {
    id: page
    required property MessagesHubScreenState hub
    property bool supportPage: false
    readonly property DialogsTabModel model: tabModel
    readonly property bool firstLoading: page.hub.dialogsLoading && page.hub.dialogCount === 0
    readonly property bool firstFailed: !page.firstLoading && page.hub.dialogCount === 0 && page.hub.dialogsError !== ""
    // The list's own condition, not its visibility (false while the hub is hidden).
    readonly property bool showsList: page.supportPage || (!page.firstLoading && !page.firstFailed)

    DialogsTabModel {
        id: tabModel
        hub: page.hub
        supportPage: page.supportPage
    }

    // The support page keeps its list, and the support board at its end,
    // while the first page loads or after it failed (the list's header then
    // shows the spinner or the support error card).
    AppBusyIndicator {
        objectName: "hubDialogsSpinner"
        // Also while the list's first rows are being made.
        visible: !page.supportPage && (page.firstLoading || (page.showsList && !list.rowsShown))
        running: visible
        anchors.horizontalCenter: parent.horizontalCenter
        y: 120
    }
    LoadErrorPanel {
        objectName: "hubDialogsError"
        visible: !page.supportPage && page.firstFailed
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        title: qsTr("Не удалось загрузить сообщения")
        details: page.hub.dialogsError
        retryEnabled: true
        onRetried: page.hub.retryDialogs()
    }

    HubDialogList {
        id: list
        objectName: page.supportPage ? "hubSupportList" : "hubDialogsList"
        visible: page.showsList
        anchors.fill: parent
        hub: page.hub
        tabModel: tabModel
        supportPage: page.supportPage
    }
    HubPullRefresh {
        objectName: page.supportPage ? "hubSupportPull" : "hubDialogsPull"
        anchors.horizontalCenter: parent.horizontalCenter
        view: list
        onTriggered: page.hub.refresh()
    }
}
