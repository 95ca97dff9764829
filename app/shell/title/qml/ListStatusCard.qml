import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// The user's list status as a card: the add prompt, the chosen status in
// its tint, or a ring while busy; a press opens the status sheet.
AbstractButton {
    id: card
    objectName: "anime-list-status-card"
    property string statusLabel
    property int statusCode: 0
    property bool busy: false
    property color accentColor: "#4A90FF"
    property real textScale: 1
    readonly property bool inList: card.statusCode > 0
    readonly property var look: TitleActionRules.listStatusCardStyle(card.statusCode)
    readonly property color tint: card.inList ? card.look.color : card.accentColor

    implicitHeight: 42 + 20
    enabled: !card.busy
    hoverEnabled: true
    padding: 10
    leftPadding: 12
    rightPadding: 12
    Accessible.name: card.inList ? qsTr("Статус в моём списке") + ": " + card.statusLabel : qsTr("Добавить в список")
    HoverHandler {
        cursorShape: card.busy ? Qt.ArrowCursor : Qt.PointingHandCursor
    }
    // The surface's colours follow a status change over 200 ms.
    property color shownTint: card.tint
    Behavior on shownTint {
        ColorAnimation {
            duration: 200
        }
    }
    background: Item {
        // The shadow takes the new tint at once: each colour is its own blurred image.
        SoftShadow {
            objectName: "my-list-status-card-shadow"
            anchors.fill: parent
            color: card.tint
            shadowOpacity: AppColors.dark ? 0.3 : 0.2
            blurRadius: 14
            cornerRadius: 16
            offsetY: 4
        }
        DiagonalGradientPainter {
            objectName: "my-list-status-card-fill"
            anchors.fill: parent
            radius: 16
            from: Qt.alpha(card.shownTint, card.hovered ? 0.24 : 0.18)
            to: Qt.alpha(card.shownTint, 0.06)
        }
        Rectangle {
            objectName: "my-list-status-card-surface"
            anchors.fill: parent
            radius: 16
            color: "transparent"
            border.width: 1
            border.color: Qt.alpha(card.shownTint, 0.34)
        }
        Rectangle {
            objectName: "my-list-status-highlight"
            x: 22
            width: parent.width - 44
            height: 1
            color: Qt.alpha("#ffffff", 0.22)
        }
    }
    contentItem: Item {
        implicitHeight: 42
        ListStatusBusyRow {
            visible: card.busy
            anchors.fill: parent
            tint: card.tint
            inList: card.inList
        }
        ListStatusSelectedRow {
            visible: !card.busy && card.inList
            anchors.fill: parent
            label: card.statusLabel
            icon: card.look.icon
            tint: card.tint
        }
        ListStatusAddPrompt {
            visible: !card.busy && !card.inList
            anchors.fill: parent
            accentColor: card.accentColor
            textScale: card.textScale
        }
    }
}
