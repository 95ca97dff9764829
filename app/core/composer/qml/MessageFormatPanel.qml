pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Composer

// The "Форматирование" panel: the twelve formatting actions, several to a
// page, on a rounded card with a header and page dots. A tap runs one
// action on the field after the menu around the panel has closed.
Item {
    id: panel
    objectName: "messageFormatPanel"
    // The composer's text field (TextArea or TextEdit).
    required property Item field
    // The card's width; the panel adds its margins around it.
    property real cardWidth: 320
    // The largest height the panel may take; negative: no limit.
    property real maxHeight: -1
    // Closes the menu that holds the panel; null for none.
    property var closeCallback: null

    readonly property MessageFormatPanelState formatState: panelState
    readonly property real marginLeft: panelState.compact ? 2 : 5
    readonly property real marginTop: panelState.compact ? 2 : 4
    readonly property real marginRight: panelState.compact ? 2 : 5
    readonly property real marginBottom: panelState.compact ? 4 : 6

    width: panel.cardWidth + panel.marginLeft + panel.marginRight
    height: panelState.cardHeight + panel.marginTop + panel.marginBottom
    implicitWidth: panel.width
    implicitHeight: panel.height

    function tapAction(action) {
        panelState.tap(panel.field, action, panel.closeCallback)
    }

    MessageFormatPanelState {
        id: panelState
        screenWidth: panel.Window.width
        screenHeight: panel.Window.height
        maxHeight: panel.maxHeight
        // A page clamped after the count shrank, or set from outside.
        onLayoutChanged: if (!pager.moving && pager.contentX !== panelState.currentPage * pager.width) pager.showPage()
    }

    Rectangle {
        id: card
        objectName: "messageFormatPanelCard"
        x: panel.marginLeft
        y: panel.marginTop
        width: panel.cardWidth
        height: panelState.cardHeight
        radius: panelState.compact ? 14 : 18
        color: AppColors.card
        border.width: 1
        border.color: AppColors.outlineVariant
        clip: true

        Item {
            id: header
            width: card.width
            height: panelState.headerHeight

            AppIcon {
                id: headerIcon
                x: panelState.compact ? 8 : 12
                anchors.verticalCenter: parent.verticalCenter
                name: "text_format"
                size: panelState.compact ? 16 : 18
                color: AppColors.primaryText
            }
            Text {
                objectName: "messageFormatPanelTitle"
                anchors.left: headerIcon.right
                anchors.leftMargin: 6
                anchors.right: counter.visible ? counter.left : parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: qsTr("Форматирование")
                elide: Text.ElideRight
                maximumLineCount: 1
                color: AppColors.surfaceForeground
                font.weight: Font.Black
                font.pixelSize: panelState.compact ? 13 : 15
            }
            Text {
                id: counter
                objectName: "messageFormatPanelCounter"
                visible: panelState.pages > 1
                anchors.right: parent.right
                anchors.rightMargin: panelState.compact ? 10 : 14
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: (panelState.currentPage + 1) + "/" + panelState.pages
                color: AppColors.surfaceForegroundVariant
                font.weight: Font.Bold
                font.pixelSize: 12
            }
        }

        AppFlickable {
            id: pager
            objectName: "messageFormatPanelPager"
            y: header.height
            width: card.width
            height: panelState.rows * panelState.itemHeight
            contentWidth: pages.width
            contentHeight: pager.height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            // The page nearest to the view once a swipe ends is the current one.
            function settle() {
                panelState.currentPage = Math.round(pager.contentX / Math.max(1, pager.width))
                pager.showPage()
            }
            function showPage() {
                snap.stop()
                snap.to = panelState.currentPage * pager.width
                snap.start()
            }
            onMovementEnded: pager.settle()
            onWidthChanged: pager.contentX = panelState.currentPage * pager.width

            NumberAnimation {
                id: snap
                target: pager
                property: "contentX"
                duration: 180
                easing.type: Easing.OutCubic
            }

            Row {
                id: pages
                Repeater {
                    model: panelState.pages
                    Grid {
                        id: page
                        required property int index
                        readonly property var pageItems: panelState.perPage, panelState.pageItems(page.index)
                        width: pager.width
                        height: pager.height
                        columns: panelState.columns

                        Repeater {
                            model: page.pageItems
                            MessageFormatButton {
                                id: button
                                required property var modelData
                                objectName: "messageFormatButton:" + button.modelData.action
                                item: button.modelData
                                width: page.width / panelState.columns
                                itemHeight: panelState.itemHeight
                                compact: panelState.compact
                                onTapped: panel.tapAction(button.modelData.action)
                            }
                        }
                    }
                }
            }
        }

        Row {
            objectName: "messageFormatPanelDots"
            visible: panelState.pages > 1
            anchors.horizontalCenter: parent.horizontalCenter
            y: header.height + pager.height + (panelState.footerHeight - 6) / 2
            spacing: 5

            Repeater {
                model: panelState.pages
                Rectangle {
                    id: dot
                    required property int index
                    objectName: "messageFormatPanelDot:" + dot.index
                    readonly property bool current: dot.index === panelState.currentPage
                    width: dot.current ? (panelState.compact ? 15 : 17) : 6
                    height: 6
                    radius: 3
                    color: dot.current ? AppColors.primary : Qt.alpha(AppColors.surfaceForegroundVariant, 0.35)
                    Behavior on width { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
                    Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
                }
            }
        }
    }
}
