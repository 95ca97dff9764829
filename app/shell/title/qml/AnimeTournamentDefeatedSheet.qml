pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// Every opponent the title beat in a finished tournament, in a bottom sheet
// at most 720 wide and 0.82 of the window high.
Popup {
    id: sheet
    property string tournamentId: "0"
    property var model: ({})
    property var tones: ({})

    parent: Overlay.overlay
    width: parent ? Math.min(720, parent.width) : 720
    // As tall as its rows need, up to 0.82 of the window.
    height: parent ? Math.min(parent.height * 0.82, list.y + list.contentHeight + 12) : 600
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // The barrier is made in this file's context: it reaches the sheet by id.
    // qmllint disable unqualified
    Overlay.modal: SheetBarrier { sheetPopup: sheet }
    // qmllint enable unqualified
    background: SheetGround {
        sheetPopup: sheet
        radius: 24
    }
    onClosed: sheet.destroy()

    Item {
        objectName: "anime-tournament-defeated-sheet-" + sheet.tournamentId
        anchors.fill: parent

        Item {
            id: header
            x: 18
            y: 16
            width: parent.width - 36
            height: 52
            AppIcon {
                id: badge
                anchors.verticalCenter: parent.verticalCenter
                name: "verified"
                size: 26
                color: sheet.tones.finishedAccent || "#F5C84C"
            }
            Column {
                anchors.left: badge.right
                anchors.leftMargin: 10
                anchors.right: close.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    width: parent.width
                    text: sheet.model.title || ""
                    textFormat: Text.PlainText
                    color: sheet.tones.text || "#ffffff"
                    font.pixelSize: 17
                    font.weight: Font.Black
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    text: sheet.model.subtitle || ""
                    textFormat: Text.PlainText
                    color: sheet.tones.secondaryText || "#A9B3CC"
                    font.pixelSize: 13
                    elide: Text.ElideRight
                }
            }
            FocusableTapCard {
                id: close
                objectName: "anime-tournament-defeated-close-" + sheet.tournamentId
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                borderRadius: 18
                tapAction: function() { sheet.close(); }
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Закрыть")
                ToolTip.visible: closeHover.hovered
                ToolTip.text: qsTr("Закрыть")
                HoverHandler { id: closeHover }
                Rectangle {
                    width: 36
                    height: 36
                    radius: 18
                    color: Qt.alpha(sheet.tones.accentStart || "#4A90FF", 0.14)
                    AppIcon { anchors.centerIn: parent; name: "close"; size: 20; color: sheet.tones.text || "#ffffff" }
                    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: sheet.close() }
                }
            }
        }
        Rectangle {
            id: divider
            y: header.y + header.height + 10
            width: parent.width
            height: 1
            color: Qt.alpha(sheet.tones.border || "#333C5C", 0.9)
        }
        AppListView {
            id: list
            x: 18
            y: divider.y + 12
            width: parent.width - 36
            height: Math.max(0, parent.height - y - 12)
            clip: true
            spacing: 8
            model: sheet.model.rows || []
            delegate: AnimeTournamentDefeatedRow {
                required property var modelData
                width: list.width
                model: modelData
                tones: sheet.tones
            }
        }
    }
}
