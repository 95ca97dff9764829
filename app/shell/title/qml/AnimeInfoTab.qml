import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// The information tab in its least form: poster, title and description, and
// the way to the episodes.
AppFlickable {
    id: tab
    objectName: "animeInfoTab"
    property string title
    property string posterUrl
    property string description
    property bool wide: false
    signal goToEpisodes()

    contentHeight: content.implicitHeight + 48
    clip: true

    Flow {
        id: content
        x: 24
        y: 24
        width: tab.width - 48
        spacing: 24

        Rectangle {
            id: posterBox
            width: tab.wide ? 260 : Math.min(content.width, 220)
            height: posterBox.width * 3 / 2
            radius: 18
            color: AppColors.surfaceNeutral
            clip: true
            AppImage {
                objectName: "animeInfoPoster"
                anchors.fill: parent
                source: tab.posterUrl
            }
        }

        Column {
            width: tab.wide ? content.width - posterBox.width - content.spacing : content.width
            spacing: 16
            Text {
                objectName: "animeInfoTitle"
                width: parent.width
                text: tab.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppColors.surfaceForeground
                font.pixelSize: 28
                font.weight: Font.Black
            }
            Button {
                objectName: "animeInfoGoToEpisodes"
                text: qsTr("Смотреть")
                onClicked: tab.goToEpisodes()
            }
            Text {
                objectName: "animeInfoDescription"
                width: parent.width
                text: tab.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                lineHeight: 1.3
                color: AppColors.surfaceForeground
                font.pixelSize: 16
            }
        }
    }
}
