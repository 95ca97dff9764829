pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home
import Quorvinel.Settings

// The bottom sheet that picks the extra home tabs. Only "Готово" and
// "Применить" answer (`picked`); any other close changes nothing.
Popup {
    id: sheet
    signal picked(var ids)
    readonly property ExtraTabsPickerState pickerState: picker
    objectName: "extra-tabs-picker"
    parent: Overlay.overlay
    modal: true
    focus: true
    width: parent ? Math.min(parent.width, 640) : 640
    height: parent ? Math.min(parent.height * 0.86, column.implicitHeight + 2 * padding) : 600
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 16
    background: SheetGround {
        sheetPopup: sheet
        radius: 26
        plainColor: AppColors.surface
    }

    function ask(options, currentIds, maximum) {
        picker.start(options, currentIds, maximum);
        sheet.open();
    }
    // Keys go to the search field, not to the page below.
    onOpened: search.forceActiveFocus()

    ExtraTabsPickerState {
        id: picker
        onLimitReached: function(text) { AppToast.showText(sheet.contentItem, text); }
        onApplied: function(ids) {
            sheet.close();
            sheet.picked(ids);
        }
    }

    Column {
        id: column
        anchors.fill: parent
        spacing: 10
        // Escape from the search field or a row closes the sheet too.
        Keys.onEscapePressed: function(event) {
            event.accepted = true;
            sheet.close();
        }
        Rectangle {
            x: (parent.width - width) / 2
            width: 48
            height: 5
            radius: 2.5
            color: AppColors.outlineVariant
        }
        Item {
            width: parent.width
            height: Math.max(header.implicitHeight, doneButton.implicitHeight)
            Column {
                id: header
                anchors { left: parent.left; right: doneButton.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                spacing: 3
                Text {
                    width: parent.width
                    text: qsTr("Дополнительные вкладки")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: AppColors.surfaceForeground
                    font.pixelSize: 18
                    font.weight: Font.Black
                }
                Text {
                    width: parent.width
                    text: qsTr("Выбери категории для быстрых вкладок на главной.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 13
                }
            }
            Button {
                id: doneButton
                objectName: "extra-tabs-picker-done"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                flat: true
                text: qsTr("Готово")
                onClicked: picker.apply()
            }
        }
        // The search field and the counter head the list and scroll with it.
        // A column, not a list view's header: a bound view's header is made
        // in a context of its own, which Qt 6.4 refuses.
        AppFlickable {
            id: list
            objectName: "extra-tabs-picker-options"
            width: parent.width
            height: Math.min(list.contentHeight,
                             Math.max(120, (sheet.parent ? sheet.parent.height * 0.86 : 600) - y - buttons.height - 2 * sheet.padding - 10))
            contentHeight: listColumn.implicitHeight
            clip: true
            Column {
                id: listColumn
                width: list.width
                TextField {
                    id: search
                    objectName: "extra-tabs-picker-search"
                    width: parent.width
                    leftPadding: 40
                    placeholderText: qsTr("Найти категорию")
                    inputMethodHints: Qt.ImhNoPredictiveText
                    text: picker.searchText
                    onTextEdited: picker.searchText = search.text
                    AppIcon {
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        name: "search"
                        size: 20
                        color: AppColors.surfaceForegroundVariant
                    }
                }
                Item { width: 1; height: 10 }
                Text {
                    objectName: "extra-tabs-picker-counter"
                    width: parent.width
                    bottomPadding: 10
                    text: picker.counterText
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForeground
                    font.pixelSize: 13
                    font.weight: Font.ExtraBold
                }
                Repeater {
                    id: rows
                    model: picker.visibleOptions
                    delegate: CheckDelegate {
                        id: option
                        required property var modelData
                        objectName: "extra-tabs-option-" + option.modelData.id
                        width: listColumn.width
                        checked: picker.selectedIdList.indexOf(option.modelData.id) >= 0
                        // The check box in front of the name, not at the row's end:
                        // the row's style puts it first when mirrored; the texts are not.
                        LayoutMirroring.enabled: true
                        LayoutMirroring.childrenInherit: false
                        contentItem: Column {
                            leftPadding: option.indicator ? option.indicator.width + 12 : 0
                            Text {
                                text: qsTr(option.modelData.name)
                                textFormat: Text.PlainText
                                color: AppColors.surfaceForeground
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                            }
                            Text {
                                text: option.modelData.subtitle
                                textFormat: Text.PlainText
                                color: AppColors.surfaceForegroundVariant
                                font.pixelSize: 12
                            }
                        }
                        onToggled: {
                            const value = option.checked;
                            option.checked = Qt.binding(function() { return picker.selectedIdList.indexOf(option.modelData.id) >= 0; });
                            picker.toggle(option.modelData.id, value);
                        }
                    }
                }
                // In place of the rows when nothing matches.
                Item {
                    width: parent.width
                    height: 60
                    visible: rows.count === 0
                    Text {
                        objectName: "extra-tabs-picker-empty"
                        anchors.centerIn: parent
                        text: qsTr("Категории не найдены")
                        textFormat: Text.PlainText
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 14
                    }
                }
            }
        }
        Row {
            id: buttons
            width: parent.width
            spacing: 10
            HomeOutlinedButton {
                objectName: "extra-tabs-picker-reset"
                width: (parent.width - 10) / 2
                text: qsTr("Сбросить")
                icon.name: "restart_alt"
                onClicked: picker.reset()
            }
            Button {
                objectName: "extra-tabs-picker-apply"
                width: (parent.width - 10) / 2
                text: qsTr("Применить")
                icon.name: "check"
                highlighted: true
                onClicked: picker.apply()
            }
        }
    }
}
