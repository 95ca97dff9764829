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
    TapHandler {
        id: hold
        acceptedButtons: Qt.LeftButton
        onLongPressed: opener.openAt(hold.point.scenePosition)
    }
}
