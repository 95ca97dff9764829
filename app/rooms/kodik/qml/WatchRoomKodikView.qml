import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Quorvinel.Rooms.Kodik

// A voice room's player surface: the room's Kodik page in its web view,
// zoomed to fill when asked (never while an ad takes the clicks), a shade
// over the bottom edge, a spinner while the page loads and the failure's
// text over the page, which stays visible under it.
Item {
    id: view
    objectName: "watch-room-kodik-page"

    property string playerLink
    property WatchRoomKodikController controller: null
    property bool playing: false
    property bool canControl: false
    property bool fillScreen: false
    property bool adClickThrough: false
    property real volume: 1.0
    readonly property WatchRoomKodikViewState viewState: pageState

    readonly property real boxWidth: width > 0 ? width : Screen.width
    readonly property real boxHeight: height > 0 ? height : Screen.height
    readonly property real zoom: fillScreen && !adClickThrough ? pageState.zoomScale(boxWidth, boxHeight) : 1

    clip: true

    WatchRoomKodikViewState {
        id: pageState
        objectName: "watch-room-kodik-view-state"
        playerLink: view.playerLink
        controller: view.controller
        playing: view.playing
        canControl: view.canControl
        fillScreen: view.fillScreen
        adClickThrough: view.adClickThrough
        volume: view.volume
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Item {
        id: surface
        objectName: "watch-room-kodik-surface"
        anchors.fill: parent
        transform: Scale {
            origin.x: surface.width / 2
            origin.y: surface.height / 2
            xScale: view.zoom
            yScale: view.zoom
        }
    }

    Rectangle {
        objectName: "watch-room-kodik-shade"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 118
        visible: !view.adClickThrough
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0) }
            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.82) }
        }
    }

    BusyIndicator {
        objectName: "watch-room-kodik-loading"
        anchors.centerIn: parent
        visible: pageState.loading
        running: visible
    }

    Text {
        objectName: "watch-room-kodik-error"
        anchors.fill: parent
        anchors.margins: 18
        visible: pageState.hasError
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.7)
        font.pixelSize: 15
        text: pageState.errorText
    }

    Component.onCompleted: {
        pageState.setSurface(surface)
        pageState.start()
    }
    Component.onDestruction: pageState.dispose()
}
