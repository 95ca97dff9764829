pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Watch

// What the player's box shows for the tab's state, first match wins: black
// under an ad break, the switching mask, black inline while the full-screen
// page is open, the voice-over hint, the loading view, the error, the hint
// to pick an episode, or the player. Its hosts make it afresh on every
// player view revision.
Item {
    id: area
    objectName: "watch-player-area"
    required property AnimeWatchTabState tabState
    property bool fullscreenPage: false
    property color accent: "#4A90FF"
    // The state goes first when the tab is torn down. Every field it reads
    // notifies through the one change signal the revision does.
    readonly property string content: area.tabState && area.tabState.playerViewRevision >= 0
                                      ? (area.follows() ? area.tabState.playerAreaContent(area.fullscreenPage)
                                                        : area.keptContent)
                                      : "pickHint"
    // The revision the area was made for. Its host makes a new area for a
    // newer one and shows this one until that stands; meanwhile this one
    // keeps what it showed: following the new revision, it built the new
    // content at once, in the step that changed it. During a seek bar drag
    // the host makes no new area, and this one follows the tab.
    property int madeFor: -1
    // Read in the content's own binding: a property of its own could still
    // hold its old value when the revision's change reaches the content.
    function follows(): bool {
        return area.madeFor < 0 || !area.tabState || area.tabState.playerViewRevision === area.madeFor
               || area.tabState.seekDragging;
    }
    property string keptContent: "pickHint"
    onContentChanged: area.keptContent = area.content
    Component.onCompleted: {
        area.keptContent = area.content;
        if (area.tabState)
            area.madeFor = area.tabState.playerViewRevision;
    }
    // Asked for the player's keys while its player is still to come (kept
    // without one, or showing what comes before one: the ad break's black,
    // the switching mask, the loading view, or its own player still being
    // made), the area holds them: its player takes them once made, and the
    // next area's player when that takes this one's place. Left where they
    // were, the keys stayed there once the player came.
    property Item player: null
    // Keys handed to the area itself (by its host, as it took the place of
    // one whose player had them) go on to its player, or wait here for it.
    onActiveFocusChanged: {
        if (area.activeFocus && area.player)
            area.player.forceActiveFocus();
    }
    // Keys the area holds for its coming player are the player's already:
    // passed on, they reached what lies around the card (on the title page,
    // the swipe list, whose arrows turned the page away from the player).
    // Not under an ad break or the switching mask, where no player plays.
    // One that cannot act yet (the episode still opening) is held all the same.
    Keys.onPressed: event => {
        const forPlayer = area.content === "player" || area.content === "loading"
                          || area.content === "platformViewLoading";
        event.accepted = !area.player && forPlayer && area.tabState !== null
                         && (area.tabState._handlePlayerKey(event.key, event.modifiers, event.isAutoRepeat,
                                                            area.fullscreenPage)
                             || area.tabState._isPlayerActionKey(event.key, event.modifiers, area.fullscreenPage));
    }
    function awaitsPlayer(): bool {
        return area.content === "player" || area.content === "loading" || area.content === "platformViewLoading"
               || area.content === "adBlack" || area.content === "switchingMask";
    }
    Connections {
        target: area.tabState
        function onPlayerFocusRequested() {
            if (area.visible && !area.player && (!area.follows() || area.awaitsPlayer())
                    && !PopupKeys.heldElsewhere(area))
                area.forceActiveFocus();
        }
    }

    Rectangle {
        objectName: "watch-player-black"
        anchors.fill: parent
        visible: area.content === "adBlack" || area.content === "fullscreenBlack"
        color: "black"
    }

    Rectangle {
        objectName: "watch-switching-mask"
        anchors.fill: parent
        visible: area.content === "switchingMask"
        color: "black"
        Column {
            anchors.centerIn: parent
            spacing: 12
            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 36
                height: 36
                running: parent.parent.visible
            }
            Text {
                text: qsTr("Переключаем серию…")
                color: "white"
                font.weight: Font.DemiBold
                font.pixelSize: 14
            }
        }
    }

    Column {
        objectName: "watch-voice-hint"
        visible: area.content === "voiceHint"
        anchors.centerIn: parent
        width: Math.min(area.width - 32, 420)
        spacing: 10
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 58
            height: 58
            radius: 29
            color: Qt.alpha(area.accent, 0.18)
            AppIcon {
                anchors.centerIn: parent
                name: "record_voice_over"
                size: 28
                color: area.accent
            }
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Выберите озвучку и серию")
            color: "white"
            font.pixelSize: 17
            font.weight: Font.Black
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Список доступных серий находится ниже.")
            color: Qt.rgba(1, 1, 1, 0.66)
            font.pixelSize: 13
        }
    }

    // The loading view: the dimmed last picture under "Переключаем серию…"
    // while one is shown, else a bare spinner.
    Item {
        objectName: "watch-switching-overlay"
        anchors.fill: parent
        visible: area.content === "loading" || area.content === "platformViewLoading"
        readonly property bool hasPicture: visible && area.tabState.switchingOverlayHasPicture()
        // Made only while the last picture shows: one video view at a time.
        Repeater {
            model: parent.hasPicture ? [area.fullscreenPage] : []
            delegate: WatchVideoSurface {
                id: lastPicture
                required property bool modelData
                width: area.width
                height: area.height
                tabState: area.tabState
                fullscreenPage: lastPicture.modelData
            }
        }
        BusyIndicator {
            objectName: "watch-player-loading"
            anchors.centerIn: parent
            visible: parent.visible && !parent.hasPicture
            running: visible
        }
        Rectangle {
            anchors.fill: parent
            visible: parent.hasPicture
            color: Qt.rgba(0, 0, 0, 0.42)
            Column {
                anchors.centerIn: parent
                spacing: 12
                BusyIndicator {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 36
                    height: 36
                    running: parent.parent.visible
                }
                Text {
                    objectName: "watch-switching-text"
                    text: qsTr("Переключаем серию…")
                    color: "white"
                    font.weight: Font.DemiBold
                    font.pixelSize: 14
                }
            }
        }
    }

    WatchOpenErrorPanel {
        anchors.fill: parent
        visible: area.content === "error"
        tabState: area.tabState
        accent: area.accent
    }

    Text {
        objectName: "watch-pick-hint"
        visible: area.content === "pickHint"
        anchors.centerIn: parent
        width: area.width - 32
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: qsTr("Выберите серию или нажмите «Смотреть»")
        color: Qt.rgba(1, 1, 1, 0.8)
        font.pixelSize: 15
    }

    // Set by a host that makes the area between frames: the player's view is
    // then made so too, in pieces of its own that the area's making waits
    // for. Made by a Repeater, the whole player view was built in the one
    // step that completed the area.
    property bool madeBetweenFrames: false
    // Whole once the player it shows stands (its host shows it only then).
    readonly property bool whole: area.content !== "player" || area.player !== null
    Instantiator {
        model: area.content === "player" ? [area.fullscreenPage] : []
        asynchronous: area.madeBetweenFrames
        delegate: WatchPlayerStack {
            id: playerStack
            required property bool modelData
            width: area.width
            height: area.height
            tabState: area.tabState
            fullscreenPage: playerStack.modelData
            accent: area.accent
        }
        onObjectAdded: (index, object) => {
            const stack = object as Item;
            stack.parent = area;
            area.player = stack;
            if (area.activeFocus)
                stack.forceActiveFocus();
        }
        onObjectRemoved: (index, object) => {
            if (area.player === object)
                area.player = null;
        }
    }
}
