import QtQuick
import Quorvinel.Profile.Views

// The hero card's action buttons, given as { icon, label, key, action }: a
// column on narrow widths, else a row; the line takes only what it needs.
Item {
    id: actionsBox
    property real availableWidth: 0
    property var actions: []
    property real spacing: 8
    readonly property bool stacked: ProfileViewRules.isNarrowHeroWidth(actionsBox.availableWidth)
    readonly property Item line: actionsBox.stacked ? column : row

    implicitWidth: actionsBox.actions.length === 0 ? 0 : actionsBox.line.implicitWidth
    implicitHeight: actionsBox.actions.length === 0 ? 0 : actionsBox.line.implicitHeight

    Column {
        id: column
        objectName: "profile-hero-actions-stacked"
        visible: actionsBox.stacked && actionsBox.actions.length > 0
        spacing: 6
        anchors.verticalCenter: parent.verticalCenter
        Repeater {
            model: actionsBox.stacked ? actionsBox.actions : []
            ProfileActionChip {
                required property var modelData
                objectName: modelData.key
                icon: modelData.icon
                label: modelData.label
                action: modelData.action
                implicitHeight: 30
            }
        }
    }
    Row {
        id: row
        objectName: "profile-hero-actions-inline"
        visible: !actionsBox.stacked && actionsBox.actions.length > 0
        spacing: actionsBox.spacing
        anchors.verticalCenter: parent.verticalCenter
        scale: implicitWidth > 0 && implicitWidth > actionsBox.availableWidth && isFinite(actionsBox.availableWidth)
               ? Math.max(0.1, actionsBox.availableWidth / implicitWidth) : 1
        transformOrigin: Item.Right
        Repeater {
            model: actionsBox.stacked ? [] : actionsBox.actions
            ProfileActionChip {
                required property var modelData
                objectName: modelData.key
                icon: modelData.icon
                label: modelData.label
                action: modelData.action
                implicitHeight: 34
            }
        }
    }
}
