import QtQuick
import Quorvinel.Core.Ui

// The shared tappable surface of cards, tiles and buttons: taps, hover, and
// keyboard or remote focus, shown by a border, a tinted background, a slight
// zoom and (outside TV) a glow.
Item {
    id: card
    default property alias content: holder.data
    // Run on a tap and on activation keys; null for none.
    property var tapAction: null
    property real padding: 0
    property bool autofocus: false
    // Negative: 18 on TV, 20 elsewhere.
    property real borderRadius: -1
    property real focusScale: 1.0
    property color focusColor: "transparent"
    property color hoverColor: "transparent"
    // How long the focus and hover highlight takes to change.
    property int highlightDuration: card.tv ? 90 : 140
    property var focusChangeAction: null
    property var focusedAction: null
    // Takes part in focus handling even without the callbacks above.
    property bool focusable: false

    readonly property bool tv: FormFactor.isTv
    readonly property bool takesFocus: tapAction !== null || autofocus || focusable || focusedAction !== null
                                       || focusChangeAction !== null
    readonly property bool focused: activeFocus
    property bool hovered: hover.hovered
    readonly property real radius: borderRadius >= 0 ? borderRadius : (tv ? 18 : 20)
    readonly property color effectiveFocusColor: focusColor.a > 0 ? focusColor
        : Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, AppColors.dark ? 0.22 : 0.18)
    readonly property color effectiveHoverColor: hoverColor.a > 0 ? hoverColor
        : Qt.rgba(AppColors.surfaceNeutral.r, AppColors.surfaceNeutral.g, AppColors.surfaceNeutral.b, 0.44)

    implicitWidth: holder.childrenRect.width + 2 * padding
    implicitHeight: holder.childrenRect.height + 2 * padding
    activeFocusOnTab: takesFocus
    focus: autofocus
    scale: focused ? (tv ? Math.min(Math.max(focusScale, 1.0), 1.012) : focusScale) : 1.0
    Behavior on scale { NumberAnimation { duration: card.tv ? 90 : 140 } }

    function activate() {
        const action = card.tapAction
        if (typeof action === "function") action()
    }

    onActiveFocusChanged: {
        const changed = card.focusChangeAction
        if (typeof changed === "function") changed(activeFocus)
        const focused = card.focusedAction
        if (activeFocus && typeof focused === "function") focused()
    }

    Keys.onPressed: (event) => {
        const keys = [Qt.Key_Return, Qt.Key_Enter, Qt.Key_Space, Qt.Key_Select, Qt.Key_MediaTogglePlayPause,
                      Qt.Key_MediaPlay]
        if (keys.indexOf(event.key) >= 0 && !event.isAutoRepeat) {
            event.accepted = true
            card.activate()
        }
    }

    // Glow, outside TV only: the primary colour blurred 24, 8 below,
    // spread 1.5 beyond the card.
    SoftShadow {
        objectName: "focusableTapCardGlow"
        anchors.fill: parent
        anchors.margins: -1.5
        visible: card.focused && !card.tv
        color: AppColors.primary
        shadowOpacity: AppColors.dark ? 0.30 : 0.22
        blurRadius: 24
        cornerRadius: card.radius + 1.5
        offsetY: 8
    }
    Rectangle {
        objectName: "focusableTapCardBackground"
        anchors.fill: parent
        radius: card.radius
        color: card.focused ? card.effectiveFocusColor : (card.hovered ? card.effectiveHoverColor : "transparent")
        border.width: card.tv ? 1.9 : 2.4
        border.color: card.focused ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.96)
                                   : "transparent"
        Behavior on color { ColorAnimation { duration: card.highlightDuration } }
        Behavior on border.color { ColorAnimation { duration: card.highlightDuration } }
    }
    // Ink while pressed, inside the corner radius.
    Rectangle {
        objectName: "focusableTapCardInk"
        anchors.fill: parent
        radius: card.radius
        color: Qt.alpha(AppColors.surfaceForeground, 0.10)
        opacity: tap.pressed && !tap.pressOnControl ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: card.highlightDuration } }
    }
    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: card.padding
    }
    HoverHandler {
        id: hover
        cursorShape: card.tapAction !== null ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
    // A press on a control inside (a remove button on a tile, a card in a
    // card) is the control's alone. A pointer tap leaves the focus where it
    // is: the focus look is for keys and the remote, not for a click.
    BackgroundTapHandler {
        id: tap
        enabled: card.tapAction !== null
        onBackgroundTapped: card.activate()
    }
}
