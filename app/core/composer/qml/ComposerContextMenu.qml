import QtQuick
import Quorvinel.Core.Composer

// Put inside a composer's text field to give it its selection menu:
//   TextArea { id: area; persistentSelection: true; ComposerContextMenu { field: area } }
// A right click opens it at the pointer, and so does pressing and holding.
Item {
    id: opener
    required property Item field
    // False while the composer cannot format (sending, say): the standard menu.
    property bool formattingOffered: true

    anchors.fill: parent

    // `scenePoint` in the window's scene.
    function openAt(scenePoint) {
        FormatMenuState.buildComposerContextMenu(opener.field, opener.field.mapFromItem(null, scenePoint),
                                                 opener.formattingOffered)
    }

    TapHandler {
        id: rightClick
        acceptedButtons: Qt.RightButton
        onTapped: opener.openAt(rightClick.point.scenePosition)
    }
    // The field's own press and hold: a left-button handler over the field
    // would take the press from it, and a click would never focus it.
    Connections {
        target: opener.field
        ignoreUnknownSignals: true
        function onPressAndHold(event) {
            opener.openAt(opener.field.mapToItem(null, event.x, event.y))
        }
    }
}
