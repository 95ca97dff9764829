import QtQuick
import Quorvinel.Core.Ui

// One favourite title: the poster, the name and "Открыть тайтл"; a chevron,
// or with a removal the round remove button in the top right corner.
FavoritesTapTarget {
    id: tile
    // {postId, title, poster}
    property var entry: ({})
    property bool removable: false
    property bool removing: false
    signal opened()
    signal removeRequested()

    readonly property string shownTitle: String(tile.entry.title ?? "").trim()
    borderRadius: 14
    tapAction: function() { tile.opened(); }
    implicitHeight: Math.max(80, texts.implicitHeight + 20)
    Accessible.role: Accessible.Button
    Accessible.name: titleText.text

    Rectangle {
        width: tile.width
        height: tile.height
        radius: 14
        color: Qt.rgba(AppColors.surfaceNeutral.r, AppColors.surfaceNeutral.g, AppColors.surfaceNeutral.b,
                       AppColors.dark ? 0.38 : 0.55)
        border.width: 1
        border.color: Qt.rgba(AppColors.outlineVariant.r, AppColors.outlineVariant.g, AppColors.outlineVariant.b, 0.4)
        FavoritePoster {
            id: poster
            x: 9
            anchors.verticalCenter: parent.verticalCenter
            width: 46
            height: 62
            radius: 9
            source: String(tile.entry.poster ?? "")
            placeholderIcon: "movie"
        }
        Column {
            id: texts
            x: poster.x + poster.width + 10
            width: Math.max(0, parent.width - x - (tile.removable ? 34 : 30))
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                id: titleText
                width: parent.width
                text: tile.shownTitle !== "" ? tile.shownTitle : qsTr("Без названия")
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 14
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                maximumLineCount: 4
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: qsTr("Открыть тайтл")
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 12
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        AppIcon {
            visible: !tile.removable
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron_right"
            size: 20
            color: AppColors.surfaceForegroundVariant
        }
    }
    FavoriteRemoveButton {
        visible: tile.removable
        x: tile.width - width - 4
        y: 4
        removing: tile.removing
        fill: Qt.rgba(AppColors.error.r, AppColors.error.g, AppColors.error.b, 0.14)
        onActivated: tile.removeRequested()
    }
}
