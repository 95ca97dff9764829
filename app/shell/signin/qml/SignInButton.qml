import QtQuick
import QtQuick.Layouts
import Quorvinel.Core.Images
import Quorvinel.Core.Ui

// A button of the sign-in sheet: primary (filled), outlined or text. While
// `busy` a primary button shows a progress ring instead of its label. On TV
// it sits in a FocusFrame that carries focus and activation.
Item {
    id: button
    property string kind: "primary"
    property string label
    property string iconName
    property bool busy: false
    property bool tv: false
    property real frameRadius: 20
    property string focusLabel
    // False disables the action, not the look of focus.
    property bool actionEnabled: true
    // The icon and the label side by side: a button sized by its caller
    // grows to it where a larger text scale needs more room.
    readonly property real contentWidth: content.implicitWidth
    signal activated()

    implicitHeight: 52
    Layout.fillWidth: true
    Layout.preferredHeight: implicitHeight

    function run() { if (button.actionEnabled) button.activated() }

    // Off TV the button is a stop of the Tab chain of its own; on TV its frame is.
    activeFocusOnTab: !button.tv
    Keys.onReturnPressed: (event) => { button.run(); event.accepted = true }
    Keys.onEnterPressed: (event) => { button.run(); event.accepted = true }
    Keys.onSpacePressed: (event) => { button.run(); event.accepted = true }
    // Inside the face: the card's scroll view clips what stands outside the form.
    FocusRing {
        shown: button.activeFocus && !button.tv
        shape: face
        anchors.margins: 0
        z: 1
        // On the filled face the accent outline would not show.
        border.color: button.kind === "primary" ? AppColors.primaryForeground : AppColors.primaryText
    }

    Rectangle {
        id: face
        anchors.fill: parent
        radius: button.kind === "text" ? 14 : 16
        color: button.kind === "primary" ? AppColors.primary : "transparent"
        opacity: button.actionEnabled || button.busy ? 1 : 0.55
        border.width: button.kind === "outlined" ? 1 : 0
        border.color: AppColors.outlineVariant
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 8
            visible: !(button.busy && button.kind === "primary")
            AppIcon {
                visible: button.iconName !== ""
                name: button.iconName
                size: 20
                color: label.color
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                id: label
                text: button.label
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: button.kind === "primary" ? AppColors.primaryForeground
                     : button.kind === "text" ? AppColors.primary : AppColors.surfaceForeground
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        // Built only while busy: the ring's spin would keep frames coming.
        Loader {
            anchors.centerIn: parent
            active: button.busy && button.kind === "primary"
            sourceComponent: ImageLoadingRing {
                objectName: "signInProgressRing"
                width: 22
                height: 22
                strokeWidth: 2
                color: AppColors.primaryForeground
            }
        }
    }
    TapHandler {
        enabled: !button.tv
        // The press is the button's alone: a passive one also reached the
        // handlers of the page under the modal sheet, which then took the
        // release of the click that closed the sheet as a tap of their own.
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: button.run()
    }
    HoverHandler { enabled: !button.tv; cursorShape: button.actionEnabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
    // The TV focus frame; off the focus chain elsewhere.
    FocusableTapCard {
        visible: button.tv
        enabled: button.tv
        anchors.fill: parent
        objectName: button.tv ? button.focusLabel : ""
        borderRadius: button.frameRadius
        focusScale: 1
        focusable: true
        tapAction: function() { button.run() }
    }
}
