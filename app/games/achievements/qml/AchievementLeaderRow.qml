import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// One row of the leaderboard below the podium (or the viewer's own row at
// the bottom). Wide from 390: avatar, name block, points; narrower the
// avatar column carries the achievement chip.
Rectangle {
    id: card
    property var row: ({})
    signal opened(real userId)

    readonly property int position: card.row.position ?? 0
    readonly property bool own: card.row.own === true
    readonly property bool wide: card.width >= 390
    readonly property real leftColumn: card.wide ? 82 : (card.width >= 280 ? 92 : 82)
    readonly property bool medal: card.position >= 1 && card.position <= 3
    readonly property color medalColor: card.position === 1 ? "#FFC107" : card.position === 2 ? "#B0BEC5" : "#CD7F32"
    readonly property color accent: card.own ? "#4699DF" : (card.medal ? card.medalColor : AppColors.primary)

    objectName: "achievement-leader-" + card.position
    implicitHeight: content.implicitHeight + 24
    radius: 18
    color: card.own ? Qt.rgba(0x46 / 255, 0x99 / 255, 0xDF / 255, 0.14) : AppColors.card
    border.width: card.own ? 1.5 : 1
    border.color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, card.own ? 0.8 : 0.34)
    Behavior on color { ColorAnimation { duration: 220 } }
    Behavior on border.color { ColorAnimation { duration: 220 } }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.opened(card.row.userId ?? 0)
    }
    // The keyboard opens the row as a click does.
    activeFocusOnTab: true
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            event.accepted = true;
            card.opened(card.row.userId ?? 0);
        }
    }
    FocusRing { shown: card.activeFocus }

    Column {
        id: content
        x: 12
        y: 12
        width: card.width - 24
        spacing: 10

        Row {
            width: content.width
            spacing: 0
            Column {
                width: card.leftColumn
                spacing: 6
                UserAvatarView {
                    objectName: "achievement-avatar-" + card.position
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: card.row.name ?? ""
                    photoUrl: card.row.avatar ?? ""
                    decorationAvatarPath: card.row.decoration ?? ""
                    framePath: card.row.frame ?? ""
                    radius: card.wide ? 30 : 26
                    frameExtra: radius * 0.42
                }
                AchievementChip {
                    objectName: card.wide ? "" : "achievement-count-" + card.position
                    visible: !card.wide
                    anchors.horizontalCenter: parent.horizontalCenter
                    scale: Math.min(1, (card.leftColumn - 4) / Math.max(1, implicitWidth))
                    icon: "emoji_events"
                    text: card.row.countLabel ?? ""
                    tint: card.accent
                }
            }
            Column {
                width: content.width - card.leftColumn - (card.wide ? pointsBlock.width + 8 : 0)
                spacing: 4
                Row {
                    spacing: 6
                    width: parent.width
                    Text {
                        width: Math.min(implicitWidth, parent.width - (youChip.visible ? youChip.width + 6 : 0))
                        text: card.row.name ?? ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: AppColors.surfaceForeground
                        font.pixelSize: 16
                        font.weight: Font.Bold
                    }
                    AchievementChip {
                        id: youChip
                        visible: card.own
                        text: qsTr("Вы")
                        tint: "#4699DF"
                        fontSize: 11
                    }
                }
                Text {
                    width: parent.width
                    text: card.row.rankTitle ?? ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 13
                }
                Flow {
                    visible: card.wide
                    width: parent.width
                    spacing: 6
                    AchievementChip { icon: "bolt"; text: card.row.levelLabel ?? ""; tint: card.accent }
                    AchievementChip {
                        objectName: card.wide ? "achievement-count-" + card.position : ""
                        icon: "emoji_events"
                        text: card.row.countLabel ?? ""
                        tint: card.accent
                    }
                }
                Item {
                    visible: !card.wide
                    width: parent.width
                    height: narrowLevelRow.implicitHeight
                    Row {
                        id: narrowLevelRow
                        anchors.right: parent.right
                        spacing: 8
                        AchievementChip { icon: "bolt"; text: card.row.levelLabel ?? ""; tint: card.accent }
                        Text {
                            objectName: card.wide ? "" : "achievement-points-" + card.position
                            anchors.verticalCenter: parent.verticalCenter
                            text: card.row.points ?? ""
                            textFormat: Text.PlainText
                            color: card.accent
                            font.pixelSize: 15
                            font.weight: Font.Black
                        }
                    }
                }
            }
            Column {
                id: pointsBlock
                visible: card.wide
                width: visible ? Math.max(pointsText.implicitWidth, 44) : 0
                Text {
                    id: pointsText
                    objectName: card.wide ? "achievement-points-" + card.position : ""
                    anchors.right: parent.right
                    text: card.row.points ?? ""
                    textFormat: Text.PlainText
                    color: card.accent
                    font.pixelSize: 16
                    font.weight: Font.Black
                }
                Text {
                    anchors.right: parent.right
                    text: qsTr("очков")
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 11
                }
            }
        }

        Row {
            width: content.width
            Item {
                width: card.leftColumn
                height: 36
                Rectangle {
                    width: Math.max(66, badgeRow.implicitWidth + 16)
                    height: 36
                    radius: 12
                    color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.14)
                    Row {
                        id: badgeRow
                        anchors.centerIn: parent
                        spacing: 4
                        // The medal keeps its own colour, on the viewer's row too.
                        RankTrophyIcon {
                            objectName: "achievement-leader-medal"
                            visible: card.medal
                            anchors.verticalCenter: parent.verticalCenter
                            filled: card.position === 1
                            size: 16
                            color: card.medalColor
                        }
                        Text {
                            objectName: "achievement-leader-place"
                            anchors.verticalCenter: parent.verticalCenter
                            text: "#" + card.position
                            textFormat: Text.PlainText
                            color: card.medal ? card.medalColor : AppColors.surfaceForeground
                            font.pixelSize: 14
                            font.weight: Font.Black
                        }
                    }
                }
            }
            AchievementProgress {
                width: content.width - card.leftColumn
                anchors.verticalCenter: parent.verticalCenter
                fraction: card.row.progress ?? 0
                label: card.row.progressLabel ?? ""
                percent: card.row.percent ?? "0%"
                accent: card.accent
            }
        }
    }
}
