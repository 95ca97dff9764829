import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui

// A labelled field of the creation sheet with an optional caption. `edited`
// fires on the user's own changes only.
ColumnLayout {
    id: field
    property string label
    property string hint
    property string caption
    property string text
    property int maximumLength: 32767
    property var validator: null
    property int inputMethodHints: Qt.ImhNone
    property bool multiline: false
    property string fieldName
    readonly property Item input: field.multiline ? area : line
    signal edited(string text)

    spacing: 6
    Text {
        text: field.label
        textFormat: Text.PlainText
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: AppColors.surfaceForegroundVariant
        Layout.fillWidth: true
        elide: Text.ElideRight
    }
    TextField {
        id: line
        objectName: field.fieldName
        visible: !field.multiline
        Layout.fillWidth: true
        text: field.text
        placeholderText: field.hint
        maximumLength: field.maximumLength
        validator: field.validator
        inputMethodHints: field.inputMethodHints
        selectByMouse: true
        onTextEdited: field.edited(line.text)
    }
    ScrollView {
        visible: field.multiline
        Layout.fillWidth: true
        Layout.preferredHeight: 76
        background: Rectangle {
            radius: 16
            color: AppColors.inputFill
            border.width: area.activeFocus ? 1.4 : 1
            border.color: area.activeFocus ? AppColors.primary : AppColors.outlineVariant
        }
        TextArea {
            id: area
            objectName: field.fieldName
            text: field.text
            placeholderText: field.hint
            wrapMode: TextEdit.Wrap
            leftPadding: 14
            rightPadding: 14
            background: null
            selectByMouse: true
            color: AppColors.surfaceForeground
            placeholderTextColor: AppColors.surfaceForegroundVariant
            KeyNavigation.priority: KeyNavigation.BeforeItem
            Keys.onTabPressed: (event) => { area.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason); event.accepted = true; }
            Keys.onBacktabPressed: (event) => { area.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason); event.accepted = true; }
            onTextChanged: {
                if (area.activeFocus && area.text !== field.text)
                    field.edited(area.text);
            }
        }
    }
    Text {
        visible: field.caption !== ""
        text: field.caption
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: AppColors.surfaceForegroundVariant
        Layout.fillWidth: true
        wrapMode: Text.Wrap
    }
}
