pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui

// One button of the TV side menu: the icon alone, or a selection bar, the
// icon when shown, the label and an arrow while selected. Left keeps the
// focus here, so it never leaves the menu to the left.
FocusableTapCard {
    id: item
    property string label: ""
    property string icon: ""
    property bool selected: false
    property bool showIcon: true
    property bool showLabel: true
    property bool compact: false

    readonly property bool iconAlone: item.showIcon && !item.showLabel
    readonly property real uiScale: FormFactor.tvUiScale
    readonly property real itemHeight: item.compact ? FormFactor.tvScaled(46, 52, 36) : FormFactor.tvScaled(58, 66, 46)
    readonly property real iconSize: item.compact ? FormFactor.tvScaled(22, 26, 18) : FormFactor.tvScaled(26, 30, 20)
    readonly property real labelSize: item.compact ? FormFactor.tvScaled(15, 17, 13) : FormFactor.tvScaled(18, 20, 15)
    readonly property real inset: item.compact ? FormFactor.tvScaled(10, 12, 6) : FormFactor.tvScaled(14, 16, 10)

    focusable: true
    focusScale: item.uiScale < 0.9 ? 1.008 : 1.012
    borderRadius: FormFactor.tvScaled(18, 22, 14)
    implicitHeight: item.itemHeight
    focusColor: "transparent"

    Keys.onLeftPressed: (event) => {
        event.accepted = true;
        item.forceActiveFocus();
    }

    Rectangle {
        objectName: "tvSideMenuItemBackground"
        width: item.width
        height: item.height
        radius: item.radius
        color: item.selected
               ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, AppColors.dark ? 0.28 : 0.18)
               : AppColors.surface
        border.width: item.selected ? 2.2 : 1.2
        border.color: item.selected ? AppColors.primary : AppColors.outlineVariant
        Behavior on color { ColorAnimation { duration: 140 } }
    }

    AppIcon {
        visible: item.iconAlone
        anchors.centerIn: parent
        name: item.icon
        size: item.iconSize
        color: item.selected ? AppColors.primaryText : AppColors.surfaceForeground
    }

    Row {
        visible: !item.iconAlone
        x: item.inset
        height: item.height
        spacing: item.inset * 0.75
        Rectangle {
            width: 4
            height: item.height * 0.46
            radius: 2
            anchors.verticalCenter: parent.verticalCenter
            color: item.selected ? AppColors.primary : "transparent"
        }
        AppIcon {
            visible: item.showIcon
            anchors.verticalCenter: parent.verticalCenter
            name: item.icon
            size: item.iconSize
            color: item.selected ? AppColors.primaryText : AppColors.surfaceForeground
        }
        Text {
            objectName: "tvSideMenuItemLabel"
            anchors.verticalCenter: parent.verticalCenter
            width: item.width - 2 * item.inset - (item.showIcon ? item.iconSize + item.inset * 0.75 : 0)
                   - 4 - item.inset * 0.75 - (item.selected ? item.iconSize : 0)
            text: item.label
            color: AppColors.surfaceForeground
            font.pixelSize: item.labelSize
            font.weight: item.selected ? Font.Black : Font.Bold
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
        }
    }
    AppIcon {
        visible: item.selected && item.showLabel
        anchors.right: parent.right
        anchors.rightMargin: item.inset
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron_right"
        size: item.iconSize
        color: AppColors.primaryText
    }
}
