import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui

// A round icon button with a tooltip; with a switch duration a new glyph
// fades in over the old one fading out.
AbstractButton {
    id: button
    property string glyph
    property string tip
    property real size: 40
    property color iconColor: AppColors.surfaceForeground
    property int switchDuration: 0
    // Set once built: the first glyph comes without a fade.
    property string shownGlyph
    property string leavingGlyph: ""
    Component.onCompleted: button.shownGlyph = button.glyph
    // The two glyphs' opacities while one replaces the other.
    property real enteringOpacity: 1
    property real leavingOpacity: 0
    onGlyphChanged: {
        if (button.switchDuration > 0 && MotionPolicy.animationsEnabled && button.shownGlyph !== ""
                && button.shownGlyph !== button.glyph) {
            button.leavingGlyph = button.shownGlyph;
            glyphSwitch.restart();
        }
        button.shownGlyph = button.glyph;
    }
    implicitWidth: size
    implicitHeight: size
    hoverEnabled: true
    ToolTip.text: button.tip
    ToolTip.visible: button.hovered && button.tip !== ""
    ToolTip.delay: 400
    background: Rectangle {
        radius: width / 2
        color: button.hovered ? Qt.alpha(AppColors.surfaceForeground, 0.08) : "transparent"
    }
    contentItem: Item {
        implicitWidth: 22
        implicitHeight: 22
        AppIcon {
            anchors.centerIn: parent
            opacity: button.enteringOpacity
            name: button.glyph
            size: 22
            color: button.iconColor
        }
        AppIcon {
            objectName: "leavingGlyph"
            anchors.centerIn: parent
            visible: button.leavingOpacity > 0
            opacity: button.leavingOpacity
            name: button.leavingGlyph
            size: 22
            color: button.iconColor
        }
    }
    ParallelAnimation {
        id: glyphSwitch
        NumberAnimation { target: button; property: "enteringOpacity"; from: 0; to: 1; duration: button.switchDuration }
        NumberAnimation { target: button; property: "leavingOpacity"; from: 1; to: 0; duration: button.switchDuration }
    }
}
