import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A tab of the themes and genres card.
AbstractButton {
    id: tab
    property string label
    property string iconName
    property color accentColor: "#4A90FF"
    property bool selected: false
    property bool compact: false

    hoverEnabled: true
    background: Rectangle {
        radius: 10
        color: tab.selected ? Qt.alpha(tab.accentColor, AppColors.dark ? 0.2 : 0.14) : "transparent"
        // Always 1 wide: the unselected border fades to transparent.
        border.width: 1
        border.color: tab.selected ? Qt.alpha(tab.accentColor, AppColors.dark ? 0.4 : 0.3) : "transparent"
        // The ease-out curve (0, 0, 0.58, 1), for the fill and the border alike.
        Behavior on color {
            ColorAnimation {
                duration: 180
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
            }
        }
        Behavior on border.color {
            ColorAnimation {
                duration: 180
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
            }
        }
    }
    contentItem: Item {
        implicitWidth: children[0].implicitWidth
        implicitHeight: children[0].implicitHeight
        Row {
            anchors.centerIn: parent
            spacing: 6
            AppIcon {
                name: tab.iconName
                size: tab.compact ? 14 : 16
                color: tab.accentColor
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: tab.label
                textFormat: Text.PlainText
                color: tab.selected ? tab.accentColor : AppColors.surfaceForegroundVariant
                font.pixelSize: tab.compact ? 13 : 14
                font.weight: tab.selected ? Font.ExtraBold : Font.DemiBold
                maximumLineCount: 2
                elide: Text.ElideRight
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
