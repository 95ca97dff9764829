import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// One speech bubble of the reaction panel, holding its own reaction: the
// shown one follows the panel, a leaving one keeps what it showed.
DailyWheelSpeechBubble {
    id: rb
    // What the panel hands every bubble.
    property var heroine: ({})
    property bool stacked: true
    property bool motionReduced: false
    property real textScale: 1
    property int epoch: 0
    property real thumbSize: 44
    property real rightMargin: 36
    property var showAllAction: null
    property var dismissNowAction: null
    property var prizeBadgeBuilder: null
    // The reaction this bubble shows, kept while it leaves.
    property var held: ({})
    property var heldHeroine: ({})
    property bool heldShowAll: false
    property bool heldClose: false
    property bool front: false
    property real shift: 0
    readonly property string heldId: rb.held.id || ""
    // The front bubble follows the panel; the leaving one keeps its own.
    readonly property var heroineShown: rb.front ? rb.heroine : rb.heldHeroine
    readonly property bool showsAll: rb.front ? rb.showAllAction !== null : rb.heldShowAll
    readonly property bool showsClose: rb.front ? rb.dismissNowAction !== null : rb.heldClose
    readonly property bool chipUnder: DailyWheelViews.reactionChipUnder(rb.showsAll, rb.textScale, rbTextArea.width)
    readonly property Item allWinsChip: rbChip

    function release() {
        rb.held = ({});
        rb.heldHeroine = ({});
        rb.heldShowAll = false;
        rb.heldClose = false;
        rb.opacity = 1;
        rb.shift = 0;
    }

    visible: rb.heldId.length > 0
    objectName: rb.visible ? "daily-wheel-reaction-" + rb.heldId : ""
    height: rbBody.implicitHeight + 24 + (rbBar.visible ? 8 : 0)
    x: rb.tailSide === SpeechTailPainter.None ? 0 : rb.shift * rb.width
    y: rb.tailSide === SpeechTailPainter.None ? rb.shift * rb.height : 0
    z: rb.front ? 1 : 0
    accent: rb.held.celebrates ? "#FFD76F" : "#8EDFFF"
    cornerRadius: rb.stacked ? 18 : 22

    Item {
        anchors.fill: parent
        Row {
            id: rbBody
            x: 12
            y: 12
            width: parent.width - 12 - rb.rightMargin
            spacing: 10
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: rb.thumbSize
                height: rb.thumbSize
                radius: 12
                color: Qt.alpha(rb.accent, 0.12)
                border.width: 1
                border.color: Qt.alpha(rb.accent, 0.7)
                DailyWheelPrizeBadge {
                    anchors.centerIn: parent
                    rules: rb.prizeBadgeBuilder
                    prize: rb.held.featured || ({})
                    selected: true
                    size: rb.thumbSize - 2
                }
            }
            Column {
                width: rbBody.width - rb.thumbSize - rbBody.spacing
                spacing: 4
                Row {
                    width: parent.width
                    spacing: 6
                    Text {
                        font.family: DailyWheelViews.stageFontFamily
                        objectName: rb.front ? "daily-wheel-reaction-heroine" : ""
                        width: Math.min(implicitWidth, parent.width - rbCount.width - 6)
                        text: rb.heroineShown.name || ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: rb.accent
                        font.pixelSize: 13 * rb.textScale
                        font.weight: Font.Black
                    }
                    Text {
                        id: rbCount
                        font.family: DailyWheelViews.stageFontFamily
                        objectName: rb.front ? "daily-wheel-reaction-count" : ""
                        text: "×" + (rb.held.count || 1)
                        textFormat: Text.PlainText
                        color: "#FFFFFF"
                        font.pixelSize: 13 * rb.textScale
                        font.weight: Font.Black
                    }
                }
                Item {
                    id: rbTextArea
                    width: parent.width
                    height: rb.chipUnder || !rb.showsAll
                            ? rbLine.implicitHeight + (rb.chipUnder ? rbChip.height : 0)
                            : Math.max(rbLine.implicitHeight, rbChip.height)
                    Text {
                        id: rbLine
                        font.family: DailyWheelViews.stageFontFamily
                        objectName: rb.front ? "daily-wheel-reaction-text" : ""
                        width: !rb.showsAll || rb.chipUnder ? parent.width : parent.width - rbChip.width - 6
                        anchors.bottom: rb.chipUnder || !rb.showsAll ? undefined : parent.bottom
                        wrapMode: Text.Wrap
                        maximumLineCount: DailyWheelViews.reactionTextLines(rb.chipUnder, rb.stacked)
                        elide: Text.ElideRight
                        text: rb.held.text || ""
                        textFormat: Text.PlainText
                        color: "#F2F6FF"
                        font.pixelSize: 14 * rb.textScale
                    }
                    DailyWheelAllWinsChip {
                        id: rbChip
                        keyed: rb.front
                        visible: rb.showsAll
                        enabled: rb.front
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        count: (rb.held.wins || []).length
                        accent: rb.accent
                        motionReduced: rb.motionReduced
                        stacked: rb.stacked
                        textScale: Math.min(rb.textScale, 1.3)
                        showAllAction: rb.front ? rb.showAllAction : null
                    }
                }
            }
        }
        // The 10 s countdown, started afresh by a new reaction or epoch.
        Rectangle {
            id: rbBar
            property real fraction: 1
            readonly property string key: rb.front ? "daily-wheel-reaction-progress-" + rb.heldId + "-" + rb.epoch : ""
            objectName: rbBar.key
            visible: !rb.motionReduced
            x: 12
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 8
            height: 3
            radius: 1.5
            color: rb.accent
            width: (parent.width - 24) * rbBar.fraction
            onKeyChanged: if (rbBar.key.length > 0 && !rb.motionReduced) rbCountdown.restart()
            NumberAnimation {
                id: rbCountdown
                target: rbBar
                property: "fraction"
                from: 1
                to: 0
                duration: 10000
            }
        }
        AbstractButton {
            id: rbClose
            objectName: rb.front ? "daily-wheel-reaction-close" : ""
            visible: rb.showsClose
            enabled: rb.front
            anchors.top: parent.top
            anchors.right: parent.right
            width: 44
            height: 44
            focusPolicy: Qt.NoFocus
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Закрыть")
            ToolTip.visible: rbClose.hovered
            ToolTip.text: qsTr("Закрыть")
            onClicked: {
                const dismiss = rb.dismissNowAction;
                if (dismiss)
                    dismiss();
            }
            background: null
            contentItem: null
            AppIcon {
                objectName: rb.front ? "daily-wheel-reaction-claim" : ""
                anchors.centerIn: parent
                name: "close"
                size: 18
                color: Qt.rgba(1, 1, 1, 0.8)
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
    }
}
