import QtQuick
import Quorvinel.Profile.Public

// The phone header: the banner with the identity card over its lower edge.
Item {
    id: header
    objectName: "publicProfileHeader"
    required property PublicProfileState screenState
    property real screenWidth: width
    property real devicePixelRatio: 1
    property real topInset: 0
    signal backRequested()

    implicitHeight: banner.implicitHeight + identity.implicitHeight / 2

    PublicProfileHeaderBanner {
        id: banner
        width: header.width
        height: implicitHeight
        screenState: header.screenState
        screenWidth: header.screenWidth
        devicePixelRatio: header.devicePixelRatio
        topInset: header.topInset
        onBackRequested: header.backRequested()
    }
    PublicProfileIdentityCard {
        id: identity
        x: 12
        y: banner.height - identity.implicitHeight / 2
        width: header.width - 24
        height: implicitHeight
        screenState: header.screenState
        screenWidth: header.screenWidth
        devicePixelRatio: header.devicePixelRatio
        backdropSource: banner
    }
}
