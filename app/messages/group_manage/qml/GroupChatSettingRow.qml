import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A setting row: the icon in a round badge, the title, an optional
// subtitle of two lines at most, and a switch or a chevron at its end.
// `danger` tints badge and title with the error colour.
ItemDelegate {
    id: row
    property string glyph
    property string title
    property string subtitle
    property bool danger: false
    // The title in bold (the roles sheet's "Удалить беседу").
    property bool strongTitle: false
    property bool hasSwitch: false
    property bool switchChecked: false
    property bool chevron: false
    property bool inert: false
    property real iconSize: 22
    signal toggled(bool on)
    signal activated()

    readonly property color tint: row.danger ? AppColors.error : AppColors.primary
    readonly property real trailingWidth: row.hasSwitch ? 52 : (row.chevron ? 24 : 0)
    width: parent ? parent.width : implicitWidth
    focusPolicy: row.inert ? Qt.NoFocus : Qt.StrongFocus
    hoverEnabled: !row.inert
    padding: 12
    leftPadding: 16
    rightPadding: 16
    Accessible.name: row.title
    Keys.onReturnPressed: row.clicked()
    Keys.onEnterPressed: row.clicked()
    onClicked: {
        if (row.inert) return;
        if (row.hasSwitch) row.toggled(!row.switchChecked);
        else row.activated();
    }

    // No ids below: the content item is deferred.
    contentItem: Row {
        spacing: 14
        opacity: row.enabled ? 1 : 0.45
        Rectangle {
            width: row.iconSize + 16
            height: width
            radius: width / 2
            anchors.verticalCenter: parent.verticalCenter
            color: Qt.alpha(row.tint, 0.12)
            AppIcon {
                anchors.centerIn: parent
                name: row.glyph
                size: row.iconSize
                color: row.danger ? AppColors.error : AppColors.primary
            }
        }
        Column {
            width: Math.max(0, row.availableWidth - row.iconSize - 16 - 14 - row.trailingWidth - (row.trailingWidth > 0 ? 14 : 0))
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                width: parent.width
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: row.danger ? AppColors.error : AppColors.surfaceForeground
                font.pixelSize: 15
                font.weight: row.strongTitle ? Font.Bold : Font.DemiBold
            }
            Text {
                width: parent.width
                visible: row.subtitle !== ""
                text: row.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 13
            }
        }
        Item {
            visible: row.trailingWidth > 0
            width: row.trailingWidth
            height: 28
            anchors.verticalCenter: parent.verticalCenter
            Switch {
                objectName: row.objectName + "Switch"
                visible: row.hasSwitch
                anchors.centerIn: parent
                checked: row.switchChecked
                enabled: row.enabled
                focusPolicy: Qt.NoFocus
                onToggled: {
                    const wanted = checked;
                    checked = Qt.binding(() => row.switchChecked);
                    row.toggled(wanted);
                }
            }
            AppIcon {
                visible: row.chevron && !row.hasSwitch
                anchors.centerIn: parent
                name: "chevron_right"
                size: 22
                color: AppColors.surfaceForegroundVariant
            }
        }
    }
}
