import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The card of an app toast at the top centre of the window: the info badge,
// the message, an optional action and a close button. Made for each toast,
// it slides down from 18 % of its height above its place while it fades in
// (220 ms, ease-out cubic); it is removed at once.
Rectangle {
    id: card
    objectName: "appToastCard"

    property string message
    property url iconSource
    readonly property bool hasIcon: String(card.iconSource).length > 0
    property string actionLabel
    property string closeLabel
    property bool hardEdgeClip: false
    // Follows the theme while the card shows.
    readonly property bool dark: AppColors.dark
    // The window's top view padding (a notch or status bar).
    property real topViewPadding: 0
    // The window's content under the card, shown blurred through it.
    property Item behind: null

    signal closeRequested()
    signal actionTriggered()

    readonly property real windowWidth: card.parent ? card.parent.width : 420
    readonly property real sideMargin: LoadErrorTexts.toastSideMargin(card.windowWidth)
    // On-surface in the light theme; white on the dark card.
    readonly property color textColor: card.dark ? "white" : AppColors.surfaceForeground
    readonly property color accent: AppColors.primary
    readonly property var outCubic: [0.215, 0.61, 0.355, 1.0, 1, 1]

    // 0 hidden above its place, 1 in place.
    property real shown: 0

    width: LoadErrorTexts.toastWidth(card.windowWidth)
    height: Math.max(58, row.implicitHeight + 24)
    x: card.parent ? (card.parent.width - card.width) / 2 : 0
    y: LoadErrorTexts.toastTopMargin(card.topViewPadding) - (1 - card.shown) * card.height * 0.18
    opacity: card.shown
    radius: 22
    color: card.dark ? Qt.alpha(AppColors.surface, 0.72) : Qt.alpha(AppColors.surface, 0.88)
    border.width: 1
    border.color: Qt.alpha(card.accent, card.dark ? 0.30 : 0.18)

    SoftShadow {
        anchors.fill: parent
        z: -1
        cornerRadius: card.radius
        color: "black"
        shadowOpacity: card.dark ? 0.34 : 0.12
        offsetY: 10
        blurRadius: 24
    }

    BlurredBehind {
        objectName: "appToastFrost"
        z: -1
        anchors.fill: parent
        source: card.behind
        radius: card.radius
        blurRadius: 32
    }

    Component.onCompleted: enter.start()

    NumberAnimation {
        id: enter
        objectName: "appToastEntrance"
        target: card
        property: "shown"
        from: 0
        to: 1
        duration: 220
        easing.type: Easing.Bezier
        easing.bezierCurve: card.outCubic
    }

    // The hard-edge clip holds the content only: on the card itself it cut
    // the card's shadow off at its square bounds. The content keeps clear of
    // the rounded corners, so the bounds are its shape.
    Item {
        objectName: "appToastContent"
        anchors.fill: parent
        clip: card.hardEdgeClip

        Row {
            id: row
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 14
            anchors.rightMargin: 10
            spacing: 0

            Rectangle {
                id: badge
                width: 34
                height: 34
                radius: 14
                anchors.verticalCenter: parent.verticalCenter
                color: Qt.alpha(card.accent, card.dark ? 0.18 : 0.12)

                Image {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    source: card.iconSource
                    visible: card.hasIcon
                    sourceSize.width: 20
                    sourceSize.height: 20
                }
                AppIcon {
                    anchors.centerIn: parent
                    visible: !card.hasIcon
                    name: "info"
                    size: 20
                    color: card.accent
                }
            }

            Item {
                width: 10
                height: 1
            }

            Text {
                id: messageText
                objectName: "appToastMessage"
                anchors.verticalCenter: parent.verticalCenter
                width: row.width - badge.width - 10 - closeButton.width
                       - (actionButton.visible ? actionButton.width + 8 : 0)
                text: LoadErrorTexts.toastText(card.message)
                color: card.textColor
                wrapMode: Text.Wrap
                maximumLineCount: 8
                elide: Text.ElideRight
                lineHeight: 1.25
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }

            Item {
                width: actionButton.visible ? 8 : 0
                height: 1
            }

            Button {
                id: actionButton
                objectName: "appToastAction"
                anchors.verticalCenter: parent.verticalCenter
                visible: card.actionLabel !== ""
                flat: true
                text: card.actionLabel
                implicitHeight: 34
                leftPadding: 10
                rightPadding: 10
                topPadding: 8
                bottomPadding: 8
                font.pixelSize: 14
                font.weight: Font.ExtraBold
                contentItem: Text {
                    text: actionButton.text
                    font: actionButton.font
                    textFormat: Text.PlainText
                    color: card.accent
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: card.actionTriggered()
            }

            ToolButton {
                id: closeButton
                objectName: "appToastClose"
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 34
                implicitHeight: 34
                padding: 0
                ToolTip.text: card.closeLabel
                ToolTip.visible: closeButton.hovered
                Accessible.name: card.closeLabel
                contentItem: AppIcon {
                    name: "close"
                    size: 18
                    color: AppColors.surfaceForegroundVariant
                }
                onClicked: card.closeRequested()
            }
        }
    }
}
