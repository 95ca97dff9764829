import QtQuick
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui

// Text selection in the accent at the theme's opacity. Tab and Shift+Tab
// move on to the next or previous control as from any field: no text here
// wants a tab character, and a keyboard user would be kept in the field.
Basic.TextArea {
    id: control
    color: AppColors.surfaceForeground
    placeholderTextColor: AppColors.surfaceForegroundVariant
    selectionColor: AppColors.selection
    selectedTextColor: AppColors.surfaceForeground

    function moveFocus(forward: bool) {
        const next = control.nextItemInFocusChain(forward);
        if (next && next !== control)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason);
    }
    Keys.onTabPressed: event => {
        event.accepted = true;
        control.moveFocus(true);
    }
    Keys.onBacktabPressed: event => {
        event.accepted = true;
        control.moveFocus(false);
    }
}
