import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Games.Tournaments

// The leader or winner panel: the picture (an app asset, a server picture
// or the placeholder) under shades, the badge and the name.
Item {
    id: leader
    // tournamentCardModel
    property var card: ({})
    property color statusColor: "#0369A1"
    property bool compact: false
    property bool stacked: false
    property bool posterMode: false
    property real fadeWidth: 80
    property color cardColor: "#0F172A"
    readonly property color accent: TournamentViews.cardLeaderAccent(leader.card.status !== undefined ? leader.card.status : "",
                                                                     leader.statusColor)
    readonly property string pictureKind: leader.card.pictureKind !== undefined ? leader.card.pictureKind : "none"
    readonly property string pictureSource: leader.card.pictureSource !== undefined ? leader.card.pictureSource : ""
    readonly property bool assetShown: leader.pictureKind === "asset" && assetImage.status === Image.Ready
    readonly property bool networkShown: leader.pictureKind === "network" && AppImages.resolveSource(leader.pictureSource) !== ""
                                         && !networkImage.failed
    readonly property int cardId: leader.card.id !== undefined ? leader.card.id : 0

    clip: true

    Item {
        id: layers
        objectName: "tournament-card-top1-" + leader.cardId
        anchors.fill: parent
        Accessible.role: Accessible.Graphic
        Accessible.name: leader.card.leaderAccessibleName !== undefined ? leader.card.leaderAccessibleName : ""

        Rectangle {
            anchors.fill: parent
            color: Qt.tint("#070B14", Qt.alpha(leader.accent, 0.2))
        }
        TournamentCardPosterPlaceholder {
            anchors.fill: parent
            visible: !leader.assetShown
            accentColor: leader.accent
        }
        // Assets only from the packaged ones (qrc:/assets/…); an unsafe path
        // arrives empty and shows the placeholder.
        Image {
            id: assetImage
            objectName: "tournament-card-leader-asset"
            anchors.fill: parent
            visible: leader.assetShown
            source: leader.pictureKind === "asset" ? leader.pictureSource : ""
            fillMode: Image.PreserveAspectCrop
            smooth: true
            mipmap: true
            asynchronous: true
        }
        AppImage {
            id: networkImage
            objectName: "tournament-card-leader-image"
            anchors.fill: parent
            visible: leader.pictureKind === "network"
            source: leader.pictureKind === "network" ? leader.pictureSource : ""
            fillMode: Image.PreserveAspectCrop
            filterQuality: 2
            maxWidth: 1280
            // The placeholder below shows while it loads and when it fails.
            loading: Component {
                Item {}
            }
            error: Component {
                Item {}
            }
        }
        Rectangle {
            anchors.fill: parent
            visible: !leader.posterMode
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.45) }
                GradientStop { position: 0.6; color: Qt.rgba(0, 0, 0, 0) }
            }
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0.35; color: Qt.rgba(0, 0, 0, 0) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.72) }
            }
        }
    }
    // Outside the layers it masks.
    TournamentCardPosterFade {
        objectName: "tournament-card-poster-fade-" + leader.cardId
        anchors.fill: parent
        visible: leader.posterMode
        source: layers
        fadeWidth: leader.fadeWidth
        cardColor: leader.cardColor
    }

    Rectangle {
        objectName: "tournament-card-winner-badge-" + leader.cardId
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8
        width: badgeText.implicitWidth + 14
        height: 22
        radius: 11
        color: Qt.rgba(0.03, 0.05, 0.1, 0.78)
        border.color: leader.accent
        Accessible.ignored: true
        Text {
            id: badgeText
            objectName: "tournament-card-winner-badge-text"
            anchors.centerIn: parent
            text: leader.card.leaderLabel !== undefined ? leader.card.leaderLabel : ""
            textFormat: Text.PlainText
            font.pixelSize: 10
            font.weight: Font.Black
            font.letterSpacing: 0.6
            color: leader.accent
        }
    }
    Text {
        objectName: "tournament-card-leader-name"
        x: leader.posterMode ? leader.fadeWidth : 10
        width: leader.width - x - 10
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        text: leader.card.leaderName !== undefined ? leader.card.leaderName : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: leader.compact || leader.stacked ? 2 : 3
        elide: Text.ElideRight
        font.pixelSize: leader.compact ? 12 : 14
        font.weight: Font.Bold
        color: "#FFFFFF"
        Accessible.ignored: true
    }
}
