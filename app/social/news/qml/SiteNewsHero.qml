pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// The article's hero: on a desktop at least 900 wide a 430 high row of the
// picture and the text; elsewhere the picture (80:41) with the text over its
// lower part. Counters, and on the desktop quick buttons for the video and
// the first two links.
Rectangle {
    id: hero
    property var view: ({})
    property bool desktop: false
    readonly property bool split: hero.desktop && hero.width >= 900
    readonly property bool hasImage: (hero.view.imageUrl || "").length > 0
    readonly property bool hasVideo: (hero.view.videoUrl || "").length > 0
    readonly property var quickLinks: hero.view.quickLinks || []
    signal commentsRequested()
    signal videoRequested(string url)
    signal linkRequested(string url)

    objectName: "site-news-hero"
    implicitHeight: hero.split ? 430 : hero.width * 41 / 80
    radius: 24
    color: AppColors.card
    clip: true

    // The picture's corners follow the card's; beside the text only its
    // left ones (the mask's right corners fall past the picture).
    RoundedClip {
        objectName: "site-news-hero-picture-clip"
        width: picture.width + (hero.split ? hero.radius : 0)
        height: hero.height
        radius: hero.radius
        Rectangle {
            id: picture
            objectName: "site-news-hero-picture"
            width: hero.split ? hero.width / 2 : hero.width
            height: hero.height
            color: Qt.alpha(AppColors.primary, 0.12)
            AppImage {
                anchors.fill: parent
                visible: hero.hasImage
                source: hero.view.imageUrl || ""
                fillMode: Image.PreserveAspectCrop
                maxWidth: 1200
                maxHeight: 720
            }
            AppIcon {
                anchors.centerIn: parent
                visible: !hero.hasImage
                name: "newspaper"
                size: 96
                color: AppColors.primaryText
            }
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.04) }
                    // The light shade only beside the text: white text over a
                    // light picture (a desktop below 900 among them) needs the deep one.
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, hero.split ? 0.18 : 0.76) }
                }
            }
        }
    }

    Column {
        id: block
        readonly property bool over: !hero.split
        x: hero.split ? hero.width / 2 + 28 : 16
        width: hero.split ? hero.width / 2 - 56 : hero.width - 32
        // Beside the picture centred; over it on its lower part, where the shade is deep.
        y: hero.split ? Math.max(16, (hero.height - height) / 2) : hero.height - height - 16
        spacing: 10

        SiteNewsChip {
            text: qsTr("Новость сайта")
            filled: block.over
        }
        Text {
            objectName: "site-news-hero-title"
            width: parent.width
            text: hero.view.title || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: hero.desktop ? 5 : 3
            elide: Text.ElideRight
            color: block.over ? "white" : AppColors.surfaceForeground
            font.pixelSize: hero.desktop ? 28 : 21
            font.weight: Font.Black
        }
        Row {
            visible: (hero.view.dateLabel || "").length > 0
            spacing: 6
            AppIcon { name: "schedule"; size: 15; color: block.over ? "white" : AppColors.surfaceForegroundVariant }
            Text {
                text: hero.view.dateLabel || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: block.over ? "white" : AppColors.surfaceForegroundVariant
                font.pixelSize: 13
            }
        }
        Flow {
            width: parent.width
            spacing: 8
            SiteNewsChip { icon: "visibility"; text: hero.view.views || "0"; overPicture: block.over }
            SiteNewsChip {
                objectName: "site-news-hero-comments"
                icon: "mode_comment"
                text: hero.view.comments || "0"
                overPicture: block.over
                tappable: true
                onTapped: hero.commentsRequested()
            }
            SiteNewsChip {
                objectName: "site-news-hero-video"
                visible: hero.hasVideo
                icon: "play_arrow"
                text: qsTr("Видео")
                overPicture: block.over
            }
            SiteNewsChip {
                visible: (hero.view.linkCount || 0) > 0
                icon: "link"
                text: String(hero.view.linkCount || 0)
                overPicture: block.over
            }
        }
        Flow {
            objectName: "site-news-hero-quick"
            width: parent.width
            spacing: 8
            visible: hero.desktop && (hero.hasVideo || hero.quickLinks.length > 0)
            Button {
                visible: hero.hasVideo
                text: qsTr("Видео")
                icon.name: "play_arrow"
                highlighted: true
                onClicked: hero.videoRequested(hero.view.videoUrl)
            }
            Repeater {
                model: hero.quickLinks
                delegate: Button {
                    required property var modelData
                    text: modelData.label
                    icon.name: "open_in_new"
                    onClicked: hero.linkRequested(modelData.url)
                }
            }
        }
    }
}
