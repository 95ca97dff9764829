import QtQuick
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Core.Posts

// The reason list of the report dialogs. Stateless: the caller keeps the
// chosen value and passes it back as `selectedValue` after `selected`.
Item {
    id: picker
    objectName: "reportReasonPicker"
    // [{ value: "spam", label: "Спам" }, …] in display order.
    property var options: []
    property string selectedValue: ""
    signal selected(string value)

    readonly property int firstCount: ReportReasonLayout.firstColumnCount(width, options.length)
    readonly property bool twoColumns: firstCount < options.length

    implicitWidth: 320
    implicitHeight: layout.implicitHeight

    RowLayout {
        id: layout
        width: picker.width
        spacing: 0

        Column {
            objectName: "reportReasonFirstColumn"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            spacing: 8
            Repeater {
                model: picker.options.slice(0, picker.firstCount)
                delegate: ReportReasonRow {
                    id: entry
                    required property var modelData
                    option: entry.modelData
                    // Bound here: Qt 6.4's qmllint misreads an outer id in a delegate's binding.
                    Component.onCompleted: currentValue = Qt.binding(() => picker.selectedValue)
                    onChosen: value => picker.selected(value)
                }
            }
        }

        Item {
            id: divider
            objectName: "reportReasonDivider"
            visible: picker.twoColumns
            Layout.fillHeight: true
            Layout.preferredWidth: 30
            // Transparent at both ends, the accent in the middle.
            readonly property Gradient fade: Gradient {
                GradientStop { position: 0.0; color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0) }
                GradientStop { position: 0.18; color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.16) }
                GradientStop { position: 0.5; color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.56) }
                GradientStop { position: 0.82; color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.16) }
                GradientStop { position: 1.0; color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0) }
            }
            // The line's soft accent glow: wider, fainter copies behind it.
            Rectangle {
                objectName: "reportReasonDividerGlow"
                x: 10
                y: 6
                width: 10
                height: parent.height - 12
                radius: 5
                opacity: 0.14
                gradient: divider.fade
            }
            Rectangle {
                x: 12
                y: 6
                width: 6
                height: parent.height - 12
                radius: 3
                opacity: 0.24
                gradient: divider.fade
            }
            Rectangle {
                x: 14
                y: 6
                width: 2
                height: parent.height - 12
                gradient: divider.fade
            }
        }

        Column {
            objectName: "reportReasonSecondColumn"
            visible: picker.twoColumns
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            spacing: 8
            Repeater {
                model: picker.twoColumns ? picker.options.slice(picker.firstCount) : []
                delegate: ReportReasonRow {
                    id: laterEntry
                    required property var modelData
                    option: laterEntry.modelData
                    // Bound here: Qt 6.4's qmllint misreads an outer id in a delegate's binding.
                    Component.onCompleted: currentValue = Qt.binding(() => picker.selectedValue)
                    onChosen: value => picker.selected(value)
                }
            }
        }
    }
}
