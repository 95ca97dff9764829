pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// The title's characters and screenshots in two scrolling rows.
Column {
    id: gallery
    objectName: "anime-people-gallery"
    property var characters: []
    property var screenshots: []
    property color accentColor: "#4A90FF"
    property bool compact: false

    spacing: 12

    ListView {
        objectName: "anime-people-characters"
        visible: gallery.characters.length > 0
        width: gallery.width
        height: visible ? (gallery.compact ? 110 : 128) : 0
        orientation: ListView.Horizontal
        spacing: 10
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: gallery.characters
        delegate: Column {
            id: character
            required property var modelData
            width: gallery.compact ? 72 : 84
            spacing: 6
            Rectangle {
                width: character.width
                height: character.width
                radius: 14
                color: AppColors.card
                clip: true
                AppImage {
                    anchors.fill: parent
                    source: character.modelData.imageUrl || ""
                }
            }
            Text {
                width: character.width
                text: character.modelData.name
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 12
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                maximumLineCount: 2
                wrapMode: Text.Wrap
            }
        }
    }
    ListView {
        objectName: "anime-people-screenshots"
        visible: gallery.screenshots.length > 0
        width: gallery.width
        height: visible ? (gallery.compact ? 90 : 110) : 0
        orientation: ListView.Horizontal
        spacing: 10
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: gallery.screenshots
        delegate: Rectangle {
            id: shot
            required property string modelData
            width: height * 16 / 9
            height: ListView.view.height
            radius: 12
            color: AppColors.card
            clip: true
            AppImage {
                anchors.fill: parent
                source: shot.modelData
            }
        }
    }
}
