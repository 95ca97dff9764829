pragma ComponentBehavior: Bound
import QtQuick

// The poll's or the quiz's card on the post page, with its actions on the
// page state.
Item {
    id: card
    // "poll" or "quiz".
    property string kind: "poll"
    property var postCard: ({})
    // The page's UserPostScreenState; without it the cards only show.
    property var postState: null
    objectName: card.kind === "quiz" ? "user-post-detail-quiz" : "user-post-detail-poll"
    implicitHeight: card.kind === "quiz" ? quizCard.implicitHeight : pollCard.implicitHeight

    PostPollCard {
        id: pollCard
        visible: card.kind === "poll"
        width: card.width
        height: card.height
        poll: card.postState ? card.postState.pollCard : ({})
        onOptionTapped: id => { if (card.postState) card.postState.togglePollOption(id); }
        onVoteTapped: { if (card.postState) card.postState.submitPollVote(); }
    }
    PostQuizCard {
        id: quizCard
        visible: card.kind === "quiz"
        width: card.width
        height: card.height
        quiz: card.postState ? card.postState.quizCard : ({})
        onActionTapped: {
            if (!card.postState)
                return;
            if (card.postState.quizCard.actionRuns === true)
                card.postState.openQuizRunner();
            else
                card.postState.openQuizLeaderboard();
        }
        onTopTapped: { if (card.postState) card.postState.openQuizLeaderboard(); }
    }
}
