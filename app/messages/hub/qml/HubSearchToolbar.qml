import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui

// The hub's bar above a page: a label with its icon, or the search field,
// the search button and the trailing buttons of the page. The dialogs and
// the friends toolbars are this bar with their own texts and buttons.
Rectangle {
    id: bar
    // The view keys: "<prefix>label", "<prefix>search", "<prefix>clear_search"...
    property string keyPrefix: "toolbar_"
    property string labelText
    property string labelIcon: "tune"
    property string placeholder
    property string fieldObjectName
    property string labelObjectName: "toolbarLabelText"
    property var controller: null
    property string query
    property bool searchOpen: false
    readonly property bool expanded: bar.searchOpen || bar.query !== ""
    default property alias trailing: trailingRow.data

    signal openSearch()
    signal clearOrHideSearch()
    signal fieldFocusChanged(bool hasFocus)

    function focusField() { field.forceActiveFocus() }
    function dropFieldFocus() { field.focus = false }

    // 1 while the search shows, 0 while the label does: the two fade and
    // change their width over 220 ms, each coming in on an ease-out and going
    // out on the reverse of an ease-in (the same curve either way).
    property real searchShown: bar.expanded ? 1 : 0
    Behavior on searchShown {
        enabled: MotionPolicy.animationsEnabled
        NumberAnimation { duration: 220; easing.type: Easing.OutCubic }
    }

    implicitHeight: 52
    radius: 16
    // Over the app's backdrop the panel takes the theme's overlay colour.
    color: bar.AppScopes.hasAppBackdrop ? AppColors.themedOverlay(AppColors.dark, 0.72, 0.8) : AppColors.card
    border.width: bar.expanded ? 1.5 : 1
    border.color: bar.expanded ? Qt.alpha(AppColors.primary, 0.6) : AppColors.outlineVariant
    Behavior on border.width {
        enabled: MotionPolicy.animationsEnabled
        NumberAnimation { duration: 240; easing.type: Easing.OutCubic }
    }
    Behavior on border.color {
        enabled: MotionPolicy.animationsEnabled
        ColorAnimation { duration: 240; easing.type: Easing.OutCubic }
    }

    Item {
        id: labelLayer
        objectName: bar.keyPrefix + "label"
        visible: !bar.expanded || opacity > 0
        opacity: 1 - bar.searchShown
        anchors.left: parent.left
        anchors.leftMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        width: labelRow.implicitWidth * labelLayer.opacity
        height: labelRow.implicitHeight
        clip: bar.searchShown > 0
        Row {
            id: labelRow
            spacing: 4
            Rectangle {
                width: 42
                height: 42
                radius: 21
                color: Qt.alpha(AppColors.primary, 0.12)
                AppIcon {
                    anchors.centerIn: parent
                    name: bar.labelIcon
                    size: 20
                    color: AppColors.primaryText
                }
            }
            Text {
                objectName: bar.labelObjectName
                anchors.verticalCenter: parent.verticalCenter
                text: bar.labelText
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 15
                font.weight: Font.Bold
                elide: Text.ElideRight
                width: Math.max(0, bar.width - 160)
            }
        }
    }
    Rectangle {
        objectName: bar.keyPrefix + "search"
        // Shown at once, so the field can take the focus on its first frame.
        visible: bar.expanded || opacity > 0
        opacity: bar.searchShown
        x: 6
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, buttons.x - 12) * bar.searchShown
        clip: bar.searchShown < 1
        height: 44
        radius: 14
        color: AppColors.inputFill
        AppIcon {
            id: searchIcon
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            size: 20
            color: AppColors.surfaceForegroundVariant
        }
        TextField {
            id: field
            objectName: bar.fieldObjectName
            anchors.left: searchIcon.right
            anchors.leftMargin: 6
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            placeholderText: bar.placeholder
            color: AppColors.surfaceForeground
            background: null
            inputMethodHints: Qt.ImhNoPredictiveText
            text: bar.controller ? bar.controller.text : ""
            onTextEdited: {
                if (bar.controller)
                    bar.controller.updateFromView(field.text, field.cursorPosition, field.selectionStart,
                                                  field.selectionEnd)
            }
            onActiveFocusChanged: bar.fieldFocusChanged(field.activeFocus)
        }
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        HubIconButton {
            objectName: bar.expanded ? bar.keyPrefix + "clear_search" : bar.keyPrefix + "open_search"
            switchDuration: 180
            glyph: bar.expanded ? (bar.query !== "" ? "clear" : "close") : "search"
            tip: bar.expanded ? (bar.query !== "" ? qsTr("Очистить") : qsTr("Скрыть поиск")) : qsTr("Поиск")
            onClicked: bar.expanded ? bar.clearOrHideSearch() : bar.openSearch()
        }
        Row {
            id: trailingRow
            spacing: 2
        }
    }
}
