pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.MediaView
import Quorvinel.Games.Ranks

// The wheel's heroine: her glow on the glow loop, her picture fading in
// whenever she changes, the multiplier chip and the row of her name and the
// four heroines' dots.
Item {
    id: art
    objectName: "profile-game-heroine"
    required property ProfileGamePanelState panelState
    property var pal
    property var heroine
    property bool compact: false
    property color tint: art.pal.isDark ? art.heroine.color : art.pal.accent
    // The decoration follows a new heroine over 560 ms.
    Behavior on tint {
        ColorAnimation { duration: 560; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1] }
    }
    clip: true

    // The shown layout's art tells the panel whether anyone can see her: a
    // page scrolled past her stops her glow and her turns.
    ViewportPresence {
        id: presence
        anchors.fill: parent
    }
    Binding {
        target: art.panelState
        property: "heroineInView"
        value: presence.inView
        when: art.visible
    }

    // While her glow runs she is all that moves on the page: she floats
    // above it, which is then drawn once instead of once per frame.
    SceneFloat {
        anchors.fill: parent
        floating: art.visible && art.panelState.glowRunning

        // The glow behind her: a disc with orbiting arcs and dots on the glow loop.
        WheelTabGlowPainter {
            objectName: "profile-game-heroine-glow"
            anchors.fill: parent
            // Only the shown layout's art follows the loop and loads the picture.
            phase: art.visible ? art.panelState.glowPhase : 0
            glowColor: art.tint
            dotColor: art.pal.isDark ? Qt.rgba(1, 1, 1, 0.74) : Qt.alpha(art.pal.textStrong, 0.38)
            enabled: false
        }

        Item {
            id: pictureBox
            anchors.fill: parent
            anchors.leftMargin: art.compact ? 0 : 16
            anchors.rightMargin: art.compact ? 0 : 16
            anchors.topMargin: art.compact ? 0 : 2
            anchors.bottomMargin: art.compact ? 24 : 28
            AppAssetImage {
                id: picture
                objectName: "profile-game-heroine-image"
                // The fade restarts for every new picture.
                property string fadeKey: "profile-game-heroine-" + art.heroine.asset
                anchors.fill: parent
                source: art.visible ? art.heroine.asset : ""
                fillMode: Image.PreserveAspectFit
                verticalAlignment: Image.AlignBottom
                sourceWidth: art.compact ? 640 : 1240
                transformOrigin: Item.Bottom
                onFadeKeyChanged: fade.restart()
            }
            ParallelAnimation {
                id: fade
                NumberAnimation { target: picture; property: "opacity"; from: 0; to: 1; duration: 620; easing.type: Easing.OutCubic }
                NumberAnimation { target: picture; property: "scale"; from: 0.965; to: 1; duration: 620; easing.type: Easing.OutCubic }
            }
        }

        Rectangle {
            objectName: "profile-game-heroine-multiplier"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: art.compact ? 3 : 10
            anchors.rightMargin: art.compact ? 2 : 12
            width: chipText.implicitWidth + 16
            height: chipText.implicitHeight + 6
            radius: height / 2
            color: art.pal.isDark ? Qt.rgba(0, 0, 0, 0.38) : art.pal.tileFill
            border.width: 1
            border.color: art.pal.isDark ? Qt.alpha(art.heroine.color, 0.54) : Qt.alpha(art.pal.accent, 0.34)
            Text {
                id: chipText
                anchors.centerIn: parent
                text: "×" + art.heroine.multiplier
                textFormat: Text.PlainText
                color: art.tint
                font.pixelSize: art.compact ? 10 : 12
                font.weight: Font.Black
            }
        }

        Row {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.bottomMargin: art.compact ? 3 : 6
            spacing: 8
            Text {
                id: nameText
                objectName: "profile-game-heroine-name"
                width: parent.width - 8 - dots.width
                anchors.verticalCenter: parent.verticalCenter
                text: art.heroine.name
                textFormat: Text.PlainText
                color: art.pal.textPrimary
                font.pixelSize: 12
                font.weight: Font.Black
                font.letterSpacing: 1.1
                maximumLineCount: 2
                wrapMode: Text.WordWrap
                elide: Text.ElideRight
            }
            Row {
                id: dots
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Repeater {
                    model: [1, 2, 5, 10]
                    delegate: Rectangle {
                        required property int modelData
                        readonly property bool current: modelData === art.heroine.multiplier
                        height: 5
                        width: current ? 14 : 5
                        radius: 2.5
                        color: current ? art.tint : art.pal.textFaint
                        Behavior on width { NumberAnimation { duration: 180 } }
                        Behavior on color { ColorAnimation { duration: 180 } }
                    }
                }
            }
        }
    }
}
