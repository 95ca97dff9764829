pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui
import Quorvinel.Rooms

// A combo box of the room's dark sheets, whatever the app theme is: a faint
// field with an outline (the accent's while open or focused), white text, a
// chevron; its list on the room's panel.
Basic.ComboBox {
    id: control
    font.pixelSize: 14

    delegate: Basic.ItemDelegate {
        id: row
        required property var model
        required property int index
        width: ListView.view ? ListView.view.width : implicitWidth
        text: control.textRole ? (Array.isArray(control.model) ? row.model.modelData[control.textRole]
                                                                : row.model[control.textRole])
                               : row.model.modelData
        highlighted: control.highlightedIndex === row.index
        font.pixelSize: 14
        font.weight: control.currentIndex === row.index ? Font.Bold : Font.Normal
        contentItem: Text {
            text: row.text
            font: row.font
            textFormat: Text.PlainText
            color: WatchRoomDarkTheme.text
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        background: Rectangle {
            implicitHeight: 40
            radius: 8
            color: row.down ? Qt.rgba(1, 1, 1, 0.14)
                 : row.highlighted || row.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
        }
    }

    indicator: AppIcon {
        x: control.mirrored ? control.padding : control.width - width - control.padding
        y: control.topPadding + (control.availableHeight - height) / 2
        name: control.popup.visible ? "expand_less" : "expand_more"
        size: 20
        color: WatchRoomDarkTheme.mutedText
        opacity: control.enabled ? 1 : 0.5
    }

    contentItem: Text {
        leftPadding: control.mirrored ? 0 : 12
        rightPadding: control.mirrored ? 12 : 0
        text: control.displayText
        font: control.font
        textFormat: Text.PlainText
        color: control.enabled ? WatchRoomDarkTheme.text : WatchRoomDarkTheme.mutedText
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitWidth: 140
        implicitHeight: 44
        radius: 16
        color: control.hovered ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(1, 1, 1, 0.06)
        border.width: control.popup.visible || control.visualFocus ? 1.4 : 1
        border.color: control.popup.visible || control.visualFocus ? WatchRoomDarkTheme.accent : Qt.rgba(1, 1, 1, 0.16)
        opacity: control.enabled ? 1 : 0.6
        FocusRing { shown: control.visualFocus }
    }

    popup: Basic.Popup {
        y: control.height + 4
        width: control.width
        implicitHeight: Math.min(contentItem.implicitHeight + topPadding + bottomPadding, 360)
        padding: 4

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: control.delegateModel
            currentIndex: control.highlightedIndex
            Basic.ScrollIndicator.vertical: Basic.ScrollIndicator {}
        }

        background: Rectangle {
            color: WatchRoomDarkTheme.panel
            radius: 12
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.16)
        }
    }
}
