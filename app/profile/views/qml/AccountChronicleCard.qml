import QtQuick
import QtQuick.Window
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.MediaView
import Quorvinel.Core.Images
import Quorvinel.Profile.Views
import Qt5Compat.GraphicalEffects

// How long the user has been with us: the days since the registration in a
// ring, the years, the chronicle rank with the way to the next one, the
// registration, the last activity and the e-mail. Wide from 920, compact
// below (narrow under 350); the heroine and the accent follow the rank.
Rectangle {
    id: card
    objectName: "account-chronicle-card"
    property real userId: 0
    property var registration: null
    property var lastActivity: null
    property bool onlineNow: false
    property string email: ""

    readonly property var chronicle: AccountChronicleRules.chronicle(card.registration)
    readonly property bool hasDate: card.chronicle.hasDate
    readonly property color accent: card.chronicle.accent
    readonly property bool wide: card.width >= 920
    readonly property bool narrow: !card.wide && card.width < 350
    readonly property bool dark: AppColors.dark
    readonly property bool underBackdrop: card.AppScopes.hasAppBackdrop
    readonly property string shownEmail: card.email.trim()
    readonly property real pad: card.narrow ? 14 : 20
    readonly property real inner: Math.max(0, card.width - 2 * card.pad)
    readonly property real ringSize: card.wide ? 148 : card.narrow ? 96 : 116
    readonly property string rankName: qsTr(card.chronicle.rankName)
    readonly property string progressText: !card.hasDate ? qsTr("Прогресс появится после загрузки даты")
        : card.chronicle.top ? qsTr("Высший ранг достигнут")
        : AppTexts.fill(qsTr("{days} дней до ранга «{rank}»"),
                        { days: card.chronicle.daysToNextRank, rank: qsTr(card.chronicle.nextRankName) })
    // The ring's and the bar's values, grown from 0 on entry.
    property real ringShown: 0
    property real barShown: 0
    Behavior on ringShown {
        enabled: MotionPolicy.animationsEnabled
        NumberAnimation { duration: 900; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1] }
    }
    Behavior on barShown {
        enabled: MotionPolicy.animationsEnabled
        NumberAnimation { duration: 1000; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1] }
    }
    Component.onCompleted: {
        card.ringShown = Qt.binding(() => card.chronicle.progress);
        card.barShown = Qt.binding(() => card.chronicle.progress);
    }

    implicitHeight: content.height + 2 * card.pad
    radius: 24
    clip: true
    color: "transparent"

    // Over the app backdrop: the picture behind the card, blurred (12), under
    // the card's more translucent gradient.
    readonly property Item blurSource: card.underBackdrop && card.AppScopes.backdrop
                                       ? card.AppScopes.backdrop.blurSource : null
    property rect behindRect: Qt.rect(0, 0, 0, 0)
    function trackBehind() {
        if (card.blurSource === null) return;
        const r = card.mapToItem(card.blurSource, 0, 0, card.width, card.height);
        if (r.x !== card.behindRect.x || r.y !== card.behindRect.y || r.width !== card.behindRect.width
                || r.height !== card.behindRect.height)
            card.behindRect = r;
    }
    onBlurSourceChanged: card.trackBehind()
    onWidthChanged: card.trackBehind()
    onHeightChanged: card.trackBehind()
    // A scroll moves the card without changing its own geometry: follow it
    // on every frame drawn (none at rest).
    Connections {
        target: card.blurSource !== null ? card.Window.window : null
        function onAfterAnimating() { card.trackBehind() }
    }
    // The picture behind the card, blurred with a deviation of 12; the blur
    // is cached and drawn again only when what lies behind changes (a scroll,
    // a new picture), never at rest.
    RoundedClip {
        objectName: "account-chronicle-blur"
        anchors.fill: parent
        radius: 24
        visible: card.blurSource !== null
        ShaderEffectSource {
            id: behindLayer
            objectName: "account-chronicle-blur-layer"
            anchors.fill: parent
            visible: false
            live: card.blurSource !== null
            sourceItem: card.blurSource
            sourceRect: card.behindRect
            hideSource: false
        }
        GaussianBlur {
            objectName: "account-chronicle-blur-effect"
            anchors.fill: parent
            source: behindLayer
            deviation: 12
            radius: 24
            samples: 49
            cached: true
            transparentBorder: false
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 24
        border.width: 1
        border.color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.45)
        gradient: Gradient {
            GradientStop {
                position: 0
                color: card.dark ? Qt.rgba(0.07, 0.09, 0.20, card.underBackdrop ? 0.78 : 0.98)
                                 : Qt.rgba(1, 1, 1, card.underBackdrop ? 0.80 : 1)
            }
            GradientStop {
                position: 1
                color: card.dark ? Qt.rgba(0.10, 0.12, 0.26, card.underBackdrop ? 0.74 : 0.98)
                                 : Qt.rgba(0.91, 0.95, 1.0, card.underBackdrop ? 0.76 : 1)
            }
        }
    }

    // The glow, the faint heroine and the sparkles reach the card's edges:
    // clipped round, as the card's corners are (`clip` cuts only the box).
    RoundedClip {
        objectName: "account-chronicle-decor-clip"
        anchors.fill: parent
        radius: card.radius
        // The soft accent glow in the top-right corner.
        Rectangle {
            objectName: "account-chronicle-glow"
            x: card.width - width * 0.6
            y: -height * 0.4
            width: 260
            height: 260
            radius: 130
            color: card.accent
            opacity: card.dark ? 0.10 : 0.08
        }
        // The heroine behind the compact layout.
        Item {
            id: backHeroine
            objectName: "account-chronicle-back-heroine"
            visible: !card.wide
            width: card.narrow ? 145 : 190
            height: card.narrow ? 265 : 330
            x: card.width - width + 16
            y: Math.max(0, card.height - height)
            opacity: card.dark ? 0.13 : 0.09
            HeroinePicture {
                anchors.fill: parent
                source: card.chronicle.heroine
                accent: card.accent
            }
        }
        // A fixed 360 × 360 field across the top-right corner, round the
        // glow: the specks keep their spacing at every card size.
        StarDustPainter {
            objectName: "account-chronicle-sparkles"
            x: card.width - width * 0.6
            y: -height * 0.4
            width: 360
            height: 360
            seed: card.userId
            color: card.accent
            dark: card.dark
        }
    }

    Item {
        id: content
        objectName: card.wide ? "account-chronicle-wide-layout" : "account-chronicle-compact-layout"
        x: card.pad
        y: card.pad
        width: card.inner
        height: card.wide ? rowTop + Math.max(tenurePanel.height, facts.height, 232)
                          : facts.y + facts.height
        readonly property bool badgeWraps: !card.wide && header.implicitWidth + 12 + rankBadge.width > card.inner
        readonly property real headerHeight: card.wide ? header.height
            : content.badgeWraps ? header.height + 8 + rankBadge.height : Math.max(header.height, rankBadge.height)
        readonly property real rowTop: content.headerHeight + 16

        Row {
            id: header
            y: card.wide || content.badgeWraps ? 0 : (content.headerHeight - height) / 2
            spacing: 8
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 8
                height: 8
                radius: 4
                color: card.accent
            }
            Text {
                text: qsTr("ХРОНИКА АККАУНТА")
                color: card.accent
                font.pixelSize: 12
                font.weight: Font.Bold
                font.letterSpacing: 2.4
            }
        }

        // The tenure panel: the ring with the summary under it (wide) or beside it.
        Item {
            id: tenurePanel
            objectName: card.wide ? "account-chronicle-wide-tenure-panel" : ""
            y: content.rowTop
            width: card.wide ? 194 : card.inner
            height: card.wide ? daysRing.height + 12 + tenure.implicitHeight : Math.max(daysRing.height, tenure.implicitHeight)
            Item {
                id: daysRing
                objectName: "account-chronicle-days-ring"
                x: card.wide ? (tenurePanel.width - width) / 2 : 0
                y: card.wide ? 0 : (tenurePanel.height - height) / 2
                width: card.ringSize
                height: card.ringSize
                Accessible.role: Accessible.StaticText
                Accessible.name: card.hasDate ? card.chronicle.daysWithUs + " " + card.chronicle.daysUnit + " с нами"
                                              : "Дата регистрации недоступна"
                ChronicleProgressRingPainter {
                    objectName: "account-chronicle-days-ring-painter"
                    anchors.fill: parent
                    progress: card.ringShown
                    color: card.accent
                    dark: card.dark
                }
                Column {
                    anchors.centerIn: parent
                    Text {
                        objectName: "account-chronicle-days"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: card.hasDate ? String(card.chronicle.daysWithUs) : "—"
                        color: AppColors.surfaceForeground
                        font.family: "ArcaneHUD"
                        font.pixelSize: Math.round(card.ringSize * 0.22)
                        font.weight: Font.Black
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: card.hasDate ? card.chronicle.daysUnit.toUpperCase() : "НЕТ ДАТЫ"
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 10
                        font.weight: Font.Bold
                        font.letterSpacing: 1.5
                    }
                }
            }
            Column {
                id: tenure
                objectName: card.wide ? "account-chronicle-wide-tenure-summary" : "account-chronicle-tenure-summary"
                x: card.wide ? 0 : daysRing.width + 14
                y: card.wide ? daysRing.height + 12 : (tenurePanel.height - height) / 2
                width: card.wide ? tenurePanel.width : Math.max(0, tenurePanel.width - daysRing.width - 14)
                spacing: 4
                Text {
                    objectName: "account-chronicle-tenure-title"
                    width: parent.width
                    horizontalAlignment: card.wide ? Text.AlignHCenter : Text.AlignLeft
                    text: card.hasDate ? AppTexts.fill(qsTr("С нами с {year} года"), { year: card.chronicle.year })
                                       : qsTr("Хроника аккаунта")
                    color: AppColors.surfaceForeground
                    font.pixelSize: card.narrow ? 16 : 18
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                }
                Text {
                    objectName: "account-chronicle-tenure-line"
                    width: parent.width
                    horizontalAlignment: card.wide ? Text.AlignHCenter : Text.AlignLeft
                    text: card.hasDate ? AppTexts.fill(qsTr("Стаж в проекте: {count} {unit}"),
                                                       { count: card.chronicle.fullYears, unit: card.chronicle.yearsUnit })
                                       : qsTr("Дата регистрации пока не передана сервером")
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                }
            }
        }

        // The facts: registration, activity, e-mail and the rank progress.
        Column {
            id: facts
            objectName: "account-chronicle-facts"
            x: card.wide ? 194 + 16 : 0
            y: card.wide ? content.rowTop : tenurePanel.y + tenurePanel.height + 16
            width: card.wide ? Math.max(0, card.inner - 194 - 16 - 220 - 16) : card.inner
            spacing: 10
            Flow {
                width: parent.width
                spacing: 10
                Fact {
                    objectName: "account-chronicle-registration"
                    accent: card.accent
                    dark: card.dark
                    width: card.wide ? (facts.width - 10) / 2 : facts.width
                    icon: "calendar_today"
                    label: qsTr("РЕГИСТРАЦИЯ")
                    value: card.hasDate ? AccountChronicleRules.dateTimeText(card.chronicle.registration)
                                        : qsTr("Дата регистрации недоступна")
                }
                Fact {
                    objectName: "account-chronicle-activity"
                    accent: card.accent
                    dark: card.dark
                    width: card.wide ? (facts.width - 10) / 2 : facts.width
                    icon: "schedule"
                    label: qsTr("АКТИВНОСТЬ")
                    value: card.onlineNow ? qsTr("Сейчас в сети") : AccountChronicleRules.dateTimeText(card.lastActivity)
                    online: card.onlineNow
                    second: card.onlineNow ? "" : AccountChronicleRules.lastActivityText(card.lastActivity)
                }
            }
            Fact {
                objectName: "account-chronicle-email"
                accent: card.accent
                dark: card.dark
                visible: card.shownEmail !== ""
                width: facts.width
                icon: "alternate_email"
                label: "EMAIL"
                value: card.shownEmail
            }
            Column {
                objectName: "account-chronicle-progress"
                width: facts.width
                spacing: 6
                Item {
                    width: parent.width
                    height: Math.max(progressRank.implicitHeight, progressNote.implicitHeight)
                    Text {
                        id: progressRank
                        width: Math.min(implicitWidth, parent.width * 0.45)
                        text: card.rankName.toUpperCase()
                        color: card.accent
                        font.pixelSize: 11
                        font.weight: Font.Bold
                        font.letterSpacing: 1
                        elide: Text.ElideRight
                    }
                    Text {
                        id: progressNote
                        objectName: "account-chronicle-progress-text"
                        x: parent.width - width
                        width: Math.min(implicitWidth, parent.width - progressRank.width - 10)
                        horizontalAlignment: Text.AlignRight
                        text: card.progressText
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 11
                        wrapMode: Text.Wrap
                    }
                }
                Rectangle {
                    width: parent.width
                    height: 7
                    radius: 3.5
                    color: card.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.08)
                    Rectangle {
                        objectName: "account-chronicle-progress-fill"
                        width: parent.width * Math.max(0, Math.min(1, card.barShown))
                        height: parent.height
                        radius: 3.5
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: "#8C7CFF" }
                            GradientStop { position: 1; color: card.accent }
                        }
                    }
                }
            }
        }

        // The heroine stage of the wide layout, with the large rank badge.
        Item {
            objectName: card.wide ? "account-chronicle-wide-heroine-stage" : ""
            visible: card.wide
            x: card.inner - 220
            y: content.rowTop
            width: 220
            height: 232
            HeroinePicture {
                anchors.fill: parent
                anchors.topMargin: 40
                source: card.chronicle.heroine
                accent: card.accent
            }
        }
        RankBadge {
            id: rankBadge
            large: card.wide
            accent: card.accent
            dark: card.dark
            name: card.rankName
            x: card.wide ? card.inner - 220 + (220 - width) / 2
                         : content.badgeWraps ? 0 : header.implicitWidth + 12
            y: card.wide ? content.rowTop : content.badgeWraps ? header.height + 8 : (content.headerHeight - height) / 2
        }
    }

    component HeroinePicture: Item {
        id: heroine
        property string source
        property color accent
        readonly property string address: AppMediaSources.bundledAssetUrl(heroine.source)
        readonly property bool failed: heroine.address === "" || picture.status === Image.Error
        Image {
            id: picture
            anchors.fill: parent
            visible: !heroine.failed
            source: heroine.address
            fillMode: Image.PreserveAspectFit
            verticalAlignment: Image.AlignBottom
            asynchronous: true
        }
        AppIcon {
            objectName: "account-chronicle-heroine-fallback"
            visible: heroine.failed
            anchors.centerIn: parent
            name: "auto_awesome"
            size: 64
            color: heroine.accent
        }
    }
    component RankBadge: Rectangle {
        id: badge
        property bool large: false
        property color accent
        property bool dark: true
        property string name
        objectName: "account-chronicle-rank-badge"
        width: Math.min(badge.large ? 216 : 190, badgeRow.implicitWidth + 20)
        height: badgeRow.implicitHeight + (badge.large ? 16 : 10)
        radius: badge.large ? 18 : height / 2
        color: Qt.rgba(badge.accent.r, badge.accent.g, badge.accent.b, badge.dark ? 0.16 : 0.14)
        border.width: 1
        border.color: Qt.rgba(badge.accent.r, badge.accent.g, badge.accent.b, 0.5)
        Row {
            id: badgeRow
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: badge.large ? 30 : 22
                height: width
                radius: width / 2
                color: badge.accent
                AppIcon {
                    anchors.centerIn: parent
                    name: "auto_awesome"
                    size: badge.large ? 18 : 14
                    color: "#10142A"
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, (badge.large ? 216 : 190) - 20 - (badge.large ? 30 : 22) - 8)
                Text {
                    visible: badge.large
                    text: qsTr("РАНГ ХРОНИКИ")
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 10
                    font.weight: Font.Bold
                    font.letterSpacing: 1.5
                }
                Text {
                    objectName: "account-chronicle-rank"
                    width: Math.min(implicitWidth, (badge.large ? 216 : 190) - 20 - (badge.large ? 30 : 22) - 8)
                    text: badge.name
                    color: AppColors.surfaceForeground
                    font.pixelSize: badge.large ? 14 : 12
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }
    }
    component Fact: Rectangle {
        id: fact
        property string icon
        property string label
        property string value
        property string second: ""
        property bool online: false
        property color accent
        property bool dark: true
        height: Math.max(62, factColumn.implicitHeight + 20)
        radius: 16
        color: fact.dark ? Qt.rgba(1, 1, 1, 0.05) : Qt.rgba(0, 0, 0, 0.035)
        border.width: 1
        border.color: fact.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.06)
        Rectangle {
            id: factIcon
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 34
            height: 34
            radius: 10
            color: Qt.rgba(fact.accent.r, fact.accent.g, fact.accent.b, 0.18)
            AppIcon { anchors.centerIn: parent; name: fact.icon; size: 18; color: fact.accent }
        }
        Column {
            id: factColumn
            x: factIcon.x + factIcon.width + 10
            width: Math.max(0, fact.width - x - 12)
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                text: fact.label
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 10
                font.weight: Font.Bold
                font.letterSpacing: 1.2
            }
            Row {
                width: parent.width
                spacing: 6
                Rectangle {
                    visible: fact.online
                    anchors.verticalCenter: parent.verticalCenter
                    width: 8
                    height: 8
                    radius: 4
                    color: "#4CD964"
                }
                Text {
                    width: parent.width - (fact.online ? 14 : 0)
                    text: fact.value
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForeground
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                }
            }
            Text {
                visible: fact.second !== ""
                width: parent.width
                text: fact.second
                textFormat: Text.PlainText
                color: fact.online ? "#4CD964" : AppColors.surfaceForegroundVariant
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
        }
    }
}
