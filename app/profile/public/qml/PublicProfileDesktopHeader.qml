import QtQuick
import Quorvinel.Profile.Public

// The desktop header until the showcase lands: the banner in its filling
// form beside a card with the identity details, the about and the friends
// cards.
Item {
    id: header
    objectName: "publicProfileDesktopHeader"
    required property PublicProfileState screenState
    property real devicePixelRatio: 1
    signal backRequested()
    readonly property real cardHeight: Math.max(360, detailsColumn.implicitHeight + 32)
    implicitHeight: header.cardHeight + 20
    PublicProfileHeaderBanner {
        id: desktopBanner
        x: 16
        width: parent.width * 0.62 - 24
        height: header.cardHeight
        filling: true
        screenState: header.screenState
        screenWidth: header.width
        devicePixelRatio: header.devicePixelRatio
        onBackRequested: header.backRequested()
    }
    PublicProfileSectionCard {
        x: desktopBanner.x + desktopBanner.width + 12
        width: header.width - x - 16
        height: header.cardHeight
        Column {
            id: detailsColumn
            width: parent.width
            spacing: 12
            PublicProfileIdentityDetails { width: parent.width; screenState: header.screenState }
            PublicProfileAboutCard {
                objectName: "desktopAboutCard"
                width: parent.width
                screenState: header.screenState
                bare: true
                showTitle: false
            }
            PublicProfileFriendsCard {
                objectName: "desktopFriendsCard"
                width: parent.width
                screenState: header.screenState
                bare: true
                showTitle: false
            }
        }
    }
}
