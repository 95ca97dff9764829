import QtQuick
import Quorvinel.Core.Ui

// A group's title in the creation sheet: the heaviest weight, 8 below.
Text {
    id: title
    bottomPadding: 8
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font.pixelSize: 15
    font.weight: Font.Black
    color: AppColors.surfaceForeground
}
