import QtQuick
import Quorvinel.Core.Ui

// One entry of the franchise: its number, the title with the linked part
// and the year emphasised, why it cannot open, and its trailing icon.
Rectangle {
    id: row
    property var model: ({})
    property color accentColor: "#4A90FF"
    property color panelColor: AppColors.card
    property color panelBorder: AppColors.outlineVariant
    readonly property bool current: row.model.current === true
    readonly property bool tappable: row.model.tappable === true
    signal picked()

    implicitHeight: Math.max(56, texts.implicitHeight + 20)
    radius: 14
    color: row.current ? Qt.alpha(row.accentColor, 0.14) : row.panelColor
    border.width: 1
    border.color: row.current ? row.accentColor : row.panelBorder

    Rectangle {
        id: number
        x: 12
        width: 34
        height: 34
        radius: 17
        anchors.verticalCenter: parent.verticalCenter
        color: Qt.alpha(row.accentColor, 0.14)
        Text {
            anchors.centerIn: parent
            text: row.model.number || ""
            textFormat: Text.PlainText
            color: row.accentColor
            font.pixelSize: 14
            font.weight: 900
        }
    }
    Column {
        id: texts
        anchors.left: number.right
        anchors.leftMargin: 12
        anchors.right: trailing.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        Text {
            width: parent.width
            // Built from escaped runs; the markup is the row's own.
            text: row.model.richTitle || ""
            textFormat: Text.StyledText
            wrapMode: Text.Wrap
            color: AppColors.surfaceForeground
            font.pixelSize: 14
        }
        Text {
            visible: (row.model.status || "") !== ""
            width: parent.width
            text: row.model.status || ""
            textFormat: Text.PlainText
            color: row.current ? row.accentColor : AppColors.surfaceForegroundVariant
            font.pixelSize: 12
            font.weight: row.current ? Font.Normal : Font.Bold
        }
    }
    AppIcon {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        name: row.model.icon || "chevron_right"
        size: 22
        color: row.current ? row.accentColor : AppColors.surfaceForegroundVariant
    }
    HoverHandler {
        cursorShape: row.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
    TapHandler {
        enabled: row.tappable
        onTapped: row.picked()
    }
}
