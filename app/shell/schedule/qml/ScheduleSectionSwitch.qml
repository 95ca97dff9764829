pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui

// The week's schedule and the announcements, side by side with their counts.
Row {
    id: sectionSwitch
    objectName: "schedule-section-switch"
    property string current: "schedule"
    property int scheduleCount: 0
    property int announcementsCount: 0
    property var selectAction: null

    spacing: 10

    Repeater {
        model: [
            { section: "schedule", label: qsTr("Расписание на неделю"), count: sectionSwitch.scheduleCount },
            { section: "announcements", label: qsTr("Анонсы"), count: sectionSwitch.announcementsCount }
        ]
        delegate: FocusableTapCard {
            id: tile
            required property var modelData
            readonly property bool selected: tile.modelData.section === sectionSwitch.current
            objectName: "schedule-section-" + tile.modelData.section
            width: (sectionSwitch.width - sectionSwitch.spacing) / 2
            height: 62
            borderRadius: 16
            focusScale: 1.01
            tapAction: function() {
                if (typeof sectionSwitch.selectAction === "function")
                    sectionSwitch.selectAction(tile.modelData.section);
            }
            Rectangle {
                anchors.fill: parent
                radius: 16
                color: tile.selected ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.16)
                                     : AppColors.card
                border.width: 1
                border.color: tile.selected ? AppColors.primary : AppColors.outlineVariant
                Behavior on color { ColorAnimation { duration: 180 } }
                Behavior on border.color { ColorAnimation { duration: 180 } }
            }
            Column {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.margins: 14
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    width: parent.width
                    text: tile.modelData.label
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                    color: tile.selected ? AppColors.primaryText : AppColors.surfaceForeground
                }
                Text {
                    width: parent.width
                    text: tile.modelData.count + " " + qsTr("тайтлов")
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: AppColors.surfaceForegroundVariant
                }
            }
        }
    }
}
