import QtQuick
import Quorvinel.Shell.Title

// The avatar with its rank frame laid over it, reaching `inset` (0 … 12)
// beyond every edge; without a frame for the place, the avatar alone.
Item {
    id: overlay
    default property alias content: holder.data
    property int place: 0
    property real inset: 6
    readonly property string asset: TournamentCardRules.rankFrameAsset(overlay.place)
    readonly property real clampedInset: TournamentCardRules.clampInset(overlay.inset)

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    clip: false

    Item {
        id: holder
        anchors.fill: parent
    }
    Image {
        objectName: "tournament-rank-avatar-frame-" + overlay.place
        visible: overlay.asset !== ""
        x: -overlay.clampedInset
        y: -overlay.clampedInset
        width: overlay.width + 2 * overlay.clampedInset
        height: overlay.height + 2 * overlay.clampedInset
        source: overlay.asset
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
        asynchronous: false
        Accessible.ignored: true
    }
}
