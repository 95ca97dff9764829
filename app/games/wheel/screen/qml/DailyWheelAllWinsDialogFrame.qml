import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// The all-wins page as a dialog sized to the number of wins.
Popup {
    id: frame
    property var reaction: ({})
    property real systemTextScale: 1
    property var prizeBadgeBuilder: null
    // The stage's touch feedback, for the page over it.
    property bool touchFeedback: true
    readonly property size box: DailyWheelViews.allWinsDialogSize((frame.reaction.wins || []).length,
                                                                  parent ? parent.width : 0, parent ? parent.height : 0)
    readonly property alias page: page

    objectName: "daily-wheel-all-wins-dialog"
    parent: Overlay.overlay
    modal: true
    dim: true
    padding: 0
    margins: 16
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: frame.box.width
    height: frame.box.height
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    // A tap on the barrier closes the view; it says so to assistive tools.
    Overlay.modal: Rectangle {
        objectName: "daily-wheel-all-wins-dialog-barrier"
        color: Qt.rgba(0, 0, 0, 0.64)
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Закрыть")
    }
    background: null
    onOpened: page.list.forceActiveFocus()
    DailyWheelAllWinsPage {
        id: page
        anchors.fill: parent
        AppTouchFeedback.enabled: frame.touchFeedback
        reaction: frame.reaction
        sheetMode: false
        prizeBadgeBuilder: frame.prizeBadgeBuilder
        systemTextScale: frame.systemTextScale
        closeAction: function() { frame.close(); }
    }
}
