pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Shell.Downloads
import Quorvinel.Games.Achievements

// The achievements leaderboard: the header card, the podium, the rows and
// the viewer's own row at the bottom, in one list with pull to refresh.
Rectangle {
    id: screen
    objectName: "achievementsTopScreen"
    property real userId: 0
    // Set by a frame that shows this page inside itself: closes the frame.
    property var onClose: null
    readonly property AchievementsTopScreenState topState: state
    color: AppColors.pageBackground

    function closePage() {
        const close = screen.onClose;
        if (close)
            close();
        else if (screen.StackView.view)
            screen.StackView.view.pop();
    }

    AchievementsTopScreenState {
        id: state
        userId: screen.userId
    }
    Component.onCompleted: state.start()

    Rectangle {
        id: appBar
        width: parent.width
        height: 56
        color: AppColors.navigationBar
        ToolButton {
            objectName: "achievementsTopBack"
            anchors.verticalCenter: parent.verticalCenter
            x: 4
            contentItem: AppIcon { name: "arrow_back"; size: 22; color: AppColors.surfaceForeground }
            onClicked: screen.closePage()
        }
        Text {
            x: 56
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Топ достижений")
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 19
            font.weight: Font.Bold
        }
        DownloadsIndicator {
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    AppFlickable {
        id: list
        objectName: "achievementsTopList"
        anchors { left: parent.left; right: parent.right; top: appBar.bottom; bottom: parent.bottom }
        contentHeight: body.implicitHeight + 32
        // Pull to refresh: the list follows a drag past its top, and a
        // release pulled beyond 70 reloads.
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: if (list.contentY < list.originY - 70) state.load()

        Column {
            id: body
            x: Math.max(16, (list.width - width) / 2)
            y: 16
            width: Math.min(list.width - 32, 760)
            spacing: 12

            AchievementsTopHeader {
                width: body.width
                totalLabel: state.totalLabel
                ownPlaceLabel: state.ownPlaceLabel
            }
            ProgressBar {
                objectName: "achievementsTopLoading"
                visible: state.loading
                width: body.width
                indeterminate: true
            }
            AchievementPodium {
                visible: state.podium.length === 3
                width: body.width
                cards: state.podium
                onOpened: userId => state.openRow(userId)
            }
            Repeater {
                model: state.rows
                delegate: AchievementLeaderRow {
                    required property var modelData
                    width: body.width
                    row: modelData
                    onOpened: userId => state.openRow(userId)
                }
            }
            Item {
                visible: state.ownRow !== undefined
                width: body.width
                height: ownDivider.implicitHeight + 8
                Text {
                    id: ownDivider
                    objectName: "achievementOwnDivider"
                    anchors.centerIn: parent
                    text: state.ownPlaceLabel
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
            }
            AchievementLeaderRow {
                visible: state.ownRow !== undefined
                width: body.width
                row: state.ownRow ?? ({})
                onOpened: userId => state.openRow(userId)
            }
            LoadErrorPanel {
                objectName: "achievementsTopError"
                visible: state.rowCount === 0 && !state.loading && state.errorText.length > 0
                width: body.width
                height: visible ? implicitHeight : 0
                title: qsTr("Не удалось загрузить рейтинг")
                details: state.errorText
                icon: "leaderboard"
                padding: 0
                retryEnabled: true
                onRetried: state.load()
            }
            Rectangle {
                objectName: "achievementsTopEmpty"
                visible: state.rowCount === 0 && !state.loading && state.errorText.length === 0 && state.hasPage
                width: body.width
                height: visible ? emptyColumn.implicitHeight + 40 : 0
                radius: 18
                color: AppColors.card
                border.width: 1
                border.color: AppColors.outlineVariant
                Column {
                    id: emptyColumn
                    x: 20
                    y: 20
                    width: parent.width - 40
                    spacing: 8
                    RankTrophyIcon {
                        objectName: "achievementsTopEmptyTrophy"
                        anchors.horizontalCenter: parent.horizontalCenter
                        filled: false
                        size: 40
                        color: AppColors.surfaceForegroundVariant
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: qsTr("Пока нет пользователей с очками достижений.")
                        textFormat: Text.PlainText
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 14
                    }
                }
            }
        }
    }
    // The arc under the app bar while the list is pulled past its top.
    Item {
        anchors.fill: list
        clip: true
        PullRefreshArc {
            objectName: "achievementsTopPullArc"
            anchors.horizontalCenter: parent.horizontalCenter
            pull: list.originY - list.contentY
        }
    }
}
