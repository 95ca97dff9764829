import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// One entry of the user's own prize history.
Rectangle {
    id: row
    property var record: ({})

    implicitHeight: Math.max(44, column.implicitHeight) + 20
    radius: 14
    color: AppColors.card

    DailyWheelPrizePicture {
        id: picture
        anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter }
        prize: row.record
        size: 44
    }
    Column {
        id: column
        anchors { left: picture.right; leftMargin: 10; right: xp.left; rightMargin: 10; verticalCenter: parent.verticalCenter }
        Text {
            width: parent.width
            text: qsTr(row.record.title || "")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 14
            font.weight: Font.Bold
            color: AppColors.surfaceForeground
        }
        Text {
            objectName: "daily-wheel-history-meta"
            width: parent.width
            visible: text !== ""
            text: row.record.meta || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 12
            color: AppColors.surfaceForegroundVariant
        }
    }
    Text {
        id: xp
        anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
        visible: row.record.type === "xp"
        width: visible ? implicitWidth : 0
        text: qsTr("+" + (row.record.value || 0))
        textFormat: Text.PlainText
        font.pixelSize: 15
        font.weight: Font.Black
        color: AppColors.primaryText
    }
}
