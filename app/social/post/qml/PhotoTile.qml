import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// One picture of a mosaic: rounded, cover-fitted, a shade darker at the
// bottom and an expand badge; a button that opens the viewer.
Item {
    id: tile
    property string source
    signal clicked()

    SoftShadow {
        objectName: "photoTileShadow"
        anchors.fill: parent
        cornerRadius: 18
        shadowOpacity: area.containsMouse ? 0.24 : 0.16
        blurRadius: 10
        offsetY: 3
    }
    // The picture and its marks inside the rounded corners.
    RoundedClip {
        objectName: "photoTileClip"
        anchors.fill: parent
        radius: 18
        Rectangle {
            anchors.fill: parent
            color: Qt.alpha(AppColors.primary, 0.06)
        }
        AppImage {
            id: picture
            anchors.fill: parent
            source: tile.source
            fillMode: Image.PreserveAspectCrop
        }
        BusyIndicator {
            anchors.centerIn: parent
            width: 22
            height: 22
            visible: !picture.ready && !picture.failed
            running: visible
        }
        Rectangle {
            anchors.fill: parent
            visible: picture.failed
            color: Qt.alpha(AppColors.surfaceForeground, 0.06)
            AppIcon {
                objectName: "photoTileBroken"
                anchors.centerIn: parent
                name: "broken_image"
                size: 28
                color: AppColors.surfaceForegroundVariant
            }
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0.55; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.28) }
            }
        }
        Rectangle {
            anchors { right: parent.right; bottom: parent.bottom; margins: 8 }
            width: 28
            height: 28
            radius: 14
            color: Qt.rgba(0, 0, 0, 0.45)
            AppIcon {
                anchors.centerIn: parent
                name: "fullscreen"
                size: 16
                color: "white"
            }
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.clicked()
    }
}
