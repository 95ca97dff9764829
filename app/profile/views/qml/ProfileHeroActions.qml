pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Profile.Views

// The hero card's action buttons, given as { icon, label, key, action }: a
// column on narrow widths, else a row; the line takes only what it needs.
Item {
    id: actionsBox
    property real availableWidth: 0
    property var actions: []
    property real spacing: 8
    // Square buttons: 30 stacked, else 34 on a compact phone layout, else 38.
    property bool compact: false
    readonly property bool stacked: ProfileViewRules.isNarrowHeroWidth(actionsBox.availableWidth)
    readonly property Item line: actionsBox.stacked ? column : row
    readonly property real buttonSize: actionsBox.stacked ? 30 : (actionsBox.compact ? 34 : 38)

    // The icon centred, the label as tooltip; without an action inert.
    component HeroActionButton: FocusableTapCard {
        id: button
        required property var modelData
        property real side: 38
        property real iconSize: 20
        objectName: button.modelData.key
        width: button.side
        height: button.side
        implicitWidth: button.side
        implicitHeight: button.side
        borderRadius: 12
        tapAction: button.modelData.action ?? null
        Accessible.name: qsTr(button.modelData.label)
        Rectangle {
            width: button.width
            height: button.height
            radius: 12
            color: Qt.rgba(AppColors.surfaceNeutral.r, AppColors.surfaceNeutral.g, AppColors.surfaceNeutral.b,
                           button.AppScopes.hasAppBackdrop ? 0.55 : 0.9)
            AppIcon {
                anchors.centerIn: parent
                name: button.modelData.icon
                size: button.iconSize
                color: AppColors.surfaceForeground
            }
        }
        ToolTip.visible: button.hovered
        ToolTip.text: qsTr(button.modelData.label)
    }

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
            HeroActionButton { side: actionsBox.buttonSize; iconSize: 16 }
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
            HeroActionButton { side: actionsBox.buttonSize; iconSize: 20 }
        }
    }
}
