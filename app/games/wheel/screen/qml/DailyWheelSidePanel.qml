import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// The desktop side panel at the page's right edge: a 56 px rail, or 372 px
// with the totals, the section header and the section.
Rectangle {
    id: panel
    required property DailyWheelScreenState wheel
    property bool animationsAllowed: true
    readonly property bool expanded: panel.wheel.sidePanelExpanded
    readonly property Item bonusSection: content.bonusSection
    readonly property Flickable scroll: sidePanelScroll

    objectName: "daily-wheel-side-panel"
    width: panel.expanded ? 372 : 56
    Behavior on width {
        enabled: panel.animationsAllowed
        NumberAnimation { duration: 210; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1] }
    }
    color: AppColors.surface
    border.width: 1
    border.color: AppColors.outlineVariant
    clip: true

    // Collapsed rail.
    Item {
        objectName: "daily-wheel-side-rail"
        anchors.fill: parent
        visible: !panel.expanded
        ToolButton {
            objectName: "daily-wheel-side-open"
            y: 12
            anchors.horizontalCenter: parent.horizontalCenter
            width: 42
            height: 42
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Открыть карусель")
            contentItem: AppIcon { name: "casino"; size: 20; color: AppColors.primaryText }
            onClicked: panel.wheel.setSidePanelExpanded(true)
        }
        Text {
            anchors.centerIn: parent
            rotation: -90
            text: qsTr("Карусель")
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.weight: Font.Black
            color: AppColors.surfaceForeground
        }
    }

    // Expanded.
    Item {
        anchors.fill: parent
        visible: panel.expanded
        Item {
            id: headerRow
            x: 14
            y: 12
            width: 372 - 28
            height: 44
            Rectangle {
                id: dice
                anchors.verticalCenter: parent.verticalCenter
                width: 38
                height: 38
                radius: 12
                color: Qt.alpha(AppColors.primary, 0.14)
                AppIcon { anchors.centerIn: parent; name: "casino"; size: 20; color: AppColors.primaryText }
            }
            Column {
                anchors { left: dice.right; leftMargin: 10; right: collapse.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                Text {
                    width: parent.width
                    text: qsTr("Карусель")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 16
                    font.weight: Font.Black
                    color: AppColors.surfaceForeground
                }
                Text {
                    width: parent.width
                    text: qsTr("Прокачка, история и бонусы")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    color: AppColors.surfaceForegroundVariant
                }
            }
            ToolButton {
                id: collapse
                objectName: "daily-wheel-side-close"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Свернуть")
                contentItem: AppIcon { name: "keyboard_double_arrow_right"; size: 20; color: AppColors.surfaceForeground }
                onClicked: panel.wheel.setSidePanelExpanded(false)
            }
        }
        Flickable {
            id: sidePanelScroll
            objectName: "daily-wheel-side-scroll"
            anchors { left: parent.left; right: parent.right; top: headerRow.bottom; topMargin: 8; bottom: parent.bottom }
            contentWidth: width
            contentHeight: content.implicitHeight + 18
            clip: true
            ScrollBar.vertical: ScrollBar {}
            DailyWheelSideContent {
                id: content
                x: 14
                width: 372 - 28
                wheel: panel.wheel
            }
        }
    }
}
