import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// The Инфо tab. Wide (tablets, desktop windows from 1180): the poster with
// the list status and, on the desktop, the people beside the information
// block, the description and the comments. Narrower windows and phones show
// the same blocks in one column for now.
Item {
    id: tab
    objectName: "animeInfoTab"
    property AnimeDetailsPageState pageState: null
    property bool wide: false
    property real bottomInset: 0
    property color accentColor: "#4A90FF"
    signal goToEpisodes()

    readonly property var anime: tab.pageState ? tab.pageState.currentAnime : null
    readonly property var blocks: TitleInfoRules.infoBlocks(
        tab.pageState ? tab.pageState.infoTabShown : false,
        AppSettings.showAnimeDescriptionBlock, AppSettings.showAnimeCharactersBlock,
        AppSettings.showAnimeScreenshotsBlock,
        tab.pageState ? tab.pageState.description !== "" : false,
        tab.anime ? tab.anime.characters.length : 0,
        tab.anime ? tab.anime.screenshots.length : 0)
    readonly property bool online: !tab.pageState || tab.pageState.reachability !== false
    readonly property bool hasNextEpisode: tab.pageState !== null && tab.pageState.nextEpisodeAt !== undefined
                                          && tab.pageState.nextEpisodeAt !== null
    readonly property bool peopleLeft: TitleInfoRules.peopleInLeftColumn(tab.blocks.hasGallery, tab.FormFactor.isDesktop,
                                                                         tab.FormFactor.isTablet, tab.hasNextEpisode)

    Loader {
        anchors.fill: parent
        sourceComponent: tab.wide ? wideLayout : stackedLayout
    }

    Component {
        id: wideLayout
        AppFlickable {
            id: scroll
            objectName: "anime-details-tablet-info-scroll"
            contentWidth: width
            contentHeight: columns.height + 16 + tab.bottomInset + 24
            readonly property real available: scroll.width - 32
            readonly property real leftWidth: TitleInfoRules.wideLeftColumnWidth(scroll.available)

            Row {
                id: columns
                x: 16
                y: 16
                spacing: 16

                Column {
                    width: scroll.leftWidth
                    spacing: 16
                    TitlePosterView {
                        width: parent.width
                        posterUrl: tab.pageState ? tab.pageState.posterUrl : ""
                        accentColor: tab.accentColor
                        listStatusLabel: tab.pageState ? tab.pageState.listStatusLabel : ""
                        listStatus: tab.pageState ? tab.pageState.listStatus : 0
                        listStatusBusy: tab.pageState ? tab.pageState.listStatusBusy : false
                        showListCard: true
                        cornerRadius: 16
                        gap: 12
                        onListStatusRequested: tab.pageState.openListStatusSheet()
                    }
                    Loader {
                        objectName: tab.FormFactor.isDesktop ? "anime-details-windows-left-people-section" : ""
                        width: parent.width
                        active: tab.peopleLeft
                        visible: active
                        sourceComponent: peopleSection
                    }
                }

                Column {
                    width: scroll.available - scroll.leftWidth - columns.spacing
                    spacing: 0
                    TitleInfoBlock {
                        width: parent.width
                        taxonomy: tab.pageState ? tab.pageState.taxonomy : ({"metaChips": [], "themes": [], "genres": []})
                        nextEpisodeAt: tab.pageState ? tab.pageState.nextEpisodeAt : null
                        nextEpisodeLabel: tab.pageState ? tab.pageState.nextEpisodeLabel : ""
                        hasFranchise: tab.pageState ? tab.pageState.hasFranchise : false
                        header: tab.blocks.hasGallery && !tab.peopleLeft ? peopleSection : null
                        accentColor: tab.accentColor
                        onCategorySelected: (categoryId, name) => tab.pageState.openCategory(categoryId, name)
                        onWatchOrderRequested: tab.pageState.openWatchOrderSheet()
                    }
                    Item {
                        width: 1
                        height: tab.blocks.showDescription ? 16 : 0
                    }
                    Loader {
                        width: parent.width
                        active: tab.blocks.showDescription
                        visible: active
                        sourceComponent: descriptionSection
                    }
                    Item {
                        width: 1
                        height: tab.online ? 24 : 0
                    }
                    Loader {
                        width: parent.width
                        active: tab.online
                        visible: active
                        sourceComponent: inlineComments
                    }
                }
            }
        }
    }

    // Narrower windows and phones: the same blocks in one column.
    Component {
        id: stackedLayout
        AppFlickable {
            id: scroll
            contentWidth: width
            contentHeight: stack.height + 32 + tab.bottomInset
            Column {
                id: stack
                x: 16
                y: 16
                width: scroll.width - 32
                spacing: 16
                TitlePosterView {
                    width: Math.min(stack.width, 220)
                    posterUrl: tab.pageState ? tab.pageState.posterUrl : ""
                    accentColor: tab.accentColor
                    showListCard: false
                }
                Text {
                    objectName: "animeInfoTitle"
                    width: stack.width
                    text: tab.pageState ? tab.pageState.currentTitle : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppColors.surfaceForeground
                    font.pixelSize: 24
                    font.weight: Font.Black
                }
                Button {
                    objectName: "animeInfoGoToEpisodes"
                    text: qsTr("Смотреть")
                    onClicked: tab.goToEpisodes()
                }
                TitleInfoBlock {
                    width: stack.width
                    compact: true
                    taxonomy: tab.pageState ? tab.pageState.taxonomy : ({"metaChips": [], "themes": [], "genres": []})
                    nextEpisodeAt: tab.pageState ? tab.pageState.nextEpisodeAt : null
                    nextEpisodeLabel: tab.pageState ? tab.pageState.nextEpisodeLabel : ""
                    hasFranchise: tab.pageState ? tab.pageState.hasFranchise : false
                    accentColor: tab.accentColor
                    onCategorySelected: (categoryId, name) => tab.pageState.openCategory(categoryId, name)
                    onWatchOrderRequested: tab.pageState.openWatchOrderSheet()
                }
                Loader {
                    width: stack.width
                    active: tab.blocks.showDescription
                    visible: active
                    sourceComponent: descriptionSection
                }
            }
        }
    }

    Component {
        id: descriptionSection
        TitleSectionCard {
            accentColor: tab.accentColor
            Column {
                width: parent.width
                spacing: 12
                TitleSectionHeader {
                    title: qsTr("Описание")
                    accentColor: tab.accentColor
                }
                AnimeDescriptionBlock {
                    width: parent.width
                    text: tab.pageState ? tab.pageState.description : ""
                }
            }
        }
    }

    Component {
        id: peopleSection
        LazyRevealBuilder {
            objectName: "anime-details-people-section"
            placeholderHeight: 180
            revealMargin: 220
            builder: Component {
                TitleSectionCard {
                    padding: 12
                    accentColor: tab.accentColor
                    AnimePeopleGallery {
                        width: parent.width
                        characters: tab.blocks.showCharacters && tab.anime ? tab.anime.characters : []
                        screenshots: tab.blocks.showScreenshots && tab.anime ? tab.anime.screenshots : []
                        accentColor: tab.accentColor
                    }
                }
            }
        }
    }

    Component {
        id: inlineComments
        LazyRevealBuilder {
            objectName: "anime-details-inline-comments"
            placeholderHeight: 140
            revealMargin: 320
            builder: Component {
                Column {
                    objectName: "anime-details-inline-comments-content"
                    spacing: 8
                    TitleSectionHeader {
                        title: qsTr("Комментарии")
                        accentColor: tab.accentColor
                    }
                    Text {
                        width: parent.width
                        text: tab.pageState ? String(tab.pageState.commentCount) : ""
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 14
                    }
                }
            }
        }
    }
}
