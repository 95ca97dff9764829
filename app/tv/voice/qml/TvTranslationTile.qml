import QtQuick
import Quorvinel.Core.Ui

// One voice-over or subtitle translation of the row; `item` is the state's
// translation entry (title, subtitle, subtitles, selected).
Rectangle {
    id: tile
    // The focus mark of the card it fills.
    property bool focused: false
    property var item: ({})
    readonly property bool selected: !!tile.item.selected
    readonly property bool subtitles: !!tile.item.subtitles

    implicitWidth: 300
    implicitHeight: 80
    radius: 20
    color: tile.selected ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.34)
                         : Qt.rgba(1, 1, 1, 0.06)
    border.width: tile.selected ? 2 : 1
    border.color: tile.selected ? AppColors.primary : Qt.rgba(1, 1, 1, 0.14)
    Behavior on color { ColorAnimation { duration: 150 } }
    Behavior on border.color { ColorAnimation { duration: 150 } }

    Rectangle {
        id: badge
        x: 14
        width: 48
        height: 48
        radius: 14
        anchors.verticalCenter: parent.verticalCenter
        color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.30)
        AppIcon {
            objectName: "tvTranslationTileIcon"
            anchors.centerIn: parent
            name: tile.subtitles ? "subtitles" : "record_voice_over"
            size: 26
            color: "white"
        }
    }
    Column {
        anchors.left: badge.right
        anchors.leftMargin: 12
        anchors.right: check.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        // One line each, cut with an ellipsis: two of each overran the tile.
        Text {
            objectName: "tvTranslationTileTitle"
            width: parent.width
            text: tile.item.title || ""
            color: "white"
            font.pixelSize: 17
            font.weight: Font.Bold
            elide: Text.ElideRight
        }
        Text {
            objectName: "tvTranslationTileSubtitle"
            width: parent.width
            text: tile.item.subtitle || ""
            color: Qt.rgba(1, 1, 1, 0.66)
            font.pixelSize: 14
            elide: Text.ElideRight
        }
    }
    AppIcon {
        id: check
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        name: "check_circle"
        size: tile.selected ? 24 : 0
        visible: tile.selected
        color: AppColors.primary
    }
    FocusRing {
        shown: parent.focused
        anchors.margins: -1
        border.width: 3
        border.color: "white"
    }
}
