import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// One achievement: its picture, name, points and description, centred.
ProfileBottomSheet {
    id: sheet
    objectName: "achievementDetailSheet"
    property var item: null
    bodyHeight: column.implicitHeight

    function openFor(item) {
        sheet.item = item;
        sheet.open();
    }

    Column {
        id: column
        x: 24
        width: parent.width - 48
        spacing: 10
        bottomPadding: 16
        AppImage {
            objectName: "achievementDetailPicture"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: sheet.item !== null && sheet.item.imageUrl !== ""
            width: 96
            height: 96
            source: visible ? sheet.item.imageUrl : ""
            fillMode: Image.PreserveAspectFit
            decodeWidth: 192
        }
        Text {
            objectName: "achievementDetailName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: sheet.item ? qsTr(sheet.item.name) : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.surfaceForeground
            font.pixelSize: 18
            font.weight: Font.Bold
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: AppTexts.fill(qsTr("Очки: {points}"), { points: sheet.item ? sheet.item.points : 0 })
            color: AppColors.primaryText
            font.pixelSize: 14
        }
        Text {
            objectName: "achievementDetailDescription"
            visible: sheet.item !== null && String(sheet.item.description).trim() !== ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: sheet.item ? qsTr(sheet.item.description) : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 14
        }
    }
}
