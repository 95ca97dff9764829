import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// One promo card: badge, picture (or the accent placeholder), text and the
// button that opens the card's link. It fades and slides in when revealed,
// keeping its place while hidden.
Item {
    id: cardItem
    required property var card
    required property int cardIndex
    required property bool inRow
    required property bool revealed
    signal openRequested()

    implicitHeight: body.implicitHeight + 32
    opacity: revealed ? 1 : 0
    enabled: revealed

    Behavior on opacity { NumberAnimation { duration: 220 + 60 * cardItem.cardIndex } }

    transform: Translate {
        y: cardItem.revealed ? 0 : cardItem.height * 0.08
        Behavior on y {
            NumberAnimation {
                duration: 240 + 60 * cardItem.cardIndex
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 22
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(cardItem.card.accentStart.r, cardItem.card.accentStart.g, cardItem.card.accentStart.b, 0.28) }
            GradientStop { position: 1.0; color: Qt.rgba(0.06, 0.07, 0.12, 0.92) }
        }
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }

    ColumnLayout {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 12

        Rectangle {
            Layout.preferredWidth: Math.min(parent.width, badge.implicitWidth + 24)
            Layout.preferredHeight: badge.implicitHeight + 10
            radius: height / 2
            color: cardItem.card.accentStart
            Text {
                id: badge
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 24)
                text: cardItem.card.badge
                color: cardItem.card.accentInk
                font.bold: true
                font.pixelSize: 12
                elide: Text.ElideRight
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: cardItem.card.imageUrl.length > 0
                ? width / (cardItem.inRow ? 5 / 3 : 16 / 9) : 154
            Rectangle {
                id: placeholder
                anchors.fill: parent
                radius: 16
                visible: cardItem.card.imageUrl.length === 0 || !picture.ready
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0.0; color: cardItem.card.accentStart }
                    GradientStop { position: 1.0; color: cardItem.card.accentEnd }
                }
                AppIcon { anchors.centerIn: parent; name: "auto_awesome"; size: 40; color: cardItem.card.accentInk }
            }
            // As round as the placeholder under it.
            RoundedClip {
                anchors.fill: parent
                radius: placeholder.radius
                visible: cardItem.card.imageUrl.length > 0
                AppImage {
                    id: picture
                    objectName: "nativePromoCardPicture"
                    anchors.fill: parent
                    source: cardItem.card.imageUrl
                    fillMode: Image.PreserveAspectCrop
                }
            }
        }

        Text {
            Layout.fillWidth: true
            text: cardItem.card.description
            color: Qt.rgba(1, 1, 1, 0.82)
            font.pixelSize: 14
            wrapMode: Text.Wrap
            maximumLineCount: cardItem.inRow ? 8 : 10
            elide: Text.ElideRight
        }

        Button {
            id: openButton
            objectName: "nativePromoCardButton" + cardItem.cardIndex
            Layout.fillWidth: true
            enabled: cardItem.card.buttonEnabled
            onClicked: cardItem.openRequested()
            background: Rectangle {
                radius: 14
                color: cardItem.card.accentStart
                opacity: openButton.enabled ? 1 : 0.45
                border.color: openButton.activeFocus ? "white" : "transparent"
                border.width: 2
            }
            contentItem: RowLayout {
                spacing: 8
                Item { Layout.fillWidth: true }
                AppIcon { name: cardItem.card.icon; size: 20; color: cardItem.card.accentInk }
                Text {
                    text: cardItem.card.buttonText
                    color: cardItem.card.accentInk
                    font.bold: true
                    font.pixelSize: 14
                }
                Item { Layout.fillWidth: true }
            }
        }
    }
}
