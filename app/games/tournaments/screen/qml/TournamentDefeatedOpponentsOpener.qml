import QtQuick
import Quorvinel.Games.Tournaments

// Opens the defeated opponents sheet for an entry; a chosen row opens its
// anime page once the sheet has closed, while this opener is still shown.
// Keyboard focus goes back to where it was.
Item {
    id: opener
    visible: false

    function showTournamentDefeatedOpponentsSheet(entry, opponents) {
        const window = opener.Window.window;
        const focusBefore = window ? window.activeFocusItem : null;
        const sheet = factory.createObject(opener, {"entry": entry, "opponents": opponents});
        if (!sheet)
            return null;
        sheet.chosen.connect(result => {
            const host = opener.parent;
            if (host && host.visible && host.Window.window)
                TournamentEntryAnime.open(host, result.opponentSourcePostId, result.opponentTitle);
        });
        sheet.closed.connect(() => {
            if (focusBefore)
                focusBefore.forceActiveFocus();
            sheet.destroy();
        });
        sheet.open();
        return sheet;
    }

    Component {
        id: factory
        TournamentDefeatedOpponentsSheet {}
    }
}
