pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// "Фильтр аниме": the filter of phones, tablets and an offline desktop, on a
// working copy. "Применить" hands the copy back; the handle, a drag down or
// a tap outside close it with nothing.
Popup {
    id: sheet
    property CatalogScreenState screenState: null
    property real maxHeight: parent ? parent.height * 0.92 : 720
    readonly property AnimeFilterSheetState sheetState: working

    objectName: "animeFilterSheet"
    parent: Overlay.overlay
    modal: true
    width: parent ? Math.min(parent.width, 720) : 720
    height: Math.min(sheet.maxHeight, content.implicitHeight + 40)
    x: parent ? (parent.width - width) / 2 : 0
    y: (parent ? parent.height - height : 0) + sheetDrag.offset
    padding: 16
    topPadding: 10
    // Typed loosely: qmllint knows Qt.inputMethod only as a QObject.
    readonly property var inputMethod: Qt.inputMethod
    // Grows by the on-screen keyboard, so the buttons stay above it.
    bottomPadding: sheet.padding + (sheet.inputMethod.visible ? sheet.inputMethod.keyboardRectangle.height : 0)
    // Rounded at the top only: the sheet stands on the window's bottom edge.
    background: SheetGround {
        sheetPopup: sheet
        radius: 24
        plainColor: AppColors.surface
    }

    function ask(maxHeight) {
        if (maxHeight > 0)
            sheet.maxHeight = maxHeight;
        if (sheet.screenState)
            sheet.screenState.beginFilterSheet(working);
        sheet.open();
    }

    // Under the content: drags that no control or list takes move the sheet.
    Item {
        anchors.fill: parent
        z: -1
        SheetDragDismiss {
            id: sheetDrag
            objectName: "animeFilterSheetDrag"
            sheetPopup: sheet
        }
    }

    AnimeFilterSheetState {
        id: working
        onPickerRequested: picker => groupPicker.ask(picker)
        onApplied: {
            sheet.close();
            if (sheet.screenState)
                sheet.screenState.takeFilterSheetResult(working);
        }
    }
    IdPickerSheet {
        id: groupPicker
        onPicked: ids => working.takePicked(groupPicker.target, ids)
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true
        // A sheet that fits leaves drags to the sheet itself.
        Binding {
            target: scroller.contentItem
            property: "interactive"
            value: content.implicitHeight > scroller.height
        }
        Column {
            id: content
            width: scroller.availableWidth
            spacing: 14
            Rectangle {
                objectName: "animeFilterSheetHandle"
                x: (parent.width - width) / 2
                width: 44
                height: 5
                radius: 2.5
                color: AppColors.outlineVariant
                TapHandler {
                    onTapped: sheet.close()
                }
            }
            Text {
                objectName: "animeFilterSheetTitle"
                text: qsTr("Фильтр аниме")
                color: AppColors.surfaceForeground
                font.pixelSize: 22
                font.weight: Font.Black
            }
            CatalogFilterControls {
                width: parent.width
                sheet: true
                editor: working
            }
            Row {
                width: parent.width
                spacing: 10
                HomeOutlinedButton {
                    objectName: "animeFilterSheetReset"
                    width: (parent.width - 10) / 2
                    text: qsTr("Сбросить")
                    onClicked: working.reset()
                }
                Button {
                    objectName: "animeFilterSheetApply"
                    width: (parent.width - 10) / 2
                    text: qsTr("Применить")
                    highlighted: true
                    onClicked: working.apply()
                }
            }
        }
    }
}
