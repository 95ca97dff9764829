import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.MyList

// The search field of the my-list screen, or on TV a button opening the TV
// search dialog.
Item {
    id: control
    required property MyListControlsState controls
    property bool compact: false
    readonly property var palette: MyListPalette.of(AppColors.dark, AppColors.primary)
    readonly property real controlHeight: control.compact ? 42 : 48
    readonly property real cornerRadius: control.compact ? 16 : 20
    property alias tvButtonItem: tvButton
    signal tvSearchRequested()

    implicitHeight: control.controlHeight

    function syncField() {
        if (control.controls.searchFieldNeedsReset(field.text, field.activeFocus)) {
            field.text = control.controls.effectiveSearchText
            field.cursorPosition = field.text.length
            field.deselect()
        }
    }
    Connections {
        target: control.controls
        function onEffectiveChanged() { control.syncField() }
    }
    Component.onCompleted: control.syncField()

    TextField {
        id: field
        objectName: "myListSearchField"
        visible: !control.controls.tv
        anchors.fill: parent
        placeholderText: qsTr("Поиск по тайтлам в списке")
        leftPadding: 40
        rightPadding: clearButton.visible ? 40 : 12
        inputMethodHints: Qt.ImhNoPredictiveText
        color: control.palette.text
        placeholderTextColor: control.palette.mutedText
        background: Rectangle {
            radius: control.cornerRadius
            color: control.palette.surface
            border.width: 1
            border.color: field.activeFocus ? control.palette.accent : control.palette.border
        }
        onTextEdited: control.controls.applySearchText(field.text)
        onAccepted: control.controls.applySearchText(field.text, true)

        AppIcon {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            size: 20
            color: control.palette.mutedText
        }
        ToolButton {
            id: clearButton
            objectName: "myListSearchClear"
            visible: control.controls.effectiveSearchText !== ""
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            ToolTip.visible: clearButton.hovered
            ToolTip.text: qsTr("Очистить")
            contentItem: AppIcon {
                name: "close"
                size: 18
                color: control.palette.mutedText
            }
            onClicked: {
                field.text = ""
                control.controls.applySearchText("", true)
                field.focus = false
            }
        }
    }

    Rectangle {
        id: tvButton
        objectName: "tvMyListSearch"
        visible: control.controls.tv
        anchors.fill: parent
        activeFocusOnTab: true
        radius: control.cornerRadius
        scale: tvButton.activeFocus ? 1.005 : 1
        color: tvButton.activeFocus ? control.palette.selectedFill : control.palette.surface
        border.width: tvButton.activeFocus ? 2 : 1
        border.color: tvButton.activeFocus ? control.palette.accent : control.palette.border
        Keys.onReturnPressed: control.tvSearchRequested()
        Keys.onEnterPressed: control.tvSearchRequested()
        TapHandler {
            onTapped: control.tvSearchRequested()
        }
        Row {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 24
            spacing: 8
            AppIcon {
                name: "search"
                size: 20
                color: control.palette.mutedText
            }
            Text {
                width: parent.width - 56
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                readonly property bool empty: control.controls.effectiveSearchText === ""
                text: empty ? qsTr("Поиск по тайтлам в списке") : control.controls.effectiveSearchText
                color: empty ? control.palette.mutedText : control.palette.text
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
            }
            AppIcon {
                name: "keyboard"
                size: 20
                color: control.palette.mutedText
            }
        }
    }
}
