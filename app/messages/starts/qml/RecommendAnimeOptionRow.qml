import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Messages.Starts

// One title of the picker's list: poster, title, episodes line, check box;
// the whole row toggles it.
Item {
    id: row
    property var item: ({})
    property bool selected: false
    property bool lastRow: false
    signal toggled()

    height: 84

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 2
        anchors.bottomMargin: 2
        radius: 14
        color: row.selected ? Qt.alpha(AppColors.primary, 0.1) : "transparent"
        Behavior on color { ColorAnimation { duration: 200 } }
    }
    RecommendationPoster {
        id: poster
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 48
        height: 68
        radius: 10
        decodeWidth: 108
        decodeHeight: 152
        source: row.item.posterUrl || ""
    }
    Column {
        x: poster.x + poster.width + 12
        anchors.verticalCenter: parent.verticalCenter
        width: row.width - x - 56
        spacing: 4
        Text {
            width: parent.width
            text: row.item.title || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            lineHeight: 1.18
            font.weight: Font.Bold
            font.pixelSize: 14
            color: AppColors.surfaceForeground
        }
        Text {
            width: parent.width
            text: row.item.episodesLine || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 12
            color: AppColors.surfaceForegroundVariant
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.toggled()
    }
    CheckBox {
        id: check
        objectName: "anime-recommendation-check"
        x: row.width - width - 8
        anchors.verticalCenter: parent.verticalCenter
        checked: row.selected
        // The click has ticked or cleared the box itself; it shows the
        // selection again, which stays as it was when the pick is refused.
        onToggled: {
            row.toggled();
            check.checked = Qt.binding(() => row.selected);
        }
    }
    Rectangle {
        visible: !row.lastRow
        x: 68
        y: row.height - 1
        width: row.width - 68
        height: 1
        color: AppColors.outlineVariant
    }
}
