pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Watch

// The "Плеер" selector: the continue area's block, or (`headerCard`) the
// card of the landscape header, with the caption above the drop-down when
// compact on a landscape screen. Nothing with fewer than two players.
Rectangle {
    id: block
    objectName: block.headerCard ? "watch-compact-player-block" : "watch-player-block"
    required property AnimeWatchTabState tabState
    property bool compact: false
    property bool headerCard: false
    property color accent: "#4A90FF"
    property real minimumHeight: 0
    readonly property bool shown: block.tabState.playerSelectorShown
    readonly property var card: PlayerPanelRules.playerCard(block.width, block.compact, block.tabState.screenLandscape)
    readonly property var sizes: PlayerPanelRules.playerBlock(block.width, block.compact)
    readonly property bool captionAbove: block.headerCard && block.card.captionAbove
    readonly property real dropDownMin: block.headerCard ? block.card.dropDownMin : block.sizes.dropDownMin
    readonly property real dropDownMax: block.headerCard ? block.card.dropDownMax : block.sizes.dropDownMax
    readonly property real padding: block.compact || block.card.compact ? 8 : 12

    visible: block.shown
    implicitHeight: block.shown ? Math.max(block.minimumHeight, (block.captionAbove ? caption.implicitHeight + 4 : 0)
                                           + selector.implicitHeight + 2 * block.padding) : 0
    radius: 16
    color: AppColors.surface
    border.color: AppColors.outline
    border.width: 1

    Row {
        id: captionRow
        x: block.padding
        y: block.captionAbove ? block.padding : (block.height - height) / 2
        spacing: 8
        AppIcon {
            id: icon
            visible: !block.headerCard
            anchors.verticalCenter: parent.verticalCenter
            name: "ondemand_video"
            size: block.sizes.iconSize
            color: block.accent
        }
        Text {
            id: caption
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Плеер")
            color: AppColors.surfaceForeground
            font.pixelSize: 14
            font.weight: Font.Bold
            elide: Text.ElideRight
        }
    }

    ComboBox {
        id: selector
        objectName: "watch-player-selector"
        readonly property real room: block.captionAbove ? block.width - 2 * block.padding
                                                        : block.width - 2 * block.padding - captionRow.width - 8
        width: block.captionAbove ? Math.max(0, selector.room)
                                  : Math.max(Math.min(block.dropDownMin, Math.max(0, selector.room)),
                                             Math.min(block.dropDownMax, selector.room))
        x: block.captionAbove ? block.padding : block.width - block.padding - width
        y: block.captionAbove ? captionRow.y + caption.implicitHeight + 4 : (block.height - height) / 2
        font.pixelSize: 13
        model: block.tabState.playerOptions
        currentIndex: block.tabState.chosenPlayerIndex
        onActivated: index => block.tabState.onPlayerPicked(block.tabState.playerOptions[index])
        // Caption above: both fit the narrow header's 60.
        implicitHeight: block.captionAbove ? 28 : 34
        contentItem: Text {
            leftPadding: 10
            rightPadding: 26
            verticalAlignment: Text.AlignVCenter
            text: selector.displayText
            color: AppColors.surfaceForeground
            font: selector.font
            elide: Text.ElideRight
        }
        indicator: AppIcon {
            x: selector.width - width - 4
            y: (selector.height - height) / 2
            name: "arrow_drop_down"
            size: 22
            color: AppColors.surfaceForegroundVariant
        }
        background: Rectangle {
            radius: 10
            color: AppColors.inputFill
            border.color: selector.activeFocus ? block.accent : AppColors.outlineVariant
            border.width: 1
        }
    }
}
