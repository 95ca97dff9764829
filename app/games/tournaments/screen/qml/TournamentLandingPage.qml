pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The tournaments landing: the header, the filters on narrow layouts, the
// featured tournament and the others. It loads nothing itself; the list,
// the filters, the notification state and every action are the screen's.
Item {
    id: page
    required property TournamentsScreenState host
    property bool showFilters: false
    property bool reserveNavBarSpace: false
    // Header buttons handed over by the screen; they move into the header.
    property var headerActions: []
    onHeaderActionsChanged: page.placeHeaderActions()
    function placeHeaderActions() {
        for (let i = 0; i < page.headerActions.length; ++i)
            page.headerActions[i].parent = hostActions;
    }
    readonly property bool canCreate: page.host.isAdmin
    readonly property var palette: TournamentViews.landingPalette(AppColors.dark)
    readonly property real contentWidth: Math.max(0, page.width - 32)
    readonly property bool compactHeader: page.contentWidth < 680
    readonly property bool empty: landing.empty
    property bool refreshing: false

    objectName: "tournament-landing-page"

    readonly property TournamentLandingPageState landing: TournamentLandingPageState {
        screen: page.host
    }
    readonly property var featured: page.landing.featured
    Component.onDestruction: page.landing.dispose()
    // The fold lasts while the page is shown.
    onVisibleChanged: if (!page.visible) page.landing.showAllOthers = false

    function refresh() {
        if (page.refreshing)
            return;
        page.refreshing = true;
        page.landing.refresh();
    }
    Connections {
        target: page.landing
        function onRefreshed() {
            page.refreshing = false;
        }
    }

    TournamentLandingBackdrop {
        anchors.fill: parent
        visible: !page.empty
        model: page.landing.featured
        palette: page.palette
    }

    Flickable {
        id: scroll
        objectName: page.empty ? "tournament-landing-empty-scroll" : "tournament-landing-scroll"
        anchors.fill: parent
        clip: true
        // Always scrollable, so that a pull refreshes short content too.
        contentHeight: Math.max(content.height + content.y + page.bottomSpace, scroll.height + 1)
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: AppScrollBar {}
        onDragEnded: {
            if (scroll.contentY < -72)
                page.refresh();
        }

        AppBusyIndicator {
            objectName: "tournament-landing-refreshing"
            x: (scroll.width - width) / 2
            y: 6
            width: 32
            height: 32
            visible: page.refreshing
            running: visible
        }

        Column {
            id: content
            objectName: "tournament-landing-content"
            x: 16
            y: page.empty || page.width >= 680 ? 22 : 16
            width: page.contentWidth
            spacing: 18

            // Header.
            Item {
                width: parent.width
                height: Math.max(titleColumn.implicitHeight, 44)
                Row {
                    id: titleRow
                    spacing: 12
                    width: parent.width - actionsRow.width - 12
                    AppIcon {
                        name: "emoji_events"
                        size: 30
                        color: page.palette.accent ?? "#8B5CF6"
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Column {
                        id: titleColumn
                        width: titleRow.width - 42
                        spacing: 4
                        Text {
                            objectName: "tournament-landing-title"
                            width: parent.width
                            textFormat: Text.PlainText
                            text: qsTr("Турниры")
                            color: page.palette.text ?? AppColors.surfaceForeground
                            font.pixelSize: page.compactHeader ? 24 : 30
                            font.weight: Font.Black
                            elide: Text.ElideRight
                        }
                        Text {
                            width: parent.width
                            textFormat: Text.PlainText
                            text: qsTr("Турниры аниме и персонажей • итоги режиссёров")
                            color: page.palette.mutedText ?? AppColors.surfaceForegroundVariant
                            font.pixelSize: 14
                            wrapMode: Text.Wrap
                            maximumLineCount: page.compactHeader ? 4 : 2
                            elide: Text.ElideRight
                        }
                    }
                }
                Row {
                    id: actionsRow
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    Row {
                        id: hostActions
                        spacing: 8
                        visible: page.headerActions.length > 0 && (!page.compactHeader || page.contentWidth >= 420)
                        Component.onCompleted: page.placeHeaderActions()
                    }
                    TournamentCreateButton {
                        visible: page.canCreate
                        compact: page.compactHeader
                        palette: page.palette
                        onCreate: page.host._openCreateSheet()
                    }
                }
            }

            // Filters (narrow layouts; wide ones carry them in the side panel).
            Flickable {
                objectName: "tournament-landing-filters"
                visible: page.showFilters
                width: parent.width
                height: 42
                contentWidth: filterRow.width
                flickableDirection: Flickable.HorizontalFlick
                clip: true
                Row {
                    id: filterRow
                    spacing: 8
                    anchors.verticalCenter: parent.verticalCenter
                    Repeater {
                        model: [
                            { value: "active", label: "Активные", icon: "bolt" },
                            { value: "finished", label: "Завершённые", icon: "verified" },
                            { value: "all", label: "Все", icon: "apps" }
                        ]
                        delegate: TournamentLandingChip {
                            id: statusChip
                            required property var modelData
                            objectName: "tournament-filter-status-" + statusChip.modelData.value
                            label: statusChip.modelData.label
                            icon: statusChip.modelData.icon
                            selected: page.host.statusFilter === statusChip.modelData.value
                            palette: page.palette
                            activeFocusOnTab: true
                            border.width: statusChip.activeFocus ? 2 : 1
                            border.color: statusChip.activeFocus ? AppColors.primaryText : (statusChip.selected ? "#A78BFA" : (page.palette.border ?? Qt.rgba(1, 1, 1, 0.2)))
                            Keys.onReturnPressed: statusChip.tapped()
                            Keys.onSpacePressed: statusChip.tapped()
                            onTapped: page.host._selectStatusFilter(statusChip.modelData.value)
                        }
                    }
                    Repeater {
                        model: [
                            { value: "anime", label: "Аниме" },
                            { value: "person", label: "Персонажи" },
                            { value: "director", label: "Режиссёры" }
                        ]
                        delegate: TournamentLandingChip {
                            id: entityChip
                            required property var modelData
                            readonly property bool chosen: page.host.entityTypeFilter === entityChip.modelData.value
                            objectName: "tournament-filter-entity-" + entityChip.modelData.value
                            label: entityChip.modelData.label
                            selected: entityChip.chosen
                            palette: page.palette
                            activeFocusOnTab: true
                            border.width: entityChip.activeFocus ? 2 : 1
                            border.color: entityChip.activeFocus ? AppColors.primaryText : (entityChip.selected ? "#A78BFA" : (page.palette.border ?? Qt.rgba(1, 1, 1, 0.2)))
                            Keys.onReturnPressed: entityChip.tapped()
                            Keys.onSpacePressed: entityChip.tapped()
                            // A second tap on the selected kind clears it.
                            onTapped: page.host._selectParticipantType(entityChip.chosen ? "" : entityChip.modelData.value)
                        }
                    }
                    TournamentLandingChipBody {
                        id: yearButton
                        objectName: "tournament-filter-year"
                        palette: page.palette
                        selected: page.host.yearFilterValue > 0
                        activeFocusOnTab: true
                        border.width: yearButton.activeFocus ? 2 : 1
                        border.color: yearButton.activeFocus ? AppColors.primaryText : (yearButton.selected ? "#A78BFA" : (page.palette.border ?? Qt.rgba(1, 1, 1, 0.2)))
                        ToolTip.visible: yearHover.hovered
                        ToolTip.text: qsTr("Выбрать год")
                        Keys.onReturnPressed: yearMenu.open()
                        Keys.onSpacePressed: yearMenu.open()
                        Row {
                            spacing: 4
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                textFormat: Text.PlainText
                                text: page.host.yearFilterValue > 0 ? String(page.host.yearFilterValue) : qsTr("Год")
                                color: yearButton.contentColor
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                            }
                            AppIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "arrow_drop_down"
                                size: 18
                                color: yearButton.iconColor
                            }
                        }
                        HoverHandler {
                            id: yearHover
                            cursorShape: Qt.PointingHandCursor
                        }
                        TapHandler {
                            onTapped: yearMenu.open()
                        }
                        Menu {
                            id: yearMenu
                            y: yearButton.height
                            MenuItem {
                                objectName: "tournament-filter-year-all"
                                height: 48
                                text: qsTr("Все годы")
                                checkable: true
                                checked: page.host.yearFilterValue === 0
                                onTriggered: page.host.selectYearFilter(0)
                            }
                            Repeater {
                                model: page.landing.yearOptions
                                delegate: MenuItem {
                                    id: yearItem
                                    required property int modelData
                                    objectName: "tournament-filter-year-" + yearItem.modelData
                                    height: 48
                                    text: String(yearItem.modelData)
                                    checkable: true
                                    checked: page.host.yearFilterValue === yearItem.modelData
                                    onTriggered: page.host.selectYearFilter(yearItem.modelData)
                                }
                            }
                        }
                    }
                }
            }

            // An empty list.
            Column {
                objectName: "tournament-landing-empty"
                visible: page.empty
                width: parent.width
                topPadding: 40
                spacing: 12
                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "emoji_events"
                    size: 72
                    color: page.palette.mutedText ?? AppColors.surfaceForegroundVariant
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    textFormat: Text.PlainText
                    text: qsTr("По выбранным фильтрам турниров нет")
                    color: page.palette.text ?? AppColors.surfaceForeground
                    font.pixelSize: 18
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    textFormat: Text.PlainText
                    text: qsTr("Сбросьте фильтры или выберите другой год.")
                    color: page.palette.mutedText ?? AppColors.surfaceForegroundVariant
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                }
            }

            TournamentFeaturedCard {
                id: featuredCard
                visible: !page.empty
                width: parent.width
                wide: page.contentWidth >= 920
                screenWidth: page.width
                model: page.featured
                palette: page.palette
                roundText: page.landing.statusText
                subscribed: !!page.featured.subscribed
                busy: !!page.featured.busy
                activeFocusOnTab: true
                onToggleNotifications: page.host.toggleSubscription(featuredCard.tournamentId)
                onOpenTournament: page.host.openTournament(featuredCard.tournamentId)
                onLeaderAction: page.openLeader(featuredCard.tournamentId)
            }

            // The other tournaments.
            Column {
                id: section
                objectName: "tournament-secondary-section"
                visible: !page.empty && page.landing.otherCount > 0
                width: parent.width
                spacing: 12
                readonly property var placement: page.landing.placement(page.contentWidth, page.landing.others.length,
                                                                         page.landing.showAllOthers)
                Item {
                    width: parent.width
                    height: 36
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - showAll.width - 12
                        textFormat: Text.PlainText
                        text: page.landing.othersTitle
                        color: page.palette.text ?? AppColors.surfaceForeground
                        font.pixelSize: 20
                        font.weight: Font.Bold
                        elide: Text.ElideRight
                    }
                    TournamentLandingChip {
                        id: showAll
                        objectName: "tournament-show-all"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        visible: page.landing.otherCount > 3
                        label: page.landing.showAllOthers ? qsTr("Свернуть") : qsTr("Смотреть все")
                        icon: page.landing.showAllOthers ? "expand_less" : "arrow_forward"
                        palette: page.palette
                        activeFocusOnTab: true
                        border.width: showAll.activeFocus ? 2 : 1
                        border.color: showAll.activeFocus ? AppColors.primaryText : (page.palette.border ?? Qt.rgba(1, 1, 1, 0.2))
                        Keys.onReturnPressed: showAll.tapped()
                        Keys.onSpacePressed: showAll.tapped()
                        onTapped: page.landing.showAllOthers = !page.landing.showAllOthers
                    }
                }
                Flow {
                    width: parent.width
                    spacing: section.placement.spacing
                    Repeater {
                        model: page.landing.others
                        delegate: TournamentSecondaryCard {
                            id: other
                            required property var modelData
                            required property int index
                            readonly property int count: page.landing.others.length
                            model: other.modelData
                            palette: page.palette
                            width: section.placement.cardWidth > 0 ? section.placement.cardWidth
                                   : (section.width - section.placement.spacing * (other.count - 1)) / Math.max(1, other.count)
                            onEnsureSubscription: page.host.ensureSubscription(other.tournamentId)
                            onToggle: page.host.toggleSubscription(other.tournamentId)
                            onOpen: page.host.openTournament(other.tournamentId)
                        }
                    }
                }
            }
        }
    }

    // Room below the content: clear of the phone's floating navigation bar
    // when the page is the root's tab and the bar shows, else 28.
    readonly property real bottomSpace: page.reserveNavBarSpace && page.FormFactor.navBarContentPadding > 0
                                        ? page.FormFactor.navBarContentPadding + 18 : 28

    // The leader of a finished tournament opens its title; else the tournament.
    function openLeader(id) {
        if (page.landing.isFinishedWithLeader(id)) {
            const leader = page.landing.leaderOf(id);
            TournamentEntryAnime.open(page, leader.sourcePostId, leader.title);
        } else {
            page.host.openTournament(id);
        }
    }
}
