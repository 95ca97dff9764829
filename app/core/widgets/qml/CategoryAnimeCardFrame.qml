import QtQuick
import Quorvinel.Core.Ui

// The rounded frame of a category list row: under the pointer its border
// takes the accent, its tint deepens and its shadow grows (150 ms, ease
// out on the cubic 0, 0, 0.58, 1); a click runs the action, and so do Enter
// and Space once Tab has brought the focus to it. The theme has no shadow
// colour of its own: the shadow is black in both themes.
Item {
    id: frame
    default property alias content: holder.data
    property bool compact: false
    // Run on a click; null for none.
    property var tapAction: null
    property real padding: 7
    readonly property bool dark: AppColors.dark
    readonly property color accent: frame.dark ? Qt.rgba(139 / 255, 92 / 255, 246 / 255, 1) : AppColors.primary
    readonly property bool hovered: hover.hovered
    readonly property real radius: frame.compact ? 13 : 15
    readonly property color restingFill: frame.dark
        ? Qt.tint(Qt.alpha(AppColors.surface, 0.88), Qt.alpha(frame.accent, 0.055))
        : Qt.tint(Qt.alpha(AppColors.surface, 0.94), Qt.alpha(AppColors.primary, 0.025))

    function activate() {
        const action = frame.tapAction;
        if (typeof action === "function")
            action();
    }

    activeFocusOnTab: frame.tapAction !== null
    Keys.onPressed: (event) => {
        const keys = [Qt.Key_Return, Qt.Key_Enter, Qt.Key_Space, Qt.Key_Select];
        if (frame.tapAction !== null && keys.indexOf(event.key) >= 0 && !event.isAutoRepeat) {
            event.accepted = true;
            frame.activate();
        }
    }

    implicitWidth: holder.childrenRect.width + 2 * frame.padding
    implicitHeight: holder.childrenRect.height + 2 * frame.padding

    SoftShadow {
        objectName: "categoryAnimeCardShadow"
        anchors.fill: parent
        cornerRadius: frame.radius
        offsetY: 5
        blurRadius: frame.hovered ? 18 : 10
        shadowOpacity: frame.dark ? (frame.hovered ? 0.3 : 0.18) : (frame.hovered ? 0.12 : 0.055)
        Behavior on blurRadius { NumberAnimation { duration: 150; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] } }
        Behavior on shadowOpacity { NumberAnimation { duration: 150; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] } }
    }
    Rectangle {
        id: surface
        objectName: "categoryAnimeCardSurface"
        anchors.fill: parent
        radius: frame.radius
        antialiasing: true
        color: frame.hovered ? Qt.tint(frame.restingFill, Qt.alpha(frame.accent, frame.dark ? 0.1 : 0.055))
                             : frame.restingFill
        border.width: 1
        border.color: frame.hovered ? Qt.alpha(frame.accent, frame.dark ? 0.62 : 0.38)
                                    : Qt.alpha(AppColors.outlineVariant, frame.dark ? 0.34 : 0.64)
        Behavior on color { ColorAnimation { duration: 150; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] } }
        Behavior on border.color { ColorAnimation { duration: 150; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] } }
    }
    // The ink: the same for hover, focus and press, clipped to the corners.
    Rectangle {
        objectName: "categoryAnimeCardInk"
        anchors.fill: parent
        radius: frame.radius
        antialiasing: true
        color: Qt.alpha(frame.accent, frame.dark ? 0.1 : 0.065)
        opacity: frame.hovered || frame.activeFocus || tap.pressed ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] } }
    }
    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: frame.padding
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        id: tap
        onTapped: frame.activate()
    }
}
