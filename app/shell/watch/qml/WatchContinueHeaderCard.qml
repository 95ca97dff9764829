pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Watch

// The start card over the landscape player: one tap target that continues
// the remembered episode or starts from the first, with the round clear
// and play badges at the right.
Rectangle {
    id: card
    objectName: "watch-continue-header-card"
    required property AnimeWatchTabState tabState
    property bool narrow: false
    property color accent: "#4A90FF"
    readonly property var texts: card.tabState.episodeCount >= 0 ? card.tabState.continueCard(true) : ({})
    readonly property bool hasContinue: card.texts.hasContinue === true
    readonly property real badge: card.narrow ? 22 : 28
    readonly property real badgeIcon: card.narrow ? 14 : 18

    radius: 14
    color: tap.pressed ? Qt.alpha(card.accent, 0.14) : AppColors.surface
    border.color: AppColors.outline
    border.width: 1
    Behavior on color { ColorAnimation { duration: 200 } }

    // The keyboard reaches what the tap does.
    activeFocusOnTab: true
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                && !event.isAutoRepeat) {
            event.accepted = true;
            card.tabState.startOrContinue(card.hasContinue);
        }
    }
    FocusRing { shown: card.activeFocus }

    TapHandler {
        id: tap
        // Whether the press went down on the clear button, told at the press.
        property bool pressOnClear: false
        // The clear button takes its own clicks: the card's would start the
        // episode whose progress it clears.
        onPressedChanged: {
            if (tap.pressed) {
                const at = card.mapToItem(clear, tap.point.position.x, tap.point.position.y)
                tap.pressOnClear = clear.visible && clear.contains(at)
            }
        }
        onTapped: if (!tap.pressOnClear) card.tabState.startOrContinue(card.hasContinue)
    }

    Column {
        id: lines
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.right: badges.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1
        Text {
            objectName: "watch-continue-header-title"
            width: parent.width
            text: card.texts.title || ""
            color: AppColors.surfaceForeground
            font.pixelSize: card.narrow ? 12 : 14
            font.weight: Font.Bold
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            objectName: "watch-continue-header-line"
            width: parent.width
            text: card.texts.line || ""
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: card.narrow ? 11 : 12
            font.weight: Font.DemiBold
            wrapMode: Text.WordWrap
            maximumLineCount: 4
            elide: Text.ElideRight
        }
    }
    Column {
        id: badges
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: card.narrow ? 2 : 4
        WatchClearProgressButton {
            id: clear
            visible: card.texts.clearShown === true
            tabState: card.tabState
            size: card.badge
            iconSize: card.badgeIcon
        }
        Rectangle {
            objectName: "watch-continue-header-play"
            width: card.badge
            height: card.badge
            radius: card.badge / 2
            color: card.accent
            AppIcon {
                anchors.centerIn: parent
                name: "play_arrow"
                size: card.badgeIcon
                color: "white"
            }
        }
    }
}
