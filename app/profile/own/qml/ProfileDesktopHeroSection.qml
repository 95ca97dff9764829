import QtQuick
import Quorvinel.Core.Images
import Quorvinel.Core.Ui
import Quorvinel.Profile
import Quorvinel.Profile.Views

// The desktop hero: from 900 px a 404 px row of the header banner beside the
// menu card and the compact achievements; narrower a column under a 220 px
// banner.
ProfileSectionCard {
    id: hero
    objectName: "profileDesktopHero"
    required property UserProfileScreenState screenState
    property Component achievementsSection: null
    property real devicePixelRatio: 1
    readonly property real available: hero.width - 2 * hero.padding
    readonly property bool wide: hero.available >= 900

    underBackdrop: hero.screenState.hasBackdrop()
    padding: 12

    Item {
        width: parent.width
        height: hero.wide ? 404 : column.implicitHeight

        Row {
            objectName: "profileDesktopHeroRow"
            visible: hero.wide
            width: parent.width
            height: 404
            spacing: 0
            // The header rounded through the mask: a plain clip cuts only its box.
            RoundedClip {
                objectName: "profileDesktopHeroHeaderClip"
                width: parent.width / 2 - 6
                height: 404
                radius: 18
                // Only the form shown holds the header (and a clip's player).
                ProfileHeaderMediaArea {
                    anchors.fill: parent
                    screenState: hero.screenState
                    fixedHeight: 404
                    devicePixelRatio: hero.devicePixelRatio
                    active: hero.wide
                }
            }
            Rectangle {
                // The narrow ornament between the halves.
                width: 12
                height: 404
                color: "transparent"
                Rectangle {
                    anchors.centerIn: parent
                    width: 2
                    height: parent.height * 0.6
                    radius: 1
                    color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.35)
                }
            }
            Column {
                width: parent.width / 2 - 6
                height: 404
                spacing: 8
                ProfileMenuCard {
                    width: parent.width
                    screenState: hero.screenState
                    screenWidth: hero.width
                    devicePixelRatio: hero.devicePixelRatio
                }
                DownArrowBadge {}
                Loader {
                    width: parent.width
                    height: 404 - 170 - 8 - 8 - 24
                    sourceComponent: hero.achievementsSection
                }
            }
        }

        Column {
            id: column
            objectName: "profileDesktopHeroColumn"
            visible: !hero.wide
            width: parent.width
            spacing: 8
            RoundedClip {
                width: parent.width
                height: 220
                radius: 18
                ProfileHeaderMediaArea {
                    anchors.fill: parent
                    screenState: hero.screenState
                    fixedHeight: 220
                    devicePixelRatio: hero.devicePixelRatio
                    active: !hero.wide
                }
            }
            ProfileMenuCard {
                width: parent.width
                screenState: hero.screenState
                screenWidth: hero.width
                devicePixelRatio: hero.devicePixelRatio
            }
            DownArrowBadge {}
            Loader {
                width: parent.width
                sourceComponent: hero.achievementsSection
            }
        }
    }

    component DownArrowBadge: Rectangle {
        anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
        width: 24
        height: 24
        radius: 12
        color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.16)
        AppIcon {
            anchors.centerIn: parent
            name: "keyboard_arrow_down"
            size: 18
            color: AppColors.primaryText
        }
    }
}
