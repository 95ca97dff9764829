import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Images
import Quorvinel.Profile.Public

// The desktop header of another user's profile, 900 high: the dashboard
// (banner, identity details, overview, favourites, achievements) beside the
// game column, which also holds the comments pager on very wide windows.
Item {
    id: showcase
    objectName: "public-profile-desktop-showcase"
    required property PublicProfileState screenState
    property real devicePixelRatio: 1
    property Component gameActivityPanel: null
    property Component commentsPager: null
    signal backRequested()

    readonly property real showcaseHeight: 900
    readonly property real detailsHeight: 116
    readonly property real overviewHeight: 290
    readonly property real achievementsHeight: 210
    readonly property real inner: Math.max(0, showcase.width - 32)
    readonly property real dashboardWidth: Math.max(0, (showcase.inner - 12) / 2)
    readonly property real topRowHeight: showcase.showcaseHeight - 12 - showcase.achievementsHeight
    readonly property real identityWidth: Math.max(0, (showcase.dashboardWidth - 12) * 56 / 100)
    readonly property bool backdrop: {
        // Read first, so the binding follows every rebuild.
        if (showcase.screenState.buildGeneration < 0) return false;
        return showcase.screenState.cardsUnderBackdrop();
    }

    implicitHeight: showcase.showcaseHeight
    height: showcase.showcaseHeight

    Item {
        objectName: "public-profile-desktop-showcase-dashboard-slot"
        x: 16
        width: showcase.dashboardWidth
        height: showcase.showcaseHeight
        Item {
            objectName: "public-profile-desktop-dashboard"
            anchors.fill: parent
            Item {
                objectName: "public-profile-desktop-overview-favorites-row"
                width: showcase.dashboardWidth
                height: showcase.topRowHeight
                Column {
                    id: identityColumn
                    objectName: "public-profile-desktop-identity-column"
                    width: showcase.identityWidth
                    height: showcase.topRowHeight
                    spacing: 10
                    PublicProfileDesktopCard {
                        id: bannerSlot
                        objectName: "public-profile-desktop-banner-slot"
                        width: parent.width
                        height: Math.max(0, showcase.topRowHeight - 20 - showcase.detailsHeight - showcase.overviewHeight)
                        padding: 0
                        backdrop: showcase.backdrop
                        // The card's own clip is square: the picture is cut round.
                        RoundedClip {
                            id: bannerClip
                            objectName: "public-profile-desktop-banner-clip"
                            anchors.fill: parent
                            radius: bannerSlot.radius
                            PublicProfileHeaderBanner {
                                anchors.fill: parent
                                filling: true
                                screenState: showcase.screenState
                                screenWidth: showcase.width
                                devicePixelRatio: showcase.devicePixelRatio
                                onBackRequested: showcase.backRequested()
                            }
                        }
                    }
                    PublicProfileDesktopCard {
                        objectName: "public-profile-desktop-identity-details-slot"
                        width: parent.width
                        height: showcase.detailsHeight
                        backdrop: showcase.backdrop
                        PublicProfileIdentityDetails {
                            width: parent.width
                            screenState: showcase.screenState
                        }
                    }
                    PublicProfileDesktopOverview {
                        objectName: "public-profile-desktop-overview-slot"
                        width: parent.width
                        height: showcase.overviewHeight
                        backdrop: showcase.backdrop
                        screenState: showcase.screenState
                    }
                }
                PublicProfileDesktopCard {
                    objectName: "public-profile-desktop-favorites-slot"
                    x: identityColumn.width + 12
                    width: Math.max(0, showcase.dashboardWidth - x)
                    height: showcase.topRowHeight
                    backdrop: showcase.backdrop
                    PublicFavoritesPanel {
                        anchors.fill: parent
                        screenState: showcase.screenState
                        desktop: true
                        raw: true
                    }
                }
            }
            Item {
                objectName: "public-profile-desktop-achievements-slot"
                y: showcase.topRowHeight + 12
                width: showcase.dashboardWidth
                height: showcase.achievementsHeight
                clip: true
                PublicAchievementsSection {
                    width: parent.width
                    screenState: showcase.screenState
                }
            }
        }
    }
    PublicProfileDesktopCard {
        objectName: "public-profile-desktop-showcase-game-slot"
        x: 16 + showcase.dashboardWidth + 12
        width: showcase.dashboardWidth
        height: showcase.showcaseHeight
        backdrop: showcase.backdrop
        Flickable {
            id: gameScroll
            objectName: "public-profile-desktop-game-scroll"
            anchors.fill: parent
            Connections {
                target: showcase.screenState
                function onDesktopScrollsReset() { gameScroll.contentY = gameScroll.originY; }
            }
            contentHeight: Math.max(height, gameColumn.implicitHeight)
            clip: true
            ScrollBar.vertical: ScrollBar {}
            Column {
                id: gameColumn
                width: parent.width
                spacing: 12
                Loader {
                    id: gameTabs
                    objectName: "public-profile-desktop-game-tabs"
                    width: parent.width
                    active: showcase.gameActivityPanel !== null
                    visible: active
                    sourceComponent: showcase.gameActivityPanel
                }
                // The panel shows the comments pager as its footer.
                Binding {
                    target: gameTabs.item
                    property: "footer"
                    value: showcase.commentsPager
                    when: gameTabs.status === Loader.Ready
                }
                Loader {
                    width: parent.width
                    active: showcase.commentsPager !== null && showcase.gameActivityPanel === null
                    visible: active
                    sourceComponent: showcase.commentsPager
                }
            }
        }
    }
}
