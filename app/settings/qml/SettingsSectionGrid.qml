import QtQuick

// A section's cards in one column, or from 760 wide (not compact, tablet or
// desktop) in two: cards 1, 3, 5 left and 2, 4 right, 18 apart.
Item {
    id: grid
    default property list<Item> cards
    property int columns: 1
    implicitHeight: cards.length === 0 ? 0 : Math.max(left.implicitHeight, right.implicitHeight)

    function place() {
        for (let i = 0; i < grid.cards.length; ++i) {
            const card = grid.cards[i];
            card.parent = grid.columns === 2 && i % 2 === 1 ? right : left;
            card.width = Qt.binding(function() { return left.width; });
        }
    }
    onCardsChanged: grid.place()
    onColumnsChanged: grid.place()
    Component.onCompleted: grid.place()

    Column {
        id: left
        objectName: "settings-grid-left"
        width: grid.columns === 2 ? (grid.width - 18) / 2 : grid.width
        spacing: 18
    }
    Column {
        id: right
        objectName: "settings-grid-right"
        x: left.width + 18
        width: left.width
        visible: grid.columns === 2
        spacing: 18
    }
}
