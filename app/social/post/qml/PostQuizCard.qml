pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Quorvinel.Core.Ui

// The quiz of the post page: its numbers, difficulty and the user's
// standing, leading to the runner or the leaderboard. Dark in both themes.
Rectangle {
    id: card
    objectName: "userPostQuizCard"
    // The page state's quizCard map.
    property var quiz: ({})
    signal actionTapped()
    signal topTapped()
    // Compact sizes on a narrow screen, whatever column the card sits in.
    readonly property bool compact: (card.Window.window ? card.Window.width : card.width) < 390
    implicitHeight: body.implicitHeight + 32
    radius: 22
    color: "transparent"

    // Dark blue, corner to corner.
    DiagonalGradientPainter {
        objectName: "userPostQuizCardGradient"
        anchors.fill: parent
        radius: card.radius
        from: "#14213D"
        to: "#1F3A7A"
    }

    component StatTile: Rectangle {
        id: stat
        property string title
        property string value
        property string caption
        property color dot: "#FFC85A"
        property color valueColor: "white"
        width: (body.width - 10) / 2
        height: 74
        radius: 14
        color: Qt.rgba(1, 1, 1, 0.07)
        Column {
            x: 12
            y: 10
            spacing: 2
            Row {
                spacing: 6
                Rectangle { width: 8; height: 8; radius: 4; color: stat.dot; anchors.verticalCenter: parent.verticalCenter }
                Text { text: stat.title; color: Qt.rgba(1, 1, 1, 0.8); font.pixelSize: 12 }
            }
            Text { text: stat.value; color: stat.valueColor; font.pixelSize: card.compact ? 18 : 22; font.bold: true }
            Text { text: stat.caption; color: Qt.rgba(1, 1, 1, 0.6); font.pixelSize: 11 }
        }
    }

    Column {
        id: body
        x: 16
        y: 16
        width: card.width - 32
        spacing: 10
        Row {
            spacing: 10
            Rectangle {
                width: 32
                height: 32
                radius: 16
                color: Qt.rgba(1, 1, 1, 0.12)
                AppIcon { anchors.centerIn: parent; name: "quiz"; size: 18; color: "white" }
            }
            Text { anchors.verticalCenter: parent.verticalCenter; text: qsTr("Викторина"); color: "white"; font.pixelSize: 17; font.bold: true }
        }
        Row {
            spacing: 10
            StatTile { title: qsTr("Вопросов"); value: String(card.quiz.questions || 0); caption: qsTr("вопросов") }
            Rectangle {
                objectName: "userPostQuizTimer"
                width: (body.width - 10) / 2
                height: 74
                radius: 14
                color: Qt.rgba(1, 1, 1, 0.07)
                Column {
                    x: 12
                    y: 10
                    spacing: 2
                    Row {
                        spacing: 6
                        Rectangle { width: 8; height: 8; radius: 4; color: "#5AD8FF"; anchors.verticalCenter: parent.verticalCenter }
                        Text { text: qsTr("Таймер"); color: Qt.rgba(1, 1, 1, 0.8); font.pixelSize: 12 }
                    }
                    Text { text: card.quiz.timerSubtitle || ""; color: Qt.rgba(1, 1, 1, 0.6); font.pixelSize: 11 }
                }
                Canvas {
                    id: gauge
                    property real share: card.quiz.gauge || 0
                    anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
                    width: 52
                    height: 52
                    onShareChanged: requestPaint()
                    onPaint: {
                        const ctx = getContext("2d");
                        ctx.reset();
                        ctx.lineWidth = 5;
                        ctx.strokeStyle = Qt.rgba(1, 1, 1, 0.15);
                        ctx.beginPath();
                        ctx.arc(26, 26, 22, 0, 2 * Math.PI);
                        ctx.stroke();
                        ctx.strokeStyle = "#5AD8FF";
                        ctx.beginPath();
                        ctx.arc(26, 26, 22, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * gauge.share);
                        ctx.stroke();
                    }
                    Text { anchors.centerIn: parent; text: card.quiz.timerText || ""; color: "white"; font.pixelSize: 12; font.bold: true }
                }
            }
        }
        Row {
            spacing: 10
            StatTile { title: qsTr("Попыток"); value: card.quiz.attempts || ""; caption: qsTr("осталось"); valueColor: "#FFD669" }
            StatTile { title: qsTr("Ошибок"); value: card.quiz.errors || ""; caption: qsTr("в попытке"); dot: "#FF6D7A" }
        }
        Row {
            spacing: 10
            Row {
                objectName: "userPostQuizSegments"
                spacing: 4
                anchors.verticalCenter: parent.verticalCenter
                Repeater {
                    model: card.quiz.segments || 0
                    delegate: Rectangle {
                        id: segment
                        required property int index
                        readonly property bool filled: segment.index < (card.quiz.filled || 0)
                        objectName: "userPostQuizSegment-" + segment.index
                        width: 22
                        height: 6
                        radius: 3
                        color: Qt.rgba(1, 1, 1, 0.15)
                        // Filled: light blue into blue, faded in and out.
                        Rectangle {
                            objectName: "userPostQuizSegmentFill"
                            anchors.fill: parent
                            radius: parent.radius
                            opacity: segment.filled ? 1 : 0
                            visible: opacity > 0
                            Behavior on opacity { NumberAnimation { duration: 220 } }
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: "#A8DCFF" }
                                GradientStop { position: 1; color: "#3F86FF" }
                            }
                        }
                    }
                }
            }
            Rectangle {
                width: diff.implicitWidth + 34
                height: 26
                radius: 13
                color: Qt.rgba(1, 1, 1, 0.08)
                Row {
                    anchors.centerIn: parent
                    spacing: 4
                    AppIcon { name: "auto_awesome"; size: 14; color: card.quiz.difficultyColor || "white" }
                    Text { id: diff; text: card.quiz.difficulty || ""; color: "white"; font.pixelSize: 12 }
                }
            }
        }
        Text { width: body.width; text: card.quiz.status || ""; wrapMode: Text.Wrap; color: Qt.rgba(1, 1, 1, 0.85) }
        Text {
            width: body.width
            visible: text !== ""
            text: card.quiz.failLine || ""
            wrapMode: Text.Wrap
            color: "#FF8A7A"
        }
        Row {
            spacing: 10
            width: body.width
            Button {
                objectName: "userPostQuizAction"
                visible: card.quiz.showsResult !== true
                width: body.width - 70
                text: card.quiz.actionLabel || ""
                onClicked: card.actionTapped()
            }
            Rectangle {
                objectName: "userPostQuizResult"
                visible: card.quiz.showsResult === true
                width: body.width - 70
                height: 40
                radius: 20
                color: Qt.alpha(card.quiz.resultFailed === true ? "#FF8676" : "#78E7A1", 0.18)
                Row {
                    anchors.centerIn: parent
                    spacing: 6
                    AppIcon {
                        name: card.quiz.resultFailed === true ? "sentiment_dissatisfied" : "emoji_events"
                        size: 18
                        color: card.quiz.resultFailed === true ? "#FF8676" : "#78E7A1"
                    }
                    Text { text: card.quiz.resultHeadline || ""; color: card.quiz.resultFailed === true ? "#FF8676" : "#78E7A1"; font.bold: true }
                }
            }
            Column {
                objectName: "userPostQuizTop"
                width: 60
                RoundButton {
                    objectName: "userPostQuizTopButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    // The card is dark in both themes: a light ground.
                    icon.color: "white"
                    contentItem: AppIcon { name: "bar_chart"; size: 20; color: "white" }
                    onClicked: card.topTapped()
                }
                Text { anchors.horizontalCenter: parent.horizontalCenter; text: qsTr("Топ"); color: "white"; font.pixelSize: 11 }
            }
        }
    }
}
