import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.GroupChats

// A system message as a centred pill: "<actor> добавил <target>" with both
// names opening the profile, or the message's own text.
Item {
    id: view

    required property GroupChatScreenState chat
    required property var row

    objectName: view.row.systemKey !== "" ? view.row.systemKey : "groupChatSystemMessage"
    readonly property bool event: view.row.systemEvent === true
    // Names are escaped, so the only link style is the one written with them.
    readonly property string shownText: view.event
        ? view.row.systemHtml.split('style="text-decoration:none"').join('style="text-decoration:none; color:'
                                                                         + AppColors.primary + '"')
        : view.row.systemText

    implicitHeight: view.shownText === "" ? 0 : pill.height + 16
    height: implicitHeight

    Rectangle {
        id: pill
        objectName: "groupChatSystemPill"
        visible: view.shownText !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8
        width: Math.min(view.width, line.implicitWidth + 24)
        height: line.height + 14
        radius: height / 2
        color: Qt.alpha(AppColors.surfaceNeutral, 0.9)

        Text {
            id: line
            objectName: "groupChatSystemText"
            x: 12
            y: 7
            width: pill.width - 24
            text: view.shownText
            textFormat: view.event ? Text.RichText : Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: AppColors.surfaceForegroundVariant
            onLinkActivated: (link) => view.chat.openProfile(Number(link.substring(5)))
        }

        MouseArea {
            anchors.fill: parent
            // Over a name the link decides; elsewhere the plain pill opens
            // the actor.
            cursorShape: line.hoveredLink !== "" || (!view.event && view.row.actorId >= 1)
                         ? Qt.PointingHandCursor : Qt.ArrowCursor
            hoverEnabled: true
            onClicked: (mouse) => {
                const link = line.linkAt(mouse.x - line.x, mouse.y - line.y)
                if (link !== "")
                    view.chat.openProfile(Number(link.substring(5)))
                else if (!view.event && view.row.actorId >= 1)
                    view.chat.openProfile(view.row.actorId)
            }
        }
    }
}
