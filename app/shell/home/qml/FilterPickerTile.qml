import QtQuick
import Quorvinel.Core.Ui

// The picker tile of the filter rail and the filter sheet: the title, the
// summary of the choice and a chevron; a tap opens the chooser.
Rectangle {
    id: tile
    property string title
    property string summary
    property var tapAction: null
    property color backgroundColor: AppColors.surface
    property color borderColor: AppColors.outlineVariant
    property bool compact: false
    // The sheet's larger form.
    property bool sheet: false

    readonly property real contentHeight: tile.sheet ? (tile.compact ? 66 : 72) : (tile.compact ? 56 : 62)

    implicitWidth: 240
    implicitHeight: tile.contentHeight + 16
    radius: tile.sheet ? 22 : 20
    color: tile.backgroundColor
    border.width: 1
    border.color: tile.borderColor
    clip: true

    Column {
        id: texts
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, tile.width - x - chevron.width - (tile.sheet ? 8 : 6) - 12)
        height: Math.min(tile.contentHeight, implicitHeight)
        spacing: 4
        Text {
            objectName: "filterPickerTileTitle"
            width: parent.width
            text: qsTr(tile.title)
            color: AppColors.surfaceForeground
            font.pixelSize: tile.sheet ? 16 : 14
            font.weight: tile.sheet ? Font.Bold : Font.ExtraBold
            maximumLineCount: tile.compact ? 1 : 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
        }
        Text {
            objectName: "filterPickerTileSummary"
            width: parent.width
            text: qsTr(tile.summary)
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: tile.sheet ? 14 : 12
            lineHeight: tile.sheet ? 1.15 : 1.0
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
    AppIcon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron_right"
        size: 22
        color: AppColors.surfaceForegroundVariant
    }
    // Tab reaches it, Enter or Space taps it.
    activeFocusOnTab: typeof tile.tapAction === "function"
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                && !event.isAutoRepeat && typeof tile.tapAction === "function") {
            event.accepted = true;
            tile.tapAction();
        }
    }
    FocusRing { shown: tile.activeFocus; anchors.margins: 1 }  // inside: the tile clips
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            const action = tile.tapAction;
            if (typeof action === "function")
                action();
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: tile.radius
        color: AppColors.primary
        opacity: area.containsMouse ? (area.pressed ? 0.12 : 0.06) : 0
    }
}
