pragma ComponentBehavior: Bound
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
        width: control.count === 1 ? control.availableWidth / 2 : undefined
    }
    background: Item { implicitHeight: 40 }
}
