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
    readonly property AchievementsTopScreenState topState: boardState
    color: AppColors.pageBackground

    function closePage() {
        const close = screen.onClose;
        if (close)
            close();
        else if (screen.StackView.view)
            screen.StackView.view.pop();
    }

    AchievementsTopScreenState {
        // Not "state": inside a delegate that name is the delegate's own
        // state text, and a row's tap reached nothing.
        id: boardState
        userId: screen.userId
    }
    Component.onCompleted: boardState.start()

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
        onDragEnded: if (list.contentY < list.originY - 70) boardState.load()

        Column {
            id: body
            x: Math.max(16, (list.width - width) / 2)
            y: 16
            width: Math.min(list.width - 32, 760)
            spacing: 12

            AchievementsTopHeader {
                width: body.width
                totalLabel: boardState.totalLabel
                ownPlaceLabel: boardState.ownPlaceLabel
            }
            ProgressBar {
                objectName: "achievementsTopLoading"
                visible: boardState.loading
                width: body.width
                indeterminate: true
            }
            AchievementPodium {
                visible: boardState.podium.length === 3
                width: body.width
                cards: boardState.podium
                onOpened: userId => boardState.openRow(userId)
            }
            Repeater {
                model: boardState.rows
                delegate: AchievementLeaderRow {
                    required property var modelData
                    width: body.width
                    row: modelData
                    onOpened: userId => boardState.openRow(userId)
                }
            }
            Item {
                visible: boardState.ownRow !== undefined
                width: body.width
                height: ownDivider.implicitHeight + 8
                Text {
                    id: ownDivider
                    objectName: "achievementOwnDivider"
                    anchors.centerIn: parent
                    text: boardState.ownPlaceLabel
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
            }
            AchievementLeaderRow {
                visible: boardState.ownRow !== undefined
                width: body.width
                row: boardState.ownRow ?? ({})
                onOpened: userId => boardState.openRow(userId)
            }
            LoadErrorPanel {
                objectName: "achievementsTopError"
                visible: boardState.rowCount === 0 && !boardState.loading && boardState.errorText.length > 0
                width: body.width
                height: visible ? implicitHeight : 0
                title: qsTr("Не удалось загрузить рейтинг")
                details: boardState.errorText
                icon: "leaderboard"
                padding: 0
                retryEnabled: true
                onRetried: boardState.load()
            }
            Rectangle {
                objectName: "achievementsTopEmpty"
                visible: boardState.rowCount === 0 && !boardState.loading && boardState.errorText.length === 0 && boardState.hasPage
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
