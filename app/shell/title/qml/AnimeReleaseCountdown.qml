pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// The countdown to the next episode, days to seconds in rings; once the time
// has passed, the notice that the episode is late (the compact one where the
// card is small). The host may hand in the clock it already runs.
Rectangle {
    id: card
    objectName: "anime-release-countdown"
    property var target: null
    property string episodeLabel
    property bool centered: false
    property bool compactLateNotice: false
    property real cornerRadius: -1
    property color accentColor: "#4A90FF"
    property AnimeReleaseCountdownState countdownState: ownState
    readonly property bool late: card.countdownState.late
    readonly property var sizing: card.countdownState.sizing(card.width, Screen.devicePixelRatio,
                                                              Math.min(Screen.width, Screen.height))
    readonly property color mainText: AppColors.surfaceForeground
    readonly property color secondaryText: AppColors.surfaceForegroundVariant

    AnimeReleaseCountdownState {
        id: ownState
        // No ticking for a card that is not in a window.
        target: card.countdownState === ownState && card.Window.window !== null && card.target ? card.target
                                                                                               : new Date(NaN)
    }

    radius: card.cornerRadius >= 0 ? card.cornerRadius : card.sizing.radius
    // The fill is the diagonal gradient below; the rectangle draws the border.
    color: "transparent"
    border.width: 1
    border.color: Qt.alpha(card.accentColor, 0.18)

    SoftShadow {
        objectName: "anime-release-countdown-shadow"
        z: -2
        anchors.fill: parent
        cornerRadius: card.radius
        blurRadius: 10
        offsetY: 4
        shadowOpacity: AppColors.dark ? 0.1 : 0.03
    }
    // Top-left to bottom-right.
    DiagonalGradientPainter {
        objectName: "anime-release-countdown-fill"
        z: -1
        anchors.fill: parent
        radius: card.radius
        from: AppColors.dark ? "#1B2840" : "#F3F7FF"
        to: AppColors.dark ? "#162238" : "#EAF1FF"
    }
    implicitHeight: content.implicitHeight + 2 * card.paddingV
    readonly property real paddingH: card.late ? card.latePadding(true) : card.sizing.paddingH
    readonly property real paddingV: card.late ? card.latePadding(false) : card.sizing.paddingV

    function latePadding(horizontal: bool): real {
        if (card.compactLateNotice)
            return card.sizing.narrow ? (horizontal ? 9 : 8) : (horizontal ? 12 : 10);
        return card.sizing.veryNarrow ? 10 : (card.sizing.narrow ? 11 : 14);
    }

    // The shown form: counting, or the full or compact late notice.
    Item {
        id: content
        x: card.paddingH
        width: card.width - 2 * card.paddingH
        implicitHeight: !card.late ? counting.implicitHeight
                        : (card.compactLateNotice ? compactLate.implicitHeight : fullLate.implicitHeight)
        height: content.implicitHeight
        y: card.centered || card.late && card.compactLateNotice
           ? Math.max(card.paddingV, (card.height - content.implicitHeight) / 2) : card.paddingV
        Column {
            id: counting
            visible: !card.late
            width: content.width
            spacing: card.sizing.headingGap
            Text {
                width: parent.width
                text: AppTexts.fill(qsTr("Выход {episode} через"), {"episode": card.episodeLabel})
                textFormat: Text.PlainText
                color: card.mainText
                font.pixelSize: card.sizing.titleFontSize
                font.weight: Font.Bold
                lineHeight: 1.1
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Grid {
                objectName: "anime-release-countdown-cells"
                columns: card.sizing.grid ? 2 : 4
                columnSpacing: card.sizing.gap
                rowSpacing: card.sizing.gap
                Repeater {
                    model: card.countdownState.units
                    delegate: CountdownUnitCell {
                        required property var modelData
                        value: qsTr(modelData.value)
                        label: qsTr(modelData.label)
                        progress: modelData.progress
                        accentColor: card.accentColor
                        trackColor: AppColors.dark ? Qt.rgba(1, 1, 1, 0.16) : "#DCE6F7"
                        labelColor: card.secondaryText
                        ringSize: card.sizing.ringSize
                        cellWidth: card.sizing.cellWidth
                        numberFontSize: card.sizing.numberFontSize
                        labelFontSize: card.sizing.labelFontSize
                        ringGap: card.sizing.ringGap
                        labelHeight: card.sizing.labelHeight
                    }
                }
            }
        }

        Column {
            id: fullLate
            objectName: card.late && !card.compactLateNotice ? "episode-countdown-expired" : ""
            visible: card.late && !card.compactLateNotice
            width: content.width
            readonly property bool veryNarrow: card.sizing.veryNarrow
            readonly property real side: fullLate.veryNarrow ? 36 : (card.sizing.narrow ? 38 : 42)
            spacing: 0
            Row {
                id: lateHead
                width: parent.width
                spacing: fullLate.veryNarrow ? 8 : 10
                Rectangle {
                    id: clockBox
                    width: fullLate.side
                    height: clockBox.width
                    radius: fullLate.veryNarrow ? 11 : 13
                    color: Qt.alpha(card.accentColor, AppColors.dark ? 0.2 : 0.1)
                    AppIcon {
                        anchors.centerIn: parent
                        name: "schedule"
                        size: clockBox.width / 2
                        color: card.accentColor
                    }
                }
                Column {
                    width: lateHead.width - clockBox.width - lateHead.spacing
                    spacing: fullLate.veryNarrow ? 5 : 6
                    Text {
                        readonly property var parts: card.countdownState.lateTitleParts(card.episodeLabel)
                        width: parent.width
                        text: AppTexts.fill(qsTr(parts.template), {"episode": parts.episode})
                        textFormat: Text.PlainText
                        color: card.mainText
                        font.pixelSize: card.sizing.titleFontSize
                        font.weight: Font.Bold
                        elide: Text.ElideRight
                    }
                    Rectangle {
                        readonly property bool tight: fullLate.veryNarrow
                        width: Math.min(soonText.implicitWidth + (tight ? 16 : 18), parent.width)
                        height: soonText.implicitHeight + (tight ? 8 : 10)
                        radius: height / 2
                        color: Qt.alpha(card.accentColor, AppColors.dark ? 0.18 : 0.1)
                        Text {
                            id: soonText
                            anchors.centerIn: parent
                            width: Math.min(implicitWidth, parent.width - 16)
                            text: qsTr("Серия скоро появится")
                            color: card.accentColor
                            font.pixelSize: Math.min(Math.max(11.5 * card.sizing.scale, 9.5), 12)
                            font.weight: Font.Bold
                            elide: Text.ElideRight
                        }
                    }
                }
            }
            Item {
                width: 1
                height: fullLate.veryNarrow ? 9 : 10
            }
            Text {
                width: parent.width
                text: AppTexts.fill(qsTr("{episode} уже должна была выйти, но видео ещё не добавлено."),
                                    {"episode": card.episodeLabel})
                textFormat: Text.PlainText
                color: card.mainText
                font.pixelSize: Math.min(Math.max((card.sizing.narrow ? 13 : 14.5) * card.sizing.scale, 11.5), 15)
                font.weight: Font.DemiBold
                lineHeight: 1.3
                wrapMode: Text.Wrap
            }
            Item {
                width: 1
                height: 6
            }
            Text {
                width: parent.width
                text: qsTr("Тайтл временно перемещён в раздел «Не вышла серия». Как только серия появится у нас, мы сразу добавим её сюда.")
                textFormat: Text.PlainText
                color: card.secondaryText
                font.pixelSize: Math.min(Math.max((card.sizing.narrow ? 12 : 13) * card.sizing.scale, 10.5), 13.5)
                lineHeight: 1.35
                wrapMode: Text.Wrap
            }
        }

        Row {
            id: compactLate
            objectName: card.late && card.compactLateNotice ? "episode-countdown-compact-expired" : ""
            visible: card.late && card.compactLateNotice
            x: Math.max(0, (content.width - compactLate.width) / 2)
            spacing: 7
            AppIcon {
                name: "schedule"
                size: card.sizing.narrow ? 19 : 21
                color: card.accentColor
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                width: Math.min(implicitWidth, content.width - 28)
                text: qsTr("Серия скоро появится")
                color: card.mainText
                font.pixelSize: 14
                font.weight: Font.Bold
                lineHeight: 1.12
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
