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
    clip: true

    component Picture: Item {
        id: picture
        required property real side
        width: picture.side
        height: picture.side
        // Transparent, not hidden, until it is ready: an animated picture
        // (WebP) decodes only while it is shown, so hidden it never loads.
        AppImage {
            id: image
            objectName: "watch-empty-selection-picture"
            anchors.fill: parent
            opacity: image.ready ? 1 : 0
            source: PlayerPanelRules.noticeCharacter("serial.webp")
            fillMode: Image.PreserveAspectFit
            decodeWidth: Math.round(picture.side * 2)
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
        Picture {
            id: sidePicture
            side: Math.min(panel.form.pictureHeight, parent.width * 0.3)
            anchors.left: parent.left
            anchors.bottom: parent.bottom
        }
        Column {
            x: sidePicture.width + panel.margin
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
                side: panel.form.pictureHeight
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
