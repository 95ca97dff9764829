import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Player.Kodik

// The speed picker: eight chips; a chip closes the sheet with its speed.
Rectangle {
    id: sheet
    objectName: "kodikPlayerSpeedSheet"
    required property KodikPlayerScreenState screenState

    width: Math.min(parent ? parent.width - 24 : 560, 560)
    height: content.height + 36
    radius: 22
    color: "#161a22"
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.08)

    // The panel's own ground: a press on it is the picker's, not the
    // scrim's beneath it that dismisses.
    TapHandler {
        objectName: "kodikPlayerSpeedSheetGround"
        property string sharesPressBecause: "it acts on no press; the chips do"
    }

    Column {
        id: content
        x: 18
        y: 18
        width: sheet.width - 36
        spacing: 16
        Row {
            spacing: 10
            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "speed"; size: 24; color: "white" }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                color: "white"
                font.pixelSize: 18
                font.bold: true
                text: qsTr("Скорость воспроизведения")
            }
        }
        Flow {
            width: parent.width
            spacing: 8
            Repeater {
                model: sheet.screenState.speedChoices
                delegate: FocusableTapCard {
                    id: chip
                    required property var modelData
                    objectName: "kodikSpeedChip_" + chip.modelData.label
                    property bool selected: chip.modelData.selected
                    padding: 10
                    borderRadius: 14
                    tapAction: function() { sheet.screenState.closeSheet(chip.modelData.speed) }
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
                        Text { color: "white"; font.pixelSize: 15; text: chip.modelData.label }
                    }
                }
            }
        }
    }
}
