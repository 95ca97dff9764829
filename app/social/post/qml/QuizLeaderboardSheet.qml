pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Social.Post

// The quiz leaderboard as a bottom sheet: the best players, the latest
// failures, and when the list was taken.
Popup {
    id: sheet
    objectName: "quizLeaderboardSheet"
    // The sheet map built in C++.
    property var board: ({})
    signal done(var result)
    readonly property real hostHeight: parent ? parent.height : 600
    modal: true
    padding: 0
    width: parent ? Math.min(parent.width, 640) : 640
    x: parent ? (parent.width - width) / 2 : 0
    height: Math.min(content.implicitHeight + 40, hostHeight * 0.88)
    y: hostHeight - height
    onClosed: sheet.done(undefined)
    // Rounded at the top only: the lower corners lie past the sheet's edge.
    background: Item {
        clip: true
        Rectangle {
            objectName: "quizLeaderboardPanel"
            width: parent.width
            height: parent.height + 32
            radius: 32
            gradient: Gradient {
                GradientStop { position: 0; color: AppColors.dark ? "#13203F" : Qt.tint(AppColors.surface, Qt.alpha(AppColors.primary, 0.1)) }
                GradientStop { position: 1; color: AppColors.dark ? "#0B1226" : AppColors.surface }
            }
        }
    }

    Flickable {
        anchors.fill: parent
        anchors.margins: 20
        contentHeight: content.implicitHeight
        clip: true
        Column {
            id: content
            width: parent.width
            spacing: 12
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 44
                height: 5
                radius: 3
                color: Qt.alpha(AppColors.dark ? "white" : AppColors.surfaceForeground, 0.3)
            }
            Text {
                visible: text !== ""
                width: content.width
                text: sheet.board.title || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppColors.dark ? "white" : AppColors.surfaceForeground
                font.pixelSize: 22
                font.weight: Font.Black
            }
            Text {
                visible: text !== ""
                text: sheet.board.subtitle || ""
                textFormat: Text.PlainText
                color: AppColors.dark ? Qt.rgba(1, 1, 1, 0.75) : AppColors.surfaceForegroundVariant
            }
            Text { text: qsTr("Топ игроков"); color: AppColors.dark ? "white" : AppColors.surfaceForeground; font.bold: true }
            Repeater {
                model: sheet.board.top || []
                delegate: QuizLeaderboardRow {
                    required property var modelData
                    width: content.width
                    entry: modelData
                }
            }
            EmptyCard { objectName: "quizLeaderboardTopEmpty"; visible: (sheet.board.top || []).length === 0; text: sheet.board.topEmpty || "" }
            Text { text: qsTr("Последние провалы"); color: AppColors.dark ? "white" : AppColors.surfaceForeground; font.bold: true }
            Repeater {
                model: sheet.board.failed || []
                delegate: QuizLeaderboardRow {
                    required property var modelData
                    width: content.width
                    entry: modelData
                }
            }
            EmptyCard { objectName: "quizLeaderboardFailedEmpty"; visible: (sheet.board.failed || []).length === 0; text: sheet.board.failedEmpty || "" }
            Text {
                objectName: "quizLeaderboardFooter"
                text: sheet.board.footer || ""
                color: AppColors.dark ? Qt.rgba(1, 1, 1, 0.5) : AppColors.surfaceForegroundVariant
                font.pixelSize: 11
            }
        }
    }

    component EmptyCard: Rectangle {
        property alias text: label.text
        width: content.width
        height: 52
        radius: 14
        // A white tint vanishes on the light theme's ground.
        color: AppColors.dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.alpha(AppColors.surfaceForeground, 0.06)
        Text {
            id: label
            anchors.centerIn: parent
            textFormat: Text.PlainText
            color: AppColors.dark ? Qt.rgba(1, 1, 1, 0.7) : AppColors.surfaceForegroundVariant
        }
    }
}
