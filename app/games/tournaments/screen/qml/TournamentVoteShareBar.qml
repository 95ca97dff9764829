import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// Both entries' votes over all rounds as one split pill: the split comes in
// from the middle and later moves from where it stands (620 ms).
Column {
    id: bar
    property int leftVotes: 0
    property int rightVotes: 0
    property string caption
    property bool compact: false
    property bool captionWhenCompact: false
    property var palette: TournamentViews.palette(AppColors.dark)
    property bool keyed: true

    readonly property var share: TournamentViews.voteShare(bar.leftVotes, bar.rightVotes)
    readonly property real targetSplit: bar.share.left / 100
    readonly property bool wholeShares: pill.width < 390
    readonly property bool captionShown: !bar.compact || bar.captionWhenCompact
    property real split: 0.5
    readonly property bool splitMoving: splitAnimation.running
    readonly property real splitFrom: splitAnimation.from

    objectName: bar.keyed ? "tournament-vote-share" : ""
    spacing: 6

    onTargetSplitChanged: bar.moveSplit()
    Component.onCompleted: bar.moveSplit()
    function moveSplit() {
        splitAnimation.stop();
        if (!MotionPolicy.animationsEnabled) {
            bar.split = bar.targetSplit;
            return;
        }
        splitAnimation.from = bar.split;
        splitAnimation.to = bar.targetSplit;
        splitAnimation.start();
    }
    NumberAnimation {
        id: splitAnimation
        target: bar
        property: "split"
        duration: 620
        easing.type: Easing.OutCubic
    }

    Rectangle {
        objectName: "tournament-vote-share-caption"
        visible: bar.captionShown
        width: Math.min(bar.width, captionText.implicitWidth + 18)
        height: 20
        radius: 10
        color: bar.palette.pillBackground
        border.color: bar.palette.pillBorder
        Text {
            id: captionText
            objectName: "tournament-vote-share-caption-text"
            anchors.centerIn: parent
            width: parent.width - 18
            text: bar.caption
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 10
            font.weight: Font.Bold
            font.letterSpacing: 0.6
            color: bar.palette.captionText
        }
    }

    Item {
        id: pill
        objectName: "tournament-vote-share-bar"
        width: bar.width
        height: bar.compact ? 28 : 38
        readonly property real splitX: Math.max(0, Math.min(pill.width, pill.width * bar.split))

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: bar.palette.rightFillGradient[0] }
                GradientStop { position: 0.5; color: bar.palette.rightFillGradient[1] }
                GradientStop { position: 1; color: bar.palette.rightFillGradient[2] }
            }
        }
        Rectangle {
            objectName: "tournament-vote-share-left"
            width: Math.min(pill.width, Math.max(pill.splitX, pill.splitX > 0 ? pill.height : 0))
            height: pill.height
            radius: height / 2
            visible: pill.splitX > 0
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: bar.palette.leftFillGradient[0] }
                GradientStop { position: 0.5; color: bar.palette.leftFillGradient[1] }
                GradientStop { position: 1; color: bar.palette.leftFillGradient[2] }
            }
        }
        TournamentShareStripePainter {
            objectName: "tournament-vote-share-stripes"
            anchors.fill: parent
            stripeOpacity: bar.compact ? 0.08 : 0.12
        }
        // The slanted divider at the split.
        Rectangle {
            visible: pill.splitX > 0 && pill.splitX < pill.width
            x: pill.splitX - width / 2
            y: -2
            width: 3
            height: pill.height + 4
            radius: 1.5
            rotation: 14
            color: bar.palette.dark ? "#0B1220" : "#FFFFFF"
        }
        Text {
            objectName: "tournament-vote-share-left-text"
            x: 12
            width: pill.width / 2 - 16
            anchors.verticalCenter: parent.verticalCenter
            text: TournamentViews.formatVotePercent(bar.wholeShares, bar.share.left) + "  •  "
                  + TournamentViews.formatVoteCount(bar.leftVotes)
            textFormat: Text.PlainText
            maximumLineCount: 1
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
            font.pixelSize: bar.compact ? 11 : 13
            font.weight: Font.Bold
            color: bar.palette.leftFillText
        }
        Text {
            objectName: "tournament-vote-share-right-text"
            x: pill.width / 2 + 4
            width: pill.width / 2 - 16
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignRight
            text: TournamentViews.formatVoteCount(bar.rightVotes) + "  •  "
                  + TournamentViews.formatVotePercent(bar.wholeShares, bar.share.right)
            textFormat: Text.PlainText
            maximumLineCount: 1
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
            font.pixelSize: bar.compact ? 11 : 13
            font.weight: Font.Bold
            color: bar.palette.rightFillText
        }
    }
}
