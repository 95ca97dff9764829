pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// "Побеждённые карточки": an entry's opponent results in a modal sheet that
// opens at 58 % of the height and drags between 30 % and 88 %. A linked row
// closes it with that result (`chosen`); anything else closes it empty.
Popup {
    id: sheet
    // {id, title, ...}
    property var entry: ({})
    property var opponents: []
    property real fraction: 0.58
    property var chosenResult: null
    readonly property var palette: TournamentViews.palette(AppColors.dark)
    readonly property real screenWidth: sheet.parent ? sheet.parent.width : 0
    readonly property real screenHeight: sheet.parent ? sheet.parent.height : 0
    readonly property string entryId: sheet.entry && sheet.entry.id !== undefined ? String(sheet.entry.id) : "0"
    signal chosen(var result)

    parent: Overlay.overlay
    modal: true
    dim: true
    focus: true
    padding: 0
    width: Math.min(sheet.screenWidth, 720)
    height: sheet.screenHeight * sheet.fraction
    x: (sheet.screenWidth - sheet.width) / 2
    y: sheet.screenHeight - sheet.height
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: {
        const first = opponentRows.count > 0 ? opponentRows.itemAt(0) : null;
        if (first)
            first.forceActiveFocus();
        else
            rows.forceActiveFocus();
    }

    function choose(result) {
        sheet.chosenResult = result;
        sheet.close();
    }
    onClosed: {
        if (sheet.chosenResult !== null)
            sheet.chosen(sheet.chosenResult);
    }

    background: Rectangle {
        objectName: "tournament-defeated-opponents-sheet-" + sheet.entryId
        color: AppColors.dark ? "#0F172A" : AppColors.surface
        radius: 28
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 28
            color: parent.color
        }
    }

    // The whole sheet is held, not just the small handle: below its highest
    // stop a pull anywhere moves the sheet, and only there the list scrolls.
    Item {
        id: holder
        objectName: "tournament-defeated-opponents-holder"
        anchors.fill: parent
        DragHandler {
            id: drag
            target: null
            xAxis.enabled: false
            property real startFraction: sheet.fraction
            onActiveChanged: {
                if (drag.active) {
                    drag.startFraction = sheet.fraction;
                    return;
                }
                // Pulled on past the lowest stop: the sheet goes away.
                const beyond = drag.translation.y - (drag.startFraction - 0.3) * sheet.screenHeight;
                if (sheet.fraction <= 0.3 && beyond > 40)
                    sheet.close();
            }
            onTranslationChanged: {
                if (drag.active && sheet.screenHeight > 0)
                    sheet.fraction = Math.max(0.3, Math.min(0.88, drag.startFraction - drag.translation.y / sheet.screenHeight));
            }
        }
    }
    Item {
        id: grip
        objectName: "tournament-defeated-opponents-grip"
        width: parent.width
        height: 30
        Rectangle {
            objectName: "tournament-defeated-opponents-handle"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 10
            width: 40
            height: 4
            radius: 2
            color: AppColors.outlineVariant
        }
    }

    Flickable {
        id: list
        objectName: "tournament-defeated-opponents-list-" + sheet.entryId
        anchors.fill: parent
        anchors.topMargin: grip.height
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        clip: true
        contentWidth: width
        contentHeight: rows.implicitHeight + 16
        boundsBehavior: Flickable.StopAtBounds
        // Below the highest stop a pull grows the sheet first (the holder
        // beneath takes it); a list that fits never scrolls.
        interactive: sheet.fraction >= 0.88 && list.contentHeight > list.height
        ScrollBar.vertical: AppScrollBar {}

        Column {
            id: rows
            width: list.width
            spacing: 6
            Column {
                width: parent.width
                bottomPadding: 6
                spacing: 2
                Text {
                    width: parent.width
                    text: qsTr("Побеждённые карточки")
                    textFormat: Text.PlainText
                    font.pixelSize: 18
                    font.weight: Font.Bold
                    color: AppColors.surfaceForeground
                }
                Text {
                    width: parent.width
                    text: sheet.entry && sheet.entry.title !== undefined ? sheet.entry.title : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    color: AppColors.surfaceForegroundVariant
                }
            }
            Repeater {
                id: opponentRows
                model: sheet.opponents
                delegate: FocusableTapCard {
                    id: row
                    required property var modelData
                    readonly property bool linked: row.modelData.opponentSourcePostId > 0
                    objectName: "tournament-defeated-opponent-" + row.modelData.opponentEntryId
                    width: rows.width
                    implicitHeight: Math.max(64, body.implicitHeight + 12)
                    borderRadius: 14
                    focusable: true
                    tapAction: row.linked ? function() { sheet.choose(row.modelData); } : null
                    RowLayout {
                        id: body
                        x: 8
                        width: row.width - 16
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 12
                        TournamentOpponentAvatar {
                            opponent: row.modelData
                            size: 48
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            Text {
                                Layout.fillWidth: true
                                text: row.modelData.opponentTitle
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                                font.underline: row.linked
                                color: row.linked ? AppColors.primary : AppColors.surfaceForeground
                            }
                            Row {
                                spacing: 6
                                TournamentInfoPill { text: "R" + row.modelData.roundNo }
                                TournamentInfoPill { text: row.modelData.resultText !== undefined ? row.modelData.resultText : "" }
                            }
                        }
                        AppIcon {
                            visible: row.linked
                            name: "chevron_right"
                            size: 22
                            color: AppColors.surfaceForegroundVariant
                        }
                    }
                }
            }
        }
    }
}
