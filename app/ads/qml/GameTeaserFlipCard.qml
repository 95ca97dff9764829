import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// A game card that turns about its vertical axis: the character and a speech
// bubble on the front, the description and the play button on the back.
Item {
    id: flipCard
    required property var card
    property string fallbackPicture
    property bool large: false
    // 0 front … 1 back.
    property real flip: 0
    signal openRequested()

    readonly property bool showsBack: flip > 0.5
    readonly property string picture: card.imageUrl.length > 0 ? card.imageUrl : fallbackPicture

    // Forward from the front half, back from the back half.
    function toggle() {
        flipAnimation.stop();
        flipAnimation.to = flipCard.flip < 0.5 ? 1 : 0;
        flipAnimation.duration = 520 * Math.abs(flipAnimation.to - flipCard.flip);
        flipAnimation.start();
    }

    implicitWidth: 320
    implicitHeight: width / (large ? 0.78 : 0.72)

    NumberAnimation {
        id: flipAnimation
        objectName: "gameTeaserFlipAnimation"
        target: flipCard
        property: "flip"
        // The angle follows the value evenly: value × 180°.
        easing.type: Easing.Linear
    }

    TapHandler { onTapped: flipCard.toggle() }

    Item {
        id: face
        anchors.fill: parent
        transform: Rotation {
            origin.x: face.width / 2
            origin.y: face.height / 2
            axis { x: 0; y: 1; z: 0 }
            angle: flipCard.flip * 180 + (flipCard.showsBack ? 180 : 0)
        }

        Rectangle {
            objectName: "gameTeaserCardGround"
            anchors.fill: parent
            radius: 24
            clip: true
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#4C1D95" }
                GradientStop { position: 1.0; color: "#1E1B4B" }
            }
            RoundedClip {
                anchors.fill: parent
                radius: parent.radius
                AppImage {
                    id: art
                    anchors.fill: parent
                    visible: flipCard.picture.length > 0
                    source: flipCard.picture
                    fillMode: Image.PreserveAspectCrop
                }
            }
            // The shades are as round as the card: a clip cuts only the
            // square around it, and their corners showed dark beside it.
            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                visible: art.visible && !art.ready && !art.failed
                color: Qt.rgba(0, 0, 0, 0.35)
            }
            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                gradient: Gradient {
                    GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, flipCard.showsBack ? 0.45 : 0.05) }
                    GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, flipCard.showsBack ? 0.92 : 0.75) }
                }
            }
        }

        // Front.
        ColumnLayout {
            objectName: "gameTeaserCardFront"
            visible: !flipCard.showsBack
            anchors.fill: parent
            anchors.margins: 16
            spacing: 10
            RowLayout {
                Layout.fillWidth: true
                Rectangle {
                    visible: flipCard.card.badge.length > 0
                    Layout.preferredWidth: frontBadge.implicitWidth + 20
                    Layout.preferredHeight: frontBadge.implicitHeight + 8
                    radius: height / 2
                    color: Qt.rgba(0, 0, 0, 0.5)
                    Text { id: frontBadge; anchors.centerIn: parent; text: flipCard.card.badge; color: "white"; font.pixelSize: 12; font.bold: true }
                }
                Item { Layout.fillWidth: true }
                Rectangle {
                    Layout.preferredWidth: tapRow.implicitWidth + 20
                    Layout.preferredHeight: tapRow.implicitHeight + 8
                    radius: height / 2
                    color: Qt.rgba(1, 1, 1, 0.18)
                    RowLayout {
                        id: tapRow
                        anchors.centerIn: parent
                        spacing: 4
                        AppIcon { name: "touch_app"; size: 16; color: "white" }
                        Text { text: "Нажми"; color: "white"; font.pixelSize: 12; font.bold: true }
                    }
                }
            }
            Item { Layout.fillHeight: true }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: bubble.implicitHeight + 20
                radius: 16
                color: Qt.rgba(1, 1, 1, 0.92)
                Text {
                    id: bubble
                    objectName: "gameTeaserFrontText"
                    anchors.fill: parent
                    anchors.margins: 10
                    text: flipCard.card.frontText
                    color: "#1E1B4B"
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                }
            }
            Text {
                Layout.fillWidth: true
                text: flipCard.card.frontTitle
                color: "white"
                font.bold: true
                font.pixelSize: flipCard.large ? 20 : 18
                wrapMode: Text.Wrap
                maximumLineCount: 4
                elide: Text.ElideRight
            }
        }

        // Back.
        ColumnLayout {
            objectName: "gameTeaserCardBack"
            visible: flipCard.showsBack
            anchors.fill: parent
            anchors.margins: 16
            spacing: 10
            RowLayout {
                Layout.fillWidth: true
                Rectangle {
                    Layout.preferredWidth: backBadge.implicitWidth + 20
                    Layout.preferredHeight: backBadge.implicitHeight + 8
                    radius: height / 2
                    color: "#8B5CF6"
                    Text { id: backBadge; anchors.centerIn: parent; text: flipCard.card.backBadge; color: "white"; font.pixelSize: 12; font.bold: true }
                }
                Item { Layout.fillWidth: true }
                RoundButton {
                    objectName: "gameTeaserFlipBack"
                    width: 36
                    height: 36
                    contentItem: AppIcon { name: "flip"; size: 18; color: "white" }
                    background: Rectangle { radius: width / 2; color: Qt.rgba(1, 1, 1, 0.18) }
                    onClicked: flipCard.toggle()
                }
            }
            Text {
                Layout.fillWidth: true
                text: flipCard.card.backTitle
                color: "white"
                font.bold: true
                font.pixelSize: flipCard.large ? 20 : 18
                wrapMode: Text.Wrap
                maximumLineCount: 4
                elide: Text.ElideRight
            }
            Text {
                Layout.fillWidth: true
                Layout.fillHeight: true
                text: flipCard.card.backDescription
                color: Qt.rgba(1, 1, 1, 0.82)
                font.pixelSize: 14
                wrapMode: Text.Wrap
                maximumLineCount: flipCard.large ? 8 : 10
                elide: Text.ElideRight
            }
            Button {
                id: playButton
                objectName: "gameTeaserPlayButton"
                Layout.fillWidth: true
                enabled: flipCard.card.buttonEnabled
                onClicked: flipCard.openRequested()
                background: Rectangle { radius: 14; color: "#8B5CF6"; opacity: playButton.enabled ? 1 : 0.45 }
                contentItem: RowLayout {
                    spacing: 8
                    Item { Layout.fillWidth: true }
                    AppIcon { name: "sports_esports"; size: 20; color: "white" }
                    Text { text: flipCard.card.buttonText; color: "white"; font.bold: true; font.pixelSize: 14 }
                    Item { Layout.fillWidth: true }
                }
            }
        }
    }
}
