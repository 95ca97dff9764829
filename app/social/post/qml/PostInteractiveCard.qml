pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui

// The poll's or the quiz's card on the post page: the question with the
// answers and their shares, or the quiz's summary line.
Rectangle {
    id: card
    // "poll" or "quiz".
    property string kind: "poll"
    property var postCard: ({})
    objectName: card.kind === "quiz" ? "user-post-detail-quiz" : "user-post-detail-poll"
    implicitHeight: body.implicitHeight + 28
    radius: 18
    color: Qt.alpha(AppColors.primary, 0.07)
    border.color: Qt.alpha(AppColors.primary, 0.24)

    Column {
        id: body
        x: 14
        y: 14
        width: card.width - 28
        spacing: 8
        Text {
            text: card.kind === "quiz" ? qsTr("Викторина") : (card.postCard.pollLabel || "")
            textFormat: Text.PlainText
            color: AppColors.primary
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
        Text {
            width: body.width
            text: card.kind === "quiz" ? (card.postCard.quizLine || "") : (card.postCard.pollQuestion || "")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.surfaceForeground
            font.pixelSize: card.kind === "quiz" ? 13 : 15
            font.bold: card.kind !== "quiz"
        }
        Repeater {
            model: card.kind === "poll" ? (card.postCard.pollOptions || []) : []
            delegate: Rectangle {
                id: option
                required property var modelData
                width: body.width
                height: 34
                radius: 10
                color: Qt.alpha(AppColors.surfaceForeground, 0.05)
                clip: true
                Rectangle {
                    width: option.width * Math.max(0, Math.min(1, option.modelData.share))
                    height: option.height
                    radius: option.radius
                    color: Qt.alpha(AppColors.primary, option.modelData.mine ? 0.3 : 0.16)
                }
                Text {
                    anchors { left: parent.left; leftMargin: 10; right: votes.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                    text: option.modelData.text
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: AppColors.surfaceForeground
                    font.pixelSize: 13
                }
                Text {
                    id: votes
                    anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
                    text: option.modelData.votes
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 12
                }
            }
        }
    }
}
