import QtQuick
import Quorvinel.Core.Ui

// One favourite character: the picture on top, the name and (not compact)
// the title it comes from; with a removal the round remove button.
FavoritesTapTarget {
    id: tile
    // {key, name, image, animeTitle}
    property var entry: ({})
    property bool compact: false
    property bool removable: false
    property bool removing: false
    signal opened()
    signal removeRequested()

    readonly property string shownName: String(tile.entry.name ?? "").trim()
    readonly property string fromTitle: String(tile.entry.animeTitle ?? "").trim()
    borderRadius: 14
    tapAction: function() { tile.opened(); }
    implicitHeight: tile.compact ? 124 : 220
    Accessible.role: Accessible.Button
    Accessible.name: nameText.text

    Rectangle {
        width: tile.width
        height: tile.height
        radius: 14
        color: Qt.rgba(AppColors.surfaceNeutral.r, AppColors.surfaceNeutral.g, AppColors.surfaceNeutral.b,
                       AppColors.dark ? 0.38 : 0.55)
        border.width: 1
        border.color: Qt.rgba(AppColors.outlineVariant.r, AppColors.outlineVariant.g, AppColors.outlineVariant.b, 0.4)
        FavoritePoster {
            x: 6
            y: 6
            width: parent.width - 12
            height: tile.compact ? 86 : Math.max(0, parent.height - 12 - texts.implicitHeight - 6)
            radius: 10
            source: String(tile.entry.image ?? "")
            placeholderIcon: "face"
        }
        Column {
            id: texts
            x: 8
            width: parent.width - 16
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 6
            Text {
                id: nameText
                width: parent.width
                text: tile.shownName !== "" ? tile.shownName : qsTr("Без имени")
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: tile.compact ? 12 : 14
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                visible: !tile.compact && tile.fromTitle !== ""
                width: parent.width
                text: tile.fromTitle
                textFormat: Text.PlainText
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 11
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }
    FavoriteRemoveButton {
        visible: tile.removable
        x: tile.width - width - 4
        y: 4
        removing: tile.removing
        onActivated: tile.removeRequested()
    }
}
