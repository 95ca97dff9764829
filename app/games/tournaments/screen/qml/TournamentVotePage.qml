import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The vote page of the current round: no pairs yet, all pairs done, or the
// open pairs one at a time in a card that switches (260 ms) whenever its
// key changes.
Item {
    id: page
    required property TournamentsScreenState state
    property bool isDesktop: FormFactor.isDesktop
    // The duel sides' arrangement goes by the window's width.
    property real screenWidth: page.Window.window ? page.Window.width : page.width
    property var palette: TournamentViews.palette(AppColors.dark)

    readonly property var model: page.state.votePage
    readonly property string kind: page.model.kind !== undefined ? page.model.kind : "none"
    readonly property string cardKey: page.model.cardKey !== undefined ? page.model.cardKey : ""
    readonly property var pairModel: page.model.pair !== undefined ? page.model.pair : ({})
    property TournamentDuelView currentCard: null

    implicitHeight: page.kind === "none" ? emptyCard.implicitHeight
                    : page.kind === "done" ? donePanel.implicitHeight : openPanel.implicitHeight

    TournamentSectionCard {
        id: emptyCard
        objectName: "tournament-vote-empty"
        visible: page.kind === "none"
        width: page.width
        icon: "how_to_vote"
        title: AppTexts.fill(qsTr("Голосование раунда {round}"), {"round": page.model.round !== undefined ? page.model.round : 0})
        subtitle: qsTr("Матчи ещё не сформированы")
        Text {
            width: parent.width
            text: qsTr("В этом раунде пока нет пар для голосования.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: page.palette.mutedText
        }
    }

    // The progress bar: the done share of the round's pairs.
    component ProgressTrack: Rectangle {
        id: track
        property real progress: 0
        property var palette
        radius: height / 2
        color: track.palette.progressTrack
        Rectangle {
            objectName: "tournament-vote-progress-fill"
            width: Math.max(0, Math.min(1, track.progress)) * track.width
            height: track.height
            radius: height / 2
            visible: width > 0
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: track.palette.progressGradient[0] }
                GradientStop { position: 0.5; color: track.palette.progressGradient[1] }
                GradientStop { position: 1; color: track.palette.progressGradient[2] }
            }
        }
    }

    Rectangle {
        id: donePanel
        objectName: page.kind === "done" ? "tournament-vote-panel" : ""
        visible: page.kind === "done"
        width: page.width
        implicitHeight: doneColumn.implicitHeight + 40
        radius: 24
        gradient: Gradient {
            GradientStop { position: 0; color: page.palette.panelGradient[0] }
            GradientStop { position: 0.5; color: page.palette.panelGradient[1] }
            GradientStop { position: 1; color: page.palette.panelGradient[2] }
        }
        border.color: page.palette.panelBorder
        ColumnLayout {
            id: doneColumn
            x: 20
            y: 20
            width: donePanel.width - 40
            spacing: 12
            Rectangle {
                Layout.preferredWidth: 52
                Layout.preferredHeight: 52
                radius: 26
                color: Qt.alpha(page.palette.winnerAccent, 0.18)
                border.color: page.palette.winnerAccent
                AppIcon {
                    anchors.centerIn: parent
                    name: "done_all"
                    size: 28
                    color: page.palette.winnerAccent
                }
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("Все пары раунда пройдены")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 18
                font.weight: Font.Bold
                color: page.palette.text
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("Вы проголосовали или пропустили все доступные дуэли. Можно открыть статистику раунда ниже или дождаться следующего раунда.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 14
                color: page.palette.mutedText
            }
            ProgressTrack {
                objectName: "tournament-vote-done-progress"
                Layout.fillWidth: true
                Layout.preferredHeight: 10
                progress: page.model.progress !== undefined ? page.model.progress : 0
                palette: page.palette
            }
            Text {
                objectName: "tournament-vote-done-caption"
                Layout.fillWidth: true
                text: AppTexts.fill(qsTr("{voted} из {total} пар завершены для вашего аккаунта."),
                                    {"voted": page.model.done !== undefined ? page.model.done : 0,
                                     "total": page.model.total !== undefined ? page.model.total : 0})
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: page.palette.mutedText
            }
        }
    }

    Rectangle {
        id: openPanel
        objectName: page.kind === "open" ? "tournament-vote-panel" : ""
        visible: page.kind === "open"
        width: page.width
        implicitHeight: openColumn.implicitHeight + 40
        radius: 24
        gradient: Gradient {
            GradientStop { position: 0; color: page.palette.panelGradient[0] }
            GradientStop { position: 0.5; color: page.palette.panelGradient[1] }
            GradientStop { position: 1; color: page.palette.panelGradient[2] }
        }
        border.color: page.palette.panelBorder

        ColumnLayout {
            id: openColumn
            x: 20
            y: 20
            width: openPanel.width - 40
            spacing: 14

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Rectangle {
                    Layout.preferredWidth: 44
                    Layout.preferredHeight: 44
                    Layout.alignment: Qt.AlignTop
                    radius: 14
                    gradient: Gradient {
                        GradientStop { position: 0; color: page.palette.leftAccent }
                        GradientStop { position: 1; color: page.palette.rightAccent }
                    }
                    AppIcon {
                        objectName: "tournament-vote-badge-icon"
                        anchors.centerIn: parent
                        name: "bolt"
                        size: 24
                        // The palette's ink on its accent fills: the dark
                        // theme's accents are light.
                        color: page.palette.leftFillText
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        objectName: "tournament-vote-title"
                        Layout.fillWidth: true
                        text: AppTexts.fill(qsTr("Голосование раунда {round}"),
                                            {"round": page.model.round !== undefined ? page.model.round : 0})
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 18
                        font.weight: Font.Bold
                        color: page.palette.text
                    }
                    Text {
                        Layout.fillWidth: true
                        text: AppTexts.fill(qsTr("{label} Выбери сильнее или нажми «Пропустить»."),
                                            {"label": page.model.question !== undefined ? page.model.question : ""})
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 13
                        color: page.palette.mutedText
                    }
                }
            }

            Rectangle {
                objectName: "tournament-vote-hint"
                Layout.fillWidth: true
                Layout.preferredHeight: hintRow.implicitHeight + 20
                radius: 14
                color: page.palette.infoBackground
                border.color: page.palette.infoBorder
                RowLayout {
                    id: hintRow
                    x: 12
                    y: 10
                    width: parent.width - 24
                    spacing: 10
                    AppIcon {
                        name: "info"
                        size: 20
                        color: page.palette.infoText
                        Layout.alignment: Qt.AlignTop
                    }
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("Не смотрели ни одно из двух аниме? Лучше нажмите «Пропустить», чтобы не портить общий рейтинг.")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 13
                        color: page.palette.infoText
                    }
                    TournamentStatusPill {
                        objectName: "tournament-vote-position"
                        palette: page.palette
                        text: ((page.model.index !== undefined ? page.model.index : 0) + 1) + "/"
                              + (page.model.open !== undefined ? page.model.open : 0)
                    }
                }
            }

            ProgressTrack {
                objectName: "tournament-vote-progress"
                Layout.fillWidth: true
                Layout.preferredHeight: 8
                progress: page.model.progress !== undefined ? page.model.progress : 0
                palette: page.palette
            }

            Item {
                id: switcher
                objectName: "tournament-vote-switcher"
                Layout.fillWidth: true
                Layout.preferredHeight: page.currentCard ? page.currentCard.implicitHeight : 0
            }

            TournamentVoteFrame {
                objectName: "tournament-vote-frame-mobile"
                visible: !page.isDesktop
                Layout.fillWidth: true
                Layout.topMargin: 0
                isDesktop: false
                palette: page.palette
                waiting: page.model.busy === true
                hasBack: page.model.canBack === true
                hasSkip: page.model.canSkip === true
                onBack: page.state.previousPair()
                onSkip: page.state.skipCurrentPair()
            }
        }
    }

    Component {
        id: cardComponent
        TournamentDuelView {}
    }

    // One card per key: the new one fades in sliding from 2 % of the width
    // on the right; the old one fades out sliding back there, and goes.
    onCardKeyChanged: page.switchCard()
    onKindChanged: page.switchCard()
    Component.onCompleted: page.switchCard()
    function bindCard(card) {
        card.width = Qt.binding(() => switcher.width);
        card.palette = Qt.binding(() => page.palette);
        card.vote.connect((matchId, entryId) => page.state.voteFor(matchId, entryId));
        card.back.connect(() => page.state.previousPair());
        card.skip.connect(() => page.state.skipCurrentPair());
        card.pair = Qt.binding(() => page.pairModel);
        card.question = Qt.binding(() => page.model.question !== undefined ? page.model.question : "");
        card.screenWidth = Qt.binding(() => page.screenWidth);
        card.showFrame = Qt.binding(() => page.isDesktop);
        card.frameWaiting = Qt.binding(() => page.model.busy === true);
        card.frameHasBack = Qt.binding(() => page.model.canBack === true);
        card.frameHasSkip = Qt.binding(() => page.model.canSkip === true);
    }
    function freezeCard(card) {
        // The leaving card keeps what it showed.
        card.pair = card.pair;
        card.question = card.question;
        card.frameWaiting = card.frameWaiting;
        card.frameHasBack = false;
        card.frameHasSkip = false;
        card.enabled = false;
    }
    function switchCard() {
        const wanted = page.kind === "open" ? page.cardKey : "";
        if (page.currentCard && page.currentCard.key === wanted)
            return;
        const old = page.currentCard;
        page.currentCard = null;
        if (leaving.running) {
            const gone = leaving.target;
            leaving.target = null;
            leaving.stop();
            if (gone) {
                gone.visible = false;
                gone.destroy();
            }
        }
        const animate = MotionPolicy.animationsEnabled && old !== null;
        if (old) {
            page.freezeCard(old);
            if (animate) {
                leaving.target = old;
                leaving.restart();
            } else {
                old.visible = false;
                old.destroy();
            }
        }
        if (wanted === "")
            return;
        const card = cardComponent.createObject(switcher, {"key": wanted}) as TournamentDuelView;
        page.bindCard(card);
        page.currentCard = card;
        if (animate) {
            entering.target = card;
            entering.restart();
        }
    }
    ParallelAnimation {
        id: leaving
        property Item target
        NumberAnimation { target: leaving.target; property: "opacity"; to: 0; duration: 260; easing.type: Easing.InCubic }
        NumberAnimation {
            target: leaving.target
            property: "x"
            from: 0
            to: switcher.width * 0.02
            duration: 260
            easing.type: Easing.InCubic
        }
        onFinished: {
            if (leaving.target) {
                leaving.target.visible = false;
                leaving.target.destroy();
            }
            leaving.target = null;
        }
    }
    ParallelAnimation {
        id: entering
        property Item target
        NumberAnimation { target: entering.target; property: "opacity"; from: 0; to: 1; duration: 260; easing.type: Easing.OutCubic }
        NumberAnimation {
            target: entering.target
            property: "x"
            from: switcher.width * 0.02
            to: 0
            duration: 260
            easing.type: Easing.OutCubic
        }
    }
}
