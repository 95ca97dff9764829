import QtQuick
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// Best and worst tournaments, two equal segments.
RowLayout {
    id: toggle
    property var palette: DirectorViews.palette(AppColors.dark)
    property string mode: "best"
    property int bestCount: 0
    property int worstCount: 0
    signal switched(string mode)
    spacing: 6

    DirectorModeSegment {
        objectName: "director-mode-best"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        palette: toggle.palette
        selected: toggle.mode === "best"
        icon: "emoji_events"
        label: qsTr("Лучшее")
        count: toggle.bestCount
        segmentColor: toggle.palette.best
        onTapped: toggle.switched("best")
    }
    DirectorModeSegment {
        objectName: "director-mode-worst"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        palette: toggle.palette
        selected: toggle.mode === "worst"
        icon: "trending_down"
        label: qsTr("Худшее")
        count: toggle.worstCount
        segmentColor: toggle.palette.worst
        onTapped: toggle.switched("worst")
    }
}
