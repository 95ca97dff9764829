pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The report reasons as radio rows, the selected one tinted; from 560 wide
// and with more than four reasons in two columns (the first holds half of
// them rounded up, at most four). A tap on a row reports its key.
Item {
    id: list
    objectName: "report-reason-list"
    // [{ key, text }] in order, the texts translated by the caller.
    property var reasons: []
    property string selectedKey
    property color accent: AppColors.primary
    readonly property bool twoColumns: list.width >= 560 && list.reasons.length > 4
    readonly property int firstColumnCount: list.twoColumns ? Math.min(4, Math.ceil(list.reasons.length / 2))
                                                            : list.reasons.length
    signal reasonChosen(string key)

    implicitHeight: Math.max(first.implicitHeight, second.implicitHeight)

    component ReasonRow: Rectangle {
        id: row
        required property var modelData
        readonly property bool selected: row.modelData.key === list.selectedKey
        objectName: "report-reason-" + row.modelData.key
        width: parent ? parent.width : 0
        height: 44
        radius: 12
        color: row.selected ? Qt.alpha(list.accent, 0.16) : "transparent"
        RadioButton {
            id: radio
            anchors.verticalCenter: parent.verticalCenter
            x: 4
            checked: row.selected
            onClicked: list.reasonChosen(row.modelData.key)
        }
        Text {
            anchors.left: radio.right
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: row.modelData.text
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 14
            elide: Text.ElideRight
        }
        TapHandler {
            onTapped: list.reasonChosen(row.modelData.key)
        }
    }

    Column {
        id: first
        width: list.twoColumns ? (list.width - 12) / 2 : list.width
        Repeater {
            model: list.reasons.slice(0, list.firstColumnCount)
            delegate: ReasonRow {}
        }
    }
    Column {
        id: second
        x: first.width + 12
        width: list.twoColumns ? (list.width - 12) / 2 : 0
        visible: list.twoColumns
        Repeater {
            model: list.twoColumns ? list.reasons.slice(list.firstColumnCount) : []
            delegate: ReasonRow {}
        }
    }
}
