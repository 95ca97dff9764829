pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// "Позиции в топах": up to three rows in a column, from four on a list
// 220 high with its scrollbar always shown.
Rectangle {
    id: panel
    objectName: "title-top-positions"
    property var entries: []
    property color accentColor: "#4A90FF"
    property RatingSheetPalette palette: RatingSheetPalette {}
    readonly property bool scrolls: panel.entries.length >= 4
    signal openRequested(var entry)

    implicitHeight: header.height + 6 + intro.implicitHeight + 10 + body.height + 24
    radius: 16
    color: panel.palette.panelFill
    border.color: panel.palette.border

    Row {
        id: header
        x: 12
        y: 12
        spacing: 6
        AppIcon {
            name: "emoji_events"
            size: 18
            color: "#4A90FF"
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: qsTr("Позиции в топах")
            textFormat: Text.PlainText
            color: panel.palette.primaryText
            font.pixelSize: 14
            font.weight: 700
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Text {
        id: intro
        x: 12
        anchors.top: header.bottom
        anchors.topMargin: 6
        width: panel.width - 24
        wrapMode: Text.Wrap
        text: qsTr("Зацени в какие топы входит это аниме:")
        textFormat: Text.PlainText
        color: panel.palette.secondaryText
        font.pixelSize: 12
    }
    Item {
        id: body
        x: 12
        anchors.top: intro.bottom
        anchors.topMargin: 10
        width: panel.width - 24
        height: panel.scrolls ? 220 : column.implicitHeight

        Column {
            id: column
            visible: !panel.scrolls
            width: parent.width
            spacing: 8
            Repeater {
                model: panel.scrolls ? [] : panel.entries
                delegate: TopPositionRow {
                    required property var modelData
                    required property int index
                    objectName: "title-top-position-" + index
                    width: column.width
                    entry: modelData
                    palette: panel.palette
                    onOpened: entry => panel.openRequested(entry)
                }
            }
        }
        ListView {
            id: list
            objectName: "title-top-positions-list"
            visible: panel.scrolls
            anchors.fill: parent
            clip: true
            spacing: 8
            model: panel.scrolls ? panel.entries : []
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                objectName: "title-top-positions-scrollbar"
                policy: ScrollBar.AlwaysOn
                contentItem: Rectangle {
                    implicitWidth: 4
                    radius: width / 2
                    color: panel.palette.border
                }
            }
            delegate: TopPositionRow {
                required property var modelData
                required property int index
                objectName: "title-top-position-" + index
                width: list.width - 12
                entry: modelData
                palette: panel.palette
                onOpened: entry => panel.openRequested(entry)
            }
        }
    }
}
