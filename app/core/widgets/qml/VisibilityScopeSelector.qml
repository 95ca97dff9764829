pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// Who may do something to the user: everybody, friends or nobody. It keeps
// no choice of its own: it reports a new word and the owner sets `value`.
Column {
    id: selector
    property string label
    property string value: "all"
    signal chosen(string word)

    readonly property string shownValue: VisibilityScopes.shownValue(selector.value)
    spacing: 6

    Text {
        objectName: "visibilityScopeLabel"
        text: qsTr(selector.label)
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: 12
        visible: text.length > 0
        textFormat: Text.PlainText
    }
    ComboBox {
        id: box
        objectName: "visibilityScopeField"
        width: selector.width
        enabled: selector.enabled
        model: VisibilityScopes.words
        currentIndex: VisibilityScopes.indexOfWord(selector.shownValue)
        displayText: qsTr(VisibilityScopes.labelOf(selector.shownValue))
        leftPadding: 14
        rightPadding: 14
        topPadding: 12
        bottomPadding: 12
        contentItem: Text {
            objectName: "visibilityScopeText"
            leftPadding: 0
            text: box.displayText
            color: AppColors.surfaceForeground
            font: box.font
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
        background: Rectangle {
            radius: 16
            color: "transparent"
            border.width: 1
            border.color: box.activeFocus ? AppColors.primary : AppColors.outline
            opacity: box.enabled ? 1 : 0.5
        }
        delegate: ItemDelegate {
            id: entry
            required property string modelData
            required property int index
            width: box.width
            text: qsTr(VisibilityScopes.labelOf(entry.modelData))
            highlighted: box.highlightedIndex === entry.index
        }
        onActivated: index => {
            const word = VisibilityScopes.choiceToReport(selector.shownValue, VisibilityScopes.wordAt(index));
            // The field shows the owner's value until it is set anew.
            box.currentIndex = Qt.binding(() => VisibilityScopes.indexOfWord(selector.shownValue));
            if (word.length > 0)
                selector.chosen(word);
        }
    }
}
