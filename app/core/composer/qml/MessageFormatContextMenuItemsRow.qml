pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Composer

// Under the formatting panel: a back button, then the field's own selection
// items, side by side, scrolling sideways when they do not fit. Nothing
// here takes the focus from the composer.
Item {
    id: row
    objectName: "messageFormatContextMenuItemsRow"
    required property MessageFormatContextMenuRouteState routeState
    property bool compact: false

    height: row.compact ? 38 : 46

    Rectangle {
        anchors.fill: parent
        radius: row.compact ? 12 : 14
        color: AppColors.card
        border.width: 1
        border.color: AppColors.outlineVariant
    }

    Item {
        id: backButton
        objectName: "messageFormatContextMenuBack"
        x: 4
        width: row.height - 8
        height: row.height - 8
        anchors.verticalCenter: parent.verticalCenter

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: backTap.pressed ? Qt.alpha(AppColors.primary, 0.16)
                                   : (backHover.hovered ? Qt.alpha(AppColors.primary, 0.08) : "transparent")
        }
        AppIcon {
            anchors.centerIn: parent
            name: "arrow_back"
            size: row.compact ? 18 : 20
            color: AppColors.surfaceForeground
        }
        ToolTip.visible: backHover.hovered
        ToolTip.text: qsTr("Назад")
        HoverHandler {
            id: backHover
            cursorShape: Qt.PointingHandCursor
        }
        TapHandler {
            id: backTap
            onTapped: row.routeState.back()
        }
    }

    AppFlickable {
        id: strip
        objectName: "messageFormatContextMenuItems"
        anchors.left: backButton.right
        anchors.leftMargin: 4
        anchors.right: parent.right
        // The small gap at the end.
        anchors.rightMargin: 6
        height: row.height
        contentWidth: entries.width
        contentHeight: strip.height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        // Scrolls so that the entry is in view.
        function reveal(entry) {
            const left = entry.x
            const right = entry.x + entry.width
            if (left < strip.contentX) strip.contentX = left
            else if (right > strip.contentX + strip.width) strip.contentX = right - strip.width
        }

        Row {
            id: entries
            spacing: 2
            Repeater {
                model: row.routeState.items
                Item {
                    id: entry
                    required property var modelData
                    required property int index
                    objectName: "messageFormatContextMenuItem:" + entry.index
                    width: Math.min(label.implicitWidth + 24, strip.width)
                    height: strip.height

                    Rectangle {
                        anchors.fill: parent
                        anchors.topMargin: 5
                        anchors.bottomMargin: 5
                        radius: 10
                        color: entryTap.pressed ? Qt.alpha(AppColors.primary, 0.16)
                                                : (entryHover.hovered ? Qt.alpha(AppColors.primary, 0.08) : "transparent")
                    }
                    Text {
                        id: label
                        objectName: "messageFormatContextMenuItemLabel"
                        anchors.centerIn: parent
                        width: Math.min(label.implicitWidth, entry.width - 16)
                        textFormat: Text.PlainText
                        text: qsTr(entry.modelData.label)
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: AppColors.surfaceForeground
                        font.weight: Font.Black
                        font.pixelSize: row.compact ? 12 : 13
                    }
                    HoverHandler {
                        id: entryHover
                        cursorShape: Qt.PointingHandCursor
                    }
                    TapHandler {
                        id: entryTap
                        onTapped: row.routeState.pressItem(entry.index)
                    }
                }
            }
        }
    }
}
