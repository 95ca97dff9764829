import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// One downloaded title of the library grid: poster, title and episode
// count, "Смотреть" and "Действия". A tap on the card watches too.
FocusableTapCard {
    id: card
    objectName: "downloaded-title-card-" + card.animeId
    property var model: ({})
    property bool wide: false
    readonly property var animeId: card.model.animeId
    signal watchRequested()
    signal actionsRequested()

    borderRadius: 18
    tapAction: () => card.watchRequested()

    Rectangle {
        width: card.width
        height: card.height
        radius: 18
        color: AppColors.card
        border.width: 1
        border.color: AppColors.outlineVariant
    }
    PosterThumbnail {
        id: poster
        x: 10
        y: 10
        width: card.wide ? 66 : 78
        height: card.wide ? 50 : 58
        source: card.model.poster || ""
    }
    Column {
        anchors.left: poster.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 10
        y: 10
        spacing: 2
        Text {
            width: parent.width
            text: card.model.title || ""
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 13
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            maximumLineCount: card.wide ? 4 : 6
            elide: Text.ElideRight
            height: Math.min(implicitHeight, card.height - 64)
        }
        Text {
            width: parent.width
            text: card.model.countText || ""
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 11
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
    Row {
        x: 10
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        spacing: 6
        RoundButton {
            id: watch
            objectName: "downloaded-title-watch-" + card.animeId
            width: 36
            height: 36
            highlighted: true
            ToolTip.visible: watch.hovered
            ToolTip.text: qsTr("Смотреть")
            contentItem: AppIcon { name: "play_arrow"; size: 20; color: AppColors.primaryForeground }
            background: Rectangle { radius: 18; color: AppColors.primary }
            onClicked: card.watchRequested()
        }
        ToolButton {
            id: actions
            objectName: "downloaded-title-actions-" + card.animeId
            width: 36
            height: 36
            ToolTip.visible: actions.hovered
            ToolTip.text: qsTr("Действия")
            contentItem: AppIcon { name: "more_horiz"; size: 20; color: AppColors.surfaceForeground }
            onClicked: card.actionsRequested()
        }
    }
}
