import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui

// One text field of the sign-in sheet over a TextFieldController: label,
// leading icon, an eye button for hidden fields and an optional trailing
// button. On TV it trims on submit (unless told not to) and moves on.
TextField {
    id: field
    property var controller
    property string label
    property string iconName
    property bool hidden: false
    property bool obscured: true
    property bool tv: false
    property bool trimOnSubmit: true
    // The next field's label on TV; "" for none.
    property string nextLabel
    property var submitAction: null
    property var toggleObscureAction: null
    property string trailingIcon
    property string trailingTip
    property var trailingAction: null
    property bool trailingEnabled: true
    property var focusNext: null
    // Off TV, the "next" input action: Enter moves on to the next control.
    property bool actionNext: false

    placeholderText: label
    echoMode: hidden && (obscured || tv) ? TextInput.Password : TextInput.Normal
    passwordCharacter: "•"
    leftPadding: 44
    rightPadding: (tv || hidden || trailingIcon !== "") ? 44 : 14
    topPadding: 14
    bottomPadding: 14
    font.pixelSize: 15
    color: AppColors.surfaceForeground
    placeholderTextColor: AppColors.surfaceForegroundVariant
    selectionColor: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, AppColors.dark ? 0.24 : 0.20)
    Layout.fillWidth: true
    background: Rectangle {
        radius: 16
        color: AppColors.inputFill
        border.width: field.activeFocus ? 1.4 : 1
        border.color: field.activeFocus ? AppColors.primary : AppColors.outlineVariant
    }

    function pushToController() {
        if (controller) controller.updateFromView(text, cursorPosition, selectionStart, selectionEnd)
    }
    function pullFromController() {
        if (!controller) return
        text = controller.text
        cursorPosition = controller.cursorPosition
    }
    Component.onCompleted: pullFromController()
    onTextChanged: pushToController()
    onCursorPositionChanged: pushToController()
    onSelectionStartChanged: pushToController()
    onSelectionEndChanged: pushToController()
    Connections {
        target: field.controller
        function onReplaced() { field.pullFromController() }
    }

    // The next stop of the Tab chain past this field's own buttons.
    function focusNextControl() {
        const own = field.objectName + "-"
        let item = field.nextItemInFocusChain(true)
        while (item && item !== field && item.objectName.startsWith(own)) item = item.nextItemInFocusChain(true)
        if (item && item !== field) item.forceActiveFocus(Qt.TabFocusReason)
    }

    onAccepted: {
        if (!tv && actionNext) {
            focusNextControl()
            return
        }
        if (tv) {
            if (trimOnSubmit && controller) controller.trimText()
            const next = field.focusNext
            if (nextLabel !== "" && typeof next === "function" && next(nextLabel)) return
            field.focus = false
        }
        const submit = field.submitAction
        if (typeof submit === "function") submit()
    }

    AppIcon {
        name: field.iconName
        size: 20
        color: AppColors.surfaceForegroundVariant
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
    }
    AppIcon {
        id: eye
        objectName: field.objectName + "-eye"
        visible: field.hidden && !field.tv
        name: field.obscured ? "visibility" : "visibility_off"
        size: 20
        color: AppColors.surfaceForegroundVariant
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        function toggle() {
            const action = field.toggleObscureAction
            if (typeof action === "function") action()
        }
        activeFocusOnTab: eye.visible
        Keys.onReturnPressed: (event) => { eye.toggle(); event.accepted = true }
        Keys.onEnterPressed: (event) => { eye.toggle(); event.accepted = true }
        Keys.onSpacePressed: (event) => { eye.toggle(); event.accepted = true }
        FocusRing { shown: eye.activeFocus }
        TapHandler { onTapped: eye.toggle() }
    }
    AppIcon {
        visible: field.tv
        name: field.hidden ? "lock" : "keyboard"
        size: 20
        color: AppColors.surfaceForegroundVariant
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
    }
    AppIcon {
        id: trailing
        objectName: field.objectName + "-trailing"
        visible: field.trailingIcon !== "" && !field.tv && !field.hidden
        name: field.trailingIcon
        size: 20
        color: field.trailingEnabled ? AppColors.primaryText : AppColors.surfaceForegroundVariant
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        ToolTip.text: field.trailingTip
        ToolTip.visible: field.trailingTip !== "" && trailingHover.hovered
        HoverHandler { id: trailingHover }
        function run() {
            const action = field.trailingAction
            if (field.trailingEnabled && typeof action === "function") action()
        }
        activeFocusOnTab: trailing.visible
        Keys.onReturnPressed: (event) => { trailing.run(); event.accepted = true }
        Keys.onEnterPressed: (event) => { trailing.run(); event.accepted = true }
        Keys.onSpacePressed: (event) => { trailing.run(); event.accepted = true }
        FocusRing { shown: trailing.activeFocus }
        TapHandler { onTapped: trailing.run() }
    }
}
