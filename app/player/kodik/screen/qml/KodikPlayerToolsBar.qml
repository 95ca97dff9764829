pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The quality, speed and scale controls in one row; stateless.
Row {
    id: bar
    property string qualityLabel
    property string speedLabel
    property string qualityTooltip
    property string speedTooltip
    property string scaleLabel
    property string scaleIcon
    property bool scaleActive: false
    property bool compact: false
    property var qualityAction: null
    property var speedAction: null
    property var scaleAction: null

    spacing: 6

    component ToolControl: Item {
        id: tool
        property string tooltip
        property var action: null
        property bool accent: false
        default property alias content: inner.data
        implicitWidth: inner.childrenRect.width + 2 * (bar.compact ? 8 : 12)
        implicitHeight: 40
        width: implicitWidth
        height: 40
        activeFocusOnTab: true

        function run() {
            const act = tool.action
            if (typeof act === "function") act()
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: tool.accent ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.55)
                 : (hover.hovered || tool.activeFocus ? Qt.rgba(1, 1, 1, 0.18) : Qt.rgba(1, 1, 1, 0.08))
            border.width: tool.activeFocus ? 2 : 0
            border.color: AppColors.primary
        }
        Item {
            id: inner
            anchors.fill: parent
            anchors.leftMargin: bar.compact ? 8 : 12
            anchors.rightMargin: bar.compact ? 8 : 12
        }
        HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
        TapHandler { onTapped: tool.run() }
        Keys.onReturnPressed: tool.run()
        Keys.onEnterPressed: tool.run()
        ToolTip.visible: hover.hovered && tool.tooltip.length > 0
        ToolTip.text: tool.tooltip
        ToolTip.delay: 500
    }

    ToolControl {
        objectName: "kodik-player-quality-control"
        tooltip: bar.qualityTooltip
        action: bar.qualityAction
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, bar.compact ? 56 : 80)
                elide: Text.ElideRight
                color: "white"
                font.pixelSize: 14
                font.bold: true
                text: bar.qualityLabel
            }
            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "arrow_drop_down"; size: 18; color: "white" }
        }
    }
    ToolControl {
        objectName: "kodik-player-speed-control"
        tooltip: bar.speedTooltip
        action: bar.speedAction
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "speed"; size: 18; color: "white" }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                color: "white"
                font.pixelSize: 14
                text: bar.speedLabel
            }
        }
    }
    Item {
        id: scale
        objectName: "kodik-player-fit-control"
        width: 40
        height: 40
        activeFocusOnTab: true
        function run() {
            const act = bar.scaleAction
            if (typeof act === "function") act()
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: bar.scaleActive ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.55)
                 : (scaleHover.hovered || scale.activeFocus ? Qt.rgba(1, 1, 1, 0.18) : Qt.rgba(1, 1, 1, 0.08))
            border.width: scale.activeFocus ? 2 : 0
            border.color: AppColors.primary
        }
        AppIcon { anchors.centerIn: parent; name: bar.scaleIcon; size: 20; color: "white" }
        HoverHandler { id: scaleHover; cursorShape: Qt.PointingHandCursor }
        TapHandler { onTapped: scale.run() }
        Keys.onReturnPressed: scale.run()
        ToolTip.visible: scaleHover.hovered
        ToolTip.text: bar.scaleLabel
        ToolTip.delay: 500
    }
}
