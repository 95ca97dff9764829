pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Profile.Settings

// The decoration picker: a modal sheet with one tab per decoration kind, the
// kind's variants in a grid that grows six tiles at a time, and the access
// filter. It closes with the picker state's selection, or with none.
Popup {
    id: sheet
    objectName: "profileDecorPicker"
    required property ProfileDecorPickerState picker
    readonly property real screenWidth: sheet.parent ? sheet.parent.width : 0
    readonly property real screenHeight: sheet.parent ? sheet.parent.height : 0

    modal: true
    dim: true
    padding: 0
    width: Math.min(sheet.screenWidth, 980)
    height: Math.min(sheet.screenHeight, Math.max(520, Math.min(820, sheet.screenHeight * 0.88)))
    x: (sheet.screenWidth - sheet.width) / 2
    y: sheet.screenHeight - sheet.height
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // The barrier is made in this file's context: it reaches the sheet by id.
    // qmllint disable unqualified
    Overlay.modal: SheetBarrier { sheetPopup: sheet }
    // qmllint enable unqualified
    focus: true

    onOpened: tabs.forceActiveFocus()

    Connections {
        target: sheet.picker
        function onFinished() { sheet.close(); }
        function onScrollToTopRequested() { grid.positionViewAtBeginning(); }
    }

    background: SheetGround { sheetPopup: sheet }

    Rectangle {
        objectName: "decorPickerDragHandle"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10
        width: 36
        height: 4
        radius: 2
        color: AppColors.outlineVariant
        DragHandler {
            target: null
            yAxis.enabled: true
            xAxis.enabled: false
            onActiveChanged: if (!active && centroid.scenePosition.y - centroid.scenePressPosition.y > 60) sheet.close()
        }
    }

    ColumnLayout {
        anchors { fill: parent; topMargin: 24; leftMargin: 16; rightMargin: 16; bottomMargin: 12 }
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: qsTr("Оформление профиля")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: AppColors.surfaceForeground
                font.pixelSize: 20
                font.weight: Font.Black
            }
            ToolButton {
                objectName: "decorPickerClose"
                Accessible.name: qsTr("Закрыть")
                contentItem: AppIcon { name: "close"; size: 22; color: AppColors.surfaceForeground }
                onClicked: sheet.close()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Flickable {
                Layout.fillWidth: true
                Layout.preferredHeight: tabs.implicitHeight
                contentWidth: tabs.implicitWidth
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                TabBar {
                    id: tabs
                    objectName: "decorPickerTabs"
                    currentIndex: sheet.picker.selectedIndex
                    onCurrentIndexChanged: sheet.picker.onTabChanged(tabs.currentIndex)
                    Repeater {
                        model: sheet.picker.tabLabels
                        TabButton {
                            required property string modelData
                            required property int index
                            objectName: "decorPickerTab" + index
                            text: modelData
                            width: implicitWidth
                        }
                    }
                }
            }
            ToolButton {
                id: removeButton
                objectName: "decorPickerRemove"
                opacity: sheet.picker.removeEnabled ? 1 : 0.72
                Accessible.name: qsTr("Убрать текущий вариант")
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Убрать текущий вариант")
                onClicked: if (sheet.picker.removeEnabled) sheet.picker.removeCurrent()
                contentItem: Column {
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTr("Убрать")
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        color: AppColors.surfaceForeground
                        font.pixelSize: 13
                        font.weight: Font.Bold
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: sheet.picker.removeNoun
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 12
                    }
                }
            }
        }

        Item {
            id: gridHolder
            Layout.fillWidth: true
            Layout.fillHeight: true
            readonly property int columns: sheet.picker.gridColumns(gridHolder.width)
            readonly property real aspect: sheet.picker.kindName.length >= 0 ? sheet.picker.tileAspect(gridHolder.width) : 1

            AppGridView {
                id: grid
                objectName: sheet.picker.gridKey
                anchors.fill: parent
                cellWidth: Math.floor(gridHolder.width / gridHolder.columns)
                cellHeight: Math.floor(grid.cellWidth / gridHolder.aspect)
                model: sheet.picker.tiles
                keyNavigationEnabled: true
                activeFocusOnTab: false
                delegate: Item {
                    id: cell
                    required property var modelData
                    required property int index
                    width: grid.cellWidth
                    height: grid.cellHeight
                    ProfileDecorTile {
                        anchors { fill: parent; margins: 6 }
                        tileData: cell.modelData
                        kind: sheet.picker.kindName
                        picker: sheet.picker
                    }
                    Component.onCompleted: sheet.picker.tileBuilt(cell.index)
                }
                function report() {
                    sheet.picker.reportScroll(sheet.picker.selectedIndex, true, grid.contentHeight > 0,
                                              grid.contentHeight - grid.height, grid.contentY - grid.originY);
                }
                onContentYChanged: grid.report()
                onContentHeightChanged: grid.report()
                onHeightChanged: grid.report()
            }

            Text {
                objectName: "decorPickerEmpty"
                anchors.centerIn: parent
                width: parent.width - 32
                visible: sheet.picker.listLength === 0
                text: sheet.picker.emptyText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 15
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Text {
                text: qsTr("Доступ:")
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 14
            }
            Button {
                id: filterButton
                objectName: "decorPickerFilter"
                Layout.maximumWidth: 260
                text: sheet.picker.filterLabel
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Выбрать доступ")
                onClicked: filterMenu.open()
                Menu {
                    id: filterMenu
                    objectName: "decorFilterMenu"
                    y: -filterMenu.height
                    Repeater {
                        model: sheet.picker.filterOptions
                        MenuItem {
                            required property var modelData
                            objectName: modelData.exclusive ? "decorFilterExclusive" : "decorFilterAll"
                            text: modelData.label
                            checkable: true
                            checked: modelData.selected
                            onTriggered: {
                                const exclusive = modelData.exclusive === true;
                                filterMenu.close();
                                // The options are rebuilt by the choice: not while this one runs.
                                Qt.callLater(function() { sheet.picker.chooseFilter(exclusive); });
                            }
                        }
                    }
                }
            }
            Item { Layout.fillWidth: true }
        }
    }
}
