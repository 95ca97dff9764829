import QtQuick
import QtQuick.Layouts
import Quorvinel.Core.Ui

// An icon, then "label: a • b • c" on at most two lines; nothing without
// values.
RowLayout {
    // Its texts take the app's text scale themselves, within their caps.
    AppTextScale.factor: 1
    id: line
    property string icon: "category"
    property string label
    property var values: []
    property real textScale: 1
    readonly property bool shown: line.values.length > 0

    visible: line.shown
    spacing: 6

    AppIcon {
        Layout.alignment: Qt.AlignTop
        name: line.icon
        size: Math.round(16 * line.textScale)
        color: AppColors.primary
    }
    Text {
        id: label
        objectName: "tournament-tag-line-text"
        Layout.fillWidth: true
        // Styled text built from escaped parts: labels from the server never
        // become markup.
        readonly property string plain: line.label + ": " + line.values.join(" • ")
        text: "<b><font color=\"" + AppColors.surfaceForegroundVariant + "\">"
              + label.escaped(line.label) + ": </font></b>"
              + line.values.map(v => label.escaped(String(v))).join(" • ")
        textFormat: Text.StyledText
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        font.pixelSize: Math.round(12 * line.textScale)
        color: AppColors.surfaceForeground
        function escaped(text) {
            return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");
        }
    }
}
