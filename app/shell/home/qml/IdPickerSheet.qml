pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// The multi-select id picker as a bottom sheet: a search field, the options
// with their checks, the limit text when the maximum is reached. "Готово"
// answers with the chosen ids; any other close leaves the selection as it
// was.
Popup {
    id: sheet
    // What the answer is for (the screen's word for the set).
    property string target: ""
    property string title: ""
    property string searchHint: ""
    property string emptyText: ""
    property string limitText: ""
    property bool limitShown: false
    signal picked(var ids)

    readonly property IdPickerSheetState pickerState: picker
    objectName: "idPickerSheet"
    parent: Overlay.overlay
    modal: true
    width: parent ? Math.min(parent.width, 640) : 640
    // As tall as its content, within the window; the list takes half the
    // window's height.
    height: parent ? Math.min(parent.height, pickerColumn.implicitHeight + sheet.topPadding + sheet.bottomPadding) : 600
    x: parent ? (parent.width - width) / 2 : 0
    y: (parent ? parent.height - height : 0) + sheetDrag.offset
    padding: 16
    // Typed loosely: qmllint knows Qt.inputMethod only as a QObject.
    readonly property var inputMethod: Qt.inputMethod
    // Grows by the on-screen keyboard, so the buttons stay above it.
    bottomPadding: sheet.padding + (sheet.inputMethod.visible ? sheet.inputMethod.keyboardRectangle.height : 0)
    // Rounded at the top only: the sheet stands on the window's bottom edge.
    background: SheetGround {
        sheetPopup: sheet
        radius: 26
        plainColor: AppColors.surface
    }

    function ask(request) {
        sheet.target = request.target || "";
        sheet.title = request.title;
        sheet.searchHint = request.searchHint;
        sheet.emptyText = request.emptyText;
        sheet.limitText = request.limitText;
        sheet.limitShown = false;
        picker.options = request.options || [];
        picker.maxSelected = request.maxSelected || 5;
        picker.begin(request.selected || []);
        search.text = "";
        sheet.open();
    }

    // Under the content: drags that no control or list takes move the sheet.
    Item {
        anchors.fill: parent
        z: -1
        SheetDragDismiss {
            id: sheetDrag
            objectName: "idPickerSheetDrag"
            sheetPopup: sheet
        }
    }

    IdPickerSheetState { id: picker }

    Column {
        id: pickerColumn
        width: parent.width
        spacing: 10
        Rectangle {
            x: (parent.width - width) / 2
            width: 44
            height: 5
            radius: 2.5
            color: AppColors.outlineVariant
        }
        Item {
            id: doneRow
            width: parent.width
            height: doneButton.implicitHeight
            Text {
                objectName: "idPickerTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - doneButton.width - 8
                text: qsTr(sheet.title)
                color: AppColors.surfaceForeground
                font.pixelSize: 18
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            Button {
                id: doneButton
                objectName: "idPickerDone"
                anchors.right: parent.right
                flat: true
                text: qsTr("Готово")
                onClicked: sheet.answer()
            }
        }
        TextField {
            id: search
            objectName: "idPickerSearch"
            width: parent.width
            leftPadding: 40
            rightPadding: clearSearch.visible ? 44 : 12
            placeholderText: qsTr(sheet.searchHint)
            inputMethodHints: Qt.ImhNoPredictiveText
            EnterKey.type: Qt.EnterKeyDone
            onTextChanged: picker.query = search.text
            onAccepted: search.focus = false
            AppIcon {
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 20
                color: AppColors.surfaceForegroundVariant
            }
            ToolButton {
                id: clearSearch
                objectName: "idPickerSearchClear"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: search.text.length > 0
                contentItem: AppIcon { name: "close"; size: 18; color: AppColors.surfaceForegroundVariant }
                onClicked: search.text = ""
            }
        }
        ListView {
            id: list
            objectName: "idPickerOptions"
            width: parent.width
            height: sheet.parent ? Math.max(120, Math.min(sheet.parent.height * 0.5,
                                                          sheet.parent.height - 2 * sheet.padding - 5 - doneRow.height
                                                          - search.height - buttons.height - 40))
                                 : 300
            clip: true
            model: picker.shownOptions
            delegate: CheckDelegate {
                id: option
                required property var modelData
                objectName: "id-picker-option-" + option.modelData.id
                width: list.width
                // The box first, then the name: the style's row puts the box
                // at its end unless mirrored; the name itself stays unmirrored.
                LayoutMirroring.enabled: true
                LayoutMirroring.childrenInherit: false
                text: option.modelData.name
                checked: option.modelData.checked
                onClicked: {
                    if (!picker.toggle(option.modelData.id)) {
                        sheet.limitShown = true;
                        AppToast.showText(sheet.contentItem, sheet.limitText);
                    }
                    option.checked = Qt.binding(() => option.modelData.checked);
                }
            }
            Text {
                anchors.centerIn: parent
                visible: list.count === 0
                text: sheet.emptyText
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 14
            }
        }
        Row {
            id: buttons
            width: parent.width
            spacing: 10
            HomeOutlinedButton {
                objectName: "idPickerClear"
                width: (parent.width - 10) / 2
                text: qsTr("Очистить")
                onClicked: {
                    picker.clear();
                    sheet.limitShown = false;
                }
            }
            Button {
                objectName: "idPickerApply"
                width: (parent.width - 10) / 2
                text: qsTr("Применить")
                highlighted: true
                onClicked: sheet.answer()
            }
        }
    }

    function answer() {
        const ids = picker.selected;
        sheet.close();
        sheet.picked(ids);
    }
}
