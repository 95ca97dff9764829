import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Bbcode
import Quorvinel.Core.Ui

// A message or post text with its BBCode: bold, italic, underline, strike,
// quotes, code, links and spoilers that reveal on a tap. The text goes
// through the state, which escapes it before it becomes rich text.
Item {
    id: root
    property string text
    property color color: AppColors.surfaceForeground
    property font font
    property bool selectable: false
    // 0: no limit.
    property int maxLines: 0
    // Text.ElideRight ends a cut plain text in an ellipsis; anything else clips.
    // The selectable form always clips.
    property int elide: Text.ElideNone
    property int textAlign: Text.AlignLeft
    // Proportional: 1 the font's own line spacing.
    property real lineHeight: 1
    // Called with the link's address.
    property var linkTapAction: null
    // Optional; with it a link held for 450 ms calls only this.
    property var linkLongPressAction: null
    readonly property BbcodeTextState textState: bbcodeState
    readonly property Item view: root.selectable ? selectableText : plainText
    // The selectable form's selection menu, made on its first right click:
    // most texts (every message of a chat) never show one.
    property Menu selectionMenu: null

    implicitWidth: root.selectable ? selectableText.implicitWidth : plainText.implicitWidth
    implicitHeight: root.selectable ? selectableText.height : plainText.height

    // Rich text ignores maximumLineCount, so an uncut text clips to maxLines lines.
    function limitedHeight(full) {
        if (root.maxLines <= 0) return full
        return Math.min(full, root.maxLines * Math.ceil(metrics.lineSpacing * root.lineHeight))
    }

    BbcodeTextState {
        id: bbcodeState
        view: root
        text: root.text
        baseColor: root.color
        primaryColor: AppColors.primary
        surfaceColor: AppColors.surface
        surfaceContainerColor: AppColors.surfaceNeutral
        longPressEnabled: !!root.linkLongPressAction
        maxLines: root.maxLines
        ellipsis: !root.selectable && root.elide === Text.ElideRight
        font: plainText.font
        availableWidth: plainText.width
        onLinkTapped: (address) => {
            const action = root.linkTapAction
            if (action) action(address)
        }
        onLinkLongPressed: (address) => {
            const action = root.linkLongPressAction
            if (action) action(address)
        }
    }

    Text {
        id: plainText
        objectName: "bbcodePlainText"
        visible: !root.selectable
        width: root.width
        text: root.selectable ? "" : bbcodeState.richText
        textFormat: Text.RichText
        wrapMode: Text.Wrap
        font: root.font
        color: root.color
        // A cut text already fits its lines, whatever their heights.
        height: bbcodeState.elided ? implicitHeight : root.limitedHeight(implicitHeight)
        clip: root.maxLines > 0
        horizontalAlignment: root.textAlign
        lineHeight: root.lineHeight
    }

    FontMetrics {
        id: metrics
        font: root.font
    }

    TextEdit {
        id: selectableText
        objectName: "bbcodeSelectableText"
        visible: root.selectable
        width: root.width
        height: root.limitedHeight(implicitHeight)
        clip: root.maxLines > 0
        text: root.selectable ? bbcodeState.richText : ""
        textFormat: TextEdit.RichText
        wrapMode: TextEdit.Wrap
        readOnly: true
        selectByMouse: true
        font: root.font
        color: root.color
        horizontalAlignment: root.textAlign

        // The usual selection menu on a right click; it leaves the selection as it is.
        TapHandler {
            enabled: root.selectable
            acceptedButtons: Qt.RightButton
            onTapped: (eventPoint) => {
                if (!root.selectionMenu)
                    root.selectionMenu = selectionMenuComponent.createObject(root, {"field": selectableText}) as Menu;
                const at = eventPoint.position;
                root.selectionMenu.popup(selectableText, at.x, at.y);
            }
        }
    }

    Component {
        id: selectionMenuComponent
        Menu {
            id: selectionMenu
            required property TextEdit field
            MenuItem {
                text: qsTr("Копировать")
                enabled: selectionMenu.field.selectedText !== ""
                onTriggered: selectionMenu.field.copy()
            }
            MenuItem {
                text: qsTr("Выбрать все")
                enabled: selectionMenu.field.selectionEnd - selectionMenu.field.selectionStart < selectionMenu.field.length
                onTriggered: selectionMenu.field.selectAll()
            }
        }
    }

    MouseArea {
        id: pointer
        property bool overTarget: false
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        cursorShape: pointer.overTarget ? Qt.PointingHandCursor : (root.selectable ? Qt.IBeamCursor : Qt.ArrowCursor)
        function tokenAt(x, y) {
            return root.selectable ? selectableText.linkAt(x, y) : plainText.linkAt(x, y)
        }
        onPositionChanged: (mouse) => {
            pointer.overTarget = pointer.tokenAt(mouse.x, mouse.y) !== "";
            if (pointer.pressed)
                bbcodeState.move(mouse.x, mouse.y);
        }
        onExited: pointer.overTarget = false
        // A press off any link goes on to the text below (selection) and the page.
        onPressed: (mouse) => { mouse.accepted = bbcodeState.press(pointer.tokenAt(mouse.x, mouse.y), mouse.x, mouse.y) }
        onReleased: bbcodeState.release()
        onCanceled: bbcodeState.cancel()
    }
}
