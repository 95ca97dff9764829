import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// One side of the mode toggle; its look changes over 180 ms.
Rectangle {
    id: segment
    property var palette: DirectorViews.palette(AppColors.dark)
    property bool selected: false
    property string icon
    property string label
    property int count: 0
    property color segmentColor: segment.palette.best
    signal tapped()
    readonly property int motionMs: MotionPolicy.animationsEnabled ? 180 : 0

    implicitHeight: 44
    radius: 14
    color: segment.selected ? Qt.alpha(segment.segmentColor, 0.14) : "transparent"
    border.color: segment.selected ? segment.segmentColor : "transparent"
    Behavior on color {
        ColorAnimation { duration: segment.motionMs }
    }
    Behavior on border.color {
        ColorAnimation { duration: segment.motionMs }
    }
    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6
        AppIcon {
            id: glyph
            name: segment.icon
            size: 18
            color: segment.selected ? segment.segmentColor : segment.palette.mutedText
            anchors.verticalCenter: parent.verticalCenter
            Behavior on color {
                ColorAnimation { duration: segment.motionMs }
            }
        }
        Text {
            objectName: "director-mode-label"
            // What the icon and the count leave of the segment; beyond it the
            // label ends in an ellipsis.
            width: Math.max(0, Math.min(implicitWidth, segment.width - 16 - glyph.width - content.spacing
                                        - (countPill.visible ? countPill.width + content.spacing : 0)))
            text: segment.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: segment.selected ? segment.palette.text : segment.palette.mutedText
            anchors.verticalCenter: parent.verticalCenter
            Behavior on color {
                ColorAnimation { duration: segment.motionMs }
            }
        }
        Rectangle {
            id: countPill
            objectName: "director-mode-count"
            visible: segment.count > 0
            width: countText.implicitWidth + 12
            height: 20
            radius: 10
            color: Qt.alpha(segment.segmentColor, 0.16)
            anchors.verticalCenter: parent.verticalCenter
            Text {
                id: countText
                anchors.centerIn: parent
                text: String(segment.count)
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.weight: Font.Bold
                color: segment.segmentColor
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: segment.tapped()
    }
}
