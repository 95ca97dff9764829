pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// The title's statistics tab: the loading row, the error panel, or the cards
// (header, metrics, people by list, who watches now, comments, favourites);
// on wide desktop windows the live top sits in a collapsible rail.
Rectangle {
    id: screen
    objectName: "animeStatsScreen"
    property var anime: null
    property real animeId: 0
    property real viewCount: 0
    property real commentCount: 0
    property color accentColor: "#4A90FF"
    readonly property alias statsState: statsState
    readonly property color textColor: AppColors.dark ? "#FFFFFF" : "#11243A"
    // The window's width decides, not the tab's: the shell's side rail takes part of it.
    readonly property bool wide: AnimeStatsRules.wide(screen.Window.width > 0 ? screen.Window.width : screen.width,
                                                      screen.FormFactor.isDesktop)
    readonly property var stats: statsState.stats
    readonly property var topEntries: (screen.stats.watchingTop || []).slice(0, 20)
    readonly property var metrics: [
        {"label": qsTr("Просмотры"), "value": screen.stats.views || 0, "key": "views", "icon": "visibility", "accent": "#63B3FF"},
        {"label": qsTr("Комментарии"), "value": screen.stats.comments || 0, "key": "comments", "icon": "chat_bubble_outline", "accent": "#8EC5FF"},
        {"label": qsTr("В списках"), "value": screen.stats.totalInLists || 0, "key": "total_in_lists", "icon": "playlist_add_check", "accent": "#72B9FF"},
        {"label": qsTr("Избранное"), "value": screen.stats.favorites || 0, "key": "favorites", "icon": "bookmark_border", "accent": "#63B3FF"},
        {"label": qsTr("Смотрят сейчас"), "value": screen.stats.currentWatchers || 0, "key": "current_watchers", "icon": "remove_red_eye", "accent": "#63B3FF"}
    ]

    color: AppColors.dark ? "#07121F" : "#F8FCFF"

    AnimeStatsBackdrop {
        id: backdrop
        anchors.fill: parent
        anime: screen.anime
    }
    // The frost of the panels: the backdrop's still copy, blurred once; taken
    // again only when the picture, the theme or the size changes.
    StillBlur {
        id: panelFrost
        objectName: "anime-stats-panel-frost"
        source: backdrop
        origin: screen
        deviation: 18
    }
    Connections {
        target: backdrop
        function onPictureReadyChanged() { panelFrost.retake(); }
        function onImageUrlChanged() { panelFrost.retake(); }
    }

    AnimeStatsScreenState {
        id: statsState
        objectName: "animeStatsScreenState"
        postId: screen.animeId
        view: screen
        Component.onCompleted: statsState.start()
    }

    // Loading, before any statistics.
    Rectangle {
        id: loadingPanel
        objectName: "anime-stats-loading"
        visible: !statsState.hasStats && (statsState.loading || statsState.errorText === "")
        anchors.centerIn: parent
        width: loadingRow.implicitWidth + 36
        height: 52
        radius: 18
        color: AppColors.dark ? Qt.rgba(1, 1, 1, 0.07) : Qt.rgba(1, 1, 1, 0.8)
        FrostGround {
            objectName: "anime-stats-frost"
            z: -1
            anchors.fill: parent
            blur: panelFrost
            radius: loadingPanel.radius
        }
        Row {
            id: loadingRow
            anchors.centerIn: parent
            spacing: 12
            BusyIndicator {
                width: 22
                height: 22
                running: parent.visible
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: qsTr("Загружаем статистику…")
                color: screen.textColor
                font.pixelSize: 14
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    // A failed load without statistics.
    Column {
        objectName: "anime-stats-error"
        visible: !statsState.hasStats && !statsState.loading && statsState.errorText !== ""
        anchors.centerIn: parent
        width: Math.min(screen.width - 48, 420)
        spacing: 10
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "analytics"
            size: 40
            color: "#63B3FF"
        }
        Text {
            width: parent.width
            text: qsTr("Не удалось загрузить статистику")
            color: screen.textColor
            font.pixelSize: 17
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Text {
            width: parent.width
            text: statsState.errorText
            textFormat: Text.PlainText
            color: Qt.alpha(screen.textColor, 0.7)
            font.pixelSize: 14
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Button {
            objectName: "anime-stats-retry"
            anchors.horizontalCenter: parent.horizontalCenter
            icon.name: "refresh"
            text: qsTr("Повторить")
            onClicked: statsState.reload()
        }
    }

    AppFlickable {
        id: list
        objectName: "anime-stats-content"
        visible: statsState.hasStats
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: screen.width - (screen.wide ? rail.width : 0)
        contentWidth: width
        contentHeight: cards.height + 32
        boundsBehavior: Flickable.DragOverBounds
        // A pull past the top reloads; its arc stays until that load ends.
        readonly property real pull: -list.contentY
        property bool pullRefreshing: false
        onDragEnded: {
            if (list.pull > 40) {
                list.pullRefreshing = true;
                statsState.reload();
            }
        }
        Connections {
            target: statsState
            function onChanged() {
                if (!statsState.loading)
                    list.pullRefreshing = false;
            }
        }
        readonly property real available: list.width - 32
        readonly property var grid: AnimeStatsRules.metricGrid(list.available)

        Column {
            id: cards
            x: 16
            y: 16
            width: list.available
            spacing: 14

            Rectangle {
                objectName: "anime-stats-header"
                width: cards.width
                height: 78
                radius: 20
                color: AppColors.dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(1, 1, 1, 0.72)
                Rectangle {
                    id: headerIcon
                    x: 14
                    width: 46
                    height: 46
                    radius: 14
                    color: Qt.rgba(0.39, 0.7, 1, 0.16)
                    anchors.verticalCenter: parent.verticalCenter
                    AppIcon {
                        anchors.centerIn: parent
                        name: "bar_chart"
                        size: 24
                        color: "#63B3FF"
                    }
                }
                Column {
                    anchors.left: headerIcon.right
                    anchors.leftMargin: 12
                    anchors.right: headerSpinner.left
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 3
                    Text {
                        width: parent.width
                        text: qsTr("Статистика тайтла")
                        color: screen.textColor
                        font.pixelSize: 17
                        font.weight: Font.Bold
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width
                        text: qsTr("Списки, просмотры, комментарии и зрители онлайн.")
                        color: Qt.alpha(screen.textColor, 0.65)
                        font.pixelSize: 13
                        elide: Text.ElideRight
                    }
                }
                BusyIndicator {
                    id: headerSpinner
                    visible: statsState.loading
                    running: statsState.loading
                    width: 24
                    height: 24
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                }
            }

            // Narrow: the five tiles in a grid.
            Flow {
                objectName: "anime-stats-metric-grid"
                visible: !screen.wide
                width: cards.width
                spacing: list.grid.spacing
                Repeater {
                    model: screen.wide ? [] : screen.metrics
                    delegate: AnimeStatsMetric {
                        required property var modelData
                        width: list.grid.cellWidth
                        label: modelData.label
                        valueText: statsState.compactCount(modelData.value)
                        icon: modelData.icon
                        accent: modelData.accent
                        series: statsState.metricSeries(modelData.key, modelData.value)
                        textColor: screen.textColor
                    }
                }
            }

            // Wide: the people by list beside four metric rows.
            Row {
                objectName: "anime-stats-wide-overview"
                visible: screen.wide
                width: cards.width
                spacing: AnimeStatsRules.overviewGap(cards.width)
                StatsSectionCard {
                    id: wideListCard
                    objectName: "anime-stats-wide-lists-card"
                    width: (cards.width - parent.spacing) / 2
                    title: qsTr("В списках у людей")
                    frost: panelFrost
                    icon: "format_list_bulleted"
                    textColor: screen.textColor
                    ListStatusDistributionChart {
                        visible: screen.wide && (screen.stats.listEntries || []).length > 0 && screen.stats.totalInLists > 0
                        width: parent.width
                        entries: screen.stats.listEntries || []
                        total: screen.stats.totalInLists || 0
                        textColor: screen.textColor
                        formatter: statsState
                    }
                    StatsEmptyHint {
                        visible: !((screen.stats.listEntries || []).length > 0 && screen.stats.totalInLists > 0)
                        width: parent.width
                        text: qsTr("Пока никто не добавил тайтл в списки.")
                        textColor: screen.textColor
                    }
                }
                Column {
                    width: (cards.width - parent.spacing) / 2
                    spacing: 0.7 * parent.spacing
                    Repeater {
                        model: screen.wide ? screen.metrics.slice(0, 4) : []
                        delegate: AnimeStatsMetric {
                            required property var modelData
                            row: true
                            width: (cards.width - AnimeStatsRules.overviewGap(cards.width)) / 2
                            label: modelData.label
                            valueText: statsState.compactCount(modelData.value)
                            icon: modelData.icon
                            accent: modelData.accent
                            series: statsState.metricSeries(modelData.key, modelData.value)
                            textColor: screen.textColor
                        }
                    }
                }
            }

            StatsSectionCard {
                objectName: "anime-stats-lists-card"
                visible: !screen.wide
                width: cards.width
                title: qsTr("В списках у людей")
                frost: panelFrost
                icon: "format_list_bulleted"
                textColor: screen.textColor
                ListStatusDistributionChart {
                    visible: !screen.wide && (screen.stats.listEntries || []).length > 0 && screen.stats.totalInLists > 0
                    width: parent.width
                    entries: screen.stats.listEntries || []
                    total: screen.stats.totalInLists || 0
                    textColor: screen.textColor
                    formatter: statsState
                }
                StatsEmptyHint {
                    objectName: "anime-stats-lists-empty"
                    visible: !((screen.stats.listEntries || []).length > 0 && screen.stats.totalInLists > 0)
                    width: parent.width
                    text: qsTr("Пока никто не добавил тайтл в списки.")
                    textColor: screen.textColor
                }
            }

            StatsSectionCard {
                id: watchingCard
                objectName: "anime-stats-watching-card"
                visible: !screen.wide
                width: cards.width
                title: qsTr("Сейчас смотрят")
                frost: panelFrost
                icon: "tv"
                textColor: screen.textColor
                readonly property var topGrid: AnimeStatsRules.topGrid(cards.width - 28, screen.FormFactor.isDesktop)
                trailing: Item {
                    // The one shown sets the size, so the eye sits at the card's edge.
                    width: screen.topEntries.length > 0 ? topLabel.implicitWidth : noneIcon.width
                    height: screen.topEntries.length > 0 ? topLabel.implicitHeight : noneIcon.height
                    Text {
                        id: topLabel
                        objectName: "anime-stats-watching-top-label"
                        visible: screen.topEntries.length > 0
                        text: qsTr("Топ-20")
                        color: "#63B3FF"
                        font.pixelSize: 13
                        font.weight: Font.Bold
                    }
                    AppIcon {
                        id: noneIcon
                        objectName: "anime-stats-watching-none-icon"
                        visible: screen.topEntries.length === 0
                        name: "visibility_off"
                        size: 18
                        color: Qt.alpha(screen.textColor, 0.55)
                    }
                }
                Flow {
                    width: parent.width
                    spacing: watchingCard.topGrid.spacing
                    Repeater {
                        model: screen.wide ? [] : screen.topEntries
                        delegate: StatsRankedAnimeRow {
                            required property var modelData
                            required property int index
                            width: watchingCard.topGrid.cellWidth
                            place: index + 1
                            entry: modelData
                            countText: statsState.compactCount(modelData.watchers)
                            textColor: screen.textColor
                            onTapped: statsState.openTopTitleAt(index)
                        }
                    }
                }
                Text {
                    objectName: "anime-stats-watching-empty"
                    visible: screen.topEntries.length === 0
                    width: parent.width
                    text: qsTr("Сейчас активных просмотров не видно.")
                    color: Qt.alpha(screen.textColor, 0.6)
                    font.pixelSize: 13
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
            }

            StatsSectionCard {
                objectName: "anime-stats-comments-card"
                width: cards.width
                title: qsTr("Комментарии")
                frost: panelFrost
                icon: "chat_bubble_outline"
                textColor: screen.textColor
                trailing: CommentAuthorStack {
                    comments: ((screen.stats.bestComments || []).length > 0 ? screen.stats.bestComments
                                                                            : (screen.stats.worstComments || [])).slice(0, 5)
                }
                StatsCommentsSwitcher {
                    width: parent.width
                    best: screen.stats.bestComments || []
                    worst: screen.stats.worstComments || []
                    textColor: screen.textColor
                }
            }

            Rectangle {
                id: favoritesLine
                objectName: "anime-stats-favorites"
                width: cards.width
                height: 58
                radius: 18
                color: AppColors.dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(1, 1, 1, 0.72)
                FrostGround {
                    objectName: "anime-stats-frost"
                    z: -1
                    anchors.fill: parent
                    blur: panelFrost
                    radius: favoritesLine.radius
                }
                Rectangle {
                    id: favIcon
                    x: 12
                    width: 34
                    height: 34
                    radius: 10
                    color: Qt.rgba(0.39, 0.7, 1, 0.16)
                    anchors.verticalCenter: parent.verticalCenter
                    AppIcon {
                        anchors.centerIn: parent
                        name: "bookmark"
                        size: 18
                        color: "#63B3FF"
                    }
                }
                Text {
                    anchors.left: favIcon.right
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: AppTexts.fill(qsTr("В избранное добавили: {count}"),
                                        {"count": statsState.compactCount(screen.stats.favorites || 0)})
                    color: screen.textColor
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
            }
        }
    }

    PullRefreshArc {
        objectName: "anime-stats-pull-arc"
        x: (list.width - width) / 2
        pull: list.pullRefreshing ? Math.max(list.pull, 40 + height) : list.pull
        displacement: 40
    }

    // The live top on wide desktop windows, 356 px open, 58 px closed.
    Rectangle {
        id: rail
        objectName: "anime-stats-watching-rail"
        visible: screen.wide && statsState.hasStats
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: statsState.watchingRailExpanded ? 356 : 58
        clip: true
        color: AppColors.dark ? Qt.rgba(1, 1, 1, 0.04) : Qt.rgba(1, 1, 1, 0.6)
        Behavior on width {
            NumberAnimation { duration: 210; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1] }
        }

        Row {
            id: railHeader
            visible: statsState.watchingRailExpanded
            x: 14
            y: 14
            width: 356 - 28
            spacing: 10
            Rectangle {
                width: 38
                height: 38
                radius: 12
                color: Qt.rgba(0.39, 0.7, 1, 0.16)
                AppIcon {
                    anchors.centerIn: parent
                    name: "tv"
                    size: 20
                    color: "#63B3FF"
                }
            }
            Column {
                width: parent.width - 38 - 40 - 20
                Text {
                    text: qsTr("Сейчас смотрят")
                    color: screen.textColor
                    font.pixelSize: 15
                    font.weight: Font.Bold
                }
                Text {
                    width: parent.width
                    text: (screen.stats.currentWatchers || 0) < 1
                          ? qsTr("Топ активных тайтлов")
                          : AppTexts.fill(qsTr("Этот тайтл смотрят: {count}"),
                                          {"count": statsState.compactCount(screen.stats.currentWatchers)})
                    color: Qt.alpha(screen.textColor, 0.65)
                    font.pixelSize: 12
                    elide: Text.ElideRight
                }
            }
            AbstractButton {
                id: collapse
                objectName: "anime-stats-rail-collapse"
                width: 40
                height: 38
                hoverEnabled: true
                ToolTip.visible: collapse.hovered
                ToolTip.text: qsTr("Свернуть")
                onClicked: statsState.watchingRailExpanded = false
                contentItem: AppIcon {
                    name: "last_page"
                    size: 22
                    color: screen.textColor
                }
                background: Item {}
            }
        }

        // Below the header the top scrolls: twenty rows outgrow most windows.
        AppFlickable {
            id: railList
            objectName: "anime-stats-rail-list"
            visible: statsState.watchingRailExpanded
            x: 14
            y: railHeader.y + railHeader.height + 10
            width: 356 - 28
            height: rail.height - railList.y
            contentWidth: width
            contentHeight: railColumn.height + 14
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: railColumn
                width: railList.width
                spacing: 0
                Rectangle {
                    objectName: "anime-stats-rail-top-panel"
                    width: railColumn.width
                    height: 38
                    radius: 12
                    color: AppColors.dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(1, 1, 1, 0.72)
                    Row {
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        AppIcon {
                            visible: screen.topEntries.length > 0
                            name: "flash_on"
                            size: 18
                            color: "#63B3FF"
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            objectName: "anime-stats-rail-top-label"
                            width: railColumn.width - 24 - (screen.topEntries.length > 0 ? 26 : 0)
                            text: screen.topEntries.length > 0 ? qsTr("Топ-20") : qsTr("Активных просмотров сейчас не видно.")
                            color: "#63B3FF"
                            font.pixelSize: 13
                            font.weight: Font.Bold
                            elide: Text.ElideRight
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
                Item {
                    width: 1
                    height: 10
                }
                Rectangle {
                    objectName: "anime-stats-rail-empty"
                    visible: screen.topEntries.length === 0
                    width: railColumn.width
                    height: railEmptyText.implicitHeight + 24
                    radius: 12
                    color: AppColors.dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(1, 1, 1, 0.72)
                    Text {
                        id: railEmptyText
                        x: 12
                        y: 12
                        width: parent.width - 24
                        text: qsTr("Здесь появятся тайтлы, которые пользователи смотрят прямо сейчас.")
                        color: Qt.alpha(screen.textColor, 0.6)
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                    }
                }
                Column {
                    objectName: "anime-stats-rail-rows"
                    width: railColumn.width
                    spacing: 9
                    Repeater {
                        model: screen.wide ? screen.topEntries : []
                        delegate: StatsRankedAnimeRow {
                            required property var modelData
                            required property int index
                            width: railColumn.width
                            place: index + 1
                            entry: modelData
                            countText: statsState.compactCount(modelData.watchers)
                            textColor: screen.textColor
                            onTapped: statsState.openTopTitleAt(index)
                        }
                    }
                }
            }
        }

        Column {
            id: collapsedRail
            visible: !statsState.watchingRailExpanded
            anchors.horizontalCenter: parent.horizontalCenter
            y: 10
            spacing: 10
            AbstractButton {
                id: expand
                objectName: "anime-stats-rail-expand"
                width: 40
                height: 38
                hoverEnabled: true
                ToolTip.visible: expand.hovered
                ToolTip.text: qsTr("Развернуть Сейчас смотрят")
                onClicked: statsState.watchingRailExpanded = true
                contentItem: AppIcon {
                    name: "first_page"
                    size: 22
                    color: screen.textColor
                }
                background: Item {}
            }
            Rectangle {
                width: 38
                height: 38
                radius: 12
                color: Qt.rgba(0.39, 0.7, 1, 0.16)
                AppIcon {
                    anchors.centerIn: parent
                    name: "tv"
                    size: 20
                    color: "#63B3FF"
                }
            }
            Rectangle {
                objectName: "anime-stats-rail-count"
                visible: screen.topEntries.length > 0
                width: 38
                height: 22
                radius: 11
                color: "#63B3FF"
                Text {
                    anchors.centerIn: parent
                    text: statsState.compactCount(screen.topEntries.length)
                    color: "white"
                    font.pixelSize: 12
                    font.weight: Font.Bold
                }
            }
            // The title, a quarter turn clockwise, centred in the height left.
            Item {
                id: railTitleBox
                objectName: "anime-stats-rail-title"
                width: 38
                height: Math.max(railTitle.implicitWidth + 12, rail.height - collapsedRail.y - railTitleBox.y - 10)
                Text {
                    id: railTitle
                    anchors.centerIn: parent
                    rotation: 90
                    text: qsTr("Сейчас смотрят")
                    color: Qt.alpha(screen.textColor, 0.8)
                    font.pixelSize: 14
                    font.weight: Font.Bold
                }
            }
        }
    }
}
