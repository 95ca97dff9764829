pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// One titled line of theme or genre chips: as many as fit the width, the
// rest behind a "+N" chip that opens the sheet of the whole row. The fit is
// measured again only when the labels or the width change.
Column {
    // Sizes its chips' texts itself: the fit measures them at that size.
    AppTextScale.factor: 1
    id: row
    property string kind: "genres"
    property string title
    property var chips: []
    property color colour: "#75B8FF"
    property bool compact: false
    readonly property real chipPixelSize: (row.compact ? 11 : 12) * AppSettings.fontScale
    readonly property var labels: row.chips.map(chip => chip.label)
    readonly property var fit: TitlePhoneRules.fitChips(row.labels, row.width, row.compact, row.chipPixelSize)
    signal categorySelected(real categoryId, string name)

    spacing: row.compact ? 3 : 8

    function showTaxonomySheet() {
        if (row.chips.length > 0)
            sheet.open();
    }

    Text {
        width: row.width
        text: row.title
        textFormat: Text.PlainText
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: row.compact ? 11 : 13
        font.weight: Font.ExtraBold
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    Text {
        visible: row.chips.length === 0
        text: "—"
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: row.chipPixelSize
    }
    Row {
        id: line
        objectName: "mobile-anime-taxonomy-line-" + row.kind
        visible: row.chips.length > 0
        spacing: 4
        Repeater {
            model: row.fit.widths.length
            delegate: TaxonomyChipView {
                required property int index
                objectName: "mobile-anime-taxonomy-chip-" + row.kind + "-" + index
                y: Math.max(0, (line.height - height) / 2)
                width: row.fit.widths[index]
                chip: row.chips[index]
                colour: row.colour
                compact: row.compact
                single: row.fit.single
                pixelSize: row.chipPixelSize
                onActivated: row.categorySelected(row.chips[index].categoryId, row.chips[index].label)
            }
        }
        TaxonomyMoreChip {
            visible: row.fit.hidden > 0
            anchors.verticalCenter: parent.verticalCenter
            width: row.fit.moreWidth
            kind: row.kind
            hiddenCount: Math.max(1, row.fit.hidden)
            colour: row.colour
            compact: row.compact
            pixelSize: row.chipPixelSize
            onActivated: row.showTaxonomySheet()
        }
    }
    TaxonomySheet {
        id: sheet
        kind: row.kind
        title: row.title
        chips: row.chips
        colour: row.colour
        onChipChosen: chip => row.categorySelected(chip.categoryId, chip.label)
    }
}
