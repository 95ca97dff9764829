import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core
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

    component ReasonRow: Rectangle {
        id: row
        required property var option
        readonly property bool isSelected: row.option.value === picker.selectedValue
        width: parent ? parent.width : 0
        height: Math.max(48, content.implicitHeight + 16)
        radius: 16
        color: row.isSelected ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.14)
                              : Qt.rgba(AppColors.surfaceForeground.r, AppColors.surfaceForeground.g,
                                        AppColors.surfaceForeground.b, 0.04)
        border.width: 1
        border.color: row.isSelected ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.55)
                                     : Qt.rgba(AppColors.outlineVariant.r, AppColors.outlineVariant.g,
                                               AppColors.outlineVariant.b, 0.6)
        Behavior on color { ColorAnimation { duration: 200 } }
        Behavior on border.color { ColorAnimation { duration: 200 } }

        // The accent's soft shadow under the chosen row.
        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.margins: -3
            radius: parent.radius + 3
            color: "transparent"
            border.width: 3
            border.color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.12)
            opacity: row.isSelected ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 200 } }
        }

        MouseArea {
            objectName: "reportReasonRow_" + row.option.value
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: picker.selected(row.option.value)
        }

        RowLayout {
            id: content
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 12
            spacing: 4
            RadioButton {
                objectName: "reportReasonRadio_" + row.option.value
                checked: row.isSelected
                padding: 4
                onClicked: {
                    // The picker holds no state: the caller's value decides.
                    checked = Qt.binding(function() { return row.isSelected })
                    if (!row.isSelected) picker.selected(row.option.value)
                }
            }
            TranslatedText {
                Layout.fillWidth: true
                sourceText: row.option.label
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 4
                elide: Text.ElideRight
                lineHeight: 1.15
                color: AppColors.surfaceForeground
                font.pixelSize: 14
                font.weight: row.isSelected ? 800 : 600
            }
        }
    }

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
                delegate: ReasonRow { required property var modelData; option: modelData }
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
                delegate: ReasonRow { required property var modelData; option: modelData }
            }
        }
    }
}
