import QtQuick
import Quorvinel.Core.Ui

// A modal sheet rising from the bottom of the page it lies over: a barrier
// that closes it and the panel with a drag handle. It is part of the page,
// not a popup, so a screen pushed from it covers it and it stays open below.
FocusScope {
    id: sheet
    property bool opened: false
    property real maxHeightFraction: 0.78
    property real maxPanelWidth: 760
    // Over the app backdrop the barrier is lighter and the panel lies on the
    // sheets' own translucent ground; a sheet with its own colours says so.
    property bool overBackdrop: false
    property color backdropBarrierColor: Qt.rgba(0, 0, 0, AppColors.dark ? 0.48 : 0.28)
    property bool panelOnSheetGround: true
    property color panelColor: AppColors.dialog
    property color panelBorder: "transparent"
    property real panelRadius: 24
    // A black shadow under the panel; none at opacity 0.
    property real panelShadowOpacity: 0
    property real panelShadowBlur: 0
    property real panelShadowOffsetY: 0
    // The height the content asks for; the panel takes at most the fraction.
    property real contentHeight: 200
    default property alias content: body.data
    readonly property real bodyWidth: body.width
    readonly property real bodyHeight: body.height
    readonly property Item panelItem: panel
    signal closed()

    function open() {
        sheet.opened = true;
        sheet.forceActiveFocus();
    }
    function close() {
        if (!sheet.opened)
            return;
        sheet.opened = false;
        sheet.closed();
    }

    anchors.fill: parent
    visible: sheet.opened
    z: 100
    Keys.onEscapePressed: sheet.close()

    SheetBarrier {
        objectName: "titleSheetBarrier"
        anchors.fill: parent
        overBackdrop: sheet.overBackdrop
        backdropColor: sheet.backdropBarrierColor
        MouseArea {
            anchors.fill: parent
            onClicked: sheet.close()
        }
    }
    SoftShadow {
        objectName: "titleSheetShadow"
        visible: sheet.panelShadowOpacity > 0
        x: panel.x
        y: panel.y
        width: panel.width
        height: panel.height
        cornerRadius: panel.radius
        shadowOpacity: sheet.panelShadowOpacity
        blurRadius: sheet.panelShadowBlur
        offsetY: sheet.panelShadowOffsetY
    }
    Rectangle {
        id: panel
        width: Math.min(sheet.width, sheet.maxPanelWidth)
        height: Math.min(sheet.height * sheet.maxHeightFraction, sheet.contentHeight + 24)
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        radius: sheet.panelRadius
        color: sheet.panelOnSheetGround ? "transparent" : sheet.panelColor
        border.width: 1
        border.color: sheet.panelBorder
        // All four corners round: the ground's fill reaches `radius` below it.
        SheetGround {
            visible: sheet.panelOnSheetGround
            z: -1
            width: panel.width
            height: Math.max(0, panel.height - panel.radius)
            radius: panel.radius
            overBackdrop: sheet.overBackdrop
        }
        // Taps on the panel stay in it.
        MouseArea {
            anchors.fill: parent
        }
        Rectangle {
            width: 40
            height: 4
            radius: 2
            y: 10
            anchors.horizontalCenter: parent.horizontalCenter
            color: AppColors.outlineVariant
        }
        Item {
            id: body
            anchors.fill: parent
            anchors.topMargin: 24
        }
    }
}
