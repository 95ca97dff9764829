pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// The best and the worst comments under two tabs sharing the width; a change
// of tab fades the chosen list in (ease-out cubic) over the other fading out
// (ease-in cubic), 180 ms.
Column {
    id: switcher
    objectName: "anime-stats-comments-switcher"
    property var best: []
    property var worst: []
    property color textColor: "white"
    // The statistics screen's secondary text.
    property color secondaryTextColor: Qt.alpha(switcher.textColor, 0.6)
    property int selected: 0
    spacing: 8

    function select(index) {
        if (index === switcher.selected)
            return;
        switcher.selected = index;
        fade.stop();
        fadeIn.target = index === 0 ? bestPage : worstPage;
        fadeOut.target = index === 0 ? worstPage : bestPage;
        fade.start();
    }

    Row {
        width: switcher.width
        height: 34
        Repeater {
            model: [qsTr("Лучшие"), qsTr("Худшие")]
            delegate: AbstractButton {
                id: tab
                required property string modelData
                required property int index
                readonly property bool current: switcher.selected === tab.index
                objectName: "anime-stats-comments-tab-" + tab.index
                width: switcher.width / 2
                height: 34
                onClicked: switcher.select(tab.index)
                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }
                // Beside the control item, not in it: the underline follows the label.
                Text {
                    id: tabLabel
                    objectName: "anime-stats-comments-tab-label"
                    anchors.centerIn: parent
                    anchors.verticalCenterOffset: -4
                    text: tab.modelData
                    textFormat: Text.PlainText
                    color: tab.current ? switcher.textColor : switcher.secondaryTextColor
                    font.pixelSize: 14
                    font.weight: tab.current ? 900 : 800
                    Behavior on color {
                        ColorAnimation { duration: 160 }
                    }
                }
                Item {
                    objectName: "anime-stats-comments-tab-underline"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: tabLabel.y + tabLabel.height + 6
                    width: tab.current ? 54 : 0
                    height: 2.4
                    Behavior on width {
                        NumberAnimation { duration: 160 }
                    }
                    AppGlow {
                        anchors.fill: parent
                        visible: tab.current
                        color: Qt.alpha("#8EC5FF", 0.45)
                        glowRadius: 8
                        cornerRadius: 1.2
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 1.2
                        color: "#8EC5FF"
                    }
                }
                // The press ripple, clipped to 12.
                background: Rectangle {
                    radius: 12
                    color: Qt.alpha(switcher.textColor, tab.down ? 0.1 : 0)
                }
            }
        }
    }

    component ListPage: Column {
        id: page
        required property var comments
        required property string emptyText
        required property bool current
        required property color textColor
        // Above the list: the switcher's spacing under the tabs.
        required property real topSpacing
        readonly property var shown: page.comments.slice(0, 5)
        visible: page.opacity > 0
        // The hint 22 px below the list's top (the column's spacing
        // included) and 8 px above its end.
        Item {
            visible: page.shown.length === 0
            width: page.width
            height: emptyHint.y + emptyHint.implicitHeight + 8
            StatsEmptyHint {
                id: emptyHint
                objectName: page.current ? "anime-stats-comments-empty" : ""
                y: 22 - page.topSpacing
                width: parent.width
                text: page.emptyText
                textColor: page.textColor
            }
        }
        Repeater {
            model: page.shown
            delegate: StatsCommentRow {
                required property var modelData
                width: page.width
                comment: modelData
                textColor: page.textColor
            }
        }
    }

    // Both lists stand on each other; the one not chosen has faded out.
    Item {
        width: switcher.width
        height: (switcher.selected === 0 ? bestPage : worstPage).implicitHeight
        ListPage {
            id: bestPage
            width: parent.width
            textColor: switcher.textColor
            topSpacing: switcher.spacing
            objectName: "anime-stats-comments-best"
            comments: switcher.best
            emptyText: qsTr("Пока нет оценённых комментариев.")
            current: switcher.selected === 0
        }
        ListPage {
            id: worstPage
            width: parent.width
            textColor: switcher.textColor
            topSpacing: switcher.spacing
            objectName: "anime-stats-comments-worst"
            comments: switcher.worst
            emptyText: qsTr("Пока нет комментариев с минусовым рейтингом.")
            current: switcher.selected === 1
            opacity: 0
        }
        ParallelAnimation {
            id: fade
            NumberAnimation {
                id: fadeIn
                property: "opacity"
                to: 1
                duration: 180
                easing.type: Easing.OutCubic
            }
            NumberAnimation {
                id: fadeOut
                property: "opacity"
                to: 0
                duration: 180
                easing.type: Easing.InCubic
            }
        }
    }
}
