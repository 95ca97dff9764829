import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A like or dislike chip: the accent when it is the user's vote, a progress
// circle while the vote runs (taps do nothing then).
Rectangle {
    id: chip
    property int count: 0
    property string icon
    property string label
    property int direction: 1
    property bool active: false
    property bool busy: false
    signal vote()
    readonly property color accent: chip.direction < 1 ? Qt.rgba(1, 82 / 255, 82 / 255, 1) : Qt.rgba(64 / 255, 196 / 255, 1, 1)
    readonly property color contentColor: chip.active ? chip.accent : AppColors.surfaceForegroundVariant
    width: row.implicitWidth + 16
    height: 28
    radius: height / 2
    color: chip.active ? Qt.alpha(chip.accent, 0.16) : Qt.alpha(AppColors.surfaceForeground, 0.04)
    border.width: 1
    border.color: chip.active ? Qt.alpha(chip.accent, 0.55) : Qt.alpha(AppColors.outlineVariant, 0.6)
    Behavior on color { ColorAnimation { duration: 160 } }
    Behavior on border.color { ColorAnimation { duration: 160 } }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Item {
            width: 16
            height: 16
            anchors.verticalCenter: parent.verticalCenter
            AppBusyIndicator {
                objectName: "anime-comment-vote-busy"
                anchors.fill: parent
                visible: chip.busy
                running: visible
                color: chip.contentColor
            }
            AppIcon { anchors.centerIn: parent; visible: !chip.busy; name: chip.icon; size: 16; color: chip.contentColor }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: String(chip.count)
            textFormat: Text.PlainText
            color: chip.contentColor
            font.pixelSize: 12
            font.weight: Font.ExtraBold
        }
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    ToolTip.visible: hover.hovered
    ToolTip.text: chip.label
    TapHandler { enabled: !chip.busy; onTapped: chip.vote() }
}
