import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui

// The round remove button of a collection tile; a spinner that does nothing
// while the entry is being removed.
FocusableTapCard {
    id: button
    objectName: "profile-favorites-remove"
    property bool removing: false
    property color fill: Qt.rgba(AppColors.card.r, AppColors.card.g, AppColors.card.b, 0.85)
    signal activated()

    width: 31
    height: 31
    borderRadius: 15.5
    focusable: true
    tapAction: button.removing ? null : function() { button.activated(); }
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Убрать из коллекции")
    ToolTip.visible: button.hovered
    ToolTip.text: qsTr("Убрать из коллекции")

    Rectangle {
        width: 31
        height: 31
        radius: 15.5
        color: button.fill
        AppIcon {
            objectName: button.removing ? "profile-favorites-removing" : ""
            anchors.centerIn: parent
            name: button.removing ? "autorenew" : "delete_outline"
            size: 17
            color: AppColors.error
            // On the UI thread, as every loop of the app (see ImageLoadingRing).
            RotationAnimation on rotation {
                running: button.removing && MotionPolicy.animationsEnabled
                from: 0
                to: 360
                duration: 900
                loops: Animation.Infinite
            }
        }
    }
    // Takes the press, so the tile under the button does not open its title.
    MouseArea {
        objectName: "profile-favorites-remove-area"
        width: 31
        height: 31
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            button.forceActiveFocus();
            button.activate();
        }
    }
}
