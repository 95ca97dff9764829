pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Tv

// The TV home's buttons row: the two sections, the filter and the refresh.
// Arrow keys go to the state's row handler first.
Item {
    id: row
    required property TvHomeScreenState homeState
    readonly property real gap: FormFactor.tvScaledAt(FormFactor.tvUiScale, 16, 22, 12)
    readonly property real buttonHeight: FormFactor.tvScaledAt(FormFactor.tvUiScale, 56, 64, 44)

    objectName: "tvHomeButtonsRow"
    implicitHeight: row.buttonHeight

    function button(name) {
        const all = [catalogButton, chinaButton, filterButton, refreshButton];
        for (let i = 0; i < all.length; ++i) {
            if (all[i].objectName === name)
                return all[i];
        }
        return null;
    }

    component SectionButton: FocusableTapCard {
        id: sectionButton
        property string label: ""
        property bool chosen: false
        height: row.buttonHeight
        width: sectionLabel.implicitWidth + 2 * FormFactor.tvScaledAt(FormFactor.tvUiScale, 26, 30, 18)
        borderRadius: 22
        focusScale: 1.03
        Keys.onPressed: (event) => {
            if (row.homeState.onRowKey(sectionButton.objectName, event.key))
                event.accepted = true;
        }
        Rectangle {
            anchors.fill: parent
            radius: 18
            color: sectionButton.chosen
                   ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.18) : AppColors.surface
            border.width: 1.4
            border.color: sectionButton.chosen ? AppColors.primary : AppColors.outlineVariant
            Behavior on color { ColorAnimation { duration: 150 } }
            Behavior on border.color { ColorAnimation { duration: 150 } }
        }
        Text {
            id: sectionLabel
            anchors.centerIn: parent
            text: sectionButton.label
            font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 18, 20, 15)
            font.weight: sectionButton.chosen ? Font.ExtraBold : Font.Bold
            color: sectionButton.chosen ? AppColors.primaryText : AppColors.surfaceForeground
        }
    }

    SectionButton {
        id: catalogButton
        objectName: "tvHomeCatalog"
        label: qsTr("Каталог")
        chosen: row.homeState.section === row.homeState.catalogSection
        tapAction: function() { row.homeState.selectSectionFrom(row.homeState.catalogSection, "tvHomeCatalog"); }
    }
    SectionButton {
        id: chinaButton
        objectName: "tvHomeChina"
        x: catalogButton.width + row.gap
        label: qsTr("Китай")
        chosen: row.homeState.section === row.homeState.chinaSection
        tapAction: function() { row.homeState.selectSectionFrom(row.homeState.chinaSection, "tvHomeChina"); }
    }
    FocusableTapCard {
        id: filterButton
        objectName: "tvHomeFilter"
        x: refreshButton.x - row.gap - filterButton.width
        height: row.buttonHeight
        width: filterRow.implicitWidth + 2 * FormFactor.tvScaledAt(FormFactor.tvUiScale, 22, 26, 16)
        borderRadius: 22
        focusScale: 1.03
        tapAction: function() { row.homeState.openFilterDialog(); }
        Keys.onPressed: (event) => {
            if (row.homeState.onRowKey(filterButton.objectName, event.key))
                event.accepted = true;
        }
        Rectangle {
            anchors.fill: parent
            radius: 18
            color: AppColors.surface
            border.width: 1.4
            border.color: AppColors.outlineVariant
        }
        Row {
            id: filterRow
            anchors.centerIn: parent
            spacing: 8
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "filter_alt"
                size: 20
                color: AppColors.surfaceForeground
            }
            Text {
                objectName: "tvHomeFilterLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: row.homeState.filterLabel
                font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 18, 20, 15)
                font.weight: Font.Bold
                color: AppColors.surfaceForeground
            }
        }
    }
    FocusableTapCard {
        id: refreshButton
        objectName: "tvHomeRefresh"
        // What a screen reader says.
        readonly property string accessibleLabel: row.homeState.refreshing ? qsTr("Обновление…") : qsTr("Обновить")
        x: row.width - refreshButton.width
        height: row.buttonHeight
        width: row.buttonHeight
        borderRadius: 22
        focusScale: 1.03
        Accessible.name: refreshButton.accessibleLabel
        tapAction: function() { row.homeState.refreshFrom("tvHomeRefresh"); }
        Keys.onPressed: (event) => {
            if (row.homeState.onRowKey(refreshButton.objectName, event.key))
                event.accepted = true;
        }
        Rectangle {
            anchors.fill: parent
            radius: 18
            color: AppColors.surface
            border.width: 1.4
            border.color: AppColors.outlineVariant
        }
        AppIcon {
            anchors.centerIn: parent
            name: row.homeState.refreshing ? "hourglass_top" : "refresh"
            size: FormFactor.tvScaledAt(FormFactor.tvUiScale, 24, 28, 20)
            color: AppColors.surfaceForeground
        }
    }
}
