pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The character picker: at most 1000 wide and 0.94 of the height, rounded
// top corners of 24; search or a pasted list of names, the candidate grid
// with endless paging, and the bottom bar with the apply button. Escape,
// the close button or a tap outside close it without a result.
Popup {
    id: sheet
    objectName: "tournament-character-picker"
    property TournamentCharacterPicker picker: null
    property Item focusBefore: null
    readonly property real screenWidth: sheet.parent ? sheet.parent.width : 0
    readonly property real screenHeight: sheet.parent ? sheet.parent.height : 0
    // The on-screen keyboard's height; the sheet follows it over 180 ms.
    property real keyboardInset: 0
    readonly property bool keyboardOpen: sheet.keyboardInset > 0.5
    property real keyboardShift: sheet.keyboardInset
    Behavior on keyboardShift {
        enabled: MotionPolicy.animationsEnabled
        NumberAnimation { duration: 180; easing.type: Easing.OutCubic }
    }
    readonly property real textScale: AppSettings.fontScale
    readonly property bool stackedBar: TournamentCreateViews.pickerBarStacked(sheet.width, sheet.textScale)

    parent: Overlay.overlay
    modal: true
    dim: true
    focus: true
    padding: 0
    width: Math.min(sheet.screenWidth, 1000)
    height: (sheet.screenHeight - sheet.keyboardShift) * 0.94
    x: (sheet.screenWidth - sheet.width) / 2
    y: sheet.screenHeight - sheet.height - sheet.keyboardShift
    // One Escape closes only the topmost: none while the anime dialog shows.
    property int dialogsOpen: 0
    property TournamentCharacterAnimeDialog openDialog: null
    closePolicy: sheet.dialogsOpen > 0 ? Popup.NoAutoClose : (Popup.CloseOnEscape | Popup.CloseOnPressOutside)

    Connections {
        target: TournamentViews
        function onViewInsetsChanged() {
            sheet.keyboardInset = TournamentViews.keyboardInset(sheet.parent);
        }
    }
    Connections {
        target: sheet.picker
        function onFinished() {
            sheet.close();
        }
        function onScrollToTopRequested() {
            grid.contentY = 0;
        }
        function onLimitNoticeShown(text) {
            AppToast.showText(sheet.contentItem, text);
        }
    }
    onOpened: {
        sheet.keyboardInset = TournamentViews.keyboardInset(sheet.parent);
        search.forceActiveFocus();
    }
    onClosed: {
        if (sheet.picker)
            sheet.picker.dismiss();
        if (sheet.focusBefore)
            sheet.focusBefore.forceActiveFocus();
        sheet.focusBefore = null;
    }

    function showTournamentCharacterAnimeDialog(card) {
        const dialog = animeDialog.createObject(sheet.contentItem, {"card": card,
                                                                    "focusBefore": sheet.contentItem.Window.activeFocusItem}) as TournamentCharacterAnimeDialog;
        sheet.dialogsOpen += 1;
        sheet.openDialog = dialog;
        dialog.closed.connect(function() {
            if (sheet.openDialog === dialog)
                sheet.openDialog = null;
            Qt.callLater(function() { sheet.dialogsOpen -= 1; });
        });
        dialog.open();
    }
    Component {
        id: animeDialog
        TournamentCharacterAnimeDialog {}
    }

    background: SheetGround {
        sheetPopup: sheet
        radius: 24
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            AppIcon {
                name: "groups"
                size: 28
                color: AppColors.primaryText
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    text: qsTr("Выберите персонажей")
                    textFormat: Text.PlainText
                    font.pixelSize: 18
                    font.weight: Font.Black
                    color: AppColors.surfaceForeground
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("В турнир попадут только отмеченные герои")
                    textFormat: Text.PlainText
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    color: AppColors.surfaceForegroundVariant
                }
            }
            ToolButton {
                objectName: "tournament-character-close"
                contentItem: AppIcon { name: "close"; size: 22; color: AppColors.surfaceForeground }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Закрыть")
                onClicked: sheet.close()
            }
        }
        TextField {
            id: search
            objectName: "tournament-character-search"
            Layout.fillWidth: true
            leftPadding: 44
            rightPadding: clear.visible ? 44 : 14
            placeholderText: qsTr("Имя, аниме или список: Наруто | Боруто")
            inputMethodHints: Qt.ImhNoPredictiveText
            EnterKey.type: Qt.EnterKeySearch
            selectByMouse: true
            onTextChanged: {
                if (sheet.picker)
                    sheet.picker.searchText = search.text;
            }
            // Escape closes the anime dialog first when it kept the focus here.
            Keys.onEscapePressed: (event) => {
                event.accepted = sheet.openDialog !== null;
                if (sheet.openDialog)
                    sheet.openDialog.close();
            }
            AppIcon {
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 20
                color: AppColors.surfaceForegroundVariant
            }
            ToolButton {
                id: clear
                objectName: "tournament-character-search-clear"
                visible: search.text !== ""
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                contentItem: AppIcon { name: "close"; size: 18; color: AppColors.surfaceForegroundVariant }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Очистить поиск")
                onClicked: search.clear()
            }
        }
        ProgressBar {
            Layout.fillWidth: true
            Layout.preferredHeight: 3
            indeterminate: true
            visible: !!sheet.picker && sheet.picker.queryPending && !sheet.picker.loading
        }
        // The actions and the counts give their room to the grid while the
        // on-screen keyboard is up.
        Flow {
            Layout.fillWidth: true
            visible: !sheet.keyboardOpen
            spacing: 8
            TournamentFormButton {
                objectName: "tournament-character-select-found"
                flat: true
                iconName: "done_all"
                text: qsTr("Выбрать найденных")
                enabled: !!sheet.picker && sheet.picker.canSelectFound
                onClicked: sheet.picker._selectFound()
            }
            TournamentFormButton {
                objectName: "tournament-character-clear-all"
                flat: true
                iconName: "remove_done"
                text: qsTr("Снять всё")
                enabled: !!sheet.picker && sheet.picker.selectedCount > 0
                onClicked: sheet.picker.clearSelection()
            }
            TournamentChoiceChip {
                objectName: "tournament-character-only-selected"
                value: "on"
                label: qsTr("Только выбранные")
                current: sheet.picker && sheet.picker.onlySelected ? "on" : ""
                action: function() { sheet.picker.onlySelected = !sheet.picker.onlySelected; }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            visible: !!sheet.picker && sheet.picker.showsInfo && !sheet.keyboardOpen
            Text {
                objectName: "tournament-character-loaded-count"
                text: sheet.picker ? sheet.picker.loadedText : ""
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: AppColors.surfaceForegroundVariant
            }
            Text {
                objectName: "tournament-character-name-report"
                Layout.fillWidth: true
                visible: text !== ""
                text: sheet.picker ? sheet.picker.nameReport : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: sheet.picker && sheet.picker.nameReportHighlighted ? (AppColors.dark ? "#FFB74D" : "#B26A00") : AppColors.surfaceForeground
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            BusyIndicator {
                objectName: "tournament-character-loading"
                anchors.centerIn: parent
                visible: !!sheet.picker && sheet.picker.body === "loading"
                running: visible
            }
            GridView {
                id: grid
                objectName: "tournament-character-grid"
                anchors.fill: parent
                visible: !!sheet.picker && sheet.picker.body === "grid" && count > 0
                clip: true
                readonly property int columns: Math.max(1, Math.ceil((width + 10) / (230 + 10)))
                cellWidth: Math.floor(width / columns)
                cellHeight: TournamentCreateViews.pickerCardHeight(sheet.textScale) + 10
                model: sheet.picker ? sheet.picker.visibleCards : []
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                onContentYChanged: {
                    if (sheet.picker)
                        sheet.picker._onScroll(grid.originY + grid.contentHeight + grid.bottomMargin - grid.contentY - grid.height);
                }
                delegate: Item {
                    id: cell
                    required property var modelData
                    width: grid.cellWidth
                    height: grid.cellHeight
                    TournamentCharacterCard {
                        x: 5
                        y: 5
                        width: cell.width - 10
                        height: cell.height - 10
                        model: cell.modelData
                        toggle: function(key) { sheet.picker._toggle(key); }
                        onAnimeRequested: (card) => sheet.showTournamentCharacterAnimeDialog(card)
                    }
                }
                bottomMargin: loadMoreEnd.height
                // The next page's button under the last row (ItemViewEnd for
                // why not the grid's footer).
                ItemViewEnd {
                    id: loadMoreEnd
                    view: grid
                    height: sheet.picker && sheet.picker.showsLoadMore ? 60 : 0
                    TournamentFormButton {
                        objectName: "tournament-character-load-more"
                        visible: !!sheet.picker && sheet.picker.showsLoadMore
                        anchors.centerIn: parent
                        width: parent.width - 10
                        flat: true
                        busy: !!sheet.picker && sheet.picker.loadingMore
                        iconName: sheet.picker && sheet.picker.loadFailed && !sheet.picker.loadingMore ? "refresh" : "expand_more"
                        text: sheet.picker ? sheet.picker.loadMoreText : ""
                        enabled: !!sheet.picker && sheet.picker.loadMoreEnabled
                        onClicked: sheet.picker.loadMore()
                    }
                }
            }
            Text {
                objectName: "tournament-character-empty"
                anchors.centerIn: parent
                visible: !!sheet.picker && sheet.picker.body === "grid" && grid.count === 0
                text: sheet.picker ? sheet.picker.emptyText : ""
                textFormat: Text.PlainText
                font.pixelSize: 15
                color: AppColors.surfaceForegroundVariant
            }
            ColumnLayout {
                objectName: "tournament-character-error"
                anchors.centerIn: parent
                width: Math.min(parent.width, 420)
                visible: !!sheet.picker && sheet.picker.body === "error"
                spacing: 12
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: sheet.picker ? sheet.picker.errorText : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppColors.error
                }
                Button {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTr("Повторить")
                    onClicked: sheet.picker.retry()
                }
            }
        }
        GridLayout {
            objectName: "tournament-character-bottom-bar"
            Layout.fillWidth: true
            columns: sheet.stackedBar ? 1 : 2
            columnSpacing: 12
            rowSpacing: 8
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "tournament-character-selected-count"
                    text: AppTexts.fill(qsTr("Выбрано: {count}"), {"count": sheet.picker ? sheet.picker.selectedCount : 0})
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                    font.weight: Font.Black
                    color: AppColors.surfaceForeground
                }
                Text {
                    objectName: "tournament-character-status"
                    Layout.fillWidth: true
                    text: sheet.picker ? sheet.picker.statusText : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: sheet.picker && sheet.picker.statusIsError ? AppColors.error : AppColors.surfaceForegroundVariant
                }
            }
            TournamentFormButton {
                objectName: "tournament-character-apply"
                Layout.fillWidth: sheet.stackedBar
                iconName: "check"
                text: AppTexts.fill(qsTr("Применить ({count})"), {"count": sheet.picker ? sheet.picker.selectedCount : 0})
                enabled: !!sheet.picker && sheet.picker.canApply
                onClicked: sheet.picker._apply()
            }
        }
    }
}
