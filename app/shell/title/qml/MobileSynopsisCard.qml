import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// The phone's description card, folded to four lines with a toggle when the
// text needs more.
Rectangle {
    id: card
    objectName: "mobile-anime-synopsis-card"
    property string text
    property color accentColor: "#4A90FF"
    // The title the text belongs to: another title or another description
    // folds the card again; a refresh of the same keeps it as it is.
    property var anime: null
    property bool _expanded: false
    property var _shownAnime: null
    onAnimeChanged: {
        if (!AppWidgets.synopsisStaysExpanded(card._shownAnime, card.anime)) card._expanded = false
        card._shownAnime = card.anime
    }

    readonly property real contentWidth: Math.max(0, card.width - 28)
    visible: card.text !== ""
    implicitHeight: visible ? column.implicitHeight + 13 + 8 : 0
    radius: 18
    color: AppColors.card
    border.width: 1
    border.color: Qt.alpha(card.accentColor, AppColors.dark ? 0.24 : 0.16)

    // The same text laid out at four lines: whether it overflows them.
    Text {
        id: probe
        visible: false
        width: card.contentWidth
        text: body.text
        textFormat: Text.PlainText
        font: body.font
        lineHeight: body.lineHeight
        wrapMode: Text.Wrap
        maximumLineCount: AppWidgets.synopsisFoldedLines()
        elide: Text.ElideRight
    }

    Column {
        id: column
        x: 14
        y: 13
        width: card.contentWidth
        spacing: 7
        Text {
            text: qsTr("Описание")
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 16
            font.weight: Font.Bold
        }
        Text {
            id: body
            objectName: "mobile-anime-synopsis-text"
            width: column.width
            text: card.text
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            opacity: 0.88
            font.pixelSize: 14
            lineHeight: 1.32
            wrapMode: Text.Wrap
            maximumLineCount: card._expanded ? 100000 : AppWidgets.synopsisFoldedLines()
            elide: card._expanded ? Text.ElideNone : Text.ElideRight
        }
        AbstractButton {
            id: toggle
            objectName: "mobile-anime-synopsis-toggle"
            visible: probe.truncated
            implicitHeight: visible ? 28 : 0
            implicitWidth: contentItem.implicitWidth
            onClicked: card._expanded = !card._expanded
            contentItem: Row {
                spacing: 2
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr(AppWidgets.synopsisToggleLabel(card._expanded))
                    textFormat: Text.PlainText
                    color: card.accentColor
                    font.pixelSize: 12
                    font.weight: Font.Bold
                }
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: card._expanded ? "keyboard_arrow_up" : "keyboard_arrow_down"
                    size: 17
                    color: card.accentColor
                }
            }
            background: Item {}
        }
    }
}
