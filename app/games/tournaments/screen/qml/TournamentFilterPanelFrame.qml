import QtQuick
import Quorvinel.Core.Ui

// The rail's filter panel: as wide as the rail, rounded, with a faint outline,
// on the shared panel colour that lets a background picture show through.
Rectangle {
    id: frame
    default property alias content: body.data
    property real padding: 14
    readonly property color surfaceColor: AppColors.backdropAwareSurface(frame.AppScopes.hasAppBackdrop, AppColors.dark, 0.36, 0.70)

    objectName: "tournament-filter-panel-frame"
    width: parent ? parent.width : implicitWidth
    implicitHeight: body.childrenRect.height + 2 * frame.padding
    radius: 18
    color: frame.surfaceColor
    border.width: 1
    border.color: Qt.alpha(AppColors.outlineVariant, 0.55)

    Item {
        id: body
        x: frame.padding
        y: frame.padding
        width: frame.width - 2 * frame.padding
        height: childrenRect.height
    }
}
