import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Social.Post

// One picture of a mosaic: rounded, cover-fitted, a shade darker at the
// bottom and an expand badge; a button that opens the viewer.
Item {
    id: tile
    property string source
    signal clicked()

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Фото")
    Accessible.onPressAction: tile.clicked()
    Keys.onPressed: (event) => {
        if ([Qt.Key_Return, Qt.Key_Enter, Qt.Key_Space].indexOf(event.key) < 0 || event.isAutoRepeat) return;
        event.accepted = true;
        tile.clicked();
    }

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
        AppBusyIndicator {
            objectName: "photoTileLoading"
            anchors.centerIn: parent
            width: 22
            height: 22
            strokeWidth: 2.2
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
    // The button has the tile's rounded shape: a press in a cut-off corner
    // is not the tile's.
    MouseArea {
        id: area
        objectName: "photoTileArea"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onPressed: (mouse) => {
            mouse.accepted = PhotoMosaicRules.tileContains(mouse.x, mouse.y, area.width, area.height);
        }
        onClicked: tile.clicked()
    }
    Rectangle {
        id: shape
        anchors.fill: parent
        radius: 18
        color: "transparent"
    }
    FocusRing {
        shape: shape
        // A click leaves the focus where it was: only the keyboard brings it here.
        shown: tile.activeFocus
    }
}
