import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Player.Kodik

// The top bar's button that opens and closes the episode list.
Rectangle {
    id: toggle
    objectName: "kodikPlayerEpisodeListToggle"
    required property KodikPlayerScreenState screenState
    readonly property bool open: toggle.screenState.episodeListOpen
    readonly property real side: FormFactor.isDesktop ? 38 : FormFactor.isTablet ? 37 : 36

    width: side
    height: side
    radius: 12
    color: toggle.open ? AppColors.primary : Qt.rgba(0, 0, 0, 0.55)

    AppIcon {
        anchors.centerIn: parent
        name: toggle.open ? "playlist_play" : "playlist_add"
        size: FormFactor.isDesktop ? 20 : 19
        color: "white"
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: toggle.screenState.toggleEpisodeList() }
    ToolTip.visible: hover.hovered
    ToolTip.text: toggle.open ? qsTr("Скрыть список серий") : qsTr("Показать список серий")
    ToolTip.delay: 500
}
