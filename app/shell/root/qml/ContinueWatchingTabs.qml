pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui

// The two list chips above the continue-watching carousel: "Основной"
// (the internal player) and "Озвучка" (the voice-over player).
Rectangle {
    id: tabs
    property int selected: 0
    property int recentCount: 0
    property int voiceOverCount: 0
    signal tabTapped(int index)

    objectName: "continueWatchingTabs"
    implicitHeight: 42
    radius: 18
    color: Qt.alpha(AppColors.card, AppColors.dark ? 0.38 : 0.7)
    border.width: 1
    border.color: Qt.alpha(AppColors.outlineVariant, 0.24)

    component ContinueWatchingTabChip: Rectangle {
        id: chip
        property int index: 0
        property string label: ""
        property string icon: ""
        property int count: 0
        readonly property bool chosen: tabs.selected === chip.index
        objectName: "continueWatchingTab" + chip.index
        height: 34
        radius: 14
        color: chip.chosen ? Qt.alpha(AppColors.primary, 0.18) : Qt.alpha(AppColors.surfaceNeutral, 0.35)
        border.width: 1
        border.color: chip.chosen ? Qt.alpha(AppColors.primary, 0.34) : Qt.alpha(AppColors.outlineVariant, 0.3)
        Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
        Behavior on border.color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
        Row {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, chip.width - 18)
            spacing: 5
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: chip.icon
                size: 15
                color: chip.chosen ? AppColors.primaryText : AppColors.surfaceForegroundVariant
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, chip.width - 18 - 15 - 5 - (badge.visible ? badge.width + 5 : 0))
                text: chip.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: AppColors.surfaceForeground
                font.weight: Font.Black
                font.pixelSize: 11
            }
            Rectangle {
                id: badge
                objectName: "continueWatchingTabCount" + chip.index
                visible: chip.count > 0
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(16, countText.implicitWidth + 8)
                height: 16
                radius: 8
                color: Qt.alpha(AppColors.primary, 0.16)
                Text {
                    id: countText
                    anchors.centerIn: parent
                    text: chip.count
                    color: AppColors.primaryText
                    font.weight: Font.Black
                    font.pixelSize: 11
                }
            }
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        TapHandler { onTapped: tabs.tabTapped(chip.index) }
    }

    Row {
        x: 4
        y: 4
        spacing: 5
        ContinueWatchingTabChip {
            width: (tabs.width - 13) / 2
            index: 0
            label: qsTr("Основной")
            icon: "play_circle_outline"
            count: tabs.recentCount
        }
        ContinueWatchingTabChip {
            width: (tabs.width - 13) / 2
            index: 1
            label: qsTr("Озвучка")
            icon: "record_voice_over"
            count: tabs.voiceOverCount
        }
    }
}
