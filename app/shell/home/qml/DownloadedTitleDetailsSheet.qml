pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// A downloaded title's overview and all its episodes, on the episode list
// taken when it opened. A chip plays its episode with the sheet left open;
// the card, "details_and_episodes" and an episode row close it first.
OfflineBottomSheet {
    id: sheet
    objectName: "downloaded-title-details-sheet"
    required property CatalogScreenState screenState
    property var details: ({})
    readonly property var episodes: sheet.details.episodes || []
    readonly property bool hasMore: sheet.details.hasMore === true
    signal moreEpisodesRequested(var animeId)
    heightFraction: 0.86

    function show(animeId, tab) {
        sheet.details = sheet.screenState.offlineTitleDetails(animeId);
        tabs.currentIndex = tab;
        pages.currentIndex = tab;
        sheet.open();
    }
    function play(episodeIndex, closeFirst) {
        const id = sheet.details.animeId;
        if (closeFirst)
            sheet.close();
        sheet.screenState.openDownloadedTitleFromView(id, episodeIndex);
    }

    Item {
        anchors.fill: parent
        Item {
            id: header
            width: parent.width
            height: headerColumn.implicitHeight + 8
            Column {
                id: headerColumn
                anchors.left: parent.left
                anchors.right: closeButton.left
                anchors.rightMargin: 8
                Text {
                    width: parent.width
                    text: sheet.details.title || ""
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForeground
                    font.pixelSize: 18
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Text {
                    text: sheet.details.countText || ""
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 13
                }
            }
            ToolButton {
                id: closeButton
                objectName: "downloaded-title-details-close"
                anchors.right: parent.right
                contentItem: AppIcon { name: "close"; size: 22; color: AppColors.surfaceForeground }
                onClicked: sheet.close()
            }
        }
        TabBar {
            id: tabs
            anchors.top: header.bottom
            width: Math.min(parent.width, 360)
            onCurrentIndexChanged: pages.currentIndex = tabs.currentIndex
            TabButton { objectName: "downloaded-title-tab-overview"; text: qsTrId("overview_tab") }
            TabButton { objectName: "downloaded-title-tab-episodes"; text: qsTrId("all_episodes") }
        }
        SwipeView {
            id: pages
            anchors.top: tabs.bottom
            anchors.topMargin: 10
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true
            interactive: false
            onCurrentIndexChanged: tabs.currentIndex = pages.currentIndex
            contentItem: ListView {
                model: pages.contentModel
                orientation: ListView.Horizontal
                snapMode: ListView.SnapOneItem
                highlightRangeMode: ListView.StrictlyEnforceRange
                highlightMoveDuration: 300
                interactive: false
                currentIndex: pages.currentIndex
            }

            Flickable {
                contentHeight: overview.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                Column {
                    id: overview
                    width: parent.width
                    spacing: 12
                    FocusableTapCard {
                        id: overviewCard
                        objectName: "downloaded-title-overview"
                        width: parent.width
                        height: cardColumn.implicitHeight + 28
                        borderRadius: 18
                        tapAction: () => sheet.play(-1, true)
                        Rectangle {
                            width: overviewCard.width
                            height: overviewCard.height
                            radius: 18
                            color: AppColors.card
                            border.width: 1
                            border.color: AppColors.outlineVariant
                        }
                        Column {
                            id: cardColumn
                            x: 14
                            y: 14
                            width: overviewCard.width - 28
                            spacing: 10
                            Item {
                                width: parent.width
                                height: Math.max(46, info.implicitHeight)
                                Rectangle {
                                    id: doneBox
                                    width: 46
                                    height: 46
                                    radius: 14
                                    color: Qt.alpha(AppColors.primary, 0.14)
                                    AppIcon { anchors.centerIn: parent; name: "download_done"; size: 24; color: AppColors.primaryText }
                                }
                                Column {
                                    id: info
                                    anchors.left: doneBox.right
                                    anchors.leftMargin: 12
                                    anchors.right: openButton.left
                                    anchors.rightMargin: 8
                                    Text {
                                        width: parent.width
                                        text: sheet.details.title || ""
                                        textFormat: Text.PlainText
                                        color: AppColors.surfaceForeground
                                        font.pixelSize: 15
                                        font.weight: Font.Bold
                                        wrapMode: Text.Wrap
                                        maximumLineCount: 4
                                        elide: Text.ElideRight
                                    }
                                    Text {
                                        text: sheet.details.countText || ""
                                        color: AppColors.surfaceForegroundVariant
                                        font.pixelSize: 12
                                    }
                                    Text {
                                        objectName: "downloaded-title-downloaded-at"
                                        text: sheet.details.downloadedAt || ""
                                        color: AppColors.surfaceForegroundVariant
                                        font.pixelSize: 12
                                    }
                                }
                                ToolButton {
                                    id: openButton
                                    objectName: "downloaded-title-open"
                                    anchors.right: parent.right
                                    ToolTip.visible: openButton.hovered
                                    ToolTip.text: qsTrId("open_title")
                                    contentItem: AppIcon { name: "play_circle"; size: 30; color: AppColors.primaryText }
                                    onClicked: sheet.play(-1, false)
                                }
                            }
                            Flow {
                                width: parent.width
                                spacing: 8
                                Repeater {
                                    model: sheet.details.chips || []
                                    delegate: Button {
                                        id: chip
                                        required property var modelData
                                        objectName: "downloaded-title-chip-" + chip.modelData.episodeIndex
                                        flat: true
                                        text: chip.modelData.chip
                                        onClicked: sheet.play(chip.modelData.episodeIndex, false)
                                    }
                                }
                                Button {
                                    objectName: "downloaded-title-chip-all"
                                    visible: sheet.hasMore
                                    flat: true
                                    icon.name: "list"
                                    text: qsTrId("all_episodes")
                                    onClicked: tabs.currentIndex = 1
                                }
                            }
                            Flow {
                                width: parent.width
                                spacing: 8
                                Button {
                                    objectName: "downloaded-title-details-and-episodes"
                                    icon.name: "folder_open"
                                    text: qsTrId("details_and_episodes")
                                    onClicked: sheet.play(-1, true)
                                }
                                Button {
                                    objectName: "downloaded-title-more-sheet"
                                    visible: sheet.hasMore
                                    flat: true
                                    icon.name: "list"
                                    text: qsTrId("all_episodes")
                                    onClicked: sheet.moreEpisodesRequested(sheet.details.animeId)
                                }
                            }
                        }
                    }
                    Button {
                        objectName: "downloaded-title-show-all"
                        visible: sheet.hasMore
                        flat: true
                        icon.name: "list"
                        text: qsTrId("show_all_episodes")
                        onClicked: tabs.currentIndex = 1
                    }
                }
            }

            ListView {
                objectName: "downloaded-title-episodes"
                clip: true
                spacing: 8
                boundsBehavior: Flickable.StopAtBounds
                model: sheet.episodes
                delegate: FocusableTapCard {
                    id: row
                    required property var modelData
                    objectName: "downloaded-title-episode-" + row.modelData.episodeIndex
                    width: ListView.view.width
                    height: Math.max(56, rowColumn.implicitHeight + 16)
                    borderRadius: 16
                    tapAction: () => sheet.play(row.modelData.episodeIndex, true)
                    Rectangle {
                        width: row.width
                        height: row.height
                        radius: 16
                        color: AppColors.card
                        border.width: 1
                        border.color: AppColors.outlineVariant
                    }
                    Rectangle {
                        id: numberBadge
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        width: 34
                        height: 34
                        radius: 17
                        color: Qt.alpha(AppColors.primary, 0.14)
                        Text {
                            anchors.centerIn: parent
                            text: row.modelData.number
                            color: AppColors.primaryText
                            font.pixelSize: 13
                            font.weight: Font.Bold
                        }
                    }
                    Column {
                        id: rowColumn
                        anchors.left: numberBadge.right
                        anchors.leftMargin: 10
                        anchors.right: playGlyph.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            width: parent.width
                            text: row.modelData.label
                            textFormat: Text.PlainText
                            color: AppColors.surfaceForeground
                            font.pixelSize: 14
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                        Text {
                            text: row.modelData.downloadedAt
                            color: AppColors.surfaceForegroundVariant
                            font.pixelSize: 12
                        }
                    }
                    AppIcon {
                        id: playGlyph
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        name: "play_arrow"
                        size: 22
                        color: AppColors.primaryText
                    }
                }
            }
        }
    }
}
