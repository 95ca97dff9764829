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
    // A member's avatar as AppWidgets.memberAvatar gives it ({name, photoUrl,
    // decorationPath, framePath}); the fields below may still be set alone.
    property var member: null
    property string name: avatar.member ? avatar.member.name : ""
    property string photoUrl: avatar.member ? avatar.member.photoUrl : ""
    property string decorationAvatarPath: avatar.member ? avatar.member.decorationPath : ""
    property string framePath: avatar.member ? avatar.member.framePath : ""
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
    readonly property int decorationState: avatar.decorationView === null ? 0 : avatar.decorationView.failed ? 2
                                           : avatar.decorationView.ready ? 1 : 0
    readonly property int photoState: avatar.photoView === null ? 0 : avatar.photoView.failed ? 2
                                      : avatar.photoView.ready ? 1 : 0
    // Which layer wins does not hang on the photo, whose source hangs on it.
    readonly property bool decorationShown: AppWidgets.avatarDecorationShown(avatar.decoration !== "",
                                                                             avatar.decorationState)
    readonly property bool photoShown: AppWidgets.avatarPhotoShown(avatar.decoration !== "", avatar.decorationState,
                                                                   avatar.photo !== "", avatar.photoState)
    readonly property bool letterShown: AppWidgets.avatarLetterShown(avatar.decoration !== "", avatar.decorationState,
                                                                     avatar.photo !== "", avatar.photoState)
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
                    // Delayed: hiding an animated picture changes its state, and
                    // at once that would loop back into the failure it hides for.
                    Binding on visible {
                        value: avatar.decorationShown
                        delayed: true
                    }
                    source: avatar.decoration
                    // The avatar shows beneath until the decoration stands.
                    loadingRing: false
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
                    Binding on visible {
                        value: avatar.photoShown
                        delayed: true
                    }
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
