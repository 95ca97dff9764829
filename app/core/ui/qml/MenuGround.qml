import QtQuick
import QtQuick.Templates as T
import Quorvinel.Core.Ui

// The ground of a popup menu: over the app backdrop the surface colour at
// 0.88 (dark) or 0.92 (light) over the backdrop's still, blurred picture;
// elsewhere `plainColor`. Give it as the menu's background, naming the menu.
Item {
    id: ground
    property T.Popup menuPopup: null
    property real radius: 12
    property color plainColor: AppColors.dialog
    property color borderColor: AppColors.outlineVariant
    readonly property bool overBackdrop: ground.menuPopup !== null && ground.menuPopup.AppScopes.hasAppBackdrop
    readonly property color color: ground.overBackdrop ? AppColors.themedOverlay(AppColors.dark, 0.88, 0.92)
                                                       : ground.plainColor
    implicitWidth: 200
    implicitHeight: 40

    // Shows only with a backdrop (its scope) and its blurred still.
    BackdropFrost {
        id: menuFrost
        anchors.fill: parent
        radius: ground.radius
        scope: ground.menuPopup ? ground.menuPopup.AppScopes.backdrop : null
        visible: ground.overBackdrop && menuFrost.source !== null && menuFrost.width > 0 && menuFrost.height > 0
    }
    Rectangle {
        objectName: "menuGround"
        anchors.fill: parent
        color: ground.color
        radius: ground.radius
        border.width: 1
        border.color: ground.borderColor
    }
}
