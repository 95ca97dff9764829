pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Player.Kodik

// The quality picker of phone, tablet and desktop; a chip closes it with
// the option's own text.
Rectangle {
    id: sheet
    objectName: "kodikPlayerQualitySheet"
    required property KodikPlayerScreenState screenState

    width: Math.min(parent ? parent.width - 24 : 620, 620)
    height: content.height + 36
    radius: 22
    color: "#161a22"
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.08)

    // The panel's own ground: a press on it is the picker's, not the
    // scrim's beneath it that dismisses.
    TapHandler {
        objectName: "kodikPlayerQualitySheetGround"
        property string sharesPressBecause: "it acts on no press; the chips do"
    }

    Column {
        id: content
        x: 18
        y: 18
        width: sheet.width - 36
        spacing: 16
        Row {
            width: parent.width
            spacing: 12
            Rectangle {
                width: 44
                height: 44
                radius: 12
                color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.3)
                AppIcon { anchors.centerIn: parent; name: "high_quality"; size: 24; color: "white" }
            }
            Column {
                width: parent.width - 56
                anchors.verticalCenter: parent.verticalCenter
                Text { color: "white"; font.pixelSize: 18; font.bold: true; text: qsTr("Качество Kodik") }
                Text {
                    width: parent.width
                    elide: Text.ElideRight
                    color: "#b8c4d6"
                    font.pixelSize: 13
                    text: qsTr("Применится без сброса серии и таймкода")
                }
            }
        }
        Flow {
            width: parent.width
            spacing: 8
            Repeater {
                model: sheet.screenState.qualityOptions
                delegate: FocusableTapCard {
                    id: chip
                    required property string modelData
                    objectName: "kodikQualityChip_" + chip.modelData
                    // The sheet goes first when it closes.
                    readonly property bool selected: sheet !== null
                        && sheet.screenState.sameQuality(chip.modelData, sheet.screenState.sheetQuality)
                    padding: 10
                    borderRadius: 14
                    tapAction: function() { sheet.screenState.closeSheet(chip.modelData) }
                    // The chip's whole area, outside its content: one
                    // inside would take part in the size it fills.
                    Rectangle {
                        parent: chip
                        anchors.fill: parent
                        radius: 14
                        z: -1
                        color: chip.selected ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.5)
                                             : Qt.rgba(1, 1, 1, 0.08)
                    }
                    Row {
                        spacing: 4
                        AppIcon { visible: chip.selected; name: "check"; size: 16; color: "white" }
                        Text { color: "white"; font.pixelSize: 15; text: chip.modelData }
                    }
                }
            }
        }
        // The panel is the player's dark palette in both themes: the light
        // theme's body ink would be dark on it.
        Text {
            width: parent.width
            wrapMode: Text.Wrap
            color: "#d0d6e0"
            font.pixelSize: 13
            text: qsTr("Если выбранное качество недоступно у Kodik, плеер сам оставит ближайший доступный вариант.")
        }
    }
}
