import QtQml

// The first rows of a list made between frames and shown together once all
// stand (a spinner meanwhile); rows made after that make their bodies at
// once. A row asks `pending()` when it is made, reports itself with
// `rowMade()`, and the gate it got back when its body is built or it goes.
QtObject {
    id: gate
    property bool shown: false
    // Read without a notice, so a row reads it once, when it is made.
    readonly property var reading: ({"shown": false})
    property int inMaking: 0

    function pending(): bool {
        return !gate.reading.shown;
    }
    // The gate to tell once the row's body stands, or null when it stands already.
    function rowMade(bodyMade: bool): QtObject {
        if (bodyMade) {
            gate.rowStands();
            return null;
        }
        ++gate.inMaking;
        return gate;
    }
    function bodyBuilt() {
        --gate.inMaking;
        gate.rowStands();
    }
    // A row gone before its body stood may have been the last one waited for.
    function rowGone() {
        --gate.inMaking;
        gate.rowStands();
    }
    function rowStands() {
        if (gate.shown || gate.inMaking > 0)
            return;
        gate.reading.shown = true;
        gate.shown = true;
    }
}
