import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A modal sheet at the bottom of the window with a drag handle: dragging
// the handle down or tapping outside closes it. `heightFraction` above 0
// gives it that share of the window's height, else its content's height.
Popup {
    id: sheet
    default property alias body: holder.data
    property real heightFraction: 0
    property real bodyHeight: 0
    readonly property real screenWidth: sheet.parent ? sheet.parent.width : 0
    readonly property real screenHeight: sheet.parent ? sheet.parent.height : 0

    modal: true
    dim: true
    padding: 0
    width: Math.min(sheet.screenWidth, 720)
    height: sheet.heightFraction > 0 ? sheet.screenHeight * sheet.heightFraction
                                     : Math.min(sheet.screenHeight, sheet.bodyHeight + 40)
    x: (sheet.screenWidth - sheet.width) / 2
    y: sheet.screenHeight - sheet.height
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // The barrier is made in this file's context: it reaches the sheet by id.
    // qmllint disable unqualified
    Overlay.modal: SheetBarrier { sheetPopup: sheet }
    // qmllint enable unqualified

    background: SheetGround { sheetPopup: sheet }
    Item {
        id: holder
        anchors.fill: parent
        anchors.topMargin: 28
    }
    Rectangle {
        objectName: "sheetDragHandle"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10
        width: 36
        height: 4
        radius: 2
        color: AppColors.outlineVariant
        DragHandler {
            target: null
            yAxis.enabled: true
            xAxis.enabled: false
            onActiveChanged: if (!active && centroid.scenePosition.y - centroid.scenePressPosition.y > 60) sheet.close()
        }
    }
}
