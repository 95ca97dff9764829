import QtQuick
import QtQuick.Controls.impl

// A control's icon and label, as the app's controls draw them. An icon
// asked for by name is the app's glyph of that name (AppIcon): the app
// ships no icon theme, so the toolkit's lookup of a name finds nothing. An
// icon given by its source is drawn as the toolkit draws it.
Item {
    id: label
    // The control's icon group (name, source, width, height, color).
    property var icon
    property string text
    property font font
    property color color
    property real spacing: 6
    property bool mirrored: false
    property int display: IconLabel.TextBesideIcon
    property int alignment: Qt.AlignCenter
    property real leftPadding: 0
    property real rightPadding: 0

    readonly property string glyphName: label.icon && label.icon.name ? label.icon.name : ""
    readonly property bool glyph: label.glyphName !== "" && !(label.icon.source && String(label.icon.source) !== "")
    readonly property bool iconShown: label.glyph && label.display !== IconLabel.TextOnly
    readonly property bool textShown: label.text !== "" && label.display !== IconLabel.IconOnly
    readonly property real glyphSize: label.icon && label.icon.width > 0 ? label.icon.width : 20
    readonly property real contentWidth: (label.iconShown ? label.glyphSize : 0)
                                         + (label.iconShown && label.textShown ? label.spacing : 0)
                                         + (label.textShown ? glyphText.implicitWidth : 0)

    implicitWidth: label.glyph ? label.leftPadding + label.contentWidth + label.rightPadding : plain.implicitWidth
    implicitHeight: label.glyph ? Math.max(label.iconShown ? label.glyphSize : 0,
                                           label.textShown ? glyphText.implicitHeight : 0)
                                : plain.implicitHeight

    IconLabel {
        id: plain
        anchors.fill: parent
        visible: !label.glyph
        icon: label.icon
        text: label.text
        font: label.font
        color: label.color
        spacing: label.spacing
        mirrored: label.mirrored
        display: label.display
        alignment: label.alignment
        leftPadding: label.leftPadding
        rightPadding: label.rightPadding
    }

    Item {
        id: glyphContent
        visible: label.glyph
        readonly property real room: Math.max(0, label.width - label.leftPadding - label.rightPadding)
        width: Math.min(label.contentWidth, glyphContent.room)
        height: label.height
        x: label.leftPadding + ((label.alignment & Qt.AlignLeft) ? 0
                                : (label.alignment & Qt.AlignRight) ? glyphContent.room - glyphContent.width
                                                                     : (glyphContent.room - glyphContent.width) / 2)

        AppIcon {
            id: glyphIcon
            objectName: "appIconLabelGlyph"
            visible: label.iconShown
            x: label.mirrored ? glyphContent.width - width : 0
            anchors.verticalCenter: parent.verticalCenter
            name: label.glyphName
            size: label.glyphSize
            color: label.icon && label.icon.color.a > 0 ? label.icon.color : label.color
        }
        Text {
            id: glyphText
            visible: label.textShown
            readonly property real start: label.iconShown ? label.glyphSize + label.spacing : 0
            x: label.mirrored ? 0 : glyphText.start
            width: Math.max(0, glyphContent.width - glyphText.start)
            anchors.verticalCenter: parent.verticalCenter
            text: label.text
            font: label.font
            color: label.color
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
        }
    }
}
