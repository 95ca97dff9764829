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
    height: parent ? parent.height * 0.86 : 600
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 16
    background: Rectangle { color: AppColors.surface; radius: 26 }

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

    IdPickerSheetState { id: picker }

    Column {
        anchors.fill: parent
        spacing: 10
        Text {
            text: qsTr(sheet.title)
            color: AppColors.surfaceForeground
            font.pixelSize: 18
            font.weight: Font.Bold
        }
        TextField {
            id: search
            objectName: "idPickerSearch"
            width: parent.width
            placeholderText: qsTr(sheet.searchHint)
            onTextChanged: picker.query = search.text
        }
        Text {
            objectName: "idPickerLimit"
            visible: sheet.limitShown
            width: parent.width
            wrapMode: Text.Wrap
            text: sheet.limitText
            color: AppColors.primary
            font.pixelSize: 13
        }
        ListView {
            id: list
            objectName: "idPickerOptions"
            width: parent.width
            height: parent.height - y - buttons.height - 10
            clip: true
            model: picker.shownOptions
            delegate: CheckDelegate {
                id: option
                required property var modelData
                objectName: "id-picker-option-" + option.modelData.id
                width: list.width
                text: option.modelData.name
                checked: option.modelData.checked
                onClicked: sheet.limitShown = !picker.toggle(option.modelData.id)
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
            anchors.right: parent.right
            spacing: 8
            Button {
                text: qsTr("Сбросить")
                onClicked: {
                    picker.clear();
                    sheet.limitShown = false;
                }
            }
            Button {
                objectName: "idPickerDone"
                text: qsTr("Готово")
                onClicked: {
                    const ids = picker.selected;
                    sheet.close();
                    sheet.picked(ids);
                }
            }
        }
    }
}
