import QtQuick

// A bubble's text with links: a click on a link opens it, a hold on a link
// opens that link's menu. The text takes a press on a link itself, so the
// bubble's own hold never sees it; only a press beside the links reaches the
// message's menu.
Text {
    id: linkText

    // The link a hold opened the menu for; its release is no click.
    property string heldLink: ""

    signal linkTapped(string link)
    signal linkHeld(string link)

    // Styled, not rich: only then do links take linkColor.
    textFormat: Text.StyledText
    wrapMode: Text.Wrap

    onLinkActivated: (link) => {
        if (linkText.heldLink === link) {
            linkText.heldLink = ""
            return
        }
        linkText.linkTapped(link)
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        cursorShape: linkText.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor
    }

    TapHandler {
        id: textTap
        property string sharesPressBecause: "only a hold acts, and only over a link, which the bubble's hold never sees"
        onPressedChanged: if (textTap.pressed) linkText.heldLink = ""
        onLongPressed: {
            const link = linkText.linkAt(textTap.point.position.x, textTap.point.position.y)
            if (link !== "") {
                linkText.heldLink = link
                linkText.linkHeld(link)
            }
        }
    }
}
