import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// One free text of the owner with its pencil button.
Column {
    id: field
    property string title
    property string icon
    property string value
    property string emptyText
    property int maximumLines: 2
    signal edit()
    property bool busy: false
    readonly property string shownText: field.value.trim().length > 0 ? field.value.trim() : qsTr(field.emptyText)

    spacing: 4
    Item {
        width: field.width
        height: 32
        AppIcon {
            id: fieldIcon
            anchors.verticalCenter: parent.verticalCenter
            name: field.icon
            size: 18
            color: AppColors.primaryText
        }
        Text {
            anchors.left: fieldIcon.right
            anchors.leftMargin: 8
            anchors.right: edit.left
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr(field.title)
            color: AppColors.surfaceForeground
            font.pixelSize: 14
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
        ToolButton {
            id: edit
            objectName: "profileInfoEdit"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            enabled: !field.busy
            contentItem: AppIcon { name: "edit"; size: 18; color: AppColors.surfaceForegroundVariant }
            onClicked: field.edit()
        }
    }
    Text {
        objectName: "profileInfoText"
        width: field.width
        text: field.shownText
        textFormat: Text.PlainText
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: 13
        wrapMode: Text.Wrap
        maximumLineCount: field.maximumLines
        elide: Text.ElideRight
    }
}
