pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Player.Kodik

// The side list of episodes: header with the voice-over and the count,
// search, previous / auto-advance / next, the rows and the key hint. It
// slides out while hidden and keeps its scroll position and query.
Item {
    id: panel
    objectName: "kodikEpisodePanel"
    required property KodikPlayerScreenState screenState
    property bool shown: true
    property bool tv: false
    property real screenWidth: 0

    readonly property bool built: panel.screenState.hasTranslation
    readonly property bool switching: panel.screenState.switching
    readonly property bool searchFocused: search.activeFocus

    function focusSearch() {
        if (panel.visible && search.visible) search.forceActiveFocus()
    }

    width: panel.built ? panel.screenState.episodePanelWidth(panel.screenWidth) : 0
    visible: panel.built
    opacity: panel.shown ? 1 : 0
    enabled: panel.shown
    Behavior on opacity { NumberAnimation { duration: 180 } }
    transform: Translate {
        x: panel.shown ? 0 : -1.08 * panel.width
        Behavior on x { NumberAnimation { duration: 220; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1, 1, 1] } }
    }

    HoverHandler {
        onHoveredChanged: {
            if (hovered) panel.screenState.pointerEnteredPanel()
            else panel.screenState.pointerLeftPanel()
        }
    }

    // The shown panel's own ground: a press or a wheel on it stays off the
    // page beneath, which would take it as a click into the player. The
    // hidden panel is disabled, so this lets everything through then.
    MouseArea {
        objectName: "kodikEpisodePanelGround"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: (wheel) => { wheel.accepted = true }
    }

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Qt.rgba(0.05, 0.06, 0.08, 0.9)
        border.width: 1
        border.color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.45)
    }

    Column {
        id: top
        x: 12
        y: 12
        width: panel.width - 24
        spacing: 10

        Row {
            width: parent.width
            spacing: 10
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                objectName: "kodikEpisodePanelVoiceIcon"
                name: panel.screenState.panelSubtitles ? "subtitles" : "record_voice_over"
                size: 22
                color: AppColors.primaryText
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 22 - 36 - 20
                Text {
                    objectName: "kodikEpisodePanelTitle"
                    width: parent.width
                    elide: Text.ElideRight
                    color: "white"
                    font.pixelSize: 15
                    font.bold: true
                    text: panel.screenState.panelTitle
                }
                Text {
                    objectName: "kodikEpisodePanelCount"
                    color: "#9aa7ba"
                    font.pixelSize: 12
                    text: panel.screenState.episodeCountText
                }
            }
            KodikPlayerBarButton {
                objectName: "kodikEpisodePanelHide"
                anchors.verticalCenter: parent.verticalCenter
                size: 36
                icon: "close"
                tooltip: qsTr("Скрыть список серий")
                action: function() { panel.screenState.hideEpisodeList() }
            }
        }

        Rectangle {
            width: parent.width
            height: 38
            radius: 12
            color: Qt.rgba(1, 1, 1, 0.07)
            AppIcon {
                id: searchIcon
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 18
                color: "#9aa7ba"
            }
            TextInput {
                id: search
                objectName: "kodikPlaylistSearch"
                anchors.left: searchIcon.right
                anchors.leftMargin: 8
                anchors.right: clear.left
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                color: "white"
                font.pixelSize: 14
                clip: true
                // An on-screen keyboard offers its search key.
                EnterKey.type: Qt.EnterKeySearch
                text: panel.screenState.searchQuery
                onTextEdited: panel.screenState.searchQuery = search.text
                onActiveFocusChanged: panel.screenState.searchFocusChanged(search.activeFocus)
                Text {
                    anchors.fill: parent
                    visible: search.text.length === 0
                    color: "#7d889a"
                    font.pixelSize: 14
                    text: qsTr("Найти серию")
                }
            }
            KodikPlayerBarButton {
                id: clear
                objectName: "kodikPlaylistSearchClear"
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                visible: panel.screenState.searchQuery.length > 0
                size: 30
                icon: "close"
                tooltip: qsTr("Очистить")
                action: function() { panel.screenState.searchQuery = "" }
            }
        }

        Row {
            width: parent.width
            spacing: 8
            KodikPlayerBarButton {
                objectName: "kodikEpisodePanelPrevious"
                size: 38
                icon: "skip_previous"
                tooltip: qsTr("Предыдущая серия")
                beforeAction: function() { panel.screenState.pressFocusFrame() }
                action: panel.switching ? null : function() { panel.screenState.pressStep(-1) }
            }
            Rectangle {
                objectName: "kodikEpisodePanelAutoNext"
                width: parent.width - 2 * 38 - 16
                height: 38
                radius: 12
                color: panel.screenState.autoNext
                       ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.32)
                       : Qt.rgba(1, 1, 1, 0.07)
                Row {
                    anchors.centerIn: parent
                    spacing: 6
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: panel.screenState.autoNext ? "repeat" : "pause_circle_outline"
                        size: 18
                        color: "white"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        color: "white"
                        font.pixelSize: 13
                        text: qsTr("Автопереход")
                    }
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                TapHandler { onTapped: panel.screenState.pressAutoNext() }
            }
            KodikPlayerBarButton {
                objectName: "kodikEpisodePanelNext"
                size: 38
                icon: "skip_next"
                tooltip: qsTr("Следующая серия")
                beforeAction: function() { panel.screenState.pressFocusFrame() }
                action: panel.switching ? null : function() { panel.screenState.pressStep(1) }
            }
        }
    }

    Text {
        objectName: "kodikEpisodePanelEmpty"
        anchors.centerIn: list
        visible: panel.screenState.filteredCount === 0
        color: "#9aa7ba"
        font.pixelSize: 14
        text: qsTr("Серия не найдена")
    }

    ListView {
        id: list
        objectName: "kodikPlaylist"
        anchors.top: top.bottom
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.bottom: hint.visible ? hint.top : parent.bottom
        anchors.bottomMargin: 8
        clip: true
        spacing: 7
        rightMargin: 0
        // Room under the last row for the floating navigator. A footer item
        // is not made here: Qt 6.4 finds its component not ready while the
        // panel itself is still being created.
        bottomMargin: 96
        model: panel.screenState.filteredCount
        boundsBehavior: Flickable.StopAtBounds
        // The list takes the focus from the search field on a drag; the
        // arrows stay the player's (volume) rather than moving a current row.
        keyNavigationEnabled: false
        onMovementStarted: if (search.activeFocus) list.forceActiveFocus()
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn; width: 6 }
        Component.onCompleted: panel.screenState.setPlaylistList(list)
        Component.onDestruction: panel.screenState.setPlaylistList(null)

        delegate: Item {
            id: row
            required property int index
            readonly property var entry: {
                panel.screenState.layoutRevision
                panel.screenState.playing
                panel.screenState.searchQuery
                return panel.screenState.episodeRow(row.index)
            }
            objectName: "kodikPlaylistEpisode_" + (row.entry.key || "")
            width: list.width - 22
            height: 64

            Rectangle {
                anchors.fill: parent
                radius: 14
                color: row.entry.current ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.26)
                                         : Qt.rgba(1, 1, 1, 0.04)
                border.width: 1
                border.color: row.entry.current ? AppColors.primary : Qt.rgba(1, 1, 1, 0.06)
            }
            Rectangle {
                id: thumb
                x: 9
                y: 9
                width: (row.entry.thumbnail || "").length > 0 ? 76 : 48
                height: 46
                radius: 10
                clip: true
                color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.18)
                Text {
                    objectName: "kodikPlaylistRowNumber"
                    anchors.centerIn: parent
                    color: AppColors.primaryText
                    font.pixelSize: 14
                    font.bold: true
                    text: row.entry.numberLabel || ""
                }
                // The number stands in while the screenshot loads or when it
                // fails: no ring or broken-picture mark over it.
                RoundedClip {
                    anchors.fill: parent
                    radius: parent.radius
                    AppImage {
                        id: picture
                        objectName: "kodikPlaylistRowPicture"
                        anchors.fill: parent
                        visible: (row.entry.thumbnail || "").length > 0
                        opacity: picture.ready ? 1 : 0
                        source: row.entry.thumbnail || ""
                        fillMode: Image.PreserveAspectCrop
                    }
                }
            }
            Column {
                anchors.left: thumb.right
                anchors.leftMargin: 10
                anchors.right: status.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    width: parent.width
                    elide: Text.ElideRight
                    color: "white"
                    font.pixelSize: 14
                    font.bold: true
                    text: row.entry.title || ""
                }
                Text {
                    objectName: "kodikPlaylistRowSubtitle"
                    width: parent.width
                    elide: Text.ElideRight
                    color: row.entry.accentSubtitle ? AppColors.primaryText : "#9aa7ba"
                    font.pixelSize: 12
                    text: row.entry.subtitle || ""
                }
            }
            AppIcon {
                id: status
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                name: row.entry.statusIcon || "play_arrow"
                size: 20
                color: row.entry.current ? "white" : "#9aa7ba"
            }
            Rectangle {
                visible: row.entry.showsBar === true
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 4
                height: 3
                radius: 1.5
                color: Qt.rgba(1, 1, 1, 0.12)
                Rectangle {
                    width: parent.width * Math.max(0, Math.min(1, Number(row.entry.barValue) || 0))
                    height: parent.height
                    radius: 1.5
                    color: AppColors.primary
                }
            }
            HoverHandler {
                cursorShape: panel.switching ? Qt.ArrowCursor : Qt.PointingHandCursor
                onHoveredChanged: if (hovered) panel.screenState.applyOverlayMode()
            }
            TapHandler {
                enabled: !panel.switching
                onTapped: panel.screenState.pressRow(row.entry.index)
            }
        }
    }

    Text {
        id: hint
        objectName: "kodikEpisodePanelKeyHint"
        visible: !panel.tv
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 24
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        maximumLineCount: 2
        color: "#7d889a"
        font.pixelSize: 11
        text: qsTr("Пробел — пауза · ←/→ — 10 сек · N/P — серия\nI — список · / — поиск · F — полный экран")
    }
}
