import QtQuick
import Quorvinel.Core.Ui

// A choice of the next-episode panel: the caption above the title, the icon
// in a circle before or after them. Pressed by pointer or by the remote.
FocusableTapCard {
    id: choice
    property string caption: ""
    property string title: ""
    property string icon: ""
    property bool primary: false
    property bool iconAfter: false
    property real buttonHeight: 58

    height: choice.buttonHeight
    borderRadius: choice.buttonHeight / 2
    focusScale: 1.02

    // The primary choice glows with its accent.
    AppGlow {
        objectName: "tvCountdownChoiceGlow"
        visible: choice.primary
        width: choice.width
        height: choice.height
        color: Qt.alpha(AppColors.primary, 0.55)
        glowRadius: 14
        spread: 0.15
        cornerRadius: choice.height / 2
    }
    Rectangle {
        width: choice.width
        height: choice.height
        radius: height / 2
        color: choice.primary ? AppColors.primary : Qt.rgba(1, 1, 1, 0.08)
        border.width: 1
        border.color: choice.primary ? Qt.lighter(AppColors.primary, 1.3) : Qt.rgba(1, 1, 1, 0.14)
    }
    Row {
        x: 12
        y: (choice.height - height) / 2
        width: choice.width - 24
        spacing: 12
        layoutDirection: choice.iconAfter ? Qt.RightToLeft : Qt.LeftToRight
        Rectangle {
            id: circle
            width: choice.height - 16
            height: width
            radius: width / 2
            color: Qt.rgba(1, 1, 1, choice.primary ? 0.22 : 0.10)
            AppIcon {
                anchors.centerIn: parent
                name: choice.icon
                size: Math.round(circle.width * 0.55)
                color: "white"
            }
        }
        Column {
            width: parent.width - circle.width - parent.spacing
            anchors.verticalCenter: parent.verticalCenter
            Text {
                width: parent.width
                text: choice.caption
                color: Qt.rgba(1, 1, 1, choice.primary ? 0.82 : 0.58)
                font.weight: Font.ExtraBold
                font.pixelSize: 13
                elide: Text.ElideRight
                horizontalAlignment: choice.iconAfter ? Text.AlignRight : Text.AlignLeft
            }
            Text {
                width: parent.width
                text: choice.title
                color: "white"
                font.weight: Font.Black
                font.pixelSize: 17
                elide: Text.ElideRight
                horizontalAlignment: choice.iconAfter ? Text.AlignRight : Text.AlignLeft
            }
        }
    }
}
