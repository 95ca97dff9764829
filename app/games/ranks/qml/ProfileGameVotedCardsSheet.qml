pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Games.Ranks

// The cards a user voted for in one tournament, round by round, as a sheet
// from the bottom of the window at 72 % of its height.
Popup {
    id: sheet
    objectName: "profile-game-voted-cards-sheet"
    property var item
    property var pal
    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0
    readonly property real windowHeight: parent ? parent.height : 600
    width: parent ? Math.min(parent.width, 720) : 400
    // Dragged between 42 % and 92 % of the window; below that it closes.
    property real fraction: 0.72
    height: Math.max(0, sheet.windowHeight * sheet.fraction)
    x: parent ? (parent.width - width) / 2 : 0
    y: sheet.windowHeight - height
    onClosed: sheet.destroy()
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, sheet.pal.isDark ? 0.62 : 0.26) }
    background: Rectangle {
        radius: 28
        gradient: Gradient {
            GradientStop { position: 0; color: sheet.pal.sheetGradient[0] }
            GradientStop { position: 0.5; color: sheet.pal.sheetGradient[1] }
            GradientStop { position: 1; color: sheet.pal.sheetGradient[2] }
        }
        // Square bottom corners.
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 28; color: sheet.pal.sheetGradient[2] }
    }

    Item {
        anchors.fill: parent
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 10
            width: 46
            height: 5
            radius: 2.5
            color: sheet.pal.sheetHandle
        }
        MouseArea {
            id: dragArea
            objectName: "profile-game-voted-cards-handle"
            width: parent.width
            height: 26
            cursorShape: Qt.SizeVerCursor
            property real startY: 0
            property real startFraction: 0
            onPressed: (mouse) => {
                dragArea.startY = dragArea.mapToItem(null, mouse.x, mouse.y).y;
                dragArea.startFraction = sheet.fraction;
            }
            onPositionChanged: (mouse) => {
                const y = dragArea.mapToItem(null, mouse.x, mouse.y).y;
                const wanted = dragArea.startFraction - (y - dragArea.startY) / Math.max(1, sheet.windowHeight);
                sheet.fraction = Math.max(0.2, Math.min(0.92, wanted));
            }
            onReleased: {
                if (sheet.fraction < 0.42)
                    sheet.close();
            }
        }
        Row {
            id: header
            x: 18
            y: 28
            width: parent.width - 36
            spacing: 12
            Rectangle {
                width: 46
                height: 46
                radius: 23
                color: Qt.alpha(sheet.pal.accent, 0.16)
                AppIcon { anchors.centerIn: parent; name: "style"; size: 22; color: sheet.pal.accent }
            }
            Column {
                width: header.width - 46 - 38 - 24
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    width: parent.width
                    text: sheet.item ? sheet.item.title : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: sheet.pal.textPrimary
                    font.pixelSize: 17
                    font.weight: Font.Black
                }
                Text {
                    width: parent.width
                    text: sheet.item ? sheet.item.votesText + " " + sheet.item.voteWord + " • " + sheet.item.modeLabel : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: sheet.pal.textSecondary
                    font.pixelSize: 12
                    font.weight: Font.Bold
                }
            }
            ProfileGameIconButton {
                objectName: "profile-game-voted-cards-close"
                anchors.verticalCenter: parent.verticalCenter
                pal: sheet.pal
                icon: "close"
                tooltip: qsTr("Закрыть")
                onActivated: sheet.close()
            }
        }
        ListView {
            id: list
            objectName: "profile-game-voted-cards-list"
            anchors.top: header.bottom
            anchors.topMargin: 14
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12
            x: 18
            width: parent.width - 36
            spacing: 10
            clip: true
            // The sheet and the list share one drag: the sheet grows to its
            // top before the list scrolls, and the list scrolls back to its
            // start before the sheet shrinks (and, let go below 42 %, closes).
            interactive: false
            readonly property real maxContentY: Math.max(0, list.contentHeight - list.height)
            property var dragStep: ({})
            function dragBy(dy) {
                list.dragStep = ProfileGamePanelViews.sheetDrag(sheet.fraction, list.contentY - list.originY, list.maxContentY,
                                                                dy, sheet.windowHeight, 0.2, 0.92);
                sheet.fraction = list.dragStep.fraction;
                list.contentY = list.originY + list.dragStep.contentY;
            }
            DragHandler {
                id: listDrag
                objectName: "profile-game-voted-cards-drag"
                target: null
                xAxis.enabled: false
                property real lastY: 0
                onActiveChanged: {
                    if (listDrag.active) {
                        // From the press: the way to the drag threshold counts too.
                        listDrag.lastY = listDrag.centroid.scenePressPosition.y;
                        list.dragBy(listDrag.centroid.scenePosition.y - listDrag.lastY);
                        listDrag.lastY = listDrag.centroid.scenePosition.y;
                    } else if (sheet.fraction < 0.42) {
                        sheet.close();
                    }
                }
                onCentroidChanged: {
                    if (!listDrag.active)
                        return;
                    const y = listDrag.centroid.scenePosition.y;
                    list.dragBy(y - listDrag.lastY);
                    listDrag.lastY = y;
                }
            }
            WheelHandler {
                acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                onWheel: (event) => {
                    const step = event.pixelDelta.y !== 0 ? event.pixelDelta.y : event.angleDelta.y / 2;
                    list.contentY = list.originY + Math.max(0, Math.min(list.maxContentY, list.contentY - list.originY - step));
                }
            }
            model: sheet.item ? sheet.item.votedCards : []
            delegate: Rectangle {
                id: row
                required property var modelData
                readonly property color resultColor: row.modelData.result === "win" ? (sheet.pal.isDark ? "#FFC857" : "#168F91")
                                                   : row.modelData.result === "loss" ? sheet.pal.alert
                                                   : (sheet.pal.isDark ? "#49CFFF" : "#2A6EAD")
                width: ListView.view.width
                height: 78
                radius: 16
                color: sheet.pal.tileFill
                border.width: 1
                border.color: Qt.alpha(row.resultColor, 0.28)
                Row {
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: row.width - 24
                    spacing: 12
                    ProfileGameCardThumb {
                        anchors.verticalCenter: parent.verticalCenter
                        card: row.modelData
                        pal: sheet.pal
                        size: 54
                        withRound: false
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 54 - 12
                        spacing: 6
                        Text {
                            width: parent.width
                            text: row.modelData.title
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            color: sheet.pal.textPrimary
                            font.pixelSize: 13
                            font.weight: Font.Black
                        }
                        Flow {
                            width: parent.width
                            spacing: 6
                            ProfileGameChip {
                                pal: sheet.pal
                                icon: "flag"
                                text: row.modelData.roundNo >= 1 ? qsTr("Раунд") + " " + row.modelData.roundNo : qsTr("Раунд ?")
                            }
                            ProfileGameChip {
                                pal: sheet.pal
                                icon: "how_to_vote"
                                text: row.modelData.votesFor + ":" + row.modelData.votesAgainst
                            }
                            ProfileGameChip {
                                pal: sheet.pal
                                icon: row.modelData.result === "win" ? "whatshot" : row.modelData.result === "loss" ? "close" : "hourglass_empty"
                                text: row.modelData.result === "win" ? qsTr("победа") : row.modelData.result === "loss" ? qsTr("проигрыш") : qsTr("ожидает")
                            }
                        }
                    }
                }
            }
        }
    }
}
