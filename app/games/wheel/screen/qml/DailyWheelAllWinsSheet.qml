import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// The all-wins page as a bottom sheet on narrow screens: it starts at
// `sheetStart` of the screen, may be dragged between 0.42 and 0.92 and
// closes at its minimum.
Popup {
    id: sheet
    property var reaction: ({})
    property real sheetStart: 0.62
    property real screenHeight: 600
    property real systemTextScale: 1
    property var prizeBadgeBuilder: null
    // The stage's touch feedback, for the page over it.
    property bool touchFeedback: true

    objectName: "daily-wheel-all-wins-sheet"
    parent: Overlay.overlay
    modal: true
    dim: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: parent ? parent.width : 0
    height: sheet.screenHeight * sheet.sheetStart
    x: 0
    y: parent ? parent.height - height : 0
    // A tap on the barrier closes the view; it says so to assistive tools.
    Overlay.modal: Rectangle {
        objectName: "daily-wheel-all-wins-sheet-barrier"
        color: Qt.rgba(0, 0, 0, 0.64)
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Закрыть")
    }
    background: null
    onOpened: page.list.forceActiveFocus()
    DailyWheelAllWinsPage {
        id: page
        anchors.fill: parent
        AppTouchFeedback.enabled: sheet.touchFeedback
        reaction: sheet.reaction
        sheetMode: true
        prizeBadgeBuilder: sheet.prizeBadgeBuilder
        systemTextScale: sheet.systemTextScale
        closeAction: function() { sheet.close(); }
        DragHandler {
            target: null
            xAxis.enabled: false
            property real startHeight: 0
            onActiveChanged: {
                if (active)
                    startHeight = sheet.height;
                else if (sheet.height <= sheet.screenHeight * 0.42 + 0.5)
                    sheet.close();
            }
            onTranslationChanged: {
                if (active)
                    sheet.sheetStart = Math.max(0.42, Math.min(0.92, (startHeight - translation.y) / sheet.screenHeight));
            }
        }
    }
}
