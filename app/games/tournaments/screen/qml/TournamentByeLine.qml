import QtQuick
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// One line of a free win: the entry with its share and votes, or the
// missing opponent's slot. A linked entry line opens its anime page.
FocusableTapCard {
    id: line
    // {hasEntry, entry, votes, share, highlighted, byeSlot, text}
    property var model: ({})
    property var palette: TournamentViews.palette(AppColors.dark)
    readonly property bool byeSlot: line.model.byeSlot === true
    readonly property bool hasEntry: line.model.hasEntry === true
    readonly property var entry: line.hasEntry ? line.model.entry : ({})
    readonly property bool highlighted: line.model.highlighted === true
    readonly property bool linked: !line.byeSlot && line.hasEntry && line.entry.sourcePostId > 0

    implicitHeight: Math.max(44, row.implicitHeight + 8)
    borderRadius: 12
    tapAction: line.linked ? function() {
        TournamentEntryAnime.open(line, line.entry.sourcePostId, line.entry.title);
    } : null

    RowLayout {
        id: row
        x: 6
        width: line.width - 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        AppIcon {
            objectName: "tournament-bye-line-icon"
            name: line.byeSlot ? "skip_next" : line.highlighted ? "check" : "radio_button_unchecked"
            size: 20
            color: line.highlighted ? "#4CAF50" : line.palette.mutedText
        }
        TournamentEntrySquarePoster {
            visible: line.hasEntry
            size: 36
            entryTitle: line.entry.title !== undefined ? line.entry.title : ""
            entryImage: line.entry.image !== undefined ? line.entry.image : ""
        }
        Text {
            objectName: "tournament-bye-line-slot"
            Layout.fillWidth: true
            visible: line.byeSlot || !line.hasEntry
            text: line.byeSlot ? qsTr("Свободная победа / BYE") : "—"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 14
            color: line.palette.mutedText
        }
        TournamentEntryTitleLink {
            Layout.fillWidth: true
            visible: !line.byeSlot && line.hasEntry
            entry: line.entry
            maxLines: 1
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: line.palette.text
        }
        Text {
            objectName: "tournament-bye-line-share"
            text: line.model.text !== undefined ? line.model.text : ""
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: line.palette.mutedText
        }
    }
}
