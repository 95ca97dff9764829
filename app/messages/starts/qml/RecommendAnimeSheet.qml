pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Messages.Starts

// Picking up to five titles of the own lists: search, the list chips, the
// chosen titles, the list with its pages and the send button.
Item {
    id: sheet
    objectName: "recommendAnimeSheet"
    required property RecommendAnimeSheetState sheetState

    Component.onCompleted: sheet.sheetState.onStart()

    Connections {
        target: sheet.sheetState
        function onNotice(text) {
            snack.text = text;
            snack.visible = true;
            snackTimer.restart();
        }
    }

    Column {
        id: top
        width: parent.width

        Item {
            width: parent.width
            height: 76
            Rectangle {
                id: tile
                x: 20
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                height: 44
                radius: 14
                color: Qt.alpha(AppColors.primary, 0.14)
                AppIcon {
                    anchors.centerIn: parent
                    name: "auto_awesome"
                    color: AppColors.primaryText
                }
            }
            Column {
                x: tile.x + tile.width + 14
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    text: qsTr("Посоветовать аниме")
                    font.pixelSize: 19
                    font.weight: Font.ExtraBold
                    color: AppColors.surfaceForeground
                }
                Text {
                    objectName: "anime-recommendation-pick-hint"
                    text: sheet.sheetState.pickHint
                    font.pixelSize: 13
                    color: AppColors.surfaceForegroundVariant
                }
            }
            ToolButton {
                objectName: "anime-recommendation-picker-close"
                x: parent.width - width - 14
                anchors.verticalCenter: parent.verticalCenter
                ToolTip.text: qsTr("Закрыть")
                ToolTip.visible: hovered
                contentItem: AppIcon { name: "close"; color: AppColors.surfaceForegroundVariant }
                onClicked: sheet.sheetState.cancel()
            }
        }
        Rectangle { width: parent.width; height: 1; color: AppColors.outlineVariant }
        Item { width: 1; height: 12 }

        TextField {
            id: search
            objectName: "anime-recommendation-search"
            x: 20
            width: parent.width - 40
            height: 44
            leftPadding: 40
            rightPadding: 40
            placeholderText: qsTr("Поиск в моих списках…")
            placeholderTextColor: AppColors.surfaceForegroundVariant
            color: AppColors.surfaceForeground
            inputMethodHints: Qt.ImhNoPredictiveText
            text: sheet.sheetState.searchText
            background: Rectangle {
                radius: 14
                color: AppColors.inputFill
                border.width: 1
                border.color: search.activeFocus ? AppColors.primary : AppColors.outlineVariant
            }
            onTextEdited: sheet.sheetState.onSearchChanged(search.text)
            AppIcon {
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 20
                color: AppColors.surfaceForegroundVariant
            }
            ToolButton {
                objectName: "anime-recommendation-search-clear"
                visible: search.text !== ""
                x: parent.width - width - 4
                anchors.verticalCenter: parent.verticalCenter
                ToolTip.text: qsTr("Очистить")
                ToolTip.visible: hovered
                contentItem: AppIcon { name: "close"; size: 18; color: AppColors.surfaceForegroundVariant }
                onClicked: sheet.sheetState.clearSearch()
            }
        }
        Item { width: 1; height: 10 }

        ListView {
            id: chips
            x: 20
            width: parent.width - 40
            height: 42
            orientation: ListView.Horizontal
            spacing: 7
            clip: true
            model: sheet.sheetState.statusChoices
            delegate: Rectangle {
                id: chip
                required property var modelData
                readonly property bool chosen: chip.modelData.code === sheet.sheetState.statusCode
                objectName: "anime-recommendation-status-" + chip.modelData.key
                height: 34
                y: (chips.height - chip.height) / 2
                width: chipRow.implicitWidth + 24
                radius: 17
                color: chip.chosen ? Qt.alpha(AppColors.primary, 0.16) : "transparent"
                border.width: 1
                border.color: chip.chosen ? AppColors.primary : AppColors.outlineVariant
                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: 6
                    AppIcon {
                        name: chip.modelData.icon
                        size: 16
                        color: chip.chosen ? AppColors.primaryText : AppColors.surfaceForegroundVariant
                    }
                    Text {
                        text: chip.modelData.label
                        font.pixelSize: 13
                        font.weight: chip.chosen ? Font.DemiBold : Font.Normal
                        color: chip.chosen ? AppColors.primaryText : AppColors.surfaceForeground
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: sheet.sheetState.selectStatusCode(chip.modelData.code)
                }
            }
        }

        Item {
            objectName: "anime-recommendation-selection"
            visible: sheet.sheetState.selectedItems.length > 0
            width: parent.width
            height: visible ? 46 : 0
            Text {
                id: counter
                objectName: "anime-recommendation-selected-count"
                x: 20
                anchors.verticalCenter: parent.verticalCenter
                text: sheet.sheetState.selectedCountLabel
                font.pixelSize: 13
                font.weight: Font.Bold
                color: AppColors.primaryText
            }
            ListView {
                x: counter.x + counter.width + 12
                width: parent.width - x - 20
                height: 32
                anchors.verticalCenter: parent.verticalCenter
                orientation: ListView.Horizontal
                spacing: 6
                clip: true
                // Updated in place: a pick adds one chip, the others stay.
                model: InPlaceListModel { values: sheet.sheetState.selectedItems }
                delegate: Rectangle {
                    id: picked
                    required property var modelData
                    objectName: "anime-recommendation-selected-" + picked.modelData.postId
                    height: 30
                    width: pickedTitle.width + 40
                    radius: 15
                    color: Qt.alpha(AppColors.primary, 0.12)
                    Text {
                        id: pickedTitle
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(132, implicitWidth)
                        text: picked.modelData.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 12
                        color: AppColors.surfaceForeground
                    }
                    AppIcon {
                        x: parent.width - 24
                        anchors.verticalCenter: parent.verticalCenter
                        name: "close"
                        size: 14
                        color: AppColors.surfaceForegroundVariant
                    }
                    MouseArea {
                        objectName: "anime-recommendation-selected-remove-" + picked.modelData.postId
                        x: parent.width - 30
                        width: 30
                        height: parent.height
                        cursorShape: Qt.PointingHandCursor
                        onClicked: sheet.sheetState.toggleTitle(picked.modelData.postId)
                    }
                }
            }
        }
    }

    Item {
        id: listArea
        y: top.height + 6
        width: parent.width
        height: footer.y - y

        AppBusyIndicator {
            anchors.centerIn: parent
            visible: sheet.sheetState.listMode === "loading"
            running: visible
        }
        RecommendSheetStatePanel {
            objectName: "anime-recommendation-list-error"
            anchors.centerIn: parent
            width: parent.width - 40
            visible: sheet.sheetState.listMode === "error"
            icon: "cloud_off"
            title: qsTr("Не удалось загрузить списки")
            message: qsTr("Проверьте подключение и попробуйте ещё раз.")
            retryLabel: qsTr("Повторить")
            onRetry: sheet.sheetState.loadFirstPage()
        }
        RecommendSheetStatePanel {
            objectName: "anime-recommendation-list-empty"
            anchors.centerIn: parent
            width: parent.width - 40
            visible: sheet.sheetState.listMode === "empty"
            icon: sheet.sheetState.searchText.trim() !== "" ? "search_off" : "bookmark_border"
            title: sheet.sheetState.emptyTitle
            message: sheet.sheetState.emptyMessage
        }
        ListView {
            id: list
            bottomMargin: listEnd.height
            objectName: "anime-recommendation-list"
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            visible: sheet.sheetState.listMode === "items"
            clip: true
            // Updated in place: a pick only retints its row, and the list
            // keeps its scroll place.
            model: InPlaceListModel { values: sheet.sheetState.items }
            boundsBehavior: Flickable.DragOverBounds
            onContentYChanged: sheet.sheetState.onListScrolled(list.contentY - list.originY,
                                                          Math.max(0, list.contentHeight - list.height))
            onContentHeightChanged: sheet.sheetState.onListScrolled(list.contentY - list.originY,
                                                               Math.max(0, list.contentHeight - list.height))
            onDragEnded: {
                if (list.contentY - list.originY < -70) sheet.sheetState.loadFirstPage();
            }
            delegate: RecommendAnimeOptionRow {
                id: optionRow
                required property var modelData
                required property int index
                objectName: "anime-recommendation-item-" + optionRow.modelData.postId
                width: list.width
                item: optionRow.modelData
                selected: optionRow.modelData.selected
                lastRow: optionRow.index === list.count - 1
                onToggled: sheet.sheetState.toggleTitle(optionRow.modelData.postId)
            }
            ItemViewEnd {
                id: listEnd
                view: list
                height: sheet.sheetState.loadingMore ? 44 : 0
                AppBusyIndicator {
                    objectName: "anime-recommendation-loading-more"
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    visible: sheet.sheetState.loadingMore
                    running: visible
                }
            }
        }
    }

    Rectangle {
        id: footer
        y: sheet.height - height
        width: parent.width
        height: 68
        color: "transparent"
        Rectangle { width: parent.width; height: 1; color: AppColors.outlineVariant }
        Button {
            id: cancelButton
            objectName: "anime-recommendation-cancel"
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            height: 44
            text: qsTr("Отмена")
            onClicked: sheet.sheetState.cancel()
            contentItem: Text {
                leftPadding: 14
                rightPadding: 14
                verticalAlignment: Text.AlignVCenter
                text: cancelButton.text
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: AppColors.primaryText
            }
            background: Rectangle {
                radius: 14
                color: cancelButton.hovered ? Qt.alpha(AppColors.primary, 0.08) : "transparent"
            }
        }
        Button {
            id: send
            objectName: "anime-recommendation-confirm"
            x: parent.width - width - 16
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(210, implicitWidth)
            height: 44
            enabled: sheet.sheetState.canSubmit
            onClicked: sheet.sheetState.submitSelection()
            contentItem: Row {
                spacing: 8
                leftPadding: 14
                rightPadding: 14
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "send"
                    size: 18
                    color: send.enabled ? AppColors.primaryForeground : AppColors.surfaceForegroundVariant
                }
                Text {
                    objectName: "anime-recommendation-confirm-label"
                    anchors.verticalCenter: parent.verticalCenter
                    text: sheet.sheetState.submitLabel
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: send.enabled ? AppColors.primaryForeground : AppColors.surfaceForegroundVariant
                }
            }
            background: Rectangle {
                radius: 14
                color: send.enabled ? AppColors.primary : Qt.alpha(AppColors.surfaceForegroundVariant, 0.14)
            }
        }
    }

    Rectangle {
        id: snack
        objectName: "anime-recommendation-snack"
        property alias text: snackText.text
        visible: false
        anchors.horizontalCenter: parent.horizontalCenter
        y: footer.y - height - 12
        width: Math.min(parent.width - 40, snackText.implicitWidth + 32)
        height: 44
        radius: 10
        color: AppColors.surfaceForeground
        Text {
            id: snackText
            anchors.centerIn: parent
            font.pixelSize: 13
            color: AppColors.surface
        }
        Timer {
            id: snackTimer
            interval: 4000
            onTriggered: snack.visible = false
        }
    }
}
