pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// Every chip of one row in a bottom sheet. A chip chosen here closes the
// sheet first; its category opens on the next turn of the event loop.
Popup {
    id: sheet
    property string kind: "genres"
    property string title
    property var chips: []
    property color colour: "#75B8FF"
    property var chosenChip: null
    signal chipChosen(var chip)

    objectName: "mobile-anime-taxonomy-sheet-popup-" + sheet.kind
    parent: Overlay.overlay
    modal: true
    padding: 0
    x: 10
    width: sheet.parent ? sheet.parent.width - 20 : 300
    height: Math.min(card.fullHeight, (sheet.parent ? sheet.parent.height : 600) * 0.76)
    y: sheet.parent ? sheet.parent.height - sheet.height - 8 : 0
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.64) }
    background: Rectangle {
        radius: 24
        color: Qt.tint(AppColors.surface, Qt.alpha(sheet.colour, AppColors.dark ? 0.06 : 0.025))
        border.width: 1
        border.color: Qt.alpha(sheet.colour, AppColors.dark ? 0.34 : 0.24)
    }

    function choose(chip) {
        sheet.chosenChip = chip;
        sheet.close();
        later.start();
    }
    Timer {
        id: later
        interval: 0
        onTriggered: {
            const chip = sheet.chosenChip;
            sheet.chosenChip = null;
            if (chip && chip.categoryId !== null && chip.categoryId !== undefined)
                sheet.chipChosen(chip);
        }
    }

    Column {
        id: card
        width: sheet.availableWidth
        readonly property real fullHeight: header.height + 1 + body.implicitHeight
        Item {
            id: header
            width: card.width
            height: 66
            Rectangle {
                id: iconBox
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 38
                height: 38
                radius: 12
                color: Qt.alpha(sheet.colour, 0.14)
                AppIcon {
                    anchors.centerIn: parent
                    name: sheet.kind === "themes" ? "theater_comedy" : "auto_awesome"
                    size: 22
                    color: sheet.colour
                }
            }
            Column {
                anchors.left: iconBox.right
                anchors.leftMargin: 12
                anchors.right: closeButton.left
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    width: parent.width
                    text: sheet.title
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForeground
                    font.pixelSize: 17
                    font.weight: Font.ExtraBold
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    text: TitlePhoneRules.countLine(sheet.chips.length)
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 13
                }
            }
            ToolButton {
                id: closeButton
                objectName: "mobile-anime-taxonomy-close-" + sheet.kind
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                ToolTip.text: qsTr("Закрыть")
                ToolTip.visible: closeButton.hovered
                contentItem: AppIcon {
                    name: "close"
                    size: 22
                    color: AppColors.surfaceForeground
                }
                onClicked: sheet.close()
            }
        }
        Rectangle {
            width: card.width
            height: 1
            color: Qt.alpha(AppColors.outlineVariant, 0.52)
        }
        AppFlickable {
            id: body
            objectName: "mobile-anime-taxonomy-sheet-" + sheet.kind
            width: card.width
            height: Math.max(0, sheet.height - header.height - 1)
            implicitHeight: chipFlow.implicitHeight + 32
            contentWidth: width
            contentHeight: chipFlow.implicitHeight + 32
            clip: true
            Flow {
                id: chipFlow
                x: 16
                y: 16
                width: body.width - 32
                spacing: 8
                Repeater {
                    model: sheet.chips
                    delegate: TaxonomyChipView {
                        required property var modelData
                        required property int index
                        objectName: "mobile-anime-taxonomy-sheet-chip-" + sheet.kind + "-" + index
                        width: Math.min(implicitWidth, chipFlow.width)
                        chip: modelData
                        colour: sheet.colour
                        onActivated: sheet.choose(modelData)
                    }
                }
            }
        }
    }
}
