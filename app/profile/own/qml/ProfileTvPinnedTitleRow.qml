import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// One pinned title on the TV profile: poster, title and meta, a chevron.
Rectangle {
    id: row
    // {postId, title, posterUrl, meta}
    property var entry: ({})
    readonly property string poster: row.entry.posterUrl || ""

    implicitHeight: 132
    radius: 18
    color: Qt.rgba(AppColors.surfaceNeutral.r, AppColors.surfaceNeutral.g, AppColors.surfaceNeutral.b, 0.45)

    Rectangle {
        id: posterBox
        x: 12
        y: 12
        height: row.height - 24
        width: height * 2 / 3
        radius: 10
        clip: true
        color: Qt.alpha(AppColors.primary, 0.12)
        AppIcon {
            objectName: "profileTvPinnedNoPoster"
            anchors.centerIn: parent
            visible: row.poster === ""
            name: "movie"
            size: 34
            color: AppColors.primary
        }
        RoundedClip {
            anchors.fill: parent
            radius: parent.radius
            AppImage {
                objectName: "profileTvPinnedPoster"
                anchors.fill: parent
                visible: row.poster !== ""
                source: row.poster
                fillMode: Image.PreserveAspectCrop
                error: Component {
                    Item {
                        AppIcon {
                            objectName: "profileTvPinnedBrokenPoster"
                            anchors.centerIn: parent
                            name: "broken_image"
                            size: 30
                            color: AppColors.surfaceForegroundVariant
                        }
                    }
                }
            }
        }
    }
    Column {
        anchors.left: posterBox.right
        anchors.leftMargin: 18
        anchors.right: chevron.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Text {
            objectName: "profileTvPinnedTitle"
            width: parent.width
            text: row.entry.title || ""
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 21
            font.weight: Font.Bold
            color: AppColors.surfaceForeground
        }
        Text {
            objectName: "profileTvPinnedMeta"
            visible: text !== ""
            width: parent.width
            text: row.entry.meta || ""
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 16
            color: AppColors.surfaceForegroundVariant
        }
    }
    AppIcon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron_right"
        size: 30
        color: AppColors.surfaceForegroundVariant
    }
}
