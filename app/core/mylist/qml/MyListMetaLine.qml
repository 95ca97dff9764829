import QtQuick
import Quorvinel.Core.MyList

// A title's meta line; for an ongoing title the episode label after the year
// in heavy type and the accent colour.
Text {
    id: line
    property var title
    property string separator: "  •  "
    property color accent: "steelblue"
    readonly property bool ongoing: MyListViews.ongoingHighlight(line.title)
    readonly property string plain: MyListViews.metaLine(line.title)
    readonly property string episode: line.ongoing ? MyListViews.typeLabel(line.title) : ""
    readonly property string year: line.title && line.title.year !== undefined && line.title.year !== null
                                   ? String(line.title.year).trim() : ""

    visible: line.plain !== ""
    wrapMode: Text.Wrap
    elide: Text.ElideRight
    // Rich text only for the highlight; every piece from the server is escaped,
    // and the separator's spaces kept.
    textFormat: line.ongoing ? Text.StyledText : Text.PlainText
    text: line.ongoing
          ? (line.year !== "" ? line.escaped(line.year) + line.escaped(line.separator).replace(/ /g, "&nbsp;") : "")
            + "<b><font color=\"" + line.accent + "\">" + line.escaped(line.episode) + "</font></b>"
          : line.plain

    function escaped(text: string): string {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;")
    }
}
