pragma ComponentBehavior: Bound

import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// An entry's title; a link to its anime page when the entry has a source
// post: the clickable cursor, a tap anywhere on the text, and (with
// `underline`) a line under each text line at 70 % of the text colour.
Text {
    id: link
    // {id, sourcePostId, title, ...}
    property var entry: ({})
    property int maxLines: 2
    property bool underline: true
    readonly property bool linked: (link.entry && link.entry.sourcePostId > 0) === true
    property var underlines: []
    property var laidOut: []

    text: link.entry && link.entry.title !== undefined ? link.entry.title : ""
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    maximumLineCount: link.maxLines
    elide: Text.ElideRight
    color: AppColors.surfaceForeground

    function publishLines() {
        link.underlines = link.laidOut.slice(0, link.maxLines);
    }
    onLineLaidOut: line => {
        if (line.number === 0)
            link.laidOut = [];
        link.laidOut.push({"x": line.x, "y": line.y, "implicitWidth": line.implicitWidth, "height": line.height});
        Qt.callLater(link.publishLines);
    }

    Repeater {
        model: link.linked && link.underline ? link.underlines : []
        delegate: Rectangle {
            required property var modelData
            x: modelData.x
            y: modelData.y + modelData.height - 1.6
            // The text's width when it was laid out narrower and grew since.
            width: Math.min(modelData.implicitWidth, link.width)
            height: 1.2
            color: Qt.alpha(link.color, 0.7)
        }
    }
    MouseArea {
        objectName: "tournament-title-link-tap"
        anchors.fill: parent
        enabled: link.linked
        visible: link.linked
        cursorShape: Qt.PointingHandCursor
        onClicked: TournamentEntryAnime.open(link, link.entry.sourcePostId, link.entry.title)
    }
}
