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
            objectName: "reportReasonDivider"
            visible: picker.twoColumns
            Layout.fillHeight: true
            Layout.preferredWidth: 30
            Rectangle {
                x: 14
                y: 6
                width: 2
                height: parent.height - 12
                gradient: Gradient {
                    GradientStop { position: 0.0; color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0) }
                    GradientStop { position: 0.18; color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.16) }
                    GradientStop { position: 0.5; color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.56) }
                    GradientStop { position: 0.82; color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.16) }
                    GradientStop { position: 1.0; color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0) }
                }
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
