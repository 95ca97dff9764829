import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.MyList

// The user's own score: a star and its text.
Rectangle {
    id: pill
    property string scoreText
    // Over a poster: a darker, stronger look.
    property bool highlighted: false
    property bool compact: false
    readonly property var palette: MyListPalette.of(AppColors.dark, AppColors.primary)

    visible: pill.scoreText !== ""
    implicitWidth: content.implicitWidth + (pill.compact ? 12 : 16)
    implicitHeight: pill.compact ? 22 : 26
    radius: height / 2
    color: pill.highlighted ? Qt.rgba(0, 0, 0, 0.62) : pill.palette.selectedFill

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 4
        AppIcon {
            name: "star"
            size: pill.compact ? 12 : 14
            color: "#FFC107"
        }
        Text {
            objectName: "myListScorePillText"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: pill.scoreText
            color: pill.highlighted ? "#FFFFFF" : pill.palette.selectedText
            font.pixelSize: pill.compact ? 10 : 12
            font.weight: Font.DemiBold
        }
    }
}
