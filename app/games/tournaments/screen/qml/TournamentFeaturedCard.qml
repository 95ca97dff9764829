import QtQuick
import Qt5Compat.GraphicalEffects
import Quorvinel.Core.Images

// The landing page's featured tournament: wide (328 high, the text column
// 476 wide and the 184 leader panel) or compact (a 210 band over the
// metrics, the actions and the leader row). Every value comes from the page.
Item {
    id: card
    // TournamentViews.featuredModel of the tournament.
    property var model: ({})
    property var palette: ({})
    property string roundText: ""
    property bool subscribed: false
    property bool busy: false
    property bool wide: true
    // The whole screen's width: the narrow action row below 420.
    property real screenWidth: card.width
    readonly property bool narrowScreen: card.screenWidth < 420
    readonly property real gap: card.narrowScreen ? 8 : 13
    readonly property int tournamentId: card.model.id ?? 0
    signal toggleNotifications(int tournamentId)
    signal openTournament(int tournamentId)
    signal leaderAction()

    objectName: "tournament-featured-" + card.tournamentId
    implicitHeight: card.wide ? 328 : compactColumn.implicitHeight

    // The soft shadow under the card and its thin gradient border.
    RectangularGlow {
        objectName: "tournament-featured-shadow"
        x: 0
        y: 10
        width: card.width
        height: card.height
        glowRadius: 22
        spread: 0.05
        cornerRadius: 26 + glowRadius
        color: card.palette.shadow ?? Qt.rgba(0, 0, 0, 0.5)
    }
    Rectangle {
        objectName: "tournament-featured-border"
        anchors.fill: parent
        radius: 26
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(0.40, 0.68, 1, 0.55) }
            GradientStop { position: 1; color: Qt.rgba(0.65, 0.45, 0.98, 0.55) }
        }
    }
    Rectangle {
        id: frame
        anchors.fill: parent
        anchors.margins: 1
        radius: 25
        clip: true
        color: card.wide ? "#0B1020" : (card.palette.card ?? "#141A2C")

        // Wide, clipped to the rounded frame.
        RoundedClip {
            anchors.fill: parent
            radius: frame.radius
            visible: card.wide
            Item {
                anchors.fill: parent
                TournamentFeaturedHero {
                    anchors.fill: parent
                    model: card.model
                }
                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: card.palette.light ? Qt.rgba(0.04, 0.06, 0.13, 0.78) : Qt.rgba(0.02, 0.03, 0.08, 0.88) }
                        GradientStop { position: 0.55; color: Qt.rgba(0.02, 0.03, 0.08, 0.35) }
                        GradientStop { position: 1; color: Qt.rgba(0.02, 0.03, 0.08, 0.5) }
                    }
                }
                Item {
                    x: 24
                    y: 22
                    width: 476
                    height: parent.height - 44
                    Row {
                        id: headRow
                        width: parent.width
                        spacing: 14
                        TournamentFeaturedEmblem {
                            side: 69
                        }
                        Column {
                            width: parent.width - 83
                            spacing: 8
                            Text {
                                width: parent.width
                                textFormat: Text.PlainText
                                text: card.model.title ?? ""
                                color: "white"
                                font.pixelSize: 26
                                font.weight: Font.Black
                                wrapMode: Text.Wrap
                                maximumLineCount: 4
                                elide: Text.ElideRight
                            }
                            TournamentFeaturedPills {
                                width: parent.width
                                model: card.model
                            }
                        }
                    }
                    Column {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        spacing: 14
                        TournamentFeaturedMetrics {
                            width: parent.width
                            model: card.model
                            roundText: card.roundText
                            wide: true
                        }
                        TournamentFeaturedActions {
                            width: parent.width
                            model: card.model
                            subscribed: card.subscribed
                            busy: card.busy
                            onOpenTournament: card.openTournament(card.tournamentId)
                            onToggleNotifications: card.toggleNotifications(card.tournamentId)
                        }
                    }
                }
                TournamentFeaturedLeader {
                    anchors.right: parent.right
                    width: 184
                    height: parent.height
                    panel: true
                    model: card.model
                    onLeaderAction: card.leaderAction()
                }
            }
        }
    }

    // Compact, clipped to the rounded frame.
    RoundedClip {
        visible: !card.wide
        width: card.width
        height: compactColumn.implicitHeight
        radius: 26
        Column {
            id: compactColumn
            width: card.width
            spacing: card.gap
            Item {
                width: parent.width
                height: 210
                clip: true
                TournamentFeaturedHero {
                    anchors.fill: parent
                    model: card.model
                }
                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        GradientStop { position: 0; color: Qt.rgba(0.02, 0.03, 0.08, 0.1) }
                        GradientStop { position: 1; color: Qt.rgba(0.02, 0.03, 0.08, 0.85) }
                    }
                }
                Row {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 16
                    spacing: 12
                    TournamentFeaturedEmblem {
                        anchors.bottom: parent.bottom
                        side: 60
                    }
                    Column {
                        width: parent.width - 72
                        spacing: 6
                        Text {
                            width: parent.width
                            textFormat: Text.PlainText
                            text: card.model.title ?? ""
                            color: "white"
                            font.pixelSize: 21
                            font.weight: Font.Black
                            wrapMode: Text.Wrap
                            maximumLineCount: 4
                            elide: Text.ElideRight
                        }
                        TournamentFeaturedPills {
                            width: parent.width
                            model: card.model
                        }
                    }
                }
            }
            TournamentFeaturedMetrics {
                x: 14
                width: parent.width - 28
                model: card.model
                roundText: card.roundText
                wide: false
                textColor: card.palette.text ?? "white"
                mutedColor: card.palette.mutedText ?? "#9AA3BF"
            }
            TournamentFeaturedActions {
                x: 14
                width: parent.width - 28
                model: card.model
                narrow: card.narrowScreen
                ink: card.palette.text ?? "white"
                subscribedInk: card.palette.light ? "#2563EB" : "#8FC7FF"
                subscribed: card.subscribed
                busy: card.busy
                onOpenTournament: card.openTournament(card.tournamentId)
                onToggleNotifications: card.toggleNotifications(card.tournamentId)
            }
            TournamentFeaturedLeader {
                x: 14
                width: parent.width - 28
                height: implicitHeight
                panel: false
                model: card.model
                rowTextColor: card.palette.text ?? "white"
                rowOnLight: !!card.palette.light
                onLeaderAction: card.leaderAction()
            }
            Item {
                width: 1
                height: 6
            }
        }
    }
}
