pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Shell.Title

// The best and the worst comments under two tabs sharing the width.
Column {
    id: switcher
    objectName: "anime-stats-comments-switcher"
    property var best: []
    property var worst: []
    property color textColor: "white"
    property int selected: 0
    readonly property var shown: (switcher.selected === 0 ? switcher.best : switcher.worst).slice(0, 5)
    spacing: 8

    Row {
        width: switcher.width
        Repeater {
            model: [qsTr("Лучшие"), qsTr("Худшие")]
            delegate: AbstractButton {
                id: tab
                required property string modelData
                required property int index
                objectName: "anime-stats-comments-tab-" + tab.index
                width: switcher.width / 2
                height: 36
                onClicked: switcher.selected = tab.index
                contentItem: Text {
                    text: tab.modelData
                    color: switcher.textColor
                    opacity: switcher.selected === tab.index ? 1 : 0.6
                    font.pixelSize: 14
                    font.weight: switcher.selected === tab.index ? Font.Bold : Font.Normal
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Item {
                    Rectangle {
                        anchors.bottom: parent.bottom
                        anchors.horizontalCenter: parent.horizontalCenter
                        height: 3
                        radius: 1.5
                        color: "#63B3FF"
                        width: switcher.selected === tab.index ? 54 : 0
                        Behavior on width {
                            NumberAnimation { duration: 160 }
                        }
                    }
                }
            }
        }
    }
    // The hint 22 px below the list's top (the column's spacing included)
    // and 8 px above its end.
    Item {
        visible: switcher.shown.length === 0
        width: switcher.width
        height: emptyHint.y + emptyHint.implicitHeight + 8
        StatsEmptyHint {
            id: emptyHint
            objectName: "anime-stats-comments-empty"
            y: 22 - switcher.spacing
            width: parent.width
            text: switcher.selected === 0 ? qsTr("Пока нет оценённых комментариев.")
                                          : qsTr("Пока нет комментариев с минусовым рейтингом.")
            textColor: switcher.textColor
        }
    }
    Repeater {
        model: switcher.shown
        delegate: StatsCommentRow {
            required property var modelData
            width: switcher.width
            comment: modelData
            textColor: switcher.textColor
        }
    }
}
