import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile.Public

// The activity counters of another user's profile: views, comments, lists
// and the all-time rank; the desktop form adds the previous month's top place.
Item {
    id: panel
    objectName: "publicProfileActivityPanel"
    required property PublicProfileState screenState
    property bool showHeader: true
    property bool compact: false
    property bool bare: false
    readonly property var stats: panel.screenState.stats
    readonly property bool hasStats: panel.stats !== undefined && panel.stats !== null
    function count(name) {
        return PublicProfileSectionRules.shortCount(panel.hasStats ? Number(panel.stats[name]) : 0);
    }
    readonly property int allTimeRank: panel.hasStats ? Number(panel.stats.rankByViewsAllTime) : 0
    readonly property int previousMonthRank: panel.hasStats ? Number(panel.stats.previousMonthRankByViews) : 0

    implicitHeight: panel.bare ? body.implicitHeight : body.implicitHeight + 2 * card.padding

    PublicProfileSectionCard {
        id: card
        visible: !panel.bare
        width: panel.width
        height: panel.implicitHeight
    }
    Column {
        id: body
        x: panel.bare ? 0 : card.padding
        y: panel.bare ? 0 : card.padding
        width: panel.bare ? panel.width : Math.max(0, panel.width - 2 * card.padding)
        spacing: 12
        Row {
            visible: panel.showHeader
            spacing: 10
            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "bar_chart"; size: 20; color: AppColors.primaryText }
            Text {
                objectName: "activityPanelTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Активность профиля")
                color: AppColors.surfaceForeground
                font.pixelSize: 16
                font.weight: Font.Bold
            }
        }
        Grid {
            id: cards
            width: parent.width
            columns: 2
            spacing: 10
            readonly property real cell: Math.max(0, (cards.width - 10) / 2)
            ActivityStatCard {
                objectName: "activityViews"
                width: cards.cell
                compact: panel.compact
                icon: "visibility"
                label: "Просмотры профиля"
                value: panel.count("profileViews")
            }
            ActivityStatCard {
                objectName: "activityComments"
                width: cards.cell
                compact: panel.compact
                icon: "chat_bubble_outline"
                label: "Комментарии"
                value: panel.count("commentsTotal")
            }
            ActivityStatCard {
                objectName: "activityLists"
                width: cards.cell
                compact: panel.compact
                icon: "favorite_border"
                label: "В списках"
                value: panel.count("listsTotal")
            }
            ActivityStatCard {
                objectName: "activityRank"
                width: cards.cell
                compact: panel.compact
                icon: "emoji_events"
                label: "Ранг за всё время"
                value: panel.allTimeRank >= 1 ? "#" + panel.allTimeRank : "—"
                tappable: true
                onTapped: panel.screenState.openRanks()
            }
        }
        PreviousMonthTopBadge {
            id: topBadge
            visible: panel.compact && topBadge.shown
            width: parent.width
            position: panel.compact ? panel.previousMonthRank : 0
        }
    }
}
