import QtQuick
import QtQuick.Templates as T
import Quorvinel.Core.Ui

// The ground of a modal bottom sheet, its top corners rounded. Over the app
// backdrop it is the surface colour at 0.88 (dark) or 0.92 (light) over the
// backdrop's still, blurred picture; elsewhere `plainColor`. Its bottom
// corners reach below the sheet, under the window's edge. A popup's
// background names its popup; a sheet drawn inside a page (no popup) says
// itself whether it lies over the backdrop.
Item {
    id: ground
    objectName: "sheetGround"
    property T.Popup sheetPopup: null
    property real radius: 28
    property color plainColor: AppColors.dialog
    property bool overBackdrop: ground.sheetPopup !== null && ground.sheetPopup.AppScopes.hasAppBackdrop
    readonly property AppBackdropScope backdropScope: ground.sheetPopup ? ground.sheetPopup.AppScopes.backdrop
                                                                        : ground.AppScopes.backdrop
    readonly property color color: ground.overBackdrop ? AppColors.themedOverlay(AppColors.dark, 0.88, 0.92)
                                                       : ground.plainColor

    BackdropFrost {
        id: groundFrost
        width: ground.width
        height: ground.height + ground.radius
        radius: ground.radius
        scope: ground.backdropScope
        visible: ground.overBackdrop && groundFrost.source !== null && ground.width > 0 && ground.height > 0
    }
    Rectangle {
        objectName: "sheetGroundFill"
        width: ground.width
        height: ground.height + ground.radius
        radius: ground.radius
        color: ground.color
    }
}
