import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Ads

// The web page ad: the ad's page or HTML in a web view on black, with the
// countdown and the close button along the top; its links open in the browser.
AdPageFrame {
    id: page
    objectName: "appWebInterstitialScreen"
    property string url
    property string html
    property int skipDelaySeconds: 8
    property bool tv: false
    property bool preferChrome: true

    adState: webState
    closeButton: header.closeButton

    AppWebInterstitialScreenState {
        id: webState
        url: page.url
        html: page.html
        skipDelaySeconds: page.skipDelaySeconds
        tv: page.tv
        preferChrome: page.preferChrome
        surface: webSurface
    }

    Keys.onUpPressed: function(event) { event.accepted = true; page.focusClose(); }
    Keys.onRightPressed: function(event) { event.accepted = true; page.focusClose(); }
    function focusClose() {
        if (webState.canClose)
            header.closeButton.forceActiveFocus();
    }

    Rectangle { anchors.fill: parent; color: "black" }

    Item {
        id: pageArea
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        Item {
            id: webSurface
            objectName: "adWebSurface"
            anchors.fill: parent
            visible: webState.hasContent && webState.ready
        }
        BusyIndicator {
            anchors.centerIn: parent
            running: visible
            visible: webState.hasContent && !webState.ready && !webState.loadFailed
        }
        AdFailurePanel {
            objectName: "adNoPagePanel"
            anchors.fill: parent
            visible: !webState.hasContent
            title: qsTr("Не удалось открыть рекламную страницу")
            details: ""
        }
        AdFailurePanel {
            objectName: "adLoadFailedPanel"
            anchors.fill: parent
            visible: webState.hasContent && webState.loadFailed
            title: qsTr("Рекламная страница не загрузилась")
            details: webState.failureDetails
        }
    }

    AdCountdownHeader {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 12
        text: webState.countdownText
        canClose: webState.canClose
        onCloseClicked: page.close()
    }

    Component.onCompleted: {
        if (page.tv)
            header.closeButton.forceActiveFocus();
    }
}
