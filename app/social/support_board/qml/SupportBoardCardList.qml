pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Social.SupportBoard

// One tab's cards, or its empty box; fades in and out with the tab.
Column {
    id: list
    property bool shown: false
    property var cards: []
    property string mode: "announcement"
    property string emptyIcon
    property string emptyText
    signal linkOpened(string link)

    spacing: 12
    opacity: list.shown ? 1 : 0
    visible: opacity > 0
    enabled: list.shown
    Behavior on opacity { NumberAnimation { duration: 220 } }

    SupportBoardEmptyPanel {
        visible: list.cards.length === 0
        width: list.width
        icon: list.emptyIcon
        text: list.emptyText
    }
    Repeater {
        model: list.cards
        delegate: SupportBoardCardView {
            required property var modelData
            required property int index
            objectName: "supportBoardCard-" + list.mode + "-" + index
            width: list.width
            card: modelData
            mode: list.mode
            openAction: String(modelData.linkUrl || "").trim() !== "" ? (() => list.linkOpened(modelData.linkUrl)) : null
        }
    }
}
