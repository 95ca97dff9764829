import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// What a friend page's list area shows around its rows: the spinner while
// the first page loads, the error without a page (with "Повторить" when
// `retryable`), the text of an empty list 120 below the top.
Item {
    id: states
    property bool loading: false
    property bool hasPage: false
    property string errorText
    property bool retryable: false
    property bool empty: false
    property string emptyText
    signal retry()

    readonly property bool showsSpinner: states.loading && !states.hasPage
    readonly property bool showsError: !states.showsSpinner && states.errorText !== "" && !states.hasPage
    readonly property bool showsList: !states.showsSpinner && !states.showsError

    AppBusyIndicator {
        objectName: "friendPageSpinner"
        anchors.centerIn: parent
        visible: states.showsSpinner
        running: states.showsSpinner
    }
    Column {
        objectName: "friendPageError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        spacing: 12
        visible: states.showsError
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr(states.errorText)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.surfaceForeground
            font.pixelSize: 14
        }
        Button {
            objectName: "friendPageRetry"
            visible: states.retryable
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Повторить")
            highlighted: true
            onClicked: states.retry()
        }
    }
    Text {
        objectName: "friendPageEmpty"
        visible: states.showsList && states.empty
        anchors.horizontalCenter: parent.horizontalCenter
        y: 120
        text: states.emptyText
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: 14
    }
}
