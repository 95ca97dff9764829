import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.MyList

// One status of the my-list screen's status strip.
Rectangle {
    id: chip
    property string key
    property string label
    property bool selected: false
    readonly property var palette: MyListPalette.of(AppColors.dark, AppColors.primary)
    signal tapped()

    objectName: chip.key
    implicitWidth: labelText.implicitWidth + 28
    implicitHeight: 38
    radius: height / 2
    color: chip.selected ? chip.palette.accent : chip.palette.unselectedFill
    border.width: 1
    border.color: chip.selected ? chip.palette.accent : chip.palette.border
    Behavior on color { ColorAnimation { duration: 220; easing.type: Easing.OutCubic } }
    Behavior on border.color { ColorAnimation { duration: 220; easing.type: Easing.OutCubic } }

    SoftShadow {
        anchors.fill: parent
        // Fades with the fill rather than switching at once.
        opacity: chip.selected ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
        z: -1
        color: chip.palette.accent
        shadowOpacity: 0.25
        blurRadius: 8
        offsetY: 2
        cornerRadius: chip.radius
    }
    Text {
        id: labelText
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: chip.label
        font.pixelSize: 14
        font.weight: Font.Bold
        color: chip.selected ? chip.palette.accentText : chip.palette.unselectedText
        Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
    }
    TapHandler {
        onTapped: chip.tapped()
    }
    // The keyboard picks a status as a tap does.
    activeFocusOnTab: true
    Keys.onReturnPressed: chip.tapped()
    Keys.onEnterPressed: chip.tapped()
    Keys.onSpacePressed: chip.tapped()
    FocusRing { shown: chip.activeFocus }
}
