pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui

// "Основной" / "Озвучка" with their counts (a badge from 1 on); the
// selected list's button is filled. The block and its sheet share it.
Row {
    id: listSwitch
    property int recentCount: 0
    property int voiceOverCount: 0
    property int selected: 0
    property string namePrefix: "continueWatchingSource"
    signal chosen(int index)
    spacing: 8

    Repeater {
        model: [{ label: qsTr("Основной"), icon: "play_arrow", count: listSwitch.recentCount },
                { label: qsTr("Озвучка"), icon: "record_voice_over", count: listSwitch.voiceOverCount }]
        delegate: Rectangle {
            id: switchButton
            required property int index
            required property var modelData
            readonly property bool selected: switchButton.index === listSwitch.selected
            objectName: listSwitch.namePrefix + switchButton.index
            height: 32
            width: switchRow.implicitWidth + 20
            radius: 16
            color: switchButton.selected ? AppColors.primary : AppColors.surfaceNeutral
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: switchButton.modelData.label
            Row {
                id: switchRow
                anchors.centerIn: parent
                spacing: 5
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: switchButton.modelData.icon
                    size: 16
                    color: switchButton.selected ? AppColors.primaryForeground : AppColors.surfaceForeground
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: switchButton.modelData.label
                    color: switchButton.selected ? AppColors.primaryForeground : AppColors.surfaceForeground
                    font.pixelSize: 13
                    font.weight: Font.Bold
                }
                Rectangle {
                    objectName: "continueWatchingSourceCount"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: switchButton.modelData.count > 0
                    height: 18
                    width: Math.max(18, countText.implicitWidth + 8)
                    radius: 9
                    // On the filled button a darker spot: a lighter one took the white
                    // count below a readable contrast.
                    color: switchButton.selected ? Qt.rgba(0, 0, 0, 0.2) : AppColors.surface
                    Text {
                        id: countText
                        anchors.centerIn: parent
                        text: switchButton.modelData.count
                        color: switchButton.selected ? AppColors.primaryForeground : AppColors.surfaceForeground
                        font.pixelSize: 11
                        font.weight: Font.Bold
                    }
                }
            }
            Keys.onReturnPressed: listSwitch.chosen(switchButton.index)
            Keys.onEnterPressed: listSwitch.chosen(switchButton.index)
            Keys.onSpacePressed: listSwitch.chosen(switchButton.index)
            FocusRing { shown: switchButton.activeFocus }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            TapHandler { onTapped: listSwitch.chosen(switchButton.index) }
        }
    }
}
