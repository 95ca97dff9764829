import QtQuick
import Quorvinel.Games.Tournaments

// The versus emblem between two sides of a round pair, compact and without
// a label; it runs while the pair is open.
TournamentVersusEmblem {
    id: sign
    property real signSize: 48
    property bool animated: false

    objectName: "tournament-round-versus-sign"
    size: Math.max(sign.signSize - 18, 28)
    animateAlways: sign.animated
    pending: false
    compact: true
    label: ""
    Accessible.role: Accessible.StaticText
    Accessible.name: "VS"
}
