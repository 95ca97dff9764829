pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Social.Post

// The quiz runner: one question at a time against its countdown, or the
// attempt's status. Back hands the latest quiz state to the opener.
Rectangle {
    id: page
    objectName: "userPostQuizRunner"
    property real postId: 0
    // A UserPostQuiz.
    property var quiz
    readonly property UserPostQuizRunnerState runnerState: runner
    readonly property var question: runner.question
    readonly property var status: runner.status
    color: "#0B1226"

    UserPostQuizRunnerState {
        id: runner
        view: page
        postId: page.postId
        quiz: page.quiz
        onFinished: {
            const stack = page.StackView.view;
            if (stack)
                stack.pop();
        }
    }

    focus: true
    // The root's back closes with the latest quiz too.
    function systemBack() { runner.close() }
    Keys.onEscapePressed: runner.close()
    Keys.onBackPressed: runner.close()

    component RoundIcon: RoundButton {
        id: round
        property string iconName
        width: 44
        height: 44
        background: Rectangle { radius: 22; color: Qt.rgba(1, 1, 1, 0.1) }
        contentItem: AppIcon { name: round.iconName; size: 22; color: "white" }
    }
    // A button, so the keyboard reaches it (Tab, Enter, Space) as the mouse does.
    component PrimaryButton: AbstractButton {
        id: primary
        property string label
        property bool actionable: true
        property bool busy: false
        signal tapped()
        width: parent ? parent.width : 300
        height: 58
        enabled: primary.actionable && !primary.busy
        opacity: primary.enabled ? 1 : 0.56
        background: Rectangle {
            radius: 20
            color: primary.down ? Qt.darker("#3B7BFF", 1.12) : "#3B7BFF"
            FocusRing { shown: primary.visualFocus }
        }
        contentItem: Item {
            Row {
                anchors.centerIn: parent
                spacing: 8
                visible: !primary.busy
                Text { text: primary.label; color: "white"; font.pixelSize: 16; font.bold: true }
                AppIcon { name: "arrow_forward"; size: 20; color: "white" }
            }
            BusyIndicator { anchors.centerIn: parent; width: 24; height: 24; visible: primary.busy; running: visible }
        }
        HoverHandler { cursorShape: primary.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
        onClicked: primary.tapped()
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: runner.starting && runner.errorText === ""
        running: visible
    }

    Column {
        objectName: "quizRunnerError"
        anchors.centerIn: parent
        width: Math.min(page.width - 40, 420)
        spacing: 16
        visible: runner.errorText !== ""
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: runner.errorText
            textFormat: Text.PlainText
            color: "white"
        }
        PrimaryButton { label: qsTr("Повторить"); onTapped: runner.retry() }
    }

    Item {
        id: content
        anchors.fill: parent
        anchors.margins: 20
        visible: !runner.starting && runner.errorText === ""

        Item {
            id: header
            width: content.width
            height: 44
            RoundIcon { objectName: "quizRunnerBack"; iconName: "arrow_back"; onClicked: runner.close() }
            RoundIcon { objectName: "quizRunnerRating"; anchors.right: parent.right; iconName: "leaderboard"; onClicked: runner.openRating() }
        }

        Column {
            id: questionView
            objectName: "quizRunnerQuestion"
            visible: runner.hasQuestion
            anchors { top: header.bottom; topMargin: 16; left: parent.left; right: parent.right; bottom: parent.bottom }
            spacing: 12
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: page.question.title || ""
                color: Qt.rgba(1, 1, 1, 0.8)
            }
            Row {
                objectName: "quizRunnerSegments"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 4
                Repeater {
                    model: page.question.segments || 0
                    delegate: Rectangle {
                        id: segment
                        required property int index
                        readonly property bool filled: segment.index + 1 <= (page.question.current || 0)
                        objectName: "quizRunnerSegment-" + segment.index
                        width: Math.max(6, Math.min(28, (questionView.width - 80) / Math.max(1, page.question.segments)))
                        height: 6
                        radius: 3
                        color: segment.filled ? "#8FC8FF" : Qt.rgba(1, 1, 1, 0.15)
                        // Filled segments glow.
                        SoftShadow {
                            objectName: "quizRunnerSegmentGlow"
                            z: -1
                            visible: segment.filled
                            anchors.fill: parent
                            cornerRadius: segment.radius
                            color: "#8FC8FF"
                            shadowOpacity: 0.5
                            blurRadius: 6
                        }
                    }
                }
            }
            Text {
                objectName: "quizRunnerCountdown"
                anchors.horizontalCenter: parent.horizontalCenter
                text: runner.countdown
                color: "white"
                font.pixelSize: 40
                font.bold: true
            }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: pill.implicitWidth + 20
                height: 26
                radius: 13
                color: Qt.rgba(1, 0.43, 0.48, 0.18)
                Text { id: pill; anchors.centerIn: parent; text: runner.errorsPill; color: "#FF9AA3"; font.pixelSize: 12 }
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: page.question.text || ""
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 22
                font.bold: true
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: page.question.multiple === true
                text: qsTr("Можно выбрать несколько вариантов")
                color: Qt.rgba(1, 1, 1, 0.6)
            }
            ListView {
                width: parent.width
                height: Math.max(0, questionView.height - y - 70)
                spacing: 14
                clip: true
                model: page.question.options || []
                // A button, so the keyboard picks answers as the mouse does.
                delegate: AbstractButton {
                    id: answerTile
                    required property var modelData
                    objectName: "quizRunnerOption-" + answerTile.modelData.id
                    width: ListView.view.width
                    height: Math.max(54, answerTile.implicitContentHeight + 24)
                    enabled: !runner.submitting
                    background: Rectangle {
                        radius: 16
                        color: answerTile.modelData.selected ? Qt.rgba(0.36, 0.6, 1, 0.35) : Qt.rgba(1, 1, 1, 0.07)
                        border.color: answerTile.modelData.selected ? Qt.rgba(1, 1, 1, 0.8) : Qt.rgba(1, 1, 1, 0.12)
                        Behavior on color { ColorAnimation { duration: 180 } }
                        Behavior on border.color { ColorAnimation { duration: 180 } }
                        // The chosen answer glows.
                        SoftShadow {
                            objectName: "quizRunnerOptionGlow"
                            z: -1
                            anchors.fill: parent
                            cornerRadius: 16
                            color: "#5C99FF"
                            shadowOpacity: 0.45
                            blurRadius: 14
                            opacity: answerTile.modelData.selected ? 1 : 0
                            Behavior on opacity { NumberAnimation { duration: 180 } }
                        }
                        FocusRing { shown: answerTile.visualFocus }
                    }
                    contentItem: Text {
                        leftPadding: 12
                        rightPadding: 12
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        wrapMode: Text.Wrap
                        text: answerTile.modelData.text
                        textFormat: Text.PlainText
                        color: "white"
                    }
                    onClicked: runner.chooseOption(answerTile.modelData.id)
                }
            }
            PrimaryButton {
                objectName: "quizRunnerNext"
                label: page.question.nextLabel || ""
                actionable: page.question.canAnswer === true
                busy: runner.submitting
                onTapped: runner.answer()
            }
        }

        Column {
            objectName: "quizRunnerStatus"
            visible: !runner.hasQuestion
            anchors { top: header.bottom; topMargin: 24; left: parent.left; right: parent.right }
            spacing: 14
            Rectangle {
                width: parent.width
                height: statusBody.implicitHeight + 40
                radius: 24
                color: Qt.rgba(1, 1, 1, 0.06)
                Column {
                    id: statusBody
                    x: 20
                    y: 20
                    width: parent.width - 40
                    spacing: 10
                    AppIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: page.status.passed === true ? "emoji_events" : "quiz"
                        size: 40
                        color: page.status.passed === true ? "#F4C35A" : "white"
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: page.status.title || ""
                        color: "white"
                        font.pixelSize: 20
                        font.bold: true
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: page.status.detail || ""
                        color: Qt.rgba(1, 1, 1, 0.75)
                    }
                    Flow {
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: page.status.chips || []
                            delegate: Rectangle {
                                required property string modelData
                                width: chip.implicitWidth + 18
                                height: 26
                                radius: 13
                                color: Qt.rgba(1, 1, 1, 0.1)
                                Text { id: chip; anchors.centerIn: parent; text: parent.modelData; color: "white"; font.pixelSize: 12 }
                            }
                        }
                    }
                }
            }
            PrimaryButton {
                objectName: "quizRunnerPrimary"
                label: page.status.primaryLabel || ""
                onTapped: {
                    if (page.status.canStart === true)
                        runner.playAgain();
                    else
                        runner.openRating();
                }
            }
            // Outlined in white: the page is dark in both themes, so the
            // theme's accent ink (made for its own page) is not used here.
            Button {
                id: topPlayers
                objectName: "quizRunnerTopPlayers"
                width: parent.width
                height: 52
                flat: true
                text: qsTr("Топ игроков")
                icon.name: "leaderboard"
                icon.color: "white"
                contentItem: AppIconLabel {
                    spacing: topPlayers.spacing
                    icon: topPlayers.icon
                    text: topPlayers.text
                    font: topPlayers.font
                    color: "white"
                }
                background: Rectangle {
                    objectName: "quizRunnerTopPlayersOutline"
                    radius: 20
                    color: topPlayers.down ? Qt.rgba(1, 1, 1, 0.12) : topPlayers.hovered ? Qt.rgba(1, 1, 1, 0.06) : "transparent"
                    border.width: 1.5
                    border.color: Qt.rgba(1, 1, 1, 0.45)
                    FocusRing { shown: topPlayers.visualFocus }
                }
                onClicked: runner.openRating()
            }
        }
    }
}
