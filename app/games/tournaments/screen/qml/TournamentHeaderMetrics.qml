pragma ComponentBehavior: Bound

import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The header's primary metrics in one row of equal compact tiles, and the
// secondary metric as one full tile below.
Column {
    // Its texts take the app's text scale themselves, within their caps.
    AppTextScale.factor: 1
    id: metrics
    // Lists of {icon, label, value}; secondary may be null.
    property var primary: []
    property var secondary: null
    property real textScale: metrics.AppScopes.layoutScope ? metrics.AppScopes.layoutScope.textScale : 1
    property var palette: TournamentViews.palette(AppColors.dark)
    readonly property var layout: TournamentViews.headerMetricsLayout(metrics.width, metrics.textScale)
    readonly property int count: metrics.primary ? metrics.primary.length : 0

    spacing: metrics.layout.gap

    Row {
        id: row
        objectName: "tournament-header-primary-metrics-row"
        visible: metrics.count > 0
        width: metrics.width
        height: metrics.layout.rowHeight
        spacing: metrics.layout.gap
        Repeater {
            model: metrics.primary
            delegate: TournamentHeaderMetricTile {
                required property var modelData
                required property int index
                objectName: "tournament-header-primary-metric-" + index
                width: metrics.count > 0 ? (row.width - row.spacing * (metrics.count - 1)) / metrics.count : 0
                height: row.height
                metric: modelData
                compact: true
                palette: metrics.palette
            }
        }
    }
    TournamentHeaderMetricTile {
        objectName: "tournament-header-secondary-metric"
        visible: !!metrics.secondary
        width: metrics.width
        metric: metrics.secondary ? metrics.secondary : ({})
        compact: false
        palette: metrics.palette
    }
}
