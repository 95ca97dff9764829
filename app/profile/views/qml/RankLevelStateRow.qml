import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile.Views

// One level of the "Все ранги" list with its state: the badge carries the
// state as its caption, the state's icon closes the row.
Rectangle {
    id: row
    // A RankLevel or a map of one.
    property var level: null
    property bool current: false
    property bool next: false
    property bool reached: false
    // The sheet lies on the app backdrop. Not named "on…": a host would set
    // such a name as a signal handler.
    property bool overBackdrop: false

    readonly property var state: RankCardRules.levelState(row.current, row.next, row.reached)
    readonly property color stateColor: row.state.role === "primary" ? AppColors.primary
                                        : (row.state.role === "secondary" ? AppColors.secondary : AppColors.outline)

    implicitHeight: Math.max(badge.height, 24) + 20
    radius: 16
    color: AppColors.backdropCard(row.overBackdrop, AppColors.dark, 0.84, 0.74)
    border.width: 1
    border.color: row.stateColor

    UserRankBadge {
        id: badge
        objectName: "rankLevelStateBadge"
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        rank: row.level
        variant: "comment"
        caption: row.state.text
        showThreshold: true
        animated: false
        maximumWidth: row.width - 20 - stateIcon.width - 10
    }
    AppIcon {
        id: stateIcon
        objectName: "rankLevelStateIcon"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        name: row.state.icon
        size: 22
        color: row.stateColor
    }
}
