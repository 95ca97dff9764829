import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile
import Quorvinel.Profile.Views

// "Активность профиля": views, comments, titles in lists and the rank.
ProfileSectionCard {
    id: block
    objectName: "profileActivityBlock"
    required property UserProfileScreenState screenState
    readonly property var stats: block.screenState.stats
    readonly property var account: block.screenState.account
    readonly property bool monthMode: block.account !== undefined && block.account.profileRankMode === "month"
    readonly property int rank: Number(block.monthMode ? (block.stats.monthRank || 0) : (block.stats.allTimeRank || 0))

    function count(name) {
        return ProfileViewRules.formatCompactCount(Number(block.stats[name] || 0));
    }

    Column {
        width: parent.width
        spacing: 10
        Text {
            text: qsTr("Активность профиля")
            color: AppColors.surfaceForeground
            font.pixelSize: 16
            font.weight: Font.Bold
        }
        Row {
            width: parent.width
            spacing: 10
            ProfileMetricTile {
                objectName: "profileViewsTile"
                width: (parent.width - 10) / 2
                icon: "visibility"
                caption: "Просмотры профиля"
                value: block.count("profileViews")
            }
            ProfileMetricTile {
                objectName: "profileCommentsTile"
                width: (parent.width - 10) / 2
                icon: "chat_bubble_outline"
                caption: "Комментарии"
                value: block.count("commentsTotal")
            }
        }
        Row {
            width: parent.width
            spacing: 10
            ProfileMetricTile {
                objectName: "profileListsTile"
                width: (parent.width - 10) / 2
                icon: "list"
                caption: "В списках"
                value: block.count("listsTotal")
            }
            FocusableTapCard {
                objectName: "profileRankTile"
                width: (parent.width - 10) / 2
                height: rankMetric.height
                borderRadius: 16
                tapAction: function() { block.screenState.openRanks(); }
                ProfileMetricTile {
                    id: rankMetric
                    width: parent.width
                    icon: "emoji_events"
                    caption: block.monthMode ? "Ранг за месяц" : "Ранг за всё время"
                    value: block.rank >= 1 ? "#" + block.rank : "—"
                }
            }
        }
    }
}
