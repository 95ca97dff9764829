pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core
import Quorvinel.Games.Wheel

// The spin column: the stage (the hall, the heroine, the prize cards, the
// dock with the spin action and the recent wins, the reaction); the last
// error under it.
Column {
    id: spinColumn
    required property DailyWheelScreenState wheel
    property real pageHeight: NaN
    // The room the page shows the stage in, below its top bar and inside its
    // margins; the stage never reaches under the fold of it (Infinity: any).
    property real shownHeight: Infinity
    readonly property var wonCard: spinColumn.wheel.wonCard
    readonly property real stageHeight: Math.min(DailyWheelViews.stageHeight(spinColumn.pageHeight, 0, 0, spinColumn.width),
                                                 Math.max(0, spinColumn.shownHeight))
    spacing: 12
    DailyWheelScene {
        objectName: "daily-wheel-stage"
        systemTextScale: AppSettings.fontScale
        width: spinColumn.width
        height: spinColumn.stageHeight
        cards: spinColumn.wheel.trackCards
        trackOffset: spinColumn.wheel.trackOffset
        landedIndex: spinColumn.wheel.resultShown ? spinColumn.wheel.stopIndex : -1
        spinning: spinColumn.wheel.spinning
        landed: spinColumn.wheel.resultShown
        paused: spinColumn.wheel.stagePaused
        animationsEnabled: spinColumn.wheel.animationsEnabled
        setAnimationsAction: function(on) { spinColumn.wheel.setAnimationsEnabled(on); }
        actionSemanticsLabel: spinColumn.wheel.spinActionLabel
        canSpin: spinColumn.wheel.canSpin
        spinAction: function() { spinColumn.wheel.pressSpinAction(); }
        chosenCount: spinColumn.wheel.chosenCount
        offeredCounts: spinColumn.wheel.offeredCounts
        // Only while a count can be chosen: not loading or spinning, no
        // reaction, spins left and more than one count offered.
        countSelectedAction: spinColumn.wheel.countMenuOffered ? function(count) { spinColumn.wheel.chooseSpinCount(count); } : null
        reaction: spinColumn.wheel.hasReaction ? {
            id: spinColumn.wheel.reactionId,
            count: spinColumn.wheel.reactionCount,
            wins: spinColumn.wheel.reactionWins,
            text: spinColumn.wheel.reactionText,
            celebrates: spinColumn.wheel.reactionCelebrates,
            featured: spinColumn.wheel.wonCard
        } : null
        dismissReactionAction: spinColumn.wheel.hasReaction ? function() { spinColumn.wheel.dismissSpinResult(); } : null
        recentWins: spinColumn.wheel.stageRecentWins
        highlightedWinId: spinColumn.wheel.highlightedWinId
        winTapAction: function(win) { spinColumn.wheel.openWinnerProfile(win.userId); }
        allWinsAction: function() { spinColumn.wheel.openRecentWinsSheet(); }
        browseTickAction: function(index) { spinColumn.wheel.onSceneCardChanged(index); }
        decorShowcaseKey: spinColumn.wheel.reactionFeaturesDecoration ? spinColumn.wheel.reactionId + ":" + (spinColumn.wonCard.type || "") + ":" + (spinColumn.wonCard.key || "") : ""
        decorShowcaseBuilder: spinColumn.wheel.reactionFeaturesDecoration ? decorVisual : null
    }
    Component {
        id: decorVisual
        DailyWheelDecorPreview {
            prize: spinColumn.wheel.wonCard
            animate: spinColumn.wheel.animationsAllowed && !spinColumn.wheel.stagePaused
        }
    }
    DailyWheelWarningBanner {
        width: spinColumn.width
        visible: spinColumn.wheel.loadErrorText.length > 0
        text: spinColumn.wheel.loadErrorText
    }
}
