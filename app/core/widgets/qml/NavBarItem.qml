import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// One icon-and-label entry of the floating navigation bar. Below 360 px of
// available width it uses its compact sizes; the label follows the compact
// flag alone.
Item {
    id: item
    required property string label
    property string icon
    property string selectedIcon
    property bool selected: false
    property bool compact: false
    property int badgeCount: 0
    signal tapped()

    readonly property real availableWidth: item.width, AppWidgets.availableWidth(item)
    readonly property var metrics: AppWidgets.navBarItemMetrics(item.availableWidth, item.compact)
    readonly property color tint: item.selected ? AppColors.primary : Qt.alpha(AppColors.surfaceForegroundVariant, 0.92)

    implicitWidth: Math.max(iconBox.width, labelText.visible ? labelText.implicitWidth : 0)
    implicitHeight: item.metrics.topInset + iconBox.height
                    + (labelText.visible ? 3 + labelText.implicitHeight : 0) + item.metrics.bottomInset

    activeFocusOnTab: true
    Accessible.role: Accessible.PageTab
    Accessible.name: qsTr(item.label)
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            item.tapped();
            event.accepted = true;
        }
    }

    Rectangle {
        objectName: "navBarItemInk"
        anchors.fill: parent
        radius: 24
        color: mouse.pressed ? Qt.alpha(AppColors.primary, 0.12)
                             : (mouse.containsMouse ? Qt.alpha(AppColors.primary, 0.06) : "transparent")
        Behavior on color { ColorAnimation { duration: 200 } }
        FocusRing { shown: item.activeFocus }
    }

    Item {
        id: iconBox
        objectName: "navBarItemIconBox"
        y: item.metrics.topInset
        anchors.horizontalCenter: parent.horizontalCenter
        width: 32
        height: 27
        AppIcon {
            objectName: "navBarItemIcon"
            anchors.centerIn: parent
            name: item.selected && item.selectedIcon !== "" ? item.selectedIcon : item.icon
            size: item.metrics.iconSize
            color: item.tint
        }
        UnreadCountBadge {
            objectName: "navBarItemBadge"
            count: item.badgeCount
            // 4 above the box and 3 beyond its right edge.
            x: iconBox.width + 3 - width
            y: -4
        }
    }

    Text {
        id: labelText
        objectName: "navBarItemLabel"
        visible: !item.compact
        anchors.top: iconBox.bottom
        anchors.topMargin: 3
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, item.width)
        textFormat: Text.PlainText
        text: qsTr(item.label)
        elide: Text.ElideRight
        maximumLineCount: 1
        horizontalAlignment: Text.AlignHCenter
        color: item.tint
        font.pixelSize: item.metrics.labelSize
        font.weight: item.selected ? Font.Black : Font.ExtraBold
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: item.tapped()
    }
}
