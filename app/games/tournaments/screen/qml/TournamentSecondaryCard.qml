import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// One of the landing's other tournaments: the leader's artwork, the title
// with its pills and counts, and the round-notification button. Asks the
// host for its notification state after its first frame and again when it
// is handed another tournament.
FocusScope {
    id: card
    // TournamentLandingPageState's card model.
    property var model: ({})
    property var palette: ({})
    readonly property int tournamentId: card.model.id ?? 0
    readonly property bool narrow: card.width < 360
    property bool hovered: hover.hovered
    signal ensureSubscription()
    signal toggle()
    signal open()

    objectName: "tournament-secondary-" + card.tournamentId
    implicitHeight: 142
    height: 142
    activeFocusOnTab: true
    Keys.onReturnPressed: card.open()
    Keys.onEnterPressed: card.open()
    Keys.onSpacePressed: card.open()

    property int askedFor: 0
    function ask() {
        if (card.tournamentId > 0 && card.askedFor !== card.tournamentId) {
            card.askedFor = card.tournamentId;
            card.ensureSubscription();
        }
    }
    // After the first frame, and after the next one for another tournament.
    Timer {
        id: askLater
        interval: 0
        onTriggered: card.ask()
    }
    Component.onCompleted: askLater.restart()
    onTournamentIdChanged: askLater.restart()

    // The glow around the card while hovered.
    AppGlow {
        objectName: "tournament-secondary-glow"
        anchors.fill: frame
        glowRadius: 12
        spread: 0.15
        cornerRadius: frame.radius
        color: Qt.alpha(card.palette.accent ?? "#8B5CF6", 0.4)
        opacity: card.hovered ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 160 } }
    }
    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 20
        clip: true
        color: card.palette.card ?? "#141A2C"
        border.width: card.hovered || card.activeFocus ? 2 : 1
        border.color: card.hovered || card.activeFocus ? (card.palette.accent ?? "#8B5CF6") : (card.palette.border ?? Qt.rgba(1, 1, 1, 0.16))
        Behavior on border.color { ColorAnimation { duration: 160 } }

        Rectangle {
            id: artwork
            objectName: "tournament-secondary-artwork-" + card.tournamentId
            x: 12
            y: 12
            height: parent.height - 24
            width: Math.round(height * 2 / 3)
            radius: 14
            gradient: Gradient {
                GradientStop { position: 0; color: "#4F7BFF" }
                GradientStop { position: 1; color: "#8B5CF6" }
            }
            AppIcon {
                anchors.centerIn: parent
                visible: !picture.shown
                name: "emoji_events"
                size: 34
                color: "white"
            }
            // The artwork's own clip cuts square: the picture is cut to its corners.
            RoundedClip {
                objectName: "tournament-secondary-artwork-clip"
                anchors.fill: parent
                radius: artwork.radius
                TournamentFeaturedPicture {
                    id: picture
                    objectName: "tournament-secondary-picture"
                    anchors.fill: parent
                    kind: card.model.pictureKind || "none"
                    source: card.model.picture ?? ""
                    decodeWidth: 384
                    decodeHeight: 576
                }
            }
        }

        Column {
            id: body
            anchors.left: artwork.right
            anchors.leftMargin: 14
            anchors.right: side.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: card.model.title ?? ""
                color: card.palette.text ?? "white"
                font.pixelSize: 16
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Row {
                spacing: 6
                TournamentSecondaryTag {
                    objectName: "tournament-secondary-kind-" + card.tournamentId
                    visible: !card.narrow
                    text: card.model.kindLabel ?? ""
                }
                TournamentSecondaryTag {
                    text: card.model.statusLabel ?? ""
                    highlighted: !!card.model.active
                }
            }
            TournamentSecondaryMetaLine {
                width: parent.width
                icon: "groups"
                text: card.model.participants ?? ""
                palette: card.palette
            }
            TournamentSecondaryMetaLine {
                width: parent.width
                icon: "timeline"
                text: card.model.round ?? ""
                palette: card.palette
            }
        }

        Column {
            id: side
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            Rectangle {
                id: bell
                objectName: "tournament-secondary-notification-" + card.tournamentId
                readonly property bool on: !!card.model.subscribed
                readonly property bool pressable: !!card.model.canToggle
                width: 40
                height: 40
                radius: 20
                color: bell.on ? Qt.alpha(card.palette.accent ?? "#8B5CF6", 0.18) : "transparent"
                border.width: 1
                border.color: bell.on ? (card.palette.accent ?? "#8B5CF6") : (card.palette.border ?? Qt.rgba(1, 1, 1, 0.2))
                opacity: bell.pressable || card.model.busy ? 1 : 0.45
                activeFocusOnTab: bell.pressable
                Accessible.role: Accessible.Button
                Accessible.name: card.model.toggleLabel ?? ""
                ToolTip.visible: bellHover.hovered
                ToolTip.text: card.model.toggleLabel ?? ""
                Keys.onReturnPressed: if (bell.pressable) card.toggle()
                Keys.onSpacePressed: if (bell.pressable) card.toggle()
                FocusRing { shown: bell.activeFocus }
                AppBusyIndicator {
                    objectName: "tournament-secondary-busy-" + card.tournamentId
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    visible: !!card.model.busy
                    running: visible
                }
                AppIcon {
                    anchors.centerIn: parent
                    visible: !card.model.busy
                    name: bell.on ? "notifications_active" : "notifications_none"
                    size: 20
                    color: bell.on ? (card.palette.accent ?? "#8B5CF6") : (card.palette.mutedText ?? "#9AA3BF")
                }
                HoverHandler {
                    id: bellHover
                    cursorShape: bell.pressable ? Qt.PointingHandCursor : Qt.ArrowCursor
                }
                // Always the bell's own press, also while it cannot act: a
                // press on it never opens the card.
                TapHandler {
                    onTapped: if (bell.pressable) card.toggle()
                }
            }
            Rectangle {
                objectName: "tournament-secondary-arrow-" + card.tournamentId
                visible: !card.narrow
                width: 40
                height: 40
                radius: 12
                color: Qt.alpha(card.palette.accent ?? "#8B5CF6", 0.12)
                AppIcon {
                    anchors.centerIn: parent
                    name: "arrow_forward"
                    size: 18
                    color: card.palette.text ?? "white"
                }
            }
        }
        FocusRing { shown: card.activeFocus }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    // Anywhere but the notification button opens the tournament, the arrow
    // box too.
    BackgroundTapHandler {
        onBackgroundTapped: card.open()
    }
}
