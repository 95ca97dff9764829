pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Games.Wheel

// The newest recent win of any user as one card, and beside it the button
// that opens all recent wins, on a rounded surface of its own.
Rectangle {
    id: pane
    property var recentWins: []
    property real highlightedWinId: 0
    property bool motionReduced: false
    property var allWinsAction: null
    property var winTapAction: null
    property var prizeBadgeBuilder: null
    property real textScale: 1
    readonly property var shown: pane.recentWins.length > 0 ? pane.recentWins[0] : null
    // The card follows the shown win's id, not the list: the list is handed
    // down anew whenever the wheel's state changes, and a card made afresh
    // for the same win would slide in again.
    readonly property string shownKey: pane.shown ? String(pane.shown.id || 0) : ""
    readonly property int extra: Math.max(0, pane.recentWins.length - 1)
    readonly property bool compact: DailyWheelViews.recentPaneCompact(pane.width, pane.textScale)

    objectName: "daily-wheel-mobile-recent-pane"
    radius: 15
    color: "#CC0C1428"
    border.width: 1
    border.color: "#2E7CDFFF"

    Item {
        objectName: "daily-wheel-recent-pane"
        anchors.fill: parent
        anchors.margins: 6
        RoundedClip {
            id: recentClip
            objectName: "daily-wheel-recent-wins"
            anchors { left: parent.left; top: parent.top; bottom: parent.bottom; right: allButton.left; rightMargin: 6 }
            radius: 14
            // A new newest win is a new card, and it slides in again.
            Repeater {
                model: pane.shownKey.length > 0 ? [pane.shownKey] : []
                delegate: DailyWheelRecentWinCard {
                    id: winCard
                    width: recentClip.width
                    height: recentClip.height
                    win: pane.shown || ({})
                    highlighted: pane.highlightedWinId > 0 && winCard.win.id === pane.highlightedWinId
                    motionReduced: pane.motionReduced
                    winTapAction: pane.winTapAction
                    prizeBadgeBuilder: pane.prizeBadgeBuilder
                    chipContent: !pane.compact
                }
            }
        }
        AbstractButton {
            id: allButton
            objectName: "daily-wheel-recent-all"
            anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
            width: 44
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Все выигрыши")
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Все выигрыши")
            onClicked: {
                const all = pane.allWinsAction;
                if (all)
                    all();
            }
            background: Rectangle {
                objectName: "daily-wheel-recent-all-tint"
                radius: 12
                color: pane.motionReduced ? "transparent"
                       : (allButton.pressed ? "#2E7CDFFF" : (allButton.hovered || allButton.activeFocus ? "#1A7CDFFF" : "transparent"))
            }
            contentItem: null
            Column {
                anchors.fill: parent
                spacing: 0
                Item { width: 1; height: Math.max(0, (allButton.height - (plus.visible ? plus.implicitHeight : 0) - arrow.height) / 2) }
                Text {
                    id: plus
                    font.family: DailyWheelViews.stageFontFamily
                    objectName: "daily-wheel-recent-extra"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: pane.extra > 0
                    text: "+" + pane.extra
                    textFormat: Text.PlainText
                    color: "#9FE8FF"
                    font.pixelSize: 11
                    font.weight: Font.Black
                }
                AppIcon {
                    id: arrow
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "arrow_forward"
                    size: 18
                    color: "#9FE8FF"
                }
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
    }
}
