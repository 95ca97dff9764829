import QtQuick
import Quorvinel.Core.Ui

// The quote of the answered message at the top of a bubble; a tap brings
// that message into view.
Rectangle {
    id: quote
    objectName: "MessageReplyQuote"

    property string author
    property string excerpt
    property bool own: false
    property color textColor: AppColors.surfaceForeground
    property real maxWidth: 300

    signal tapped()

    implicitWidth: Math.min(quote.maxWidth, Math.max(authorText.implicitWidth, excerptText.implicitWidth) + 8 + 3 + 16)
    implicitHeight: Math.max(34, textColumn.implicitHeight) + 16
    radius: 10
    color: Qt.rgba(0, 0, 0, 0.06)

    Rectangle {
        id: bar
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 3
        height: 34
        radius: 1.5
        color: quote.own ? Qt.alpha(quote.textColor, 0.72) : AppColors.primary
    }

    Column {
        id: textColumn
        anchors.left: bar.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            id: authorText
            width: parent.width
            text: quote.author
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 12
            font.weight: Font.Bold
            color: quote.textColor
        }
        Text {
            id: excerptText
            objectName: "MessageReplyQuoteExcerpt"
            width: parent.width
            text: quote.excerpt
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
            font.pixelSize: 12
            color: Qt.alpha(quote.textColor, 0.72)
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: quote.tapped()
    }
}
