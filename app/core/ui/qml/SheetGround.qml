import QtQuick
import QtQuick.Shapes
import QtQuick.Templates as T
import Quorvinel.Core.Ui

// The ground of a modal bottom sheet, its top corners rounded. Over the app
// backdrop it is the surface colour at 0.88 (dark) or 0.92 (light) over the
// backdrop's still, blurred picture; elsewhere `plainColor`. Its bottom
// corners reach below the sheet, under the window's edge, unless the sheet
// floats above the edge as a card with bottom corners of its own. A popup's
// background names its popup; a sheet drawn inside a page (no popup) says
// itself whether it lies over the backdrop.
Item {
    id: ground
    objectName: "sheetGround"
    property T.Popup sheetPopup: null
    property real radius: 28
    // A card floating above the window's edge: its bottom corners (0 or more).
    property real bottomRadius: -1
    readonly property bool floating: ground.bottomRadius >= 0
    // A floating card's thin outline; none when transparent.
    property color borderColor: "transparent"
    property color plainColor: AppColors.dialog
    property bool overBackdrop: ground.sheetPopup !== null && ground.sheetPopup.AppScopes.hasAppBackdrop
    readonly property AppBackdropScope backdropScope: ground.sheetPopup ? ground.sheetPopup.AppScopes.backdrop
                                                                        : ground.AppScopes.backdrop
    readonly property color color: ground.overBackdrop ? AppColors.themedOverlay(AppColors.dark, 0.88, 0.92)
                                                       : ground.plainColor
    readonly property real groundHeight: ground.floating ? ground.height : ground.height + ground.radius

    BackdropFrost {
        id: groundFrost
        width: ground.width
        height: ground.groundHeight
        radius: ground.radius
        bottomRadius: ground.floating ? ground.bottomRadius : ground.radius
        scope: ground.backdropScope
        visible: ground.overBackdrop && groundFrost.source !== null && ground.width > 0 && ground.height > 0
    }
    Rectangle {
        objectName: "sheetGroundFill"
        width: ground.width
        height: ground.groundHeight
        radius: ground.radius
        color: ground.color
        visible: !ground.floating
    }
    // Rectangle rounds every corner alike: a floating card's outline is a path.
    Shape {
        id: card
        objectName: "sheetGroundFill"
        width: ground.width
        height: ground.groundHeight
        visible: ground.floating
        readonly property color color: ground.color
        readonly property real topCorner: ground.radius
        readonly property real bottomCorner: ground.bottomRadius
        // The arcs run through the middle of the outline's pixel.
        readonly property real topArc: Math.max(0, card.topCorner - 0.5)
        readonly property real bottomArc: Math.max(0, card.bottomCorner - 0.5)
        // Smooth edges, drawn once into a layer while shown.
        layer.enabled: ground.floating
        layer.samples: 4
        ShapePath {
            fillColor: card.color
            strokeColor: ground.borderColor
            strokeWidth: ground.borderColor.a > 0 ? 1 : -1
            startX: card.topCorner
            startY: 0.5
            PathLine { x: card.width - card.topCorner; y: 0.5 }
            PathArc { x: card.width - 0.5; y: card.topCorner; radiusX: card.topArc; radiusY: card.topArc }
            PathLine { x: card.width - 0.5; y: card.height - card.bottomCorner }
            PathArc {
                x: card.width - card.bottomCorner; y: card.height - 0.5
                radiusX: card.bottomArc; radiusY: card.bottomArc
            }
            PathLine { x: card.bottomCorner; y: card.height - 0.5 }
            PathArc { x: 0.5; y: card.height - card.bottomCorner; radiusX: card.bottomArc; radiusY: card.bottomArc }
            PathLine { x: 0.5; y: card.topCorner }
            PathArc { x: card.topCorner; y: 0.5; radiusX: card.topArc; radiusY: card.topArc }
        }
    }
}
