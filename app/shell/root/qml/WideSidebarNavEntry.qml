import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// One navigation entry of the wide dashboard column; Tab reaches it and
// Enter or Space taps it.
Rectangle {
    id: entry
    property string icon: ""
    property string label: ""
    property bool selected: false
    property int badge: 0
    signal tapped()

    readonly property bool dark: AppColors.dark

    implicitHeight: Math.max(19, label.implicitHeight, badge.visible ? badge.height : 0) + 24
    height: entry.implicitHeight
    radius: 14
    color: entry.selected ? Qt.alpha(AppColors.primary, entry.dark ? 0.18 : 0.12) : "transparent"
    border.width: 1
    border.color: entry.selected ? Qt.alpha(AppColors.primary, 0.28) : Qt.alpha(AppColors.outline, 0.22)
    Behavior on color { ColorAnimation { duration: 200 } }
    Behavior on border.color { ColorAnimation { duration: 200 } }

    // Hover and press shade the row over whatever its selection gives it.
    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: AppColors.surfaceForeground
        opacity: tap.pressed ? 0.1 : (hover.hovered ? 0.05 : 0)
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }

    Row {
        x: 14
        width: entry.width - 28
        anchors.verticalCenter: parent.verticalCenter
        AppIcon {
            id: icon
            objectName: "wideNavEntryIcon"
            anchors.verticalCenter: parent.verticalCenter
            name: entry.icon
            size: 19
            color: entry.selected ? AppColors.primaryText : AppColors.surfaceForegroundVariant
        }
        Item { width: 12; height: 1 }
        Text {
            id: label
            objectName: "wideNavEntryLabel"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, parent.width - icon.width - 12 - (badge.visible ? badge.width + 8 : 0))
            text: entry.label
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            color: entry.selected ? AppColors.surfaceForeground : AppColors.surfaceForegroundVariant
            font.weight: entry.selected ? Font.ExtraBold : Font.DemiBold
        }
        Item { width: badge.visible ? 8 : 0; height: 1 }
        UnreadCountBadge {
            id: badge
            objectName: "wideNavEntryBadge"
            anchors.verticalCenter: parent.verticalCenter
            count: entry.badge
        }
    }
    activeFocusOnTab: true
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                && !event.isAutoRepeat) {
            event.accepted = true;
            entry.tapped();
        }
    }
    FocusRing { shown: entry.activeFocus; anchors.margins: 1 }  // inside: the column clips
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { id: tap; onTapped: entry.tapped() }
}
