pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Images
import Quorvinel.Core.Ui
import Quorvinel.Shell.Watch

// Stands in the player's place while no episode is open: a picture with
// "Выберите серию" and a hint, side by side in a low space (or when asked),
// else stacked and centred.
Rectangle {
    id: panel
    objectName: "watch-empty-selection"
    property bool forceHorizontal: false
    readonly property var form: PlayerPanelRules.emptySelection(panel.width, panel.height, panel.forceHorizontal)
    readonly property bool horizontal: panel.form.horizontal
    readonly property real margin: panel.form.margin

    radius: 16
    color: AppColors.card
    border.color: AppColors.outlineVariant
    border.width: 1

    // Behind the card; the card itself does not clip, so the blur shows.
    SoftShadow {
        objectName: "watch-empty-selection-shadow"
        z: -1
        anchors.fill: parent
        cornerRadius: panel.radius
        color: "black"
        shadowOpacity: AppColors.dark ? 0.32 : 0.12
        blurRadius: 14
        offsetY: 3
    }

    component Picture: Item {
        id: picture
        // The picture is fitted to its height: as high as the box, its
        // sides cut where the box is narrower than the picture.
        required property real boxWidth
        required property real boxHeight
        width: Math.max(0, Math.min(picture.boxWidth, picture.boxHeight))
        height: picture.boxHeight
        // Transparent, not hidden, until it is ready: an animated picture
        // (WebP) decodes only while it is shown, so hidden it never loads.
        AppImage {
            id: image
            objectName: "watch-empty-selection-picture"
            anchors.fill: parent
            opacity: image.ready ? 1 : 0
            source: PlayerPanelRules.noticeCharacter("serial.webp")
            fillMode: Image.PreserveAspectCrop
            // A picture taller than its box keeps its top (the character's face).
            alignmentY: -1
            decodeWidth: Math.round(picture.width * 2)
        }
        // Only while its form is shown: the other form's picture never
        // loads (see above), and a ring turning unseen keeps the window
        // drawing frames for good.
        BusyIndicator {
            objectName: "watch-empty-selection-spinner"
            anchors.centerIn: parent
            width: 28
            height: 28
            running: picture.visible && !image.ready && !image.failed
            visible: running
        }
        AppIcon {
            objectName: "watch-empty-selection-film"
            anchors.centerIn: parent
            visible: image.failed
            name: "movie"
            size: panel.form.failedIconSize
            color: AppColors.surfaceForegroundVariant
            opacity: 0.55
        }
    }

    // Horizontal: the picture at the left, the texts beside it.
    Item {
        objectName: "watch-empty-selection-horizontal"
        visible: panel.horizontal
        anchors.fill: parent
        anchors.margins: panel.margin
        clip: true
        // The picture's 3 parts of the width, the texts' 7.
        readonly property real pictureShare: Math.max(0, (width - panel.margin) * 0.3)
        Picture {
            id: sidePicture
            boxWidth: parent.pictureShare
            boxHeight: panel.form.pictureHeight
            x: (parent.pictureShare - width) / 2
            anchors.bottom: parent.bottom
        }
        Column {
            x: parent.pictureShare + panel.margin
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(360, parent.width - x)
            spacing: 6
            Text {
                width: parent.width
                text: qsTr("Выберите серию")
                color: AppColors.surfaceForeground
                font.pixelSize: panel.form.smallTexts ? 16 : 20
                font.weight: Font.Bold
                wrapMode: Text.WordWrap
                maximumLineCount: 4
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: qsTr("Справа или продолжите просмотр, чтобы запустить плеер.")
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: panel.form.smallTexts ? 12 : 14
                wrapMode: Text.WordWrap
                maximumLineCount: 10
                elide: Text.ElideRight
            }
        }
    }

    // Vertical: picture, title and text centred, scrolling when short.
    Flickable {
        objectName: "watch-empty-selection-vertical"
        visible: !panel.horizontal
        anchors.fill: parent
        anchors.margins: panel.margin
        contentWidth: width
        contentHeight: Math.max(height, stacked.height)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: stacked
            width: Math.min(420, parent.width)
            x: (parent.width - width) / 2
            y: Math.max(0, (panel.height - 2 * panel.margin - height) / 2)
            spacing: 8
            Picture {
                boxWidth: stacked.width
                boxHeight: panel.form.pictureHeight
                anchors.horizontalCenter: parent.horizontalCenter
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Выберите серию")
                color: AppColors.surfaceForeground
                font.pixelSize: 20
                font.weight: Font.Bold
                wrapMode: Text.WordWrap
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Выберите серию или продолжите просмотр, чтобы насладиться данным аниме!")
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 14
                wrapMode: Text.WordWrap
            }
        }
    }
}
