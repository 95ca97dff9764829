pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Tv

// One home carousel: its loading, error, empty or row state under the
// kind's title, with the button that opens the whole category.
TvSectionPanel {
    id: section
    required property TvHomeScreenState homeState
    required property var carousel
    readonly property string kind: section.carousel.name
    readonly property var items: section.carousel.items
    readonly property real itemWidth: FormFactor.tvScaledAt(FormFactor.tvUiScale, 468, 520, 378)
    readonly property real rowHeight: FormFactor.tvScaledAt(FormFactor.tvUiScale, 224, 248, 196)

    objectName: "tvHomeCarouselSection" + section.kind
    icon: section.carousel.icon
    title: section.carousel.title
    subtitle: section.carousel.subtitle

    function control(name) {
        if (name === section.objectName)
            return section;
        const prefix = "tvHomeCarousel" + section.kind;
        if (name === prefix + "OpenAll")
            return openAllButton;
        if (name.startsWith(prefix)) {
            const index = parseInt(name.substring(prefix.length));
            return isNaN(index) ? null : repeater.itemAt(index);
        }
        return null;
    }
    function showItem(item) {
        const x = item.mapToItem(row.contentItem, 0, 0).x;
        const room = Math.max(0, row.width - item.width);
        row.contentX = Math.max(0, Math.min(x - 0.12 * room, row.contentWidth - row.width));
    }

    trailing: FocusableTapCard {
            id: openAllButton
            objectName: "tvHomeCarousel" + section.kind + "OpenAll"
            width: chip.implicitWidth
            height: chip.implicitHeight
            focusScale: 1.03
            tapAction: function() { section.homeState.openCarouselCategoryNamed(section.kind); }
            focusedAction: function() { section.homeState.ensureVisibleRequested(section.objectName, 0.06, 220); }
            Keys.onPressed: (event) => {
                if (section.homeState.onCarouselOpenAllKey(section.kind, event.key))
                    event.accepted = true;
            }
            TvHeaderActionChip { id: chip; label: section.carousel.buttonLabel }
        }

    TvMessagePanel {
        objectName: "tvHomeCarouselMessage"
        visible: section.carousel.state !== "items"
        width: parent.width
        heading: section.carousel.state === "error"
                 ? qsTr("Не удалось загрузить {title}").replace("{title}", section.carousel.title)
                 : section.carousel.title
        body: section.carousel.state === "loading" ? qsTr("Загружаем подборку для TV…")
              : (section.carousel.state === "error" ? section.carousel.error
                                                    : qsTr("В этом разделе пока нет тайтлов для быстрого показа."))
        BusyIndicator {
            visible: section.carousel.state === "loading"
            running: visible
            width: 32
            height: 32
        }
        FocusableTapCard {
            visible: section.carousel.state === "error"
            width: retryRow.implicitWidth + 32
            height: 48
            tapAction: function() { section.homeState.retryCarousels(); }
            Row {
                id: retryRow
                anchors.centerIn: parent
                spacing: 8
                AppIcon { name: "refresh"; size: 20; color: AppColors.primaryText; anchors.verticalCenter: parent.verticalCenter }
                Text { text: qsTr("Повторить"); font.weight: Font.Bold; color: AppColors.primaryText; anchors.verticalCenter: parent.verticalCenter }
            }
        }
    }

    Flickable {
        id: row
        visible: section.carousel.state === "items"
        width: parent.width
        height: visible ? section.rowHeight : 0
        contentWidth: cards.width
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        clip: true
        Behavior on contentX { NumberAnimation { duration: 180; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.215, 0.61, 0.355, 1, 1, 1] } }
        Row {
            id: cards
            spacing: 14
            Repeater {
                id: repeater
                model: row.visible ? section.items : []
                TvCarouselCard {
                    id: card
                    required property var modelData
                    required property int index
                    objectName: "tvHomeCarousel" + section.kind + card.index
                    width: section.itemWidth
                    height: section.rowHeight
                    anime: card.modelData
                    badge: TvHomeCards.badge(card.modelData)
                    ratingText: TvHomeCards.ratingText(card.modelData)
                    tapAction: function() { section.homeState.openCarouselItem(section.kind, card.index); }
                    focusedAction: function() {
                        section.homeState.carouselItemFocused(section.kind, card.index);
                        section.showItem(card);
                    }
                    Keys.onPressed: (event) => {
                        if (section.homeState.onCarouselItemKey(section.kind, card.index, event.key)) {
                            event.accepted = true;
                        } else if (event.key === Qt.Key_Right && card.index + 1 < repeater.count) {
                            repeater.itemAt(card.index + 1).forceActiveFocus();
                            event.accepted = true;
                        } else if (event.key === Qt.Key_Left && card.index > 0) {
                            repeater.itemAt(card.index - 1).forceActiveFocus();
                            event.accepted = true;
                        }
                    }
                }
            }
        }
    }
}
