pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A TV choice: one radio row per option; choosing answers its value, the
// back key or a tap outside answers nothing.
Popup {
    id: dialog
    objectName: "tvSettingsChoiceDialog"
    property string title: ""
    property var options: []
    property string current: ""
    property bool answered: false
    signal done(var result)

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(640, parent ? parent.width - 64 : 640)
    anchors.centerIn: parent
    padding: 24
    background: Rectangle {
        radius: FormFactor.tvScaledAt(FormFactor.tvUiScale, 24, 28, 18)
        color: AppColors.dialog
    }
    onClosed: {
        if (!dialog.answered) {
            dialog.answered = true;
            dialog.done(undefined);
        }
    }

    function holds(item, root) {
        for (let p = item; p; p = p.parent) {
            if (p === root)
                return true;
        }
        return false;
    }
    function choose(value) {
        if (dialog.answered)
            return;
        dialog.answered = true;
        dialog.done(value);
        dialog.close();
    }

    FocusScope {
        implicitWidth: column.implicitWidth
        implicitHeight: column.implicitHeight
        width: dialog.availableWidth
        focus: true
        Keys.onBackPressed: dialog.close()
        Keys.onDownPressed: {
            const next = dialog.contentItem.Window.activeFocusItem.nextItemInFocusChain(true);
            if (next && dialog.holds(next, column)) next.forceActiveFocus();
        }
        Keys.onUpPressed: {
            const next = dialog.contentItem.Window.activeFocusItem.nextItemInFocusChain(false);
            if (next && dialog.holds(next, column)) next.forceActiveFocus();
        }
        Column {
            id: column
            width: parent.width
            spacing: 8
            Text {
                width: parent.width
                text: dialog.title
                color: AppColors.surfaceForeground
                font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 24, 28, 20)
                font.weight: Font.Black
                wrapMode: Text.Wrap
                bottomPadding: 8
            }
            Repeater {
                model: dialog.options
                delegate: FocusableTapCard {
                    id: choice
                    required property var modelData
                    required property int index
                    readonly property bool chosen: choice.modelData.value === dialog.current
                    objectName: "tvChoice_" + choice.modelData.value
                    width: column.width
                    padding: 14
                    focus: choice.chosen
                    focusScale: 1.03
                    tapAction: function() { dialog.choose(choice.modelData.value); }
                    Row {
                        spacing: 14
                        Rectangle {
                            width: 22
                            height: 22
                            radius: 11
                            color: "transparent"
                            border.width: 2
                            border.color: choice.chosen ? AppColors.primary : AppColors.outline
                            anchors.verticalCenter: parent.verticalCenter
                            Rectangle {
                                anchors.centerIn: parent
                                width: 10
                                height: 10
                                radius: 5
                                visible: choice.chosen
                                color: AppColors.primary
                            }
                        }
                        Text {
                            text: choice.modelData.label
                            color: AppColors.surfaceForeground
                            font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 18, 20, 15)
                            font.weight: choice.chosen ? Font.Bold : Font.Normal
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
            }
        }
    }
}
