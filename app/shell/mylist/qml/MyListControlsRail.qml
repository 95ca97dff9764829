pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.MyList

// The desktop rail: closed, status buttons; open, the statuses and the list's controls.
Rectangle {
    id: rail
    objectName: "my-list-desktop-controls-rail"
    required property MyListControlsState controls
    property var tabs: []
    property int selectedIndex: 0
    property bool expanded: true
    signal expandRequested(bool open)
    signal statusSelected(int index)

    width: rail.expanded ? 344 : 60
    // Opening and closing slide; a rail that comes with a wider window
    // stands at its width at once (its width then rises from 0).
    Behavior on width {
        enabled: rail.visible && rail.width > 0
        NumberAnimation { duration: 220; easing.type: Easing.OutCubic }
    }
    color: AppColors.card
    clip: true
    Rectangle {
        width: 1
        height: parent.height
        color: AppColors.outlineVariant
    }

    Column {
        objectName: "my-list-rail-closed"
        visible: !rail.expanded
        x: 9
        y: 14
        spacing: 10
        ToolButton {
            objectName: "my-list-rail-open"
            width: 42
            height: 42
            icon.source: ""
            text: "tune"
            font.family: "Material Icons"
            font.pixelSize: 22
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Открыть панель списка")
            onClicked: rail.expandRequested(true)
        }
        Repeater {
            model: rail.tabs
            delegate: ToolButton {
                required property var modelData
                required property int index
                width: 42
                height: 42
                checked: index === rail.selectedIndex
                text: modelData.icon
                font.family: "Material Icons"
                font.pixelSize: 22
                ToolTip.visible: hovered
                ToolTip.text: modelData.label
                onClicked: rail.statusSelected(index)
            }
        }
    }
    Text {
        visible: !rail.expanded
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 60
        rotation: -90
        text: qsTr("Фильтр")
        textFormat: Text.PlainText
        color: AppColors.surfaceForegroundVariant
    }

    Flickable {
        visible: rail.expanded
        anchors.fill: parent
        anchors.margins: 16
        contentHeight: body.height
        clip: true
        Column {
            id: body
            width: 312
            spacing: 10
            Item {
                width: parent.width
                height: 46
                Rectangle {
                    id: tuneTile
                    width: 42
                    height: 42
                    radius: 12
                    color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.16)
                    AppIcon {
                        anchors.centerIn: parent
                        name: "tune"
                        size: 22
                        color: AppColors.primaryText
                    }
                }
                Column {
                    anchors.left: tuneTile.right
                    anchors.leftMargin: 10
                    anchors.right: collapse.left
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        width: parent.width
                        text: qsTr("Мой список")
                        textFormat: Text.PlainText
                        font.pixelSize: 16
                        font.weight: Font.Bold
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                        color: AppColors.surfaceForeground
                    }
                    Text {
                        width: parent.width
                        text: rail.tabs.length > rail.selectedIndex ? rail.tabs[rail.selectedIndex].label : ""
                        textFormat: Text.PlainText
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                        color: AppColors.surfaceForegroundVariant
                    }
                }
                ToolButton {
                    id: collapse
                    objectName: "my-list-rail-collapse"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: "keyboard_double_arrow_right"
                    font.family: "Material Icons"
                    font.pixelSize: 20
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Свернуть панель")
                    onClicked: rail.expandRequested(false)
                }
            }
            Row {
                spacing: 6
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "list"
                    size: 18
                    color: AppColors.surfaceForegroundVariant
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Раздел")
                    textFormat: Text.PlainText
                    font.weight: Font.Bold
                    color: AppColors.surfaceForegroundVariant
                }
            }
            Repeater {
                model: rail.tabs
                delegate: FocusableTapCard {
                    id: statusRow
                    required property var modelData
                    required property int index
                    readonly property bool selected: statusRow.index === rail.selectedIndex
                    objectName: "my-list-desktop-status-" + statusRow.modelData.code
                    width: body.width
                    height: 46
                    borderRadius: 12
                    tapAction: function() { rail.statusSelected(statusRow.index); }
                    Rectangle {
                        anchors.fill: parent
                        radius: 12
                        color: statusRow.selected ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.14)
                                                  : "transparent"
                        Behavior on color { ColorAnimation { duration: 200 } }
                    }
                    Rectangle {
                        id: statusTile
                        x: 6
                        anchors.verticalCenter: parent.verticalCenter
                        width: 34
                        height: 34
                        radius: 10
                        color: AppColors.surfaceNeutral
                        AppIcon {
                            anchors.centerIn: parent
                            name: statusRow.modelData.icon
                            size: 20
                            color: statusRow.selected ? AppColors.primaryText : AppColors.surfaceForeground
                        }
                    }
                    Text {
                        anchors.left: statusTile.right
                        anchors.leftMargin: 10
                        anchors.right: tick.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: statusRow.modelData.label
                        textFormat: Text.PlainText
                        font.weight: statusRow.selected ? Font.Bold : Font.Normal
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                        color: AppColors.surfaceForeground
                    }
                    AppIcon {
                        id: tick
                        anchors.right: parent.right
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        name: "check"
                        size: 18
                        color: AppColors.primaryText
                        opacity: statusRow.selected ? 1 : 0
                        Behavior on opacity { NumberAnimation { duration: 160 } }
                    }
                }
            }
            Item { width: 1; height: 2 }
            Row {
                spacing: 6
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "filter_list"
                    size: 18
                    color: AppColors.surfaceForegroundVariant
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Фильтр и вид списка")
                    textFormat: Text.PlainText
                    font.weight: Font.Bold
                    color: AppColors.surfaceForegroundVariant
                }
            }
            Column {
                objectName: "my-list-desktop-filter-panel"
                width: body.width
                spacing: 8
                MyListSearchControl {
                    width: parent.width
                    controls: rail.controls
                    compact: true
                }
                Row {
                    spacing: 8
                    MyListSortControl {
                        width: body.width - layoutControl.width - 8
                        controls: rail.controls
                        compact: true
                    }
                    MyListLayoutModeControl {
                        id: layoutControl
                        compact: true
                    }
                }
            }
            Rectangle {
                width: body.width
                height: hint.implicitHeight + 20
                radius: 12
                color: AppColors.surfaceNeutral
                AppIcon {
                    id: sparkle
                    x: 10
                    y: 10
                    name: "auto_awesome"
                    size: 18
                    color: AppColors.primaryText
                }
                Text {
                    id: hint
                    anchors.left: sparkle.right
                    anchors.leftMargin: 8
                    y: 10
                    width: parent.width - 20 - sparkle.width - 8
                    text: qsTr("В режиме 3+ сетка на больших мониторах автоматически расширяется до 5–6 карточек.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: AppColors.surfaceForegroundVariant
                }
            }
        }
    }
}
