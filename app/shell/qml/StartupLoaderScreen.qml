import QtQuick
import Quorvinel.Shell
import Quorvinel.Core.Ui
import Quorvinel.Core.MediaView

// The first screen: the looping, muted intro video of the theme and the
// window's orientation (its poster until the video plays, a gradient when
// the poster cannot be loaded), an overlay, and the status panel with "N%",
// the progress bar and, after a failure, "Ошибка загрузки" and the error
// text; a failed boot stays on this screen.
Item {
    id: boot
    property bool dark: true
    readonly property alias bootState: bootModel
    readonly property bool wide: boot.width > boot.height
    signal bootFinished()

    AppBootState {
        id: bootModel
        objectName: "appBootState"
        autoStart: true
        onFinishedChanged: if (bootModel.finished) boot.bootFinished()
        // Each distinct poster is loaded into the picture cache once, ahead of use.
        onAssetsChanged: boot.precacheCurrentPoster()
    }

    function precacheCurrentPoster() {
        if (bootModel.precachePoster(bootModel.introPosterAsset))
            posterCache.source = bootModel.introPosterUrl;
    }

    onWidthChanged: bootModel.scheduleOrientationCheck(boot)
    onHeightChanged: bootModel.scheduleOrientationCheck(boot)
    Component.onCompleted: {
        // Without a size yet the state keeps the window's orientation.
        if (boot.width > 0 && boot.height > 0)
            bootModel.checkOrientation(boot.width, boot.height);
        boot.precacheCurrentPoster();
    }

    Image {
        id: posterCache
        visible: false
        cache: true
        asynchronous: true
    }

    // 1. The page.
    Rectangle {
        objectName: "loaderPage"
        anchors.fill: parent
        color: boot.dark ? "#000000" : "#F7FAFF"
    }

    // 2. The poster, or its gradient when it cannot be loaded; the bottom
    // fade while the screen is not wider than high.
    Item {
        objectName: "loaderPosterLayer"
        anchors.fill: parent
        visible: !bootModel.videoShown
        Rectangle {
            objectName: "loaderPosterGradient"
            anchors.fill: parent
            visible: poster.status !== Image.Ready
            gradient: Gradient {
                GradientStop { position: 0; color: boot.dark ? "#03070F" : "#F8FBFF" }
                GradientStop { position: 1; color: boot.dark ? "#0A1320" : "#E8F1FF" }
            }
        }
        Image {
            id: poster
            objectName: "loaderPoster"
            anchors.fill: parent
            source: bootModel.introPosterUrl
            fillMode: Image.PreserveAspectCrop
            cache: true
            asynchronous: true
        }
        Rectangle {
            objectName: "loaderBottomFade"
            visible: !boot.wide
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 0.5; color: "transparent" }
                GradientStop { position: 1; color: boot.dark ? Qt.rgba(0, 0, 0, 34 / 255) : Qt.rgba(1, 1, 1, 24 / 255) }
            }
        }
    }

    // 1. The video, covering the screen once its player runs: the app's own
    // player over the bundled asset, looping and muted.
    LoopingVideoState {
        id: intro
        objectName: "loaderIntro"
        onReady: asset => bootModel.introVideoReady(asset)
        onFailed: asset => bootModel.introVideoFailed(asset)
    }
    Connections {
        target: bootModel
        function onIntroVideoReloadRequested() {
            if (bootModel.chosenIntroAsset !== "")
                intro.loadSource(bootModel.chosenIntroAsset);
        }
    }
    PreviewVideoFrame {
        id: video
        objectName: "loaderVideo"
        anchors.fill: parent
        visible: bootModel.videoShown
        controller: intro.controller
        videoSize: intro.videoSize
        fillMode: Image.PreserveAspectCrop
    }

    // 3. The overlay; touches pass through.
    Rectangle {
        objectName: "loaderOverlay"
        anchors.fill: parent
        enabled: false
        gradient: Gradient {
            GradientStop { position: 0; color: boot.dark ? Qt.rgba(0, 0, 0, 51 / 255) : Qt.rgba(1, 1, 1, 18 / 255) }
            GradientStop { position: 0.5; color: boot.dark ? Qt.rgba(0, 0, 0, 20 / 255) : Qt.rgba(1, 1, 1, 8 / 255) }
            GradientStop { position: 1; color: boot.dark ? Qt.rgba(0, 0, 0, 102 / 255) : Qt.rgba(0.918, 0.949, 1, 38 / 255) }
        }
    }

    // 4. The status panel.
    Column {
        id: panel
        objectName: "bootPanel"
        width: bootModel.loaderPanelWidth(boot.width)
        anchors.horizontalCenter: parent.horizontalCenter
        // Vertical alignment 0.9 (wide) or 0.86, where 1 is the bottom edge and 0 the middle.
        y: (boot.height - panel.height) / 2 * (1 + (boot.wide ? 0.9 : 0.86))
        spacing: 0

        // The status line, with its soft shadow (black at 136/255, 0,2, blur 12).
        Item {
            width: panel.width
            height: status.height
            // Painted once per text: a shader blur compiled in the first frame.
            TextShadow {
                id: statusShadow
                objectName: "bootStatusShadow"
                x: status.x - statusShadow.margin
                y: status.y - statusShadow.margin
                width: status.width + 2 * statusShadow.margin
                height: status.height + 2 * statusShadow.margin
                text: status.text
                font: status.font
                horizontalAlignment: status.horizontalAlignment
                maximumLineCount: status.maximumLineCount
                color: Qt.rgba(0, 0, 0, 136 / 255)
                verticalOffset: 2
                blur: 12
            }
            Text {
                id: status
                objectName: "bootStatus"
                width: panel.width
                horizontalAlignment: Text.AlignRight
                maximumLineCount: 2
                elide: Text.ElideRight
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: bootModel.failed ? qsTr("Ошибка загрузки") : bootModel.progress + "%"
                color: boot.dark ? Qt.rgba(1, 1, 1, 0.96) : Qt.rgba(1, 1, 1, 0.92)
                font.pixelSize: 16
                font.weight: Font.Black
            }
        }
        Item { width: 1; height: 12 }

        Item {
            width: panel.width
            height: 12
            // The bar's shadow: blur 18, offset 0,8.
            SoftShadow {
                objectName: "bootProgressShadow"
                anchors.fill: parent
                color: "black"
                shadowOpacity: boot.dark ? 0.34 : 0.16
                blurRadius: 18
                cornerRadius: 6
                offsetY: 8
            }
            Rectangle {
                objectName: "bootProgressTrack"
                width: parent.width
                height: 12
                radius: 6
                color: boot.dark ? Qt.rgba(1, 1, 1, 0.18) : Qt.rgba(1, 1, 1, 0.46)
                Rectangle {
                    objectName: "bootProgressFill"
                    height: parent.height
                    radius: parent.radius
                    // The width follows the progress at once; only colours animate.
                    width: parent.width * bootModel.progress / 100
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop {
                            position: 0
                            color: bootModel.accentColor
                            Behavior on color {
                                ColorAnimation {
                                    duration: 100
                                    easing.type: Easing.BezierSpline
                                    easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0]
                                }
                            }
                        }
                        GradientStop {
                            position: 1
                            color: Qt.alpha(bootModel.accentColor, 0.74)
                            Behavior on color {
                                ColorAnimation {
                                    duration: 100
                                    easing.type: Easing.BezierSpline
                                    easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0]
                                }
                            }
                        }
                    }
                }
            }
        }

        Item { visible: bootModel.failed; width: 1; height: 10 }
        // The failure text, with its shadow (black at 102/255, 0,1, blur 10).
        Item {
            visible: bootModel.failed
            width: panel.width
            height: errorText.height
            TextShadow {
                id: errorShadow
                objectName: "bootErrorShadow"
                x: errorText.x - errorShadow.margin
                y: errorText.y - errorShadow.margin
                width: errorText.width + 2 * errorShadow.margin
                height: errorText.height + 2 * errorShadow.margin
                text: errorText.text
                font: errorText.font
                horizontalAlignment: errorText.horizontalAlignment
                maximumLineCount: errorText.maximumLineCount
                color: Qt.rgba(0, 0, 0, 102 / 255)
                verticalOffset: 1
                blur: 10
            }
            Text {
                id: errorText
                objectName: "bootError"
                width: panel.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 6
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: qsTr(bootModel.errorText)
                color: boot.dark ? Qt.rgba(1, 1, 1, 0.88) : Qt.rgba(1, 1, 1, 0.82)
                font.pixelSize: 12
            }
        }
    }
}
