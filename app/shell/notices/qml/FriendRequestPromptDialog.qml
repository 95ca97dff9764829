import QtQuick
import QtQuick.Controls

// The friend-request prompt: "Да" accepts, "Нет" rejects, "Решить позже" and
// a tap outside put the answer off ("").
Item {
    id: prompt
    objectName: "friendRequestPrompt"

    property string name
    property string avatar
    property string title
    property string body

    signal answered(string action)

    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        color: "#99000000"
        MouseArea {
            objectName: "friendRequestPromptOutside"
            anchors.fill: parent
            onClicked: prompt.answered("")
        }
    }

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: Math.min(420, prompt.width - 48)
        height: column.implicitHeight + 40
        radius: 20
        color: "#1B2533"

        MouseArea { anchors.fill: parent }

        Column {
            id: column
            x: 20
            y: 20
            width: card.width - 40
            spacing: 10

            Image {
                visible: prompt.avatar.length > 0
                width: 64
                height: 64
                anchors.horizontalCenter: parent.horizontalCenter
                source: prompt.avatar
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
            }
            Text {
                width: column.width
                text: prompt.name
                color: "white"
                font.pixelSize: 20
                font.weight: Font.Bold
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            Text {
                visible: prompt.title.length > 0
                width: column.width
                text: prompt.title
                color: "#DDE6F2"
                font.pixelSize: 15
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            Text {
                visible: prompt.body.length > 0
                width: column.width
                text: prompt.body
                color: "#B8C4D4"
                font.pixelSize: 14
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            Row {
                spacing: 10
                anchors.horizontalCenter: parent.horizontalCenter
                Button {
                    objectName: "friendRequestAccept"
                    text: qsTr("Да")
                    onClicked: prompt.answered("accept")
                }
                Button {
                    objectName: "friendRequestReject"
                    text: qsTr("Нет")
                    onClicked: prompt.answered("reject")
                }
                Button {
                    objectName: "friendRequestLater"
                    text: qsTr("Решить позже")
                    onClicked: prompt.answered("")
                }
            }
        }
    }
}
