import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core
import Quorvinel.Core.Ui

// One reason of ReportReasonPicker: tinted, bordered and in heavy type when
// its value is the current one. A tap on the row, or on the radio button of
// a row not chosen, reports the value.
Rectangle {
    id: row
    required property var option
    property string currentValue
    signal chosen(string value)
    readonly property bool isSelected: row.option.value === row.currentValue
    width: parent ? parent.width : 0
    objectName: "reportReasonRow"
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
    SoftShadow {
        objectName: "reportReasonRowShadow"
        z: -1
        anchors.fill: parent
        cornerRadius: row.radius
        color: AppColors.primary
        shadowOpacity: 0.22
        blurRadius: 12
        offsetY: 3
        opacity: row.isSelected ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }

    MouseArea {
        objectName: "reportReasonRow_" + row.option.value
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.chosen(row.option.value)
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
                if (!row.isSelected) row.chosen(row.option.value)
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
