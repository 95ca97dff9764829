pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Quorvinel.Core.Ui
import Quorvinel.Core.MediaView
import Quorvinel.Core.Backdrop

// The app backdrop: the signed-in user's background (or the theme's default
// picture) under a legibility gradient, with the app content on top. Pages
// find it through the scope it is.
AppBackdropScope {
    id: frame
    objectName: "appBackdrop"
    default property alias content: contentHolder.data
    readonly property AppBackdropFrameState frameState: backdropState

    picture: backdropState.picturePath
    decorationBackground: backdropState.decoration
    clip: true

    AppBackdropFrameState {
        id: backdropState
        dark: AppColors.dark
        screenWidth: frame.width
        screenHeight: frame.height
        devicePixelRatio: frame.Window.window ? frame.Window.window.devicePixelRatio : 1
    }

    Rectangle {
        objectName: "backdropPlaceholder"
        anchors.fill: parent
        color: AppColors.dark ? "#0b0d12" : "#f6f7fa"
    }

    component BackdropLayer: Item {
            id: layer
            property string path
            readonly property bool ownAsset: backdropState.isDefaultPicture(layer.path)
            Image {
                anchors.fill: parent
                visible: layer.ownAsset
                source: layer.ownAsset ? "qrc:/" + layer.path : ""
                fillMode: Image.PreserveAspectCrop
                horizontalAlignment: backdropState.centred ? Image.AlignHCenter : Image.AlignLeft
                sourceSize.height: backdropState.decodeHeight
                smooth: false
                asynchronous: true
            }
            Loader {
                anchors.fill: parent
                active: !layer.ownAsset && layer.path !== ""
                sourceComponent: AppMediaView {
                    source: layer.path
                    fillMode: Image.PreserveAspectCrop
                    alignmentX: backdropState.centred ? 0 : -1
                    filterQuality: 0
                    decodeHeight: backdropState.decodeHeight
                    looping: true
                    // Never while a player has media full screen, also when
                    // it took it after the clip started.
                    autoplay: backdropState.clipMayPlay
                    muted: !backdropState.soundEnabled
                    volume: 0.5
                }
            }
    }

    BackdropLayer {
        objectName: "backdropPreviousLayer"
        anchors.fill: parent
        visible: backdropState.previousPath !== ""
        path: backdropState.previousPath
        opacity: 1 - backdropState.fadeProgress
    }
    BackdropLayer {
        objectName: "backdropLayer"
        anchors.fill: parent
        path: backdropState.picturePath
        opacity: backdropState.fadeProgress
    }

    Rectangle {
        objectName: "backdropGradient"
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: AppColors.dark ? Qt.rgba(0, 0, 0, 0.5) : Qt.rgba(1, 1, 1, 0.52) }
            GradientStop { position: 0.48; color: AppColors.dark ? Qt.rgba(0, 0, 0, 0.32) : Qt.rgba(1, 1, 1, 0.34) }
            GradientStop { position: 1; color: AppColors.dark ? Qt.rgba(0, 0, 0, 0.58) : Qt.rgba(1, 1, 1, 0.58) }
        }
    }

    Item {
        id: contentHolder
        objectName: "backdropContent"
        anchors.fill: parent
    }
}
