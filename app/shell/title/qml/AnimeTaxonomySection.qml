import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// One card of themes or genres: the header with its icon and, when the row
// overflows, the arrows; then the chip row.
Rectangle {
    id: card
    property string keyPrefix: "anime-theme-carousel"
    property string title
    property string icon
    property var items: []
    property color accentColor: "#4A90FF"
    property color background: AppColors.card
    property bool compact: false
    property real textScale: 1
    signal categorySelected(real categoryId, string name)

    readonly property real pad: card.compact ? 10 : 12
    readonly property var flags: row.flags
    // Bools, so the arrows repaint only when a flag flips, not on every scrolled pixel.
    readonly property bool _hasOverflow: card.flags.hasOverflow
    readonly property bool _canScrollBack: card.flags.canScrollBack
    readonly property bool _canScrollForward: card.flags.canScrollForward

    implicitHeight: column.implicitHeight + 2 * card.pad
    radius: card.compact ? 15 : 18
    color: card.background
    border.width: 1
    border.color: Qt.alpha(card.accentColor, AppColors.dark ? 0.3 : 0.24)

    Column {
        id: column
        x: card.pad
        y: card.pad
        width: card.width - 2 * card.pad
        spacing: card.compact ? 8 : 10

        Row {
            id: header
            objectName: card.keyPrefix + "-header"
            width: column.width
            // 7 after the icon; 6 / 8 before the arrows.
            readonly property real controlsGap: card.compact ? 6 : 8
            spacing: 0
            Rectangle {
                id: iconBox
                width: card.compact ? 25 : 28
                height: width
                radius: 8
                color: Qt.alpha(card.accentColor, AppColors.dark ? 0.17 : 0.12)
                anchors.verticalCenter: parent.verticalCenter
                AppIcon {
                    anchors.centerIn: parent
                    name: card.icon
                    size: card.compact ? 14 : 16
                    color: card.accentColor
                }
            }
            Item {
                width: 7
                height: 1
            }
            Text {
                width: header.width - iconBox.width - 7
                       - (card._hasOverflow ? controls.width + header.controlsGap : 0)
                anchors.verticalCenter: parent.verticalCenter
                text: card.title
                textFormat: Text.PlainText
                color: card.accentColor
                font.pixelSize: card.compact ? 14 : 15
                font.weight: Font.ExtraBold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Item {
                visible: card._hasOverflow
                width: header.controlsGap
                height: 1
            }
            Row {
                id: controls
                objectName: card.keyPrefix + "-controls"
                visible: card._hasOverflow
                spacing: card.compact ? 4 : 5
                anchors.verticalCenter: parent.verticalCenter
                CarouselArrowButton {
                    objectName: card.keyPrefix + "-back"
                    forward: false
                    accentColor: card.accentColor
                    compact: card.compact
                    canScroll: card._canScrollBack
                    onClicked: row.scrollBy(-1)
                }
                CarouselArrowButton {
                    objectName: card.keyPrefix + "-forward"
                    forward: true
                    accentColor: card.accentColor
                    compact: card.compact
                    canScroll: card._canScrollForward
                    onClicked: row.scrollBy(1)
                }
            }
        }
        AnimeTaxonomyCarousel {
            id: row
            width: column.width
            height: implicitHeight
            keyPrefix: card.keyPrefix
            items: card.items
            accentColor: card.accentColor
            compact: card.compact
            textScale: card.textScale
            onCategorySelected: (categoryId, name) => card.categorySelected(categoryId, name)
        }
    }
}
