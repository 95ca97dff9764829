import QtQuick
import Quorvinel.Core.Ui

// One comment of the best or worst list: the author's letter, name and
// date, the rating, and the text ("Без текста" when it has none).
Item {
    id: row
    property var comment: ({})
    property color textColor: "white"
    implicitHeight: Math.max(avatar.height, body.implicitHeight) + 12

    Rectangle {
        id: avatar
        y: 6
        width: 34
        height: 34
        radius: 17
        color: "#2E5B8F"
        Text {
            anchors.centerIn: parent
            text: (row.comment.author || "?").charAt(0).toUpperCase()
            color: "white"
            font.pixelSize: 15
            font.weight: Font.Bold
        }
    }
    Column {
        id: body
        x: avatar.width + 10
        y: 6
        width: row.width - x
        spacing: 3
        Row {
            spacing: 8
            Text {
                text: row.comment.author || ""
                textFormat: Text.PlainText
                color: row.textColor
                font.pixelSize: 13
                font.weight: Font.Bold
            }
            Text {
                text: row.comment.dateText || ""
                color: Qt.alpha(row.textColor, 0.55)
                font.pixelSize: 12
            }
            Text {
                text: (row.comment.rating > 0 ? "+" : "") + (row.comment.rating || 0)
                color: (row.comment.rating || 0) < 0 ? "#FF6B6B" : "#44C78A"
                font.pixelSize: 12
                font.weight: Font.Bold
            }
        }
        Text {
            width: body.width
            text: (row.comment.text || "") !== "" ? row.comment.text : qsTr("Без текста")
            textFormat: Text.PlainText
            color: Qt.alpha(row.textColor, (row.comment.text || "") !== "" ? 0.9 : 0.5)
            font.pixelSize: 13
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
        }
    }
}
