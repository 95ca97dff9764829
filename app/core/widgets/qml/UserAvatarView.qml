import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Core.MediaView
import Quorvinel.Core.Widgets

// A user's round avatar with decorations: the decoration avatar, else the
// photo, else the letter circle, each falling back on failure; the frame
// drawn over the circle lets taps through. Callers pass resolved paths;
// decorations may be pictures or clips (the media view), the photo a picture.
Item {
    id: avatar
    required property string name
    property string photoUrl
    property string decorationAvatarPath
    property string framePath
    required property real radius
    property real frameExtra: 7
    property color backgroundColor: Qt.alpha(AppColors.primary, 0.12)
    property color fallbackColor: Qt.alpha(AppColors.primary, 0.14)
    property color letterColor: AppColors.primary
    property real visibilityMargin: 24
    property bool animate: true
    property bool keepFrameWhenPaused: false
    property bool deferUntilVisible: false
    property bool placeholderWhenStill: false
    // Decode width of the network picture in pixels; 0 follows the view's size.
    property int cacheSize: 0

    readonly property var geometry: AppWidgets.avatarGeometry(avatar.radius, avatar.frameExtra)
    readonly property real diameter: avatar.geometry.diameter
    readonly property string decoration: avatar.decorationAvatarPath.trim()
    readonly property string photo: avatar.photoUrl.trim()
    readonly property string frame: avatar.framePath.trim()
    // The decoration, the photo and the frame are made only for an avatar
    // that has them: most have none, and lists make many avatars at once.
    readonly property AppMediaView decorationView: decorationLoader.item as AppMediaView
    readonly property AppImage photoView: photoLoader.item as AppImage
    readonly property bool decorationShown: avatar.decoration !== ""
                                            && !(avatar.decorationView !== null && avatar.decorationView.failed)
    readonly property bool photoShown: !avatar.decorationShown && avatar.photo !== ""
                                       && !(avatar.photoView !== null && avatar.photoView.failed)
    readonly property bool letterShown: !(avatar.decorationShown && avatar.decorationView !== null
                                          && avatar.decorationView.ready)
                                        && !(avatar.photoShown && avatar.photoView !== null && avatar.photoView.ready)
    readonly property string letter: AppWidgets.avatarLetter(avatar.name)
    readonly property bool masked: avatar.GraphicsInfo.api !== GraphicsInfo.Software

    width: avatar.geometry.viewSide
    height: avatar.geometry.viewSide
    implicitWidth: avatar.geometry.viewSide
    implicitHeight: avatar.geometry.viewSide
    clip: true

    Item {
        id: circle
        objectName: "userAvatarCircle"
        anchors.centerIn: parent
        width: avatar.diameter
        height: avatar.diameter

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            antialiasing: true
            color: avatar.backgroundColor
        }

        // The square contents; drawn only through the circular mask.
        Item {
            id: contents
            anchors.fill: parent

            Rectangle {
                objectName: "userAvatarLetterCircle"
                anchors.fill: parent
                visible: avatar.letterShown
                radius: width / 2
                antialiasing: true
                color: avatar.fallbackColor
                Text {
                    objectName: "userAvatarLetter"
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: qsTr(avatar.letter)
                    color: avatar.letterColor
                    font.weight: Font.Black
                    font.pixelSize: Math.max(1, avatar.geometry.letterSize)
                }
            }
            // The parts are made in this file's context: they reach the avatar by id.
            // qmllint disable unqualified
            Loader {
                id: decorationLoader
                anchors.fill: parent
                active: avatar.decoration !== ""
                sourceComponent: AppMediaView {
                    objectName: "userAvatarDecoration"
                    visible: avatar.decorationShown
                    source: avatar.decoration
                    fillMode: Image.PreserveAspectCrop
                    filterQuality: 0
                    muted: true
                    volume: 0.5
                    looping: true
                    autoplay: avatar.animate
                    animatePictures: avatar.animate
                    playRegardlessOfVisibility: false
                    visibilityMargin: avatar.visibilityMargin
                    deferMargin: avatar.visibilityMargin
                    stillPosterForClips: !avatar.animate
                    decorationClipsPlayInPosters: true
                    placeholderForClips: avatar.placeholderWhenStill && !avatar.animate
                    keepFrameWhenPaused: !avatar.animate || avatar.keepFrameWhenPaused
                    deferUntilVisible: avatar.deferUntilVisible
                    error: blank
                }
            }
            Loader {
                id: photoLoader
                anchors.fill: parent
                active: avatar.photo !== ""
                sourceComponent: AppImage {
                    objectName: "userAvatarPhoto"
                    visible: avatar.photoShown
                    source: avatar.decorationShown ? "" : avatar.photo
                    decodeWidth: avatar.cacheSize
                    fillMode: Image.PreserveAspectCrop
                    filterQuality: 0
                    animate: avatar.animate
                    keepFrameWhenPaused: !avatar.animate || avatar.keepFrameWhenPaused
                    deferUntilVisible: avatar.deferUntilVisible
                    visibilityMargin: avatar.visibilityMargin
                    deferMargin: avatar.visibilityMargin
                    loading: blank
                    error: blank
                }
            }
            // qmllint enable unqualified
        }
        ShaderEffectSource {
            id: contentsTexture
            sourceItem: contents
            hideSource: avatar.masked
            visible: false
        }
        ShaderEffect {
            visible: avatar.masked
            anchors.fill: parent
            property variant source: contentsTexture
            property real feather: contents.width > 0 ? 1.0 / contents.width : 0
            fragmentShader: "qrc:/Quorvinel/Core/Images/shaders/circle_mask.frag.qsb"
        }
    }

    Component {
        id: blank
        Item {}
    }

    // qmllint disable unqualified
    Loader {
        anchors.centerIn: parent
        width: avatar.geometry.frameSide
        height: avatar.geometry.frameSide
        active: avatar.frame !== ""
        sourceComponent: AppMediaView {
            objectName: "userAvatarFrame"
            source: avatar.frame
            fillMode: Image.PreserveAspectFit
            filterQuality: 0
            muted: true
            volume: 0.5
            looping: true
            autoplay: avatar.animate
            animatePictures: avatar.animate
            playRegardlessOfVisibility: false
            visibilityMargin: avatar.visibilityMargin
            deferMargin: avatar.visibilityMargin
            stillPosterForClips: !avatar.animate
            decorationClipsPlayInPosters: true
            placeholderForClips: avatar.placeholderWhenStill && !avatar.animate
            keepFrameWhenPaused: !avatar.animate || avatar.keepFrameWhenPaused
            deferUntilVisible: avatar.deferUntilVisible
            // Taps reach whatever the caller put around the view.
            enabled: false
            error: blank
        }
    }
    // qmllint enable unqualified
}
