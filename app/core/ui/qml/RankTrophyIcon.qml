import QtQuick
import QtQuick.Shapes
import Quorvinel.Core.Ui

// The medal trophy: the font's filled glyph for first place, an outlined
// trophy drawn from its path for the others (the icon font has no outlined
// trophy). Both keep the medal colour at full strength.
Item {
    id: trophy
    property bool filled: true
    property real size: 24
    property color color: AppColors.surfaceForeground
    width: size
    height: size

    AppIcon {
        objectName: "rankTrophyFilled"
        anchors.fill: parent
        visible: trophy.filled
        name: "emoji_events"
        size: trophy.size
        color: trophy.color
    }

    Shape {
        objectName: "rankTrophyOutlined"
        visible: !trophy.filled
        antialiasing: true
        // The outlined glyph is drawn on a 24-unit grid.
        scale: trophy.size / 24
        transformOrigin: Item.TopLeft
        width: 24
        height: 24
        ShapePath {
            strokeWidth: -1
            fillColor: trophy.color
            fillRule: ShapePath.WindingFill
            PathSvg {
                path: "M19 5h-2V3H7v2H5c-1.1 0-2 .9-2 2v1c0 2.55 1.92 4.63 4.39 4.94.63 1.5 1.98 2.63 3.61 2.96V19H7v2h10v-2h-4v-3.1c1.63-.33 2.98-1.46 3.61-2.96C19.08 12.63 21 10.55 21 8V7c0-1.1-.9-2-2-2zM5 8V7h2v3.82C5.84 10.4 5 9.3 5 8zm7 6c-1.65 0-3-1.35-3-3V5h6v6c0 1.65-1.35 3-3 3zm7-6c0 1.3-.84 2.4-2 2.82V7h2v1z"
            }
        }
    }
}
