pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Ads

// The native teaser ad before an episode: a headline panel and promo cards
// revealed one after another over the variant's background; closable once
// the skip countdown has run down.
AdPageFrame {
    id: page
    objectName: "nativePromoScreen"
    property string title
    property string description
    property string badgeText
    property string footerText
    property string backgroundUrl
    property string heroImageUrl
    property int skipDelaySeconds: 8
    property var items: []

    adState: promoState
    closeButton: header.closeButton

    NativePromoScreenState {
        id: promoState
        title: page.title
        description: page.description
        badgeText: page.badgeText
        footerText: page.footerText
        skipDelaySeconds: page.skipDelaySeconds
        items: page.items
    }

    readonly property bool wide: !FormFactor.isPhone
    readonly property var cards: promoState.cards

    Rectangle {
        anchors.fill: parent
        color: "black"
    }
    // Without a picture: a dark gradient from the theme's colours, corner to
    // corner (a turned square that covers the page).
    Item {
        objectName: "nativePromoGround"
        anchors.fill: parent
        visible: page.backgroundUrl.length === 0
        clip: true
        Rectangle {
            readonly property real side: Math.sqrt(parent.width * parent.width + parent.height * parent.height)
            width: side
            height: side
            anchors.centerIn: parent
            rotation: -45
            gradient: Gradient {
                GradientStop { position: 0.0; color: Qt.tint("#0B1020", Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.34)) }
                GradientStop { position: 1.0; color: Qt.tint("#05070D", Qt.rgba(AppColors.secondary.r, AppColors.secondary.g, AppColors.secondary.b, 0.22)) }
            }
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
            GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0.20) }
            GradientStop { position: 0.44; color: Qt.rgba(0, 0, 0, 0.72) }
            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.90) }
        }
    }

    AdCountdownHeader {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 16
        text: promoState.countdownText
        closeButtonName: "nativePromoAdClose"
        canClose: promoState.canClose
        onCloseClicked: page.close()
    }

    Flickable {
        id: body
        objectName: "nativePromoBody"
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 32)
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            width: Math.min(body.width - 32, page.wide ? 1220 : 860)
            x: (body.width - width) / 2
            y: Math.max(16, (body.height - implicitHeight) / 2)
            spacing: 14
            readonly property bool cardsInRow: promoState.cardsInRow(width, body.height)

            Rectangle {
                id: headline
                objectName: "nativePromoHeadline"
                Layout.fillWidth: true
                Layout.preferredHeight: headlineRow.implicitHeight + 40
                radius: 24
                color: Qt.rgba(1, 1, 1, 0.08)
                border.color: Qt.rgba(1, 1, 1, 0.12)

                RowLayout {
                    id: headlineRow
                    anchors.fill: parent
                    anchors.margins: 20
                    spacing: 18

                    Item {
                        visible: page.heroImageUrl.length > 0
                        readonly property real side: page.wide
                            ? Math.max(220, Math.min(320, headline.width * 0.30))
                            : Math.max(104, Math.min(132, headline.width * 0.33))
                        Layout.preferredWidth: side
                        Layout.preferredHeight: page.wide ? side : side / 0.86
                        AppImage {
                            anchors.fill: parent
                            source: page.heroImageUrl
                            fillMode: Image.PreserveAspectFit
                        }
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 10
                        Rectangle {
                            visible: promoState.headlineBadge.length > 0
                            Layout.preferredWidth: badgeLabel.implicitWidth + 24
                            Layout.preferredHeight: badgeLabel.implicitHeight + 10
                            radius: height / 2
                            color: Qt.rgba(1, 1, 1, 0.14)
                            Text {
                                id: badgeLabel
                                anchors.centerIn: parent
                                text: promoState.headlineBadge
                                color: "white"
                                font.pixelSize: 12
                                font.bold: true
                            }
                        }
                        Text {
                            objectName: "nativePromoTitle"
                            Layout.fillWidth: true
                            text: promoState.headlineTitle
                            color: "white"
                            font.bold: true
                            font.pixelSize: page.wide ? 28 : 22
                            wrapMode: Text.Wrap
                            maximumLineCount: page.wide ? 4 : 6
                            elide: Text.ElideRight
                        }
                        Text {
                            Layout.fillWidth: true
                            text: promoState.headlineDescription
                            color: Qt.rgba(1, 1, 1, 0.78)
                            font.pixelSize: 15
                            wrapMode: Text.Wrap
                            maximumLineCount: page.wide ? 8 : 10
                            elide: Text.ElideRight
                        }
                    }
                }
            }

            Rectangle {
                objectName: "nativePromoEmpty"
                visible: page.cards.length === 0
                Layout.fillWidth: true
                Layout.preferredHeight: 120
                radius: 20
                color: Qt.rgba(1, 1, 1, 0.06)
                RowLayout {
                    anchors.centerIn: parent
                    width: parent.width - 40
                    spacing: 12
                    AppIcon { name: "campaign"; size: 32; color: "white" }
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("В этой рекламной конфигурации пока нет карточек.")
                        color: Qt.rgba(1, 1, 1, 0.8)
                        font.pixelSize: 15
                        wrapMode: Text.Wrap
                    }
                }
            }

            // The cards arrange themselves rather than as a layout nested in
            // the column: made over several frames, a nested grid whose size
            // stayed the same was not arranged again when more cards came,
            // and they stayed zero wide beside one card across the whole row.
            Item {
                visible: page.cards.length > 0
                Layout.fillWidth: true
                implicitHeight: cardGrid.implicitHeight

                GridLayout {
                    id: cardGrid
                    objectName: column.cardsInRow ? "nativePromoCardsRow" : "nativePromoCardsColumn"
                    width: parent.width
                    columns: column.cardsInRow ? Math.max(1, page.cards.length) : 1
                    rowSpacing: 14
                    columnSpacing: 14

                    Repeater {
                        model: page.cards
                        delegate: NativePromoCard {
                            id: promoCard
                            required property var modelData
                            required property int index
                            objectName: "nativePromoCard" + promoCard.index
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.alignment: Qt.AlignTop
                            card: promoCard.modelData
                            cardIndex: promoCard.index
                            inRow: column.cardsInRow
                            revealed: promoCard.index < promoState.revealedCount
                            onOpenRequested: promoState.openTeaserLink(promoCard.index)
                        }
                    }
                }
            }

            Text {
                visible: promoState.footer.length > 0
                Layout.fillWidth: true
                text: promoState.footer
                horizontalAlignment: Text.AlignHCenter
                color: Qt.rgba(1, 1, 1, 0.55)
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
        }
    }
}
