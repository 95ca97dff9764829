pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Schedule

// The shown day: header, the title cards in one or two columns, the footer.
Column {
    id: section
    objectName: "schedule-day-section"
    property string title
    property string countLine
    property string myListsLine
    property int loadedCount: 0
    property int total: 0
    property var cards: []
    property string emptyText
    property var openTitleAction: null
    property bool today: false
    property bool hasMore: false
    property bool loadingMore: false
    property bool desktop: false
    property var loadMoreAction: null
    property bool landscape: false

    readonly property bool twoColumns: ScheduleRules.usesTwoColumns(section.landscape, section.width, section.cards.length)
    readonly property bool footerShown: section.loadingMore || section.hasMore || section.loadedCount < section.total

    spacing: 0

    Row {
        width: section.width
        spacing: 12
        bottomPadding: 12
        Text {
            id: heading
            objectName: "schedule-day-title"
            text: section.title
            textFormat: Text.PlainText
            font.pixelSize: 20
            font.weight: Font.Bold
            color: section.today ? AppColors.primaryText : AppColors.surfaceForeground
        }
        Text {
            objectName: "schedule-day-count-line"
            anchors.baseline: heading.baseline
            width: section.width - heading.width - 12
            text: section.myListsLine.length > 0 ? section.myListsLine : section.countLine
            textFormat: Text.PlainText
            font.pixelSize: 13
            elide: Text.ElideRight
            color: AppColors.surfaceForegroundVariant
        }
    }
    Text {
        objectName: "schedule-empty-text"
        visible: section.cards.length === 0
        width: section.width
        text: section.emptyText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 14
        color: AppColors.surfaceForegroundVariant
    }
    Flow {
        objectName: "schedule-title-cards"
        visible: section.cards.length > 0
        width: section.width
        spacing: 10
        Repeater {
            model: section.cards
            delegate: ScheduleTitleCard {
                id: titleCard
                required property var modelData
                required property int index
                width: section.twoColumns ? (section.width - 10) / 2 : section.width
                height: implicitHeight
                entry: titleCard.modelData
                twoColumn: section.twoColumns
                openAction: function() {
                    const open = section.openTitleAction;
                    if (typeof open === "function")
                        open(titleCard.index);
                }
            }
        }
    }
    Item {
        visible: section.footerShown
        width: section.width
        height: visible ? footer.height + 14 : 0
        Item {
            id: footer
            y: 14
            width: parent.width
            height: childrenRect.height
            ScheduleLoadMoreButton {
                visible: section.desktop && (section.hasMore || section.loadingMore)
                anchors.horizontalCenter: parent.horizontalCenter
                width: implicitWidth
                loaded: section.loadedCount
                total: section.total
                loading: section.loadingMore
                action: section.hasMore && !section.loadingMore ? section.loadMoreAction : null
            }
            Item {
                visible: !(section.desktop && (section.hasMore || section.loadingMore)) && section.cards.length > 0
                width: parent.width
                height: visible ? 24 : 0
                BusyIndicator {
                    anchors.centerIn: parent
                    visible: section.loadingMore
                    running: section.loadingMore
                    width: 22
                    height: 22
                }
                Text {
                    objectName: "schedule-shown-of-total"
                    anchors.centerIn: parent
                    visible: !section.loadingMore
                    text: ScheduleRules.shownOfTotal(section.loadedCount, section.total)
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: AppColors.surfaceForegroundVariant
                }
            }
            SchedulePaginationCount {
                visible: !(section.desktop && (section.hasMore || section.loadingMore)) && section.cards.length === 0
                width: parent.width
                loaded: section.loadedCount
                total: section.total
                loading: section.loadingMore
            }
        }
    }
}
