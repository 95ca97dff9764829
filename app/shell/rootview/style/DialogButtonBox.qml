import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic as Basic

// The dialog's actions: text buttons at the end, on the dialog's own ground.
Basic.DialogButtonBox {
    id: control
    spacing: 8
    padding: 16
    delegate: Button {
        flat: true
    }
    background: Item { implicitHeight: 40 }
}
