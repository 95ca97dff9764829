import QtQuick
import Quorvinel.Core.Ui

// A small pill naming a feature or a property of a room.
Rectangle {
    id: chip
    property string icon
    property string label
    property bool dense: false
    property real maximumWidth: 150

    readonly property real iconSize: dense ? 13 : 14
    readonly property real sidePadding: dense ? 7 : 9
    readonly property real gap: 5
    // The label's one-line width, measured apart: the wrapped label's own
    // implicit width follows the width given to it.
    readonly property real captionWidth: Math.max(0, Math.min(Math.ceil(captionMetrics.advanceWidth),
                                                              maximumWidth - sidePadding * 2 - iconSize - gap))
    implicitWidth: sidePadding * 2 + iconSize + gap + captionWidth
    implicitHeight: Math.max(dense ? 24 : 28, caption.height + 8)
    width: implicitWidth
    height: implicitHeight
    radius: Math.min(height / 2, 14)
    color: AppColors.dark ? Qt.rgba(1, 1, 1, 0.09) : Qt.rgba(0, 0, 0, 0.06)
    border.color: AppColors.dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.08)

    TextMetrics {
        id: captionMetrics
        text: chip.label
        font: caption.font
    }
    AppIcon {
        id: glyph
        x: chip.sidePadding
        anchors.verticalCenter: parent.verticalCenter
        name: chip.icon
        size: chip.iconSize
        color: AppColors.dark ? "#9fd3ff" : "#2a6fdb"
    }
    Text {
        id: caption
        objectName: "room-feature-chip-label"
        x: glyph.x + glyph.width + chip.gap
        anchors.verticalCenter: parent.verticalCenter
        width: chip.captionWidth
        text: chip.label
        textFormat: Text.PlainText
        font.bold: true
        font.pixelSize: chip.dense ? 10.5 : 12
        maximumLineCount: 2
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        color: AppColors.dark ? "white" : "#1c1f26"
    }
}
