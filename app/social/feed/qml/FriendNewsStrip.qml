pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Social.Feed

// "Новости друзей": a bubble per friend with a recent post, ringed while
// its newest post has not been opened. Takes no space once it has loaded
// without any story.
Item {
    id: strip
    objectName: "friendNewsStrip"
    property bool compact: false
    property real leftPadding: 0
    property real topPadding: 0
    property real rightPadding: 0
    property real bottomPadding: 0
    readonly property FriendNewsStripState stripState: newsState
    readonly property real avatarSize: strip.compact ? 58 : 62
    readonly property real rowHeight: strip.compact ? 88 : 98

    visible: newsState.shown
    implicitHeight: newsState.shown ? panel.height + strip.topPadding + strip.bottomPadding : 0

    FriendNewsStripState {
        id: newsState
        view: strip
        onLoaded: buttonsTimer.restart()
    }

    function updateButtons() {
        newsState.updateScroll(row.visible && row.contentWidth > 0, row.contentX - row.originX,
                           Math.max(0, row.contentWidth - row.width));
    }
    Component.onCompleted: buttonsTimer.restart()
    // The buttons follow the row once it has laid out.
    Timer {
        id: buttonsTimer
        interval: 0
        onTriggered: strip.updateButtons()
    }

    Rectangle {
        id: panel
        x: strip.leftPadding
        y: strip.topPadding
        width: strip.width - strip.leftPadding - strip.rightPadding
        height: content.height + 24
        radius: strip.compact ? 24 : 26
        color: AppColors.card
        border.color: AppColors.outlineVariant

        Column {
            id: content
            x: 12
            y: 12
            width: panel.width - 24
            spacing: strip.compact ? 4 : 8

            Item {
                width: content.width
                height: 32
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Новости друзей")
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForeground
                    font.pixelSize: 16
                    font.weight: Font.Black
                }
                ToolButton {
                    objectName: "friendNewsStripFeed"
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    contentItem: Row {
                        spacing: 4
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Лента")
                            textFormat: Text.PlainText
                            color: AppColors.primaryText
                            font.pixelSize: 14
                            font.bold: true
                        }
                        AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "arrow_forward"; size: 18; color: AppColors.primaryText }
                    }
                    onClicked: newsState.openFeed()
                }
            }

            Item {
                width: content.width
                height: strip.rowHeight
                BusyIndicator {
                    anchors.centerIn: parent
                    visible: newsState.storyCount === 0 && newsState.loading
                    running: visible
                    width: 28
                    height: 28
                }
                ListView {
                    id: row
                    objectName: "friendNewsStripRow"
                    anchors.fill: parent
                    visible: newsState.storyCount > 0
                    orientation: ListView.Horizontal
                    spacing: 10
                    clip: true
                    model: newsState.stories
                    onContentXChanged: strip.updateButtons()
                    onContentWidthChanged: strip.updateButtons()
                    onWidthChanged: strip.updateButtons()
                    NumberAnimation {
                        id: stepAnimation
                        target: row
                        property: "contentX"
                        duration: 240
                        easing.type: Easing.Bezier
                        easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0]
                        onFinished: strip.updateButtons()
                    }
                    delegate: Rectangle {
                        id: bubble
                        required property var modelData
                        required property int index
                        readonly property bool unseen: bubble.modelData.unseen === true
                        objectName: "friend-news-story-" + bubble.modelData.authorId
                        width: 72
                        height: row.height
                        radius: 16
                        color: bubbleArea.containsMouse ? Qt.alpha(AppColors.surfaceForeground, 0.06) : "transparent"

                        // Room above for the part of a frame that reaches past the
                        // face, which the row would otherwise cut.
                        Item {
                            id: avatarBox
                            anchors.horizontalCenter: parent.horizontalCenter
                            y: 6
                            width: strip.avatarSize
                            height: strip.avatarSize
                            Rectangle {
                                objectName: "friend-news-ring"
                                anchors.fill: parent
                                visible: bubble.unseen
                                radius: width / 2
                                gradient: Gradient {
                                    orientation: Gradient.Horizontal
                                    GradientStop { position: 0; color: bubble.modelData.ringFrom }
                                    GradientStop { position: 1; color: bubble.modelData.ringTo }
                                }
                                Rectangle {
                                    anchors.centerIn: parent
                                    width: parent.width - 4.8
                                    height: width
                                    radius: width / 2
                                    color: AppColors.card
                                }
                            }
                            UserAvatarView {
                                objectName: "friend-news-avatar"
                                anchors.centerIn: parent
                                name: bubble.modelData.name
                                photoUrl: bubble.modelData.avatarUrl
                                framePath: bubble.modelData.framePath
                                decorationAvatarPath: bubble.modelData.decorPath
                                // The face fills the bubble's avatar size, inside the ring
                                // while unseen; a frame reaches past it.
                                radius: strip.avatarSize / 2 - (bubble.unseen ? 3 : 0)
                            }
                            Rectangle {
                                width: 14
                                height: 14
                                radius: 7
                                anchors { right: parent.right; bottom: parent.bottom; rightMargin: 1; bottomMargin: 2 }
                                color: bubble.modelData.online ? "#35D66B" : "#FF5A5F"
                                border.width: 2
                                border.color: AppColors.card
                            }
                        }
                        Text {
                            anchors { top: avatarBox.bottom; topMargin: 7; horizontalCenter: parent.horizontalCenter }
                            width: bubble.width - 4
                            text: bubble.modelData.name
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignHCenter
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 12
                            font.bold: true
                            color: bubble.unseen ? AppColors.surfaceForeground : AppColors.surfaceForegroundVariant
                        }
                        MouseArea {
                            id: bubbleArea
                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: newsState.openStory(bubble.index)
                        }
                    }
                }
            }

            Row {
                visible: newsState.scrollButtons
                width: content.width
                topPadding: strip.compact ? 8 : 10
                spacing: 8
                component StepButton: Button {
                    id: step
                    required property int direction
                    readonly property bool can: step.direction < 0 ? newsState.canGoBack : newsState.canGoForward
                    width: (content.width - 8) / 2
                    flat: true
                    opacity: step.can ? 1 : 0.62
                    hoverEnabled: step.can
                    onClicked: {
                        if (!step.can)
                            return;
                        stepAnimation.from = row.contentX;
                        stepAnimation.to = row.originX + newsState.stepTarget(row.contentX - row.originX, row.width,
                                                                           Math.max(0, row.contentWidth - row.width),
                                                                           step.direction);
                        stepAnimation.restart();
                    }
                    HoverHandler { cursorShape: step.can ? Qt.PointingHandCursor : Qt.ArrowCursor }
                }
                StepButton { objectName: "friendNewsStripBack"; direction: -1; text: qsTr("Назад"); icon.name: "chevron_left" }
                // Mirrored: the chevron after the label.
                StepButton {
                    objectName: "friendNewsStripForward"
                    direction: 1
                    text: qsTr("Вперёд")
                    icon.name: "chevron_right"
                    LayoutMirroring.enabled: true
                }
            }
        }
    }
}
