import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile.Views

// The rank badge: the level's emblem, an optional caption, the rank's label
// and, on request, the points it opens from. Colours and icon follow the
// rank's level. `variant` is "profile" (profile pages, rank lists) or
// "comment" (compact, beside comments and in rows); only the comment
// variant's emblem may pulse.
Item {
    id: badge
    // A RankLevel or a map of one.
    property var rank: null
    property string variant: "profile"
    property string caption
    property bool showThreshold: false
    property bool animated: false
    // The host's limit; the variant's own maximum still holds.
    property real maximumWidth: badge.comment ? 198 : 320

    readonly property bool comment: badge.variant === "comment"
    readonly property var level: RankCardRules.rankOf(badge.rank)
    readonly property var rankStyle: RankStyles.styleFor(badge.level.effectiveLevel, AppColors.dark)
    readonly property real tier: badge.level.tierFraction
    readonly property bool light: !AppColors.dark
    readonly property color textColor: badge.rankStyle.textColor
    readonly property real emblemCircle: badge.comment ? 22 : 34
    readonly property real emblemBox: badge.comment ? 24 : 34
    readonly property real gap: badge.comment ? 7 : 10
    readonly property real padX: badge.comment ? 9 : 12
    readonly property real padY: badge.comment ? 6 : 9
    readonly property real labelSize: badge.comment ? 12 : 14
    readonly property real smallSize: badge.comment ? 10 : 10.5
    readonly property real limit: Math.min(badge.comment ? 198 : 320, Math.max(0, badge.maximumWidth))
    readonly property real textRoom: Math.max(0, badge.limit - 2 * badge.padX - badge.emblemBox - badge.gap)

    implicitWidth: Math.min(badge.limit, 2 * badge.padX + badge.emblemBox + badge.gap + texts.implicitWidth)
    implicitHeight: Math.max(badge.emblemBox, texts.implicitHeight) + 2 * badge.padY
    width: implicitWidth
    height: implicitHeight

    function shown(text) { return qsTr(text); }

    SoftShadow {
        anchors.fill: parent
        color: badge.rankStyle.glow
        shadowOpacity: badge.light ? 0.55 : badge.rankStyle.glow.a
        cornerRadius: surface.radius
        offsetY: badge.light ? 4 : 6
        blurRadius: badge.comment ? (badge.light ? 8 : 10) : (badge.light ? 14 : 18)
    }

    RankBadgeSurface {
        id: surface
        objectName: "userRankBadgeSurface"
        anchors.fill: parent
        radius: badge.comment ? 14 : 18
        gradientStart: badge.rankStyle.gradientStart
        gradientEnd: badge.rankStyle.gradientEnd
        borderColor: RankStyles.alpha(badge.rankStyle.accent, badge.light ? 0.6 : 0.82)
    }

    RankEmblem {
        objectName: "userRankEmblem"
        x: badge.padX + (badge.emblemBox - badge.emblemCircle) / 2
        anchors.verticalCenter: parent.verticalCenter
        rankStyle: badge.rankStyle
        size: badge.emblemCircle
        iconSize: badge.comment ? 12 : 18
        compact: badge.comment
        tierFraction: badge.tier
        animated: badge.comment && badge.animated
    }

    Column {
        id: texts
        x: badge.padX + badge.emblemBox + badge.gap
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, badge.textRoom)

        Row {
            visible: badge.comment && badge.caption.length > 0
            spacing: 6
            bottomPadding: 0.5
            Text {
                objectName: "userRankBadgeCaption"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, Math.max(0, badge.textRoom - pill.width - 6))
                text: badge.shown(badge.caption)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: RankStyles.alpha(badge.textColor, 0.84)
                font.pixelSize: badge.smallSize
                font.letterSpacing: 0.2
            }
            Rectangle {
                id: pill
                objectName: "userRankBadgePill"
                anchors.verticalCenter: parent.verticalCenter
                width: pillText.implicitWidth + 10
                height: pillText.implicitHeight + 2
                radius: height / 2
                color: badge.light ? Qt.rgba(1, 1, 1, 0.88) : Qt.rgba(1, 1, 1, 0.10 + 0.04 * badge.tier)
                border.width: 1
                border.color: RankStyles.alpha(badge.rankStyle.accent, badge.light ? 0.74 : 0.56)
                Text {
                    id: pillText
                    anchors.centerIn: parent
                    text: badge.shown(badge.level.shortLabel)
                    textFormat: Text.PlainText
                    color: RankStyles.alpha(badge.textColor, 0.96)
                    font.pixelSize: badge.smallSize
                    font.weight: Font.Bold
                }
            }
        }
        Text {
            objectName: "userRankBadgeProfileCaption"
            visible: !badge.comment && badge.caption.length > 0
            bottomPadding: 2
            width: Math.min(implicitWidth, badge.textRoom)
            text: badge.shown(badge.caption)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: RankStyles.alpha(badge.textColor, 0.84)
            font.pixelSize: badge.smallSize
        }
        Text {
            objectName: "userRankBadgeLabel"
            width: Math.min(implicitWidth, badge.textRoom)
            text: badge.shown(badge.comment ? badge.level.title : badge.level.fullLabel)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: badge.textColor
            font.pixelSize: badge.labelSize
            font.weight: Font.Bold
            lineHeight: badge.comment ? 1.0 : 1.08
        }
        Text {
            objectName: "userRankBadgeThreshold"
            visible: badge.showThreshold
            topPadding: 3
            width: Math.min(implicitWidth, badge.textRoom)
            text: RankCardRules.unlockText(badge.level.threshold)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: RankStyles.alpha(badge.textColor, 0.88)
            font.pixelSize: badge.smallSize
            font.weight: Font.DemiBold
        }
    }
}
