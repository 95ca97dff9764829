pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// "Путь к месту": the opponents an entry met on its way to its place,
// inline with room, else one button that opens them in a sheet.
Item {
    // Its texts take the app's text scale themselves, within their caps.
    AppTextScale.factor: 1
    id: path
    property var entry: ({})
    property var opponents: []
    property real textScale: 1
    property color accent: AppColors.primary
    // A height the slot fixes; 0 or less: unbounded (124). A layout that
    // stretches the path gives its height instead.
    property real givenHeight: 0
    property real windowWidth: Window.width
    property var palette: TournamentViews.palette(AppColors.dark)
    readonly property bool empty: path.opponents.length === 0
    readonly property bool narrow: TournamentViews.placePathNarrow(path.windowWidth, path.width)
    readonly property string entryId: path.entry && path.entry.id !== undefined ? String(path.entry.id) : "0"

    objectName: "tournament-place-path-" + path.entryId
    implicitHeight: path.empty ? emptyPanel.implicitHeight : path.narrow ? 44 : TournamentViews.placePathHeight(path.givenHeight)

    TournamentDefeatedOpponentsOpener {
        id: opener
    }

    Rectangle {
        id: emptyPanel
        objectName: "tournament-place-path-empty"
        visible: path.empty
        width: path.width
        implicitHeight: emptyText.implicitHeight + 20
        radius: 12
        color: Qt.alpha(path.accent, 0.06)
        border.color: Qt.alpha(path.accent, 0.25)
        Text {
            id: emptyText
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 24
            text: qsTr("История соперников пока пустая.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Math.round(13 * path.textScale)
            color: path.palette.mutedText
        }
    }

    FocusableTapCard {
        objectName: "tournament-final-podium-path-button-" + path.entryId
        visible: !path.empty && path.narrow
        width: path.width
        height: 44
        borderRadius: 12
        tapAction: function() { opener.showTournamentDefeatedOpponentsSheet(path.entry, path.opponents); }
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Путь к месту")
        Rectangle {
            width: parent.width
            height: parent.height
            radius: 12
            color: "transparent"
            border.color: path.accent
            border.width: 1.4
            RowLayout {
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 20)
                spacing: 8
                AppIcon {
                    name: "route"
                    size: 18
                    color: path.accent
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("Путь к месту")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: Math.round(14 * path.textScale)
                    font.weight: Font.Bold
                    color: path.palette.text
                }
            }
        }
    }

    Rectangle {
        objectName: "tournament-place-path-panel-" + path.entryId
        visible: !path.empty && !path.narrow
        width: path.width
        height: path.height
        radius: 14
        color: Qt.alpha(path.accent, 0.05)
        border.color: Qt.alpha(path.accent, 0.55)
        border.width: 1.2

        RowLayout {
            id: header
            x: 10
            y: 8
            width: parent.width - 20
            spacing: 6
            AppIcon {
                name: "route"
                size: 18
                color: path.accent
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("Путь к месту")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: Math.round(14 * path.textScale)
                font.weight: Font.Bold
                color: path.palette.text
            }
            AppIcon {
                objectName: "tournament-place-path-scroll-hint"
                visible: path.opponents.length > 3
                name: "unfold_more"
                size: 18
                color: path.palette.mutedText
            }
            TournamentInfoPill {
                textScale: path.textScale
                text: String(path.opponents.length)
            }
        }
        Flickable {
            id: rows
            objectName: "tournament-place-path-rows"
            x: 10
            y: header.y + header.height + 6
            width: parent.width - 20
            height: Math.max(0, parent.height - y - 6)
            clip: true
            contentWidth: width
            contentHeight: column.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            // The list is the one scroll controller; the bar is attached to it,
            // so it tracks every move of the list and drags the list back.
            ScrollBar.vertical: AppScrollBar {
                objectName: "tournament-place-path-scrollbar"
                policy: path.opponents.length > 3 ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            }
            Column {
                id: column
                width: rows.width - 10
                spacing: 2
                Repeater {
                    model: path.opponents
                    delegate: TournamentOpponentResultRow {
                        required property var modelData
                        width: column.width
                        opponent: modelData
                        textScale: path.textScale
                    }
                }
            }
        }
    }
}
