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

    function openAt(point) {
        FormatMenuState.buildComposerContextMenu(opener.field, opener.mapToItem(opener.field, point),
                                                 opener.formattingOffered)
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (eventPoint) => opener.openAt(eventPoint.position)
    }
    TapHandler {
        acceptedButtons: Qt.LeftButton
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchScreen | PointerDevice.Stylus
        onLongPressed: opener.openAt(point.position)
    }
}
