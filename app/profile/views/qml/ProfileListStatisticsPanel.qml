pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Profile.Views

// A user's list statistics: the six statuses beside the ring of their
// counts, the compare button, the watched episodes, the watch time and the
// formats. It keeps no state; its host gives the numbers and reacts to
// `info` and `compare`.
Item {
    id: panel
    objectName: "profileListStatisticsPanel"
    // A statistics map: total, the six counts, watchedEpisodes, watchedMinutes, formats [{name, count}].
    property var statistics: null
    property bool loadingWithoutData: false
    property bool analysing: false
    property string title: "Статистика по спискам"
    property string compareTitle: "Анализ совместимости"
    property bool desktop: false
    // Whether the host offers the comparison (`compare` then does something).
    property bool compareOffered: false
    signal info()
    signal compare()

    readonly property var stats: panel.statistics ?? ({})
    readonly property real totalTitles: Number(panel.stats.total ?? 0)
    readonly property real episodes: Number(panel.stats.watchedEpisodes ?? 0)
    readonly property real minutes: Number(panel.stats.watchedMinutes ?? 0)
    readonly property var formats: panel.stats.formats ?? []
    readonly property bool counted: panel.totalTitles > 0 || panel.episodes > 0 || panel.minutes > 0
    readonly property bool showsProgress: panel.loadingWithoutData && !panel.counted
    readonly property var slices: ProfileAnalyticsRules.slices(panel.stats)
    readonly property var metrics: ProfileAnalyticsRules.layout(panel.width, Screen.devicePixelRatio, panel.desktop)
    // The app's text scale, never above the dense screens' factor.
    readonly property real textCap: ProfileViewRules.denseScreenTextScale(Math.min(Screen.width, Screen.height),
                                                                          Screen.devicePixelRatio)
    readonly property color cardColor: Qt.rgba(AppColors.surfaceNeutral.r, AppColors.surfaceNeutral.g,
                                               AppColors.surfaceNeutral.b, AppColors.dark ? 0.38 : 0.55)
    readonly property color cardBorder: Qt.rgba(AppColors.outlineVariant.r, AppColors.outlineVariant.g,
                                                AppColors.outlineVariant.b, 0.45)
    readonly property string watchTimeText: ProfileAnalyticsRules.watchTime(panel.minutes)
    readonly property var ringAction: panel.compareOffered ? function() { panel.compare(); } : null

    implicitHeight: column.implicitHeight
    AppTextScale.maximum: panel.textCap

    Column {
        id: column
        width: panel.width

        // 1. The header.
        Item {
            width: parent.width
            height: Math.max(infoButton.height, titleText.implicitHeight)
            AppIcon {
                id: headerIcon
                anchors.verticalCenter: parent.verticalCenter
                name: "pie_chart"
                size: 22
                color: AppColors.primary
            }
            Text {
                id: titleText
                objectName: "profile-analytics-title"
                x: headerIcon.width + 10
                width: parent.width - x - infoButton.width - 4
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr(panel.title)
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 17
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            FocusableTapCard {
                id: infoButton
                objectName: "profile-analytics-info-button"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 32
                height: 32
                borderRadius: 16
                tapAction: function() { panel.info(); }
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Информация")
                ToolTip.visible: infoButton.hovered || infoButton.activeFocus
                ToolTip.text: qsTr("Информация")
                AppIcon {
                    x: 6
                    y: 6
                    name: "info_outline"
                    size: 20
                    color: AppColors.surfaceForegroundVariant
                }
            }
        }
        // 2. The note.
        Item { width: 1; height: 2 }
        Text {
            width: parent.width
            text: qsTr("Только по нашим спискам пользователя.")
            textFormat: Text.PlainText
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 14 }

        // 3a. Loading with nothing to show yet.
        Item {
            objectName: "profile-analytics-loading"
            visible: panel.showsProgress
            width: parent.width
            height: visible ? 4 : 0
            clip: true
            Rectangle {
                anchors.fill: parent
                radius: 2
                color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.18)
            }
            Rectangle {
                id: runner
                width: parent.width * 0.3
                height: parent.height
                radius: 2
                color: AppColors.primary
                // On the UI thread, as every loop of the app (see ImageLoadingRing).
                NumberAnimation on x {
                    running: panel.showsProgress && panel.visible && MotionPolicy.animationsEnabled
                    from: -runner.width
                    to: panel.width
                    duration: 1100
                    loops: Animation.Infinite
                }
            }
        }
        // 3c. Nothing counted.
        Rectangle {
            objectName: "profile-analytics-empty"
            visible: !panel.showsProgress && !panel.counted
            width: parent.width
            height: visible ? emptyText.implicitHeight + 28 : 0
            radius: 16
            color: panel.cardColor
            border.width: 1
            border.color: panel.cardBorder
            Text {
                id: emptyText
                x: 14
                y: 14
                width: parent.width - 28
                text: qsTr("Статистика появится, когда пользователь начнёт вести списки.")
                textFormat: Text.PlainText
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
        }
        // 3b. The chart row, then the narrow summary.
        Row {
            id: chartRow
            visible: !panel.showsProgress && panel.counted
            width: parent.width
            height: visible ? Math.max(legend.implicitHeight, collection.height) : 0
            spacing: panel.metrics.gap

            Column {
                id: legend
                objectName: "profile-analytics-legend-column"
                width: panel.metrics.legendWidth
                spacing: 4
                Repeater {
                    model: panel.slices
                    delegate: Rectangle {
                        id: legendRow
                        required property var modelData
                        objectName: "profile-analytics-legend-" + legendRow.modelData.code
                        width: legend.width
                        height: Math.max(panel.metrics.legendRowHeight, legendLabel.implicitHeight + 12)
                        radius: 12
                        color: panel.cardColor
                        border.width: 1
                        border.color: panel.cardBorder
                        Rectangle {
                            id: dot
                            x: 10
                            anchors.verticalCenter: parent.verticalCenter
                            width: 16
                            height: 16
                            radius: 8
                            color: Qt.rgba(legendRow.modelData.color.r, legendRow.modelData.color.g,
                                           legendRow.modelData.color.b, 0.18)
                            border.width: 2
                            border.color: legendRow.modelData.color
                            Rectangle {
                                anchors.centerIn: parent
                                width: 6
                                height: 6
                                radius: 3
                                color: legendRow.modelData.color
                            }
                        }
                        Text {
                            id: legendLabel
                            x: dot.x + dot.width + 8
                            width: Math.max(0, countPill.x - x - 6)
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr(legendRow.modelData.label)
                            textFormat: Text.PlainText
                            color: AppColors.surfaceForeground
                            font.pixelSize: 13
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Rectangle {
                            id: countPill
                            anchors.right: parent.right
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(Math.max(28, countText.implicitWidth + 14), legendRow.width * 0.4)
                            height: 22
                            radius: 11
                            color: Qt.rgba(legendRow.modelData.color.r, legendRow.modelData.color.g,
                                           legendRow.modelData.color.b, 0.22)
                            Text {
                                id: countText
                                anchors.centerIn: parent
                                width: Math.min(implicitWidth, countPill.width - 8)
                                horizontalAlignment: Text.AlignHCenter
                                text: String(legendRow.modelData.count)
                                color: AppColors.surfaceForeground
                                font.pixelSize: 12
                                font.weight: Font.Bold
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: 7
                            }
                        }
                    }
                }
            }

            Rectangle {
                id: collection
                objectName: "profile-analytics-collection-column"
                width: panel.metrics.chartWidth
                height: collectionColumn.implicitHeight + 24
                radius: 18
                color: panel.cardColor
                border.width: 1
                border.color: panel.cardBorder
                Column {
                    id: collectionColumn
                    x: 12
                    y: 12
                    width: collection.width - 24
                    Rectangle {
                        width: pillText.implicitWidth + 16
                        height: pillText.implicitHeight + 6
                        radius: height / 2
                        color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.16)
                        Text {
                            id: pillText
                            anchors.centerIn: parent
                            text: qsTr("Коллекция")
                            color: AppColors.primary
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                        }
                    }
                    Item { width: 1; height: panel.metrics.veryNarrow ? 8 : 10 }
                    Item {
                        objectName: panel.metrics.wide ? "profile-analytics-wide-layout" : ""
                        width: parent.width
                        height: panel.metrics.wide ? Math.max(rail.implicitHeight, wideSummary.implicitHeight)
                                                   : rail.implicitHeight
                        Column {
                            id: rail
                            objectName: "profile-analytics-chart-rail"
                            readonly property real railWidth: panel.metrics.wide ? panel.metrics.diameter : parent.width
                            x: panel.metrics.wide ? 0 : Math.max(0, (parent.width - rail.railWidth) / 2)
                            width: rail.railWidth
                            spacing: panel.metrics.veryNarrow ? 8 : 10
                            ListStatusRing {
                                objectName: "profile-analytics-donut"
                                anchors.horizontalCenter: parent.horizontalCenter
                                diameter: panel.metrics.diameter
                                thickness: panel.metrics.thickness
                                values: panel.slices.map(s => s.count)
                                colors: panel.slices.map(s => s.color)
                                valueText: String(panel.totalTitles)
                                caption: qsTr("в списках")
                                tapAction: panel.ringAction
                            }
                            FocusableTapCard {
                                id: compareButton
                                objectName: "profile-analytics-compare-button"
                                visible: panel.compareOffered
                                width: parent.width
                                height: visible ? 40 : 0
                                borderRadius: 20
                                enabled: !panel.analysing
                                tapAction: panel.analysing ? null : function() { panel.compare(); }
                                focusable: true
                                Accessible.role: Accessible.Button
                                Accessible.name: compareLabel.text
                                Rectangle {
                                    width: compareButton.width
                                    height: compareButton.height
                                    radius: height / 2
                                    color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b,
                                                   panel.analysing ? 0.10 : 0.20)
                                    border.width: 1
                                    border.color: Qt.rgba(AppColors.primary.r, AppColors.primary.g,
                                                          AppColors.primary.b, 0.4)
                                    Row {
                                        anchors.centerIn: parent
                                        width: Math.min(implicitWidth, parent.width - 16)
                                        spacing: 6
                                        // Two-way arrows, or a small spinning circle while analysing.
                                        Item {
                                            id: compareIcon
                                            anchors.verticalCenter: parent.verticalCenter
                                            width: 18
                                            height: 18
                                            AppIcon {
                                                objectName: "profile-analytics-compare-icon"
                                                visible: !panel.analysing
                                                name: "compare_arrows"
                                                size: 18
                                                color: AppColors.primary
                                            }
                                            AppBusyIndicator {
                                                objectName: "profile-analytics-compare-spinner"
                                                visible: panel.analysing
                                                running: panel.analysing
                                                anchors.fill: parent
                                                padding: 0
                                            }
                                        }
                                        Text {
                                            id: compareLabel
                                            objectName: "profile-analytics-compare-label"
                                            width: Math.min(implicitWidth, compareButton.width - 16 - compareIcon.width - 6)
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: panel.analysing ? qsTr("Анализируем")
                                                  : panel.metrics.narrow ? qsTr("Сравнить") : qsTr(panel.compareTitle)
                                            textFormat: Text.PlainText
                                            color: AppColors.surfaceForeground
                                            opacity: panel.analysing ? 0.7 : 1
                                            font.pixelSize: 13
                                            font.weight: Font.DemiBold
                                            elide: Text.ElideRight
                                        }
                                    }
                                }
                            }
                        }
                        Column {
                            id: wideSummary
                            objectName: "profile-analytics-wide-summary-rail"
                            visible: panel.metrics.wide
                            x: rail.width + 14
                            width: Math.max(0, parent.width - x)
                            spacing: 9
                            SummaryCard {
                                objectName: "profile-analytics-episodes-card"
                                fill: panel.cardColor
                                edge: panel.cardBorder
                                icon: "movie"
                                title: "Просмотрено серий"
                                value: String(panel.episodes)
                            }
                            SummaryCard {
                                objectName: "profile-analytics-time-card"
                                fill: panel.cardColor
                                edge: panel.cardBorder
                                icon: "schedule"
                                title: "Время просмотра"
                                value: panel.watchTimeText
                            }
                            Rectangle {
                                id: formatsCard
                                objectName: "profile-analytics-formats-card"
                                width: wideSummary.width
                                height: formatsColumn.implicitHeight + 20
                                radius: 14
                                color: panel.cardColor
                                border.width: 1
                                border.color: panel.cardBorder
                                readonly property var shown: panel.formats.slice(0, 6)
                                Column {
                                    id: formatsColumn
                                    x: 10
                                    y: 10
                                    width: formatsCard.width - 20
                                    spacing: 9
                                    Row {
                                        spacing: 6
                                        AppIcon { name: "category"; size: 18; color: AppColors.primary }
                                        Text {
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: qsTr("По форматам")
                                            color: AppColors.surfaceForeground
                                            font.pixelSize: 13
                                            font.weight: Font.DemiBold
                                        }
                                    }
                                    Text {
                                        visible: formatsCard.shown.length === 0
                                        text: qsTr("Пока нет данных")
                                        color: AppColors.surfaceForegroundVariant
                                        font.pixelSize: 13
                                    }
                                    Item {
                                        objectName: "profile-analytics-formats-single-line"
                                        visible: formatsCard.shown.length > 0 && panel.desktop
                                        width: parent.width
                                        height: visible ? 28 : 0
                                        clip: true
                                        Row {
                                            id: singleLine
                                            readonly property real fit: singleLine.implicitWidth > 0
                                                ? Math.min(1, parent.width / singleLine.implicitWidth,
                                                           28 / Math.max(1, singleLine.implicitHeight)) : 1
                                            spacing: 5
                                            scale: singleLine.fit
                                            transformOrigin: Item.Left
                                            anchors.verticalCenter: parent.verticalCenter
                                            Repeater {
                                                model: panel.desktop ? formatsCard.shown : []
                                                delegate: FormatCountChip {
                                                    required property var modelData
                                                    objectName: "profile-analytics-format"
                                                    format: modelData.name
                                                    count: modelData.count
                                                    dense: true
                                                }
                                            }
                                        }
                                    }
                                    Flow {
                                        visible: formatsCard.shown.length > 0 && !panel.desktop
                                        width: parent.width
                                        spacing: 7
                                        Repeater {
                                            model: panel.desktop ? [] : formatsCard.shown
                                            delegate: FormatCountChip {
                                                required property var modelData
                                                objectName: "profile-analytics-format"
                                                format: modelData.name
                                                count: modelData.count
                                                maximumWidth: formatsColumn.width
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
        // The narrow summary.
        Item {
            visible: chartRow.visible && !panel.metrics.wide
            width: 1
            height: visible ? 14 : 0
        }
        Rectangle {
            id: narrowSummary
            objectName: "profile-analytics-narrow-summary"
            visible: chartRow.visible && !panel.metrics.wide
            width: parent.width
            height: visible ? narrowColumn.implicitHeight + 24 : 0
            radius: 16
            color: panel.cardColor
            border.width: 1
            border.color: panel.cardBorder
            Column {
                id: narrowColumn
                x: 12
                y: 12
                width: narrowSummary.width - 24
                NarrowFact {
                    iconSize: panel.metrics.summaryIconSize
                    icon: "movie"
                    text: AppTexts.fill(qsTr("Просмотрено серий: {count}"), { count: panel.episodes })
                }
                Item { width: 1; height: 10 }
                NarrowFact {
                    iconSize: panel.metrics.summaryIconSize
                    icon: "schedule"
                    text: AppTexts.fill(qsTr("Время просмотра: {time}"), { time: panel.watchTimeText })
                }
                Item { width: 1; height: panel.formats.length > 0 ? 12 : 0 }
                Flow {
                    objectName: "profile-analytics-narrow-formats"
                    visible: panel.formats.length > 0
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: panel.metrics.wide ? [] : panel.formats.slice(0, 4)
                        delegate: FormatCountChip {
                            required property var modelData
                            objectName: "profile-analytics-narrow-format"
                            format: modelData.name
                            count: modelData.count
                            maximumWidth: narrowColumn.width
                        }
                    }
                }
            }
        }
    }

    component SummaryCard: Rectangle {
        id: summary
        property string icon
        property string title
        property string value
        property color fill
        property color edge
        property real textScale: 1
        width: parent ? parent.width : 0
        height: Math.max(34, summaryText.implicitHeight) + 20
        radius: 14
        color: summary.fill
        border.width: 1
        border.color: summary.edge
        Rectangle {
            id: summaryIcon
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 34
            height: 34
            radius: 10
            color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.16)
            AppIcon { anchors.centerIn: parent; name: summary.icon; size: 20; color: AppColors.primary }
        }
        Column {
            id: summaryText
            x: summaryIcon.x + summaryIcon.width + 10
            width: Math.max(0, summary.width - x - 10)
            anchors.verticalCenter: parent.verticalCenter
            Text {
                width: parent.width
                text: qsTr(summary.title)
                textFormat: Text.PlainText
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: Math.round(12 * summary.textScale)
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                width: parent.width
                text: qsTr(summary.value)
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: Math.round(15 * summary.textScale)
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }
    component NarrowFact: Item {
        id: fact
        property string icon
        property string text
        property real iconSize: 36
        property real textScale: 1
        width: parent ? parent.width : 0
        height: Math.max(factIcon.height, factText.implicitHeight)
        Rectangle {
            id: factIcon
            width: fact.iconSize
            height: fact.iconSize
            radius: 10
            anchors.verticalCenter: parent.verticalCenter
            color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.16)
            AppIcon { anchors.centerIn: parent; name: fact.icon; size: 20; color: AppColors.primary }
        }
        Text {
            id: factText
            x: factIcon.width + 10
            width: Math.max(0, fact.width - x)
            anchors.verticalCenter: parent.verticalCenter
            text: fact.text
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: Math.round(14 * fact.textScale)
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
    }
}
