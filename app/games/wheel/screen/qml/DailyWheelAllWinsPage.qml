pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// Every prize of one spin: a header with the count and the close control
// over the list of chance cards. The same page sits in the dialog frame and
// in the bottom sheet; the sheet rounds only its top and has a handle.
Rectangle {
    // Sizes its texts with its own (capped) text scale.
    AppTextScale.factor: 1
    id: page
    property var reaction: ({})
    property bool sheetMode: false
    property var closeAction: null
    property real systemTextScale: 1
    // Handed unchanged to every row for its picture.
    property var prizeBadgeBuilder: null
    readonly property real textScale: Math.min(2, page.systemTextScale > 0 ? page.systemTextScale : 1)
    readonly property var wins: page.reaction.wins || []
    readonly property color accent: page.reaction.celebrates ? "#FFD76F" : "#8EDFFF"
    readonly property alias list: list

    objectName: "daily-wheel-all-prizes-dialog"
    radius: 24
    color: Qt.rgba(12 / 255, 18 / 255, 38 / 255, 0.97)
    border.width: 1
    border.color: Qt.alpha(page.accent, 0.5)
    Accessible.role: Accessible.Dialog
    Accessible.name: qsTr("Все выигрыши") + ": " + page.wins.length

    // The window's page under the overlay, blurred behind the dialog (not
    // the sheet) where rendering is not light.
    readonly property Item behind: {
        const top = page.Window.contentItem;
        if (!top || page.sheetMode || page.FormFactor.isPhone || page.FormFactor.isTablet)
            return null;
        for (let i = 0; i < top.children.length; ++i) {
            const child = top.children[i];
            if (child !== page.Overlay.overlay)
                return child;
        }
        return null;
    }
    BlurredBehind {
        objectName: "daily-wheel-all-prizes-blur"
        z: -1
        anchors.fill: parent
        visible: page.behind !== null
        source: page.behind
        radius: page.radius
        // Sigma 22.
        blurRadius: 64
    }

    // The sheet's lower corners stay square.
    Rectangle {
        visible: page.sheetMode
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: page.radius
        color: page.color
    }
    Rectangle {
        objectName: "daily-wheel-all-prizes-handle"
        visible: page.sheetMode
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8
        width: 40
        height: 4
        radius: 2
        color: Qt.rgba(1, 1, 1, 0.3)
    }
    Row {
        id: header
        x: 16
        y: page.sheetMode ? 22 : 16
        width: page.width - 32
        spacing: 10
        Rectangle {
            width: 42
            height: 42
            radius: 12
            color: Qt.alpha(page.accent, 0.16)
            AppIcon {
                anchors.centerIn: parent
                name: "inventory_2"
                size: 22
                color: page.accent
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: header.width - 42 - countChip.width - 44 - 3 * header.spacing
            Text {
                width: parent.width
                text: qsTr("Все выигрыши")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: "#F2F6FF"
                font.pixelSize: 17 * page.textScale
                font.weight: Font.Black
            }
            Text {
                text: "×" + (page.reaction.count || 1)
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 12 * page.textScale
                font.weight: Font.Bold
            }
        }
        Rectangle {
            id: countChip
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(34, countText.implicitWidth + 16)
            height: 26
            radius: 13
            color: page.accent
            Text {
                id: countText
                anchors.centerIn: parent
                text: String(page.wins.length)
                textFormat: Text.PlainText
                color: "#0A1022"
                font.pixelSize: 13 * page.textScale
                font.weight: Font.Black
            }
        }
        AbstractButton {
            id: closeButton
            objectName: "daily-wheel-all-prizes-close"
            width: 44
            height: 44
            anchors.verticalCenter: parent.verticalCenter
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Закрыть")
            ToolTip.visible: closeButton.hovered
            ToolTip.text: qsTr("Закрыть")
            onClicked: {
                const close = page.closeAction;
                if (close)
                    close();
            }
            background: Rectangle {
                radius: 22
                color: (closeButton.AppTouchFeedback.shown && closeButton.hovered) || closeButton.activeFocus
                       ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
            }
            contentItem: null
            AppIcon {
                anchors.centerIn: parent
                name: "close"
                size: 20
                color: "#F2F6FF"
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
    }
    Rectangle {
        id: divider
        anchors.top: header.bottom
        anchors.topMargin: 12
        width: page.width
        height: 1
        color: Qt.alpha(page.accent, 0.25)
    }
    ListView {
        id: list
        objectName: "daily-wheel-all-prizes-list"
        anchors { top: divider.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        anchors.margins: 12
        clip: true
        spacing: 8
        model: page.wins
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: AppScrollBar {
            objectName: "daily-wheel-all-prizes-scrollbar"
            visible: !page.sheetMode
            policy: ScrollBar.AlwaysOn
            // The panel is dark in both themes.
            ink: "#F2F6FF"
        }
        delegate: Item {
            id: row
            required property var modelData
            required property int index
            width: list.width - (page.sheetMode ? 0 : 10)
            height: chanceCard.height
            DailyWheelPrizeChanceCard {
                id: chanceCard
                width: row.width
                index: row.index
                prize: row.modelData
                total: page.wins.length
                textScale: page.textScale
                prizeBadgeBuilder: page.prizeBadgeBuilder
            }
        }
    }
}
