import QtQuick

// Candidates, the current round and the round text, divided by thin lines.
Item {
    id: metrics
    property var model: ({})
    property string roundText: ""
    property bool wide: true
    property color textColor: "white"
    property color mutedColor: "#9AA3BF"
    readonly property real third: (metrics.width - 2 * 17) / 3

    objectName: "tournament-featured-metrics-" + (metrics.model.id ?? 0)
    implicitHeight: metrics.wide ? 58 : Math.max(first.implicitHeight, second.implicitHeight, last.implicitHeight)

    TournamentFeaturedMetric {
        id: first
        width: metrics.third
        anchors.verticalCenter: parent.verticalCenter
        icon: "how_to_vote"
        value: metrics.model.entriesValue ?? ""
        label: qsTr("Кандидатов")
        textColor: metrics.textColor
        mutedColor: metrics.mutedColor
    }
    Rectangle {
        x: metrics.third + 8
        width: 1
        height: parent.height * 0.7
        anchors.verticalCenter: parent.verticalCenter
        color: Qt.alpha(metrics.mutedColor, 0.35)
    }
    TournamentFeaturedMetric {
        id: second
        x: metrics.third + 17
        width: metrics.third
        anchors.verticalCenter: parent.verticalCenter
        icon: "flag"
        value: metrics.model.roundValue ?? ""
        label: qsTr("Текущий раунд")
        textColor: metrics.textColor
        mutedColor: metrics.mutedColor
    }
    Rectangle {
        x: 2 * metrics.third + 25
        width: 1
        height: parent.height * 0.7
        anchors.verticalCenter: parent.verticalCenter
        color: Qt.alpha(metrics.mutedColor, 0.35)
    }
    TournamentFeaturedMetric {
        id: last
        x: 2 * (metrics.third + 17)
        width: metrics.third
        anchors.verticalCenter: parent.verticalCenter
        icon: "timer"
        iconColor: metrics.model.active ? "#FF7A6B" : "#8FC7FF"
        value: metrics.roundText
        label: metrics.model.thirdLabel ?? ""
        textColor: metrics.textColor
        mutedColor: metrics.mutedColor
    }
}
