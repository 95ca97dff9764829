import QtQuick
import QtQuick.Controls
import Quorvinel.Games.Wheel

// All wins of one spin over the page: a dialog, or a bottom sheet that starts
// at `sheetStart` of the screen, may be dragged between 0.42 and 0.92 and
// closes at its minimum. A black barrier at 64 % closes it on a tap outside.
Popup {
    id: allWins
    objectName: "daily-wheel-all-wins"
    property bool sheet: false
    property real sheetStart: 0.62
    property real screenHeight: 600
    property var wins: []
    parent: Overlay.overlay
    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: allWins.sheet ? (parent ? parent.width : 0) : Math.min(560, (parent ? parent.width : 0) - 48)
    height: allWins.sheet ? allWins.screenHeight * allWins.sheetStart : Math.min(520, allWins.screenHeight - 80)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (allWins.sheet ? parent.height - height : (parent.height - height) / 2) : 0
    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.64)
        Accessible.name: qsTr("Закрыть")
    }
    background: Rectangle {
        radius: 22
        color: "#F0101A33"
        border.color: "#4D7CDFFF"
    }
    contentItem: ListView {
        objectName: "daily-wheel-all-wins-list"
        clip: true
        spacing: 8
        model: allWins.wins
        delegate: winRowComponent
    }
    Component {
        id: winRowComponent
        Row {
            id: winRow
            required property var modelData
            spacing: 10
            DailyWheelPrizeBadge { prize: winRow.modelData; size: 36 }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: winRow.modelData.title || ""
                textFormat: Text.PlainText
                color: "#F2F6FF"
                font.pixelSize: 15
            }
        }
    }
    // The sheet is dragged between 0.42 and 0.92 of the screen and closes
    // at its minimum.
    DragHandler {
        enabled: allWins.sheet
        target: null
        yAxis.enabled: true
        xAxis.enabled: false
        property real startHeight: 0
        onActiveChanged: {
            if (active) {
                startHeight = allWins.height;
            } else if (allWins.sheet && allWins.height <= allWins.screenHeight * 0.42 + 0.5) {
                allWins.close();
            }
        }
        onTranslationChanged: {
            if (!active || !allWins.sheet)
                return;
            const share = Math.max(0.42, Math.min(0.92, (startHeight - translation.y) / allWins.screenHeight));
            allWins.sheetStart = share;
        }
    }
}
