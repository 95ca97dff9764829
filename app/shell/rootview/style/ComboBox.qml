pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui

// The theme's combo box: a field with corners of 16 and an outline, the
// accent's outline while open or focused, a chevron; its list on the dialog
// colour with corners of 12.
Basic.ComboBox {
    id: control
    font.pixelSize: 14
    // The chevron always shows: Basic's paddings read its `visible`, which
    // turns false in a hidden tab and laid the box's text out again.
    leftPadding: control.padding + (!control.mirrored || !control.indicator ? 0 : control.indicator.width + control.spacing)
    rightPadding: control.padding + (control.mirrored || !control.indicator ? 0 : control.indicator.width + control.spacing)

    delegate: ItemDelegate {
        required property var model
        required property int index
        width: ListView.view ? ListView.view.width : implicitWidth
        text: control.textRole ? (Array.isArray(control.model) ? model.modelData[control.textRole]
                                                                : model[control.textRole])
                               : model.modelData
        highlighted: control.highlightedIndex === index
        font.weight: control.currentIndex === index ? Font.Bold : Font.Normal
    }

    indicator: AppIcon {
        x: control.mirrored ? control.padding : control.width - width - control.padding
        y: control.topPadding + (control.availableHeight - height) / 2
        name: control.popup.visible ? "expand_less" : "expand_more"
        size: 20
        color: control.enabled ? AppColors.surfaceForegroundVariant : Qt.alpha(AppColors.surfaceForeground, 0.38)
    }

    contentItem: Text {
        leftPadding: control.mirrored ? 0 : 12
        rightPadding: control.mirrored ? 12 : 0
        text: control.displayText
        font: control.font
        textFormat: Text.PlainText
        color: control.enabled ? AppColors.surfaceForeground : Qt.alpha(AppColors.surfaceForeground, 0.38)
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitWidth: 140
        implicitHeight: 44
        radius: 16
        color: control.hovered ? Qt.alpha(AppColors.surfaceForeground, 0.06) : AppColors.inputFill
        border.width: control.popup.visible || control.visualFocus ? 1.4 : 1
        border.color: control.popup.visible || control.visualFocus ? AppColors.primary : AppColors.outlineVariant
        opacity: control.enabled ? 1 : 0.6
        FocusRing { shown: control.visualFocus }
    }

    popup: Popup {
        // The box keeps the keys: it walks and picks the choices.
        focus: false
        y: control.height + 4
        width: control.width
        implicitHeight: Math.min(contentItem.implicitHeight + topPadding + bottomPadding, 360)
        padding: 4

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: control.delegateModel
            currentIndex: control.highlightedIndex
            ScrollIndicator.vertical: ScrollIndicator {}
        }

        background: Rectangle {
            color: AppColors.dialog
            radius: 12
            border.width: 1
            border.color: AppColors.outlineVariant
        }
    }
}
