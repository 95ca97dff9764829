import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The main action taking the free width and the new-round notification
// toggle. The narrow form centres a label of up to four lines.
Item {
    id: actions
    property var model: ({})
    property bool narrow: false
    property bool subscribed: false
    property bool busy: false
    // The toggle's frame and bell: white over the wide card's picture, the
    // palette's text on the compact card's own surface.
    property color ink: "white"
    property color subscribedInk: "#8FC7FF"
    readonly property int tournamentId: actions.model.id ?? 0
    readonly property bool canSubscribe: actions.model.canSubscribe ?? false
    signal openTournament()
    signal toggleNotifications()

    implicitHeight: actions.narrow ? 60 : 64

    Rectangle {
        id: main
        objectName: "tournament-featured-action-" + actions.tournamentId
        width: actions.width - toggle.width - 10
        height: actions.height
        radius: 18
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#4F7BFF" }
            GradientStop { position: 1; color: "#8B5CF6" }
        }
        Accessible.role: Accessible.Button
        Accessible.name: actions.model.mainSemantic ?? ""
        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
        TapHandler {
            onTapped: actions.openTournament()
        }
        Row {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 24)
            spacing: 8
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: actions.model.mainIcon ?? "visibility"
                size: 22
                color: "white"
            }
            Text {
                id: mainLabel
                objectName: actions.narrow ? "tournament-featured-action-label-" + actions.tournamentId : ""
                anchors.verticalCenter: parent.verticalCenter
                // The label's own width at its set size: a fitted text's
                // implicit width follows its width, and bound to it looped.
                width: Math.min(Math.ceil(mainLabelMetrics.advanceWidth) + 1, main.width - 60)
                textFormat: Text.PlainText
                text: actions.narrow ? (actions.model.narrowLabel ?? "") : (actions.model.mainLabel ?? "")
                horizontalAlignment: Text.AlignHCenter
                color: "white"
                font.pixelSize: 15
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                maximumLineCount: actions.narrow ? 4 : 2
                fontSizeMode: actions.narrow ? Text.FixedSize : Text.HorizontalFit
                minimumPixelSize: 11
                elide: Text.ElideRight
                TextMetrics {
                    id: mainLabelMetrics
                    font: mainLabel.font
                    text: mainLabel.text
                }
            }
        }
    }
    Rectangle {
        id: toggle
        objectName: "tournament-notification-" + actions.tournamentId
        readonly property bool tappable: actions.canSubscribe && !actions.busy
        x: actions.width - width
        width: actions.height
        height: actions.height
        radius: 18
        color: Qt.alpha(actions.ink, 0.08)
        border.width: 1
        border.color: Qt.alpha(actions.ink, 0.18)
        Accessible.role: Accessible.CheckBox
        Accessible.checkable: true
        Accessible.checked: actions.subscribed
        Accessible.name: actions.canSubscribe
                         ? (actions.subscribed ? actions.model.toggleOnTip ?? "" : actions.model.toggleOffTip ?? "")
                         : actions.model.toggleClosedSemantic ?? ""
        enabled: actions.canSubscribe
        HoverHandler {
            id: toggleHover
            cursorShape: toggle.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        }
        ToolTip.visible: toggleHover.hovered
        ToolTip.text: actions.canSubscribe
                      ? (actions.subscribed ? actions.model.toggleOnTip ?? "" : actions.model.toggleOffTip ?? "")
                      : actions.model.toggleClosedTip ?? ""
        TapHandler {
            enabled: toggle.tappable
            onTapped: actions.toggleNotifications()
        }
        BusyIndicator {
            objectName: "tournament-notification-busy"
            anchors.centerIn: parent
            visible: actions.busy
            running: visible
            width: 24
            height: 24
        }
        AppIcon {
            anchors.centerIn: parent
            visible: !actions.busy
            name: actions.subscribed ? "notifications_active" : "notifications_none"
            size: 24
            color: actions.subscribed ? actions.subscribedInk : actions.ink
            opacity: actions.canSubscribe ? 1 : 0.5
        }
    }
}
