import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Core.Widgets
import Quorvinel.Profile
import Quorvinel.Profile.Views

// The TV profile's header: the banner with the header media, the avatar,
// the name and the badge chips, over the four counters.
Rectangle {
    id: header
    required property ProfileTvPageState pageState

    implicitHeight: banner.height + counters.height + 36
    radius: 26
    color: AppColors.card
    clip: true
    border.width: 1
    border.color: Qt.rgba(AppColors.outline.r, AppColors.outline.g, AppColors.outline.b, 0.3)

    Item {
        id: banner
        width: parent.width
        height: 228
        clip: true
        Component {
            id: bannerGradient
            Rectangle {
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: AppColors.primaryContainer }
                    GradientStop { position: 1; color: AppColors.secondaryContainer }
                }
            }
        }
        // The picture reaches the card's rounded top corners; the card's own
        // clip cuts square. The lower corners of the round clip lie below
        // the banner, cut off by it.
        RoundedClip {
            objectName: "profileTvHeaderMediaClip"
            width: parent.width
            height: parent.height + header.radius
            radius: header.radius
            Item {
                width: parent.width
                height: banner.height
                ProfileBackdropMedia {
                    objectName: "profileTvHeaderMedia"
                    anchors.fill: parent
                    mediaUrl: header.pageState.headerPath
                    fallback: bannerGradient
                    dimStrength: 0.3
                    volume: 0.5
                    muted: header.pageState.headerSoundMuted
                }
                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.05) }
                        GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.62) }
                    }
                }
            }
        }
        UserAvatarView {
            id: avatar
            x: 28
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 22
            width: 112
            height: 112
            radius: 56
            name: header.pageState.accountName
            photoUrl: header.pageState.avatarUrl
            decorationAvatarPath: header.pageState.avatarDecorPath
            framePath: header.pageState.framePath
        }
        Column {
            anchors.left: avatar.right
            anchors.leftMargin: 22
            anchors.right: parent.right
            anchors.rightMargin: 28
            anchors.verticalCenter: avatar.verticalCenter
            spacing: 10
            Text {
                objectName: "profileTvHeaderName"
                width: parent.width
                text: header.pageState.accountName
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 34
                font.weight: Font.Black
                color: "white"
            }
            Flow {
                width: parent.width
                spacing: 8
                Repeater {
                    model: header.pageState.badgeLabels
                    ProfileTvBadgeChip {
                        required property string modelData
                        required property int index
                        objectName: "profileTvBadgeChip" + index
                        icon: index === 0 ? "verified_user" : "emoji_events"
                        label: modelData
                    }
                }
            }
        }
    }
    Row {
        id: counters
        objectName: "profileTvCounters"
        anchors.top: banner.bottom
        anchors.topMargin: 18
        x: 18
        width: parent.width - 36
        spacing: 12
        Repeater {
            model: header.pageState.counters
            ProfileTvCounterTile {
                required property var modelData
                required property int index
                objectName: "profileTvCounter" + index
                width: parent ? (parent.width - 3 * 12) / 4 : 0
                icon: ["visibility", "forum", "format_list_bulleted", "military_tech"][index]
                label: modelData.label
                value: modelData.value
            }
        }
    }
}
