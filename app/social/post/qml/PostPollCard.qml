pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The poll of the post page: the question, its chips, one tile per option,
// the vote button and the total; in quiz mode the verdict once results show.
Rectangle {
    id: card
    objectName: "userPostPollCard"
    // The page state's pollCard map.
    property var poll: ({})
    signal optionTapped(real optionId)
    signal voteTapped()
    implicitHeight: body.implicitHeight + 28
    radius: 18
    color: Qt.tint(AppColors.surface, Qt.alpha(AppColors.primary, AppColors.dark ? 0.14 : 0.06))
    border.color: Qt.alpha(AppColors.primary, 0.24)

    Column {
        id: body
        x: 14
        y: 14
        width: card.width - 28
        spacing: 10
        Row {
            spacing: 8
            width: body.width
            AppIcon { name: "poll"; size: 20; color: AppColors.primaryText }
            Text {
                width: body.width - 28
                text: card.poll.question || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppColors.surfaceForeground
                font.pixelSize: 15
                font.bold: true
            }
        }
        Flow {
            width: body.width
            spacing: 6
            visible: (card.poll.chips || []).length > 0
            Repeater {
                model: card.poll.chips || []
                delegate: Rectangle {
                    required property string modelData
                    width: chipText.implicitWidth + 16
                    height: 24
                    radius: 12
                    color: Qt.alpha(AppColors.primary, 0.12)
                    Text {
                        id: chipText
                        anchors.centerIn: parent
                        text: parent.modelData
                        textFormat: Text.PlainText
                        color: AppColors.primaryText
                        font.pixelSize: 12
                    }
                }
            }
        }
        Repeater {
            model: card.poll.options || []
            delegate: PollOptionTile {
                width: body.width
                multiple: card.poll.multiple === true
                onTapped: id => card.optionTapped(id)
            }
        }
        Item {
            width: body.width
            height: Math.max(voteButton.visible ? voteButton.implicitHeight : 0, locked.implicitHeight, total.implicitHeight)
            Button {
                id: voteButton
                objectName: "userPostPollVote"
                visible: card.poll.showButton === true
                enabled: card.poll.busy !== true
                text: card.poll.buttonLabel || ""
                icon.name: card.poll.busy === true ? "" : "how_to_vote"
                onClicked: card.voteTapped()
                BusyIndicator {
                    anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
                    width: 16
                    height: 16
                    visible: card.poll.busy === true
                    running: visible
                }
            }
            Text {
                id: locked
                objectName: "userPostPollLocked"
                anchors.verticalCenter: parent.verticalCenter
                visible: !voteButton.visible && text !== ""
                text: card.poll.lockedText || ""
                textFormat: Text.PlainText
                color: AppColors.surfaceForegroundVariant
            }
            Text {
                id: total
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                text: card.poll.totalLabel || ""
                textFormat: Text.PlainText
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 12
            }
        }
        Text {
            objectName: "userPostPollVerdict"
            visible: text !== ""
            text: card.poll.verdict || ""
            textFormat: Text.PlainText
            color: card.poll.verdictOk === true ? "#2E7D32" : "#E53935"
            font.bold: true
        }
    }

    component PollOptionTile: Rectangle {
        id: tile
        required property var modelData
        property bool multiple: false
        signal tapped(real id)
        objectName: "userPostPollOption-" + tile.modelData.id
        readonly property color tint: tile.modelData.shownCorrect ? "#4CAF50" : tile.modelData.wrongPick ? "#F44336" : AppColors.primary
        height: row.implicitHeight + (tile.modelData.showResults ? 22 : 16)
        radius: 12
        color: tile.modelData.shownCorrect || tile.modelData.wrongPick ? Qt.alpha(tile.tint, 0.12)
             : tile.modelData.selected ? Qt.alpha(AppColors.primary, 0.12) : AppColors.surface
        border.color: tile.modelData.shownCorrect || tile.modelData.wrongPick ? tile.tint : Qt.alpha(AppColors.surfaceForeground, 0.1)
        Behavior on color { ColorAnimation { duration: 200 } }
        Behavior on border.color { ColorAnimation { duration: 200 } }
        Row {
            id: row
            x: 10
            y: 8
            width: tile.width - 20
            spacing: 8
            AppIcon {
                name: tile.multiple ? (tile.modelData.selected ? "check_box" : "check_box_outline_blank")
                                    : (tile.modelData.selected ? "radio_button_checked" : "radio_button_unchecked")
                size: 20
                color: tile.modelData.shownCorrect ? "#2E7D32" : tile.modelData.wrongPick ? "#E53935"
                     : tile.modelData.selected ? AppColors.primary : AppColors.surfaceForegroundVariant
            }
            Text {
                width: row.width - 28 - (tile.modelData.reveal ? 28 : 0) - (result.visible ? result.implicitWidth + 8 : 0)
                text: tile.modelData.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppColors.surfaceForeground
            }
            AppIcon {
                visible: tile.modelData.reveal === true
                name: tile.modelData.shownCorrect ? "verified" : tile.modelData.wrongPick ? "close" : ""
                size: 18
                color: tile.modelData.shownCorrect ? "#2E7D32" : "#E53935"
            }
            Text {
                id: result
                visible: tile.modelData.showResults === true
                text: tile.modelData.result
                textFormat: Text.PlainText
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 12
            }
        }
        Rectangle {
            visible: tile.modelData.showResults === true
            x: 10
            anchors { bottom: parent.bottom; bottomMargin: 6 }
            width: tile.width - 20
            height: 4
            radius: 2
            color: Qt.alpha(AppColors.surfaceForeground, 0.08)
            Rectangle {
                width: parent.width * Math.max(0, Math.min(1, tile.modelData.fraction))
                height: parent.height
                radius: 2
                color: tile.modelData.shownCorrect ? "#4CAF50" : tile.modelData.wrongPick ? "#FF5252" : AppColors.primary
            }
        }
        MouseArea {
            anchors.fill: parent
            enabled: tile.modelData.enabled === true
            cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: tile.tapped(tile.modelData.id)
        }
    }
}
