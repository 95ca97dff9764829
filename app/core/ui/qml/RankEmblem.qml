import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui

// The round icon of a rank over its halo. Only the compact emblem pulses,
// and only while asked to, with tickers on and motion allowed; the icon
// circle stays as it is while the halo breathes.
Item {
    id: emblem
    property var rankStyle: RankStyles.styleFor(1, true)
    property real size: 34
    property real iconSize: 18
    property bool compact: false
    property real tierFraction: 0
    property bool animated: false

    readonly property var haloRest: RankStyles.halo(emblem.tierFraction, emblem.compact)
    readonly property int pulsePeriod: RankStyles.pulsePeriod(emblem.animated, emblem.compact, emblem.TickerScope.enabled,
                                                              MotionPolicy.animationsEnabled, emblem.tierFraction)
    readonly property bool pulsing: emblem.pulsePeriod > 0
    property real pulse
    readonly property var haloNow: emblem.pulsing ? RankStyles.haloAt(emblem.tierFraction, emblem.compact, emblem.pulse)
                                                  : emblem.haloRest
    readonly property real haloDiameter: emblem.size + emblem.haloRest.extra

    implicitWidth: emblem.size
    implicitHeight: emblem.size

    RankEmblemHalo {
        id: halo
        objectName: "rankEmblemHalo"
        anchors.centerIn: parent
        width: emblem.haloDiameter * 1.9
        height: width
        diameter: emblem.haloDiameter
        accent: emblem.rankStyle.accent
        glow: emblem.rankStyle.glow
        compact: emblem.compact
        strength: emblem.haloNow.strength
        scale: emblem.haloNow.scale
        enabled: false
    }

    SoftShadow {
        anchors.centerIn: parent
        width: emblem.size + 2 * (emblem.compact ? 0.2 : 0.4)
        height: width
        color: emblem.rankStyle.accent
        shadowOpacity: 0.1 + 0.06 * emblem.tierFraction
        cornerRadius: width / 2
        blurRadius: emblem.compact ? 4 : 6
    }

    Rectangle {
        objectName: "rankEmblemCircle"
        anchors.centerIn: parent
        width: emblem.size
        height: emblem.size
        radius: emblem.size / 2
        color: Qt.rgba(1, 1, 1, 0.12)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.18)
        RankIcon {
            anchors.centerIn: parent
            width: emblem.iconSize
            height: emblem.iconSize
            row: emblem.rankStyle.icon
            color: emblem.rankStyle.textColor
        }
    }

    // One run from 0 to 1 lasts the period; then back, over and over.
    SequentialAnimation on pulse {
        id: pulseAnimation
        running: emblem.pulsing
        loops: Animation.Infinite
        onRunningChanged: if (!running) emblem.pulse = 0
        NumberAnimation { from: 0; to: 1; duration: Math.max(1, emblem.pulsePeriod) }
        NumberAnimation { from: 1; to: 0; duration: Math.max(1, emblem.pulsePeriod) }
    }
}
