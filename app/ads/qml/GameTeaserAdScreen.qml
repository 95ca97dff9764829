pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Ads

// The game teaser ad: a header block, an optional floating hero and up to
// three flip cards appearing a second apart; closable after the countdown.
AdPageFrame {
    id: page
    objectName: "gameTeaserAdScreen"
    property string title
    property string description
    property string badgeText
    property string footerText
    property string backgroundUrl
    property string heroImageUrl
    property int skipDelaySeconds: 8
    property var items: []

    adState: teaserState
    closeButton: header.closeButton

    GameTeaserAdScreenState {
        id: teaserState
        title: page.title
        description: page.description
        badgeText: page.badgeText
        footerText: page.footerText
        skipDelaySeconds: page.skipDelaySeconds
        items: page.items
    }

    readonly property real margin: FormFactor.isDesktop ? 32 : 16
    readonly property real contentWidth: Math.min(width - 2 * margin, wideLayout ? 1260 : 860)
    readonly property bool wideLayout: teaserState.isWideLayout(Math.min(width - 2 * margin, 1260), body.height)
    readonly property var cards: page.wideLayout ? teaserState.wideCards : teaserState.singleCards

    // -8..8 px along the ease-in-out cubic (0.42, 0, 0.58, 1); the curve is
    // symmetric, so the way back follows it as well.
    property real heroFloat
    SequentialAnimation on heroFloat {
        loops: Animation.Infinite
        running: page.TickerScope.enabled
        NumberAnimation {
            from: -8
            to: 8
            duration: 2200
            easing.type: Easing.Bezier
            easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
        }
        NumberAnimation {
            from: 8
            to: -8
            duration: 2200
            easing.type: Easing.Bezier
            easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
        }
    }

    Rectangle { anchors.fill: parent; color: "black" }
    Rectangle {
        anchors.fill: parent
        visible: page.backgroundUrl.length === 0
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#1E1B4B" }
            GradientStop { position: 1.0; color: "#312E81" }
        }
    }
    AppImage {
        anchors.fill: parent
        visible: page.backgroundUrl.length > 0
        source: page.backgroundUrl
        fillMode: Image.PreserveAspectCrop
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0.15) }
            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.85) }
        }
    }

    AdCountdownHeader {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: page.margin
        closeButtonName: "gamePromoAdClose"
        text: teaserState.countdownText
        canClose: teaserState.canClose
        onCloseClicked: page.close()
    }

    Flickable {
        id: body
        objectName: "gameTeaserBody"
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        contentWidth: width
        contentHeight: Math.max(height, content.implicitHeight + 32)
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: content
            objectName: page.wideLayout ? "gameTeaserWide" : "gameTeaserSingle"
            width: page.contentWidth
            x: (body.width - width) / 2
            y: Math.max(16, (body.height - implicitHeight) / 2)
            // Each gap is its own: 16 above the single card, 18 above the
            // wide row, 14 above the note.
            spacing: 0

            Rectangle {
                objectName: "gameTeaserEmpty"
                visible: teaserState.itemCount === 0
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: Math.min(parent.width, 520)
                Layout.preferredHeight: 140
                radius: 24
                color: Qt.rgba(1, 1, 1, 0.08)
                ColumnLayout {
                    anchors.centerIn: parent
                    spacing: 10
                    AppIcon { Layout.alignment: Qt.AlignHCenter; name: "sports_esports"; size: 36; color: "white" }
                    Text { text: "В игровом тизере пока нет блоков."; color: "white"; font.pixelSize: 15 }
                }
            }

            RowLayout {
                id: headerRow
                visible: teaserState.itemCount > 0
                Layout.fillWidth: true
                spacing: 18
                readonly property bool showsHero: page.wideLayout && page.heroImageUrl.length > 0
                // Shares of 5 and 3, in pixels so no size depends on another's layout.
                readonly property real heroWidth: showsHero ? (content.width - spacing) * 3 / 8 : 0
                Rectangle {
                    id: headerBlock
                    Layout.preferredWidth: content.width - (headerRow.showsHero ? headerRow.heroWidth + headerRow.spacing : 0)
                    Layout.preferredHeight: headerColumn.implicitHeight + 36
                    Layout.alignment: Qt.AlignVCenter
                    radius: 24
                    color: Qt.rgba(1, 1, 1, 0.08)
                    border.color: Qt.rgba(1, 1, 1, 0.12)
                    ColumnLayout {
                        id: headerColumn
                        anchors.fill: parent
                        anchors.margins: 18
                        spacing: 10
                        Rectangle {
                            Layout.preferredWidth: eyebrow.implicitWidth + 24
                            Layout.preferredHeight: eyebrow.implicitHeight + 10
                            radius: height / 2
                            color: "#8B5CF6"
                            Text {
                                id: eyebrow
                                objectName: "gameTeaserEyebrow"
                                anchors.centerIn: parent
                                text: teaserState.eyebrow
                                color: "white"
                                font.bold: true
                                font.pixelSize: 12
                            }
                        }
                        Text {
                            Layout.fillWidth: true
                            text: teaserState.headerDescription
                            color: Qt.rgba(1, 1, 1, 0.85)
                            font.pixelSize: 15
                            wrapMode: Text.Wrap
                        }
                    }
                }
                Item {
                    objectName: "gameTeaserHero"
                    visible: headerRow.showsHero
                    Layout.preferredWidth: headerRow.heroWidth
                    Layout.preferredHeight: headerRow.heroWidth / 0.8
                    // The whole hero floats: picture, glow, ring and placeholder.
                    Item {
                        width: parent.width
                        height: parent.height
                        y: page.heroFloat
                        AppGlow {
                            objectName: "gameTeaserHeroGlow"
                            anchors.fill: heroClip
                            opacity: hero.ready ? 1 : 0
                            glowRadius: 22
                            spread: 0.12
                            cornerRadius: heroClip.radius
                            color: Qt.rgba(139 / 255, 92 / 255, 246 / 255, 0.42)
                        }
                        RoundedClip {
                            id: heroClip
                            anchors.fill: parent
                            radius: 28
                            AppImage {
                                id: hero
                                anchors.fill: parent
                                source: page.heroImageUrl
                                fillMode: Image.PreserveAspectFit
                            }
                        }
                        BusyIndicator {
                            anchors.centerIn: parent
                            width: 28
                            height: 28
                            running: visible
                            visible: !hero.ready && !hero.failed
                        }
                        Rectangle {
                            anchors.centerIn: parent
                            width: parent.width
                            height: 156
                            radius: 24
                            visible: hero.failed
                            color: Qt.rgba(1, 1, 1, 0.08)
                            AppIcon { anchors.centerIn: parent; name: "auto_awesome"; size: 40; color: "white" }
                        }
                    }
                }
            }

            Row {
                id: cardRow
                objectName: "gameTeaserCards"
                visible: page.cards.length > 0
                Layout.fillWidth: true
                Layout.topMargin: page.wideLayout ? 18 : 16
                Layout.preferredHeight: cardWidth / (page.wideLayout ? 0.78 : 0.72)
                spacing: 14
                readonly property real cardWidth: !page.wideLayout ? Math.min(content.width, 420)
                    : page.cards.length === 1 ? Math.max(260, Math.min(420, content.width * 0.34))
                    : (content.width - spacing * (page.cards.length - 1)) / Math.max(1, page.cards.length)
                leftPadding: Math.max(0, (content.width - (cardWidth * page.cards.length + spacing * (page.cards.length - 1))) / 2)

                Repeater {
                    model: page.cards
                    delegate: GameTeaserFlipCard {
                        id: teaserCard
                        required property var modelData
                        required property int index
                        objectName: "gameTeaserCard" + index
                        width: cardRow.cardWidth
                        card: teaserCard.modelData
                        fallbackPicture: page.heroImageUrl
                        large: page.wideLayout
                        readonly property bool shown: !page.wideLayout || teaserCard.index < teaserState.revealedCount
                        opacity: teaserCard.shown ? 1 : 0
                        enabled: teaserCard.shown
                        Behavior on opacity { NumberAnimation { duration: 340 } }
                        transform: Translate {
                            x: teaserCard.shown ? 0 : ((teaserCard.index % 3) + 1) * 0.05 * cardRow.cardWidth
                            Behavior on x { NumberAnimation { duration: 340; easing.type: Easing.OutCubic } }
                        }
                        onOpenRequested: teaserState.openActionLink(teaserCard.index)
                    }
                }
            }

            Text {
                visible: page.wideLayout && teaserState.footer.length > 0
                Layout.fillWidth: true
                Layout.topMargin: 14
                text: teaserState.footer
                horizontalAlignment: Text.AlignHCenter
                color: Qt.rgba(1, 1, 1, 0.55)
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
        }
    }
}
