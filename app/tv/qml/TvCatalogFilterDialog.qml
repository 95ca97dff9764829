pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Tv

// The TV catalog's filter: six rows of chips over a copy of the filter;
// "Применить" answers true, "Закрыть" and the back key false.
Popup {
    id: dialog
    objectName: "tvCatalogFilterDialog"
    property TvCatalogFilterDialogState dialogState: null
    signal done(var result)

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    readonly property real roomWidth: parent ? parent.width - 64 : 1320
    readonly property real roomHeight: parent ? parent.height - 64 : 880
    width: Math.min(1320, roomWidth)
    height: Math.min(880, roomHeight)
    anchors.centerIn: parent
    padding: 24
    background: Rectangle {
        radius: FormFactor.tvScaledAt(FormFactor.tvUiScale, 24, 28, 18)
        color: AppColors.dialog
    }
    onClosed: dialog.done(false)

    function apply() {
        dialog.done(true);
        dialog.close();
    }

    // A child, not the deferred contentItem: the rows below carry ids.
    FocusScope {
        objectName: "tvCatalogFilterContent"
        anchors.fill: parent
        readonly property Popup popup: dialog
        focus: true
        Keys.onBackPressed: dialog.close()
        Text {
            id: title
            text: qsTr("Фильтр каталога")
            color: AppColors.surfaceForeground
            font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 26, 30, 20)
            font.weight: Font.Black
        }
        Flickable {
            id: scroller
            anchors.top: title.bottom
            anchors.topMargin: 18
            anchors.bottom: buttons.top
            anchors.bottomMargin: 18
            width: parent.width
            contentHeight: sections.implicitHeight
            clip: true
            Column {
                id: sections
                width: scroller.width
                spacing: 18
                Repeater {
                    model: [TvCatalogFilterDialogState.Excluded, TvCatalogFilterDialogState.Themes,
                        TvCatalogFilterDialogState.Genres, TvCatalogFilterDialogState.Year,
                        TvCatalogFilterDialogState.Rating, TvCatalogFilterDialogState.Sort]
                    delegate: TvFilterSection {
                        id: section
                        required property int modelData
                        required property int index
                        objectName: "tvFilterSection" + index
                        width: sections.width
                        focus: index === 0
                        heading: dialog.dialogState ? dialog.dialogState.sectionTitle(modelData) : ""
                        chips: dialog.dialogState && dialog.dialogState.revision >= 0
                               ? dialog.dialogState.chips(modelData) : []
                        onChosen: (chipIndex) => dialog.dialogState.choose(section.modelData, chipIndex)
                        onActiveFocusChanged: if (activeFocus) scroller.contentY = Math.max(0, Math.min(y, scroller.contentHeight - scroller.height))
                    }
                }
            }
        }
        Flow {
            id: buttons
            anchors.bottom: parent.bottom
            width: parent.width
            spacing: 12
            TvActionButton {
                objectName: "tvFilterReset"
                text: qsTr("Сбросить")
                iconName: "restart_alt"
                onClicked: dialog.dialogState.reset()
            }
            TvActionButton {
                objectName: "tvFilterApply"
                text: qsTr("Применить")
                iconName: "check"
                onClicked: dialog.apply()
            }
            TvActionButton {
                objectName: "tvFilterClose"
                text: qsTr("Закрыть")
                iconName: "close"
                onClicked: dialog.close()
            }
        }
    }
}
