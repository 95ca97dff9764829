pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui

// One button of the TV side menu. Icon only: the icon centred. Otherwise,
// from the left: the selection bar, the icon when shown, the label and an
// arrow while selected. Left keeps the focus here, so it never leaves the
// menu to the left.
FocusableTapCard {
    id: item
    property string label: ""
    property string icon: ""
    property bool selected: false
    property bool showIcon: true
    property bool showLabel: true
    property bool compact: false

    // Asking for neither shows both.
    readonly property bool iconOnly: item.showIcon && !item.showLabel
    readonly property bool iconShown: item.showIcon || !item.showLabel
    readonly property bool labelShown: item.showLabel || !item.showIcon

    readonly property real uiScale: FormFactor.tvUiScale
    // The theme's size for list labels.
    readonly property real themeLabelSize: 16
    readonly property real iconOnlyIconSize: item.compact ? item.tvSize(21, 23, 16, item.uiScale)
                                                          : item.tvSize(26, 30, 20, item.uiScale)
    readonly property real labelIconSize: item.compact ? item.tvSize(18, 20, 16, item.uiScale)
                                                       : item.tvSize(22, 24, 20, item.uiScale)
    readonly property real iconSize: item.iconOnly ? item.iconOnlyIconSize : item.labelIconSize
    readonly property real labelTypeSize: item.compact ? item.tvSize(15, 16, 12, item.uiScale) : item.themeLabelSize
    readonly property real focusFrameRadius: item.compact ? item.tvSize(19, 22, 14, item.uiScale)
                                                          : item.tvSize(26, 30, 18, item.uiScale)
    readonly property real itemBoxRadius: item.compact ? item.tvSize(16, 19, 12, item.uiScale)
                                                       : item.tvSize(20, 24, 16, item.uiScale)
    readonly property real itemHeight: item.compact ? item.tvSize(46, 52, 36, item.uiScale)
                                                    : item.tvSize(58, 66, 46, item.uiScale)
    readonly property real inset: item.compact ? item.tvSize(10, 12, 6, item.uiScale) : item.tvSize(14, 16, 10, item.uiScale)
    readonly property real gap: item.compact ? item.tvSize(8, 10, 6, item.uiScale) : item.tvSize(11, 12, 8, item.uiScale)
    // The focus frame shows around the box.
    readonly property real frameGap: item.tvSize(3, 4, 2, item.uiScale)

    // The scale is passed so that a binding calling this follows its changes.
    function tvSize(value: real, max: real, min: real, scale: real): real {
        const sized = FormFactor.tvScaledAt(FormFactor.tvUiScale, value, max, min);
        return scale > 0 && isFinite(sized) ? sized : min;
    }

    focusable: true
    autofocus: false
    focusScale: item.uiScale >= 0.9 ? 1.012 : 1.008
    borderRadius: item.focusFrameRadius
    implicitHeight: item.itemHeight
    padding: item.frameGap
    focusColor: "transparent"

    Keys.onLeftPressed: (event) => {
        event.accepted = true;
        if (item.activeFocus)
            item.forceActiveFocus();
    }

    Item {
        id: box
        objectName: "tvSideMenuItemBox"
        width: item.width - 2 * item.frameGap
        height: item.height - 2 * item.frameGap

        SoftShadow {
            id: shadow
            objectName: "tvSideMenuItemShadow"
            anchors.fill: parent
            visible: shadow.opacity > 0
            opacity: item.selected ? 1 : 0
            color: AppColors.primary
            shadowOpacity: AppColors.dark ? 0.34 : 0.26
            blurRadius: item.compact ? 10 : 14
            cornerRadius: item.itemBoxRadius
            offsetY: 3
            Behavior on opacity { NumberAnimation { duration: 140 } }
        }

        Rectangle {
            objectName: "tvSideMenuItemBackground"
            anchors.fill: parent
            radius: item.itemBoxRadius
            color: item.selected
                   ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, AppColors.dark ? 0.28 : 0.16)
                   : AppColors.surface
            border.width: item.selected ? 2.2 : 1.2
            border.color: item.selected ? AppColors.primary : AppColors.outlineVariant
            Behavior on color { ColorAnimation { duration: 140 } }
            Behavior on border.color { ColorAnimation { duration: 140 } }
            Behavior on border.width { NumberAnimation { duration: 140 } }
        }

        AppIcon {
            objectName: "tvSideMenuItemIcon"
            visible: item.iconOnly
            anchors.centerIn: parent
            name: item.icon
            size: item.iconSize
            color: item.selected ? AppColors.primary : AppColors.surfaceForeground
        }

        Row {
            id: row
            visible: !item.iconOnly
            x: item.inset
            width: box.width - 2 * item.inset
            height: box.height
            spacing: item.gap

            Rectangle {
                id: accent
                objectName: "tvSideMenuItemAccent"
                anchors.verticalCenter: parent.verticalCenter
                width: item.compact ? 4 : 5
                height: Math.max(accent.width * 3, box.height * 0.46)
                radius: accent.width / 2
                color: item.selected ? AppColors.primary : "transparent"
                Behavior on color { ColorAnimation { duration: 140 } }
            }
            AppIcon {
                objectName: "tvSideMenuItemIcon"
                visible: item.iconShown
                anchors.verticalCenter: parent.verticalCenter
                name: item.icon
                size: item.iconSize
                color: item.selected ? AppColors.primary : AppColors.surfaceForeground
            }
            Text {
                objectName: "tvSideMenuItemLabel"
                visible: item.labelShown
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, row.width - accent.width - row.spacing
                                - (item.iconShown ? item.iconSize + row.spacing : 0)
                                - (arrow.visible ? arrow.width + row.spacing : 0))
                text: item.label
                color: AppColors.surfaceForeground
                font.pixelSize: item.labelTypeSize
                font.weight: item.selected ? Font.Black : Font.Bold
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
            }
            AppIcon {
                id: arrow
                objectName: "tvSideMenuItemArrow"
                visible: item.selected && item.labelShown
                anchors.verticalCenter: parent.verticalCenter
                name: "arrow_right"
                // The glyph is a small triangle: the larger box keeps it legible.
                size: item.iconOnlyIconSize
                color: AppColors.primary
            }
        }
    }
}
