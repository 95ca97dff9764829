import QtQuick
import QtQuick.Window
import Quorvinel.Core.Ui
import Quorvinel.Profile.Public

// The profile page in its order: the header (the desktop showcase from
// 1180 px for others), achievements and games, list statistics (beside the
// chronicle on the desktop), activity and favourites, about / chronicle /
// friends, then the recent comments and the end of the page.
AppFlickable {
    id: page
    objectName: "publicProfilePage"
    required property PublicProfileState screenState
    property real topInset: 0
    property real bottomInset: 0
    property Component achievementsSection: null
    property Component gameActivityPanel: null
    property Component activityPanel: null
    property Component desktopShowcase: null
    property Component commentsPager: null
    // Leaves the page (set by the screen).
    property var backAction: null
    function goBack() {
        const back = page.backAction;
        if (back) back();
    }

    readonly property real devicePixelRatio: Screen.devicePixelRatio
    readonly property var layout: PublicProfileRules.layout(FormFactor.isDesktop, page.screenState.owner, page.width)
    readonly property bool desktopLayout: page.layout.desktopLayout
    readonly property bool sideComments: page.layout.sideComments
    readonly property bool bottomComments: page.layout.bottomComments
    readonly property bool pagerMode: page.layout.commentsPager
    readonly property real inner: Math.max(0, page.width - 32)
    readonly property bool aboutShown: {
        // Read first, so the binding follows every rebuild.
        if (page.screenState.buildGeneration < 0) return false;
        return page.screenState.aboutShown();
    }
    readonly property bool friendsShown: {
        // Read first, so the binding follows every rebuild.
        if (page.screenState.buildGeneration < 0) return false;
        return page.screenState.friendsCardShown();
    }

    // The page's own sections where the caller gives none; the loaders
    // below make them in this file's context.
    // qmllint disable unqualified
    readonly property Component shownShowcase: page.desktopShowcase ?? builtinShowcase
    readonly property Component shownPager: page.commentsPager ?? builtinPager
    readonly property Component shownAchievements: page.achievementsSection ?? builtinAchievements
    readonly property Component shownActivity: page.activityPanel ?? builtinActivity
    Component {
        id: builtinShowcase
        PublicProfileDesktopShowcase {
            width: page.width
            screenState: page.screenState
            devicePixelRatio: page.devicePixelRatio
            gameActivityPanel: page.gameActivityPanel
            commentsPager: page.sideComments ? page.shownPager : null
            onBackRequested: page.goBack()
        }
    }
    Component {
        id: builtinPager
        DesktopCommentsPager { screenState: page.screenState }
    }
    Component {
        id: builtinAchievements
        PublicAchievementsSection { screenState: page.screenState }
    }
    Component {
        id: builtinActivity
        PublicProfileActivityPanel { screenState: page.screenState }
    }
    // qmllint enable unqualified

    contentHeight: column.implicitHeight

    Column {
        id: column
        width: page.width
        spacing: 14

        // 1. The part of the top inset nobody applied yet.
        Item {
            objectName: "publicProfileTopInset"
            visible: page.topInset > 0
            width: 1
            height: page.topInset
        }
        // 2. The header.
        Loader {
            objectName: "publicProfileDesktopShowcase"
            active: page.desktopLayout
            visible: active
            width: page.width
            sourceComponent: page.shownShowcase
        }
        PublicProfileHeader {
            visible: !page.desktopLayout
            width: page.width
            height: visible ? implicitHeight : 0
            screenState: page.screenState
            screenWidth: page.width
            devicePixelRatio: page.devicePixelRatio
            onBackRequested: page.goBack()
        }
        // 3. Achievements and game activity.
        Loader {
            x: 16
            width: page.inner
            active: !page.desktopLayout
            visible: active
            sourceComponent: page.shownAchievements
        }
        Loader {
            objectName: "public-profile-standalone-game-tabs"
            x: 16
            width: page.inner
            active: !page.desktopLayout && page.gameActivityPanel !== null
            visible: active
            sourceComponent: page.gameActivityPanel
        }
        // 4. List statistics, beside the chronicle on the desktop from 1500 px.
        Item {
            objectName: "public-profile-analytics-chronicle-padding"
            width: page.width
            height: analyticsRow.height + 6 + 8
            Grid {
                id: analyticsRow
                readonly property bool sideBySide: page.desktopLayout && page.width >= 1500
                readonly property real slotWidth: analyticsRow.sideBySide ? (analyticsRow.width - 12) / 2 : analyticsRow.width
                objectName: analyticsRow.sideBySide ? "public-profile-analytics-chronicle-wide-row"
                                                    : "public-profile-analytics-chronicle-stacked-column"
                x: 16
                y: 6
                width: page.inner
                columns: analyticsRow.sideBySide ? 2 : 1
                spacing: 12
                verticalItemAlignment: Grid.AlignTop
                PublicListStatisticsBlock {
                    objectName: analyticsRow.sideBySide ? "public-profile-analytics-wide-slot"
                                                        : "public-profile-analytics-stacked-slot"
                    width: analyticsRow.slotWidth
                    screenState: page.screenState
                    compact: page.desktopLayout
                }
                PublicProfileChronicle {
                    objectName: analyticsRow.sideBySide ? "public-profile-chronicle-wide-slot"
                                                        : "public-profile-chronicle-stacked-slot"
                    visible: page.desktopLayout
                    width: analyticsRow.slotWidth
                    screenState: page.screenState
                }
            }
        }
        // 5. Activity and favourites.
        Grid {
            id: activityRow
            readonly property bool stacked: PublicProfileRules.stacksActivityFavorites(page.inner, page.devicePixelRatio)
            objectName: activityRow.stacked ? "publicActivityStacked" : "publicActivitySideBySide"
            // On the desktop the showcase holds them.
            visible: !page.desktopLayout
            x: 16
            width: page.inner
            columns: activityRow.stacked ? 1 : 2
            spacing: 12
            Loader {
                active: !page.desktopLayout
                visible: active
                width: activityRow.columns === 1 ? activityRow.width : (activityRow.width - 12) / 2
                sourceComponent: page.shownActivity
            }
            PublicFavoritesPanel {
                width: activityRow.columns === 1 ? activityRow.width : (activityRow.width - 12) / 2
                screenState: page.screenState
            }
        }
        // 6. About, chronicle and friends: about and friends side by side from
        // 720 px when both show.
        Item {
            id: aboutRow
            readonly property bool stacked: PublicProfileRules.stacksAboutFriends(page.inner, page.aboutShown, page.friendsShown)
            objectName: aboutRow.stacked ? "publicAboutStacked" : "publicAboutSideBySide"
            visible: !page.desktopLayout
            x: 16
            width: page.inner
            height: visible ? (aboutRow.stacked ? stackedColumn.implicitHeight : wideColumn.implicitHeight) : 0
            Column {
                id: stackedColumn
                visible: aboutRow.stacked
                width: parent.width
                spacing: 12
                PublicProfileAboutCard { width: parent.width; screenState: page.screenState }
                PublicProfileChronicle { width: parent.width; screenState: page.screenState }
                PublicProfileFriendsCard { width: parent.width; screenState: page.screenState }
            }
            Column {
                id: wideColumn
                visible: !aboutRow.stacked
                width: parent.width
                spacing: 12
                // One frame around both, frameless inside, equally wide and
                // as high as the higher.
                PublicProfileSectionCard {
                    width: parent.width
                    height: wideRow.height + 6 + 8
                    padding: 0
                    backdrop: {
                        // Read first, so the binding follows every rebuild.
                        if (page.screenState.buildGeneration < 0) return false;
                        return page.screenState.cardsUnderBackdrop();
                    }
                    Row {
                        id: wideRow
                        objectName: "public-profile-about-friends-wide-row"
                        readonly property real rowHeight: Math.max(wideAbout.implicitHeight, wideFriends.implicitHeight)
                        x: 16
                        y: 6
                        width: parent.width - 32
                        height: wideRow.rowHeight
                        spacing: 12
                        PublicProfileAboutCard {
                            id: wideAbout
                            width: (wideRow.width - 12) / 2
                            height: wideRow.rowHeight
                            bare: true
                            screenState: page.screenState
                        }
                        PublicProfileFriendsCard {
                            id: wideFriends
                            width: (wideRow.width - 12) / 2
                            height: wideRow.rowHeight
                            bare: true
                            screenState: page.screenState
                        }
                    }
                }
                PublicProfileChronicle { width: parent.width; screenState: page.screenState }
            }
        }
        // 7–8. The comments: the pager on the desktop for others (in the
        // showcase's game column on very wide windows), else the list.
        Loader {
            objectName: "publicProfileCommentsPager"
            x: 16
            width: page.inner
            active: page.bottomComments
            visible: active
            sourceComponent: page.shownPager
        }
        PublicProfileCommentsList {
            visible: !page.pagerMode
            x: 16
            width: page.inner
            screenState: page.screenState
            showHeading: !page.sideComments
            showMore: true
        }
        // 9. The end of the page.
        Item {
            objectName: "publicProfileBottomInset"
            width: 1
            height: page.bottomInset + 16
        }
    }
}
