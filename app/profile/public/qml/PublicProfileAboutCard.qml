pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile.Public

// What the user wrote about themselves: "О себе", "Подпись", "Город", each
// only when not blank; no space at all when all three are blank.
Item {
    id: about
    objectName: "publicProfileAboutCard"
    required property PublicProfileState screenState
    property bool showTitle: true
    property bool bare: false
    property real padding: 16
    readonly property var shown: about.screenState.profileValue
    readonly property var items: {
        const out = [];
        if (!about.shown) return out;
        const rows = [["О себе", about.shown.about], ["Подпись", about.shown.signature], ["Город", about.shown.city]];
        for (const row of rows) {
            if (row[1].trim() !== "") out.push({ label: row[0], value: row[1].trim() });
        }
        return out;
    }

    visible: about.items.length > 0
    implicitHeight: about.items.length === 0 ? 0 : (about.bare ? column.implicitHeight
                                                                : column.implicitHeight + 2 * about.padding)

    PublicProfileSectionCard {
        anchors.fill: parent
        visible: !about.bare
        backdrop: {
            // Read first, so the binding follows every rebuild.
            if (about.screenState.buildGeneration < 0) return false;
            return about.screenState.cardsUnderBackdrop();
        }
    }
    Column {
        id: column
        x: about.bare ? 0 : about.padding
        y: about.bare ? 0 : about.padding
        width: about.width - 2 * x
        spacing: 10
        Text {
            visible: about.showTitle
            text: qsTr("Профиль")
            color: AppColors.surfaceForeground
            font.pixelSize: 17
            font.weight: Font.DemiBold
        }
        Repeater {
            model: about.items
            delegate: Column {
                id: item
                required property var modelData
                required property int index
                width: column.width
                spacing: 4
                Rectangle {
                    visible: item.index > 0
                    width: parent.width
                    height: 1
                    color: AppColors.outlineVariant
                }
                Text {
                    text: qsTr(item.modelData.label)
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 12
                }
                Text {
                    width: parent.width
                    text: qsTr(item.modelData.value)
                    color: AppColors.surfaceForeground
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                }
            }
        }
    }
}
