import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// Writes a comment on the tournament or the shown round, or a reply: the
// reply bar, the label, then the field with the send control. Below 520 px
// one line whose Enter sends, beside a 52 px button; wider up to four lines
// where Enter adds a line and only the button sends.
FocusScope {
    id: composer
    required property TournamentsScreenState state
    // The panel's composer map: {hasReplyTarget, replyTargetText, label,
    // hint, sendAllowed}.
    property var model: ({})
    readonly property bool compact: TournamentViews.composerCompact(composer.width)
    readonly property bool sendAllowed: composer.model.sendAllowed === true
    readonly property bool hasReplyTarget: composer.model.hasReplyTarget === true
    readonly property Item field: composer.compact ? compactField : wideField
    // The field counts code points, as sending does.
    readonly property int maxLength: 2000

    objectName: composer.compact ? "tournament-comment-compact-composer" : "tournament-comment-wide-composer"
    implicitHeight: column.implicitHeight

    function focusField() {
        composer.field.forceActiveFocus();
    }
    function send() {
        if (composer.sendAllowed)
            composer.state.sendComment();
    }
    // The field's text within the limit, handed to the state.
    function take(input) {
        const limited = TournamentViews.limitToCodePoints(input.text, composer.maxLength);
        if (limited !== input.text) {
            const at = Math.min(input.cursorPosition, limited.length);
            input.text = limited;
            input.cursorPosition = at;
        }
        if (composer.state.composerText !== input.text)
            composer.state.composerText = input.text;
    }
    function sync() {
        for (const input of [compactField, wideField]) {
            if (input.text !== composer.state.composerText)
                input.text = composer.state.composerText;
        }
    }
    Component.onCompleted: composer.sync()
    Connections {
        target: composer.state
        function onChanged() {
            composer.sync();
        }
    }

    Column {
        id: column
        width: composer.width
        spacing: 0

        Rectangle {
            objectName: "tournament-comment-reply-target"
            width: parent.width
            visible: composer.hasReplyTarget
            height: visible ? 40 : 0
            radius: 12
            color: Qt.alpha(AppColors.primary, 0.10)
            border.color: Qt.alpha(AppColors.primary, 0.28)
            border.width: 1
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 4
                spacing: 8
                AppIcon {
                    name: "reply"
                    size: 18
                    color: AppColors.primaryText
                }
                Text {
                    objectName: "tournament-comment-reply-target-text"
                    Layout.fillWidth: true
                    text: composer.model.replyTargetText !== undefined ? composer.model.replyTargetText : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: AppColors.surfaceForeground
                }
                ToolButton {
                    objectName: "tournament-comment-reply-cancel"
                    Layout.preferredWidth: 32
                    Layout.preferredHeight: 32
                    ToolTip.visible: hovered || activeFocus
                    ToolTip.text: qsTr("Отменить ответ")
                    Accessible.name: qsTr("Отменить ответ")
                    contentItem: AppIcon {
                        name: "close"
                        size: 18
                        color: AppColors.surfaceForegroundVariant
                    }
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    onClicked: composer.state._cancelReply()
                }
            }
        }
        Item {
            width: 1
            height: 8
            visible: composer.hasReplyTarget
        }
        Text {
            objectName: "tournament-comment-field-label"
            width: parent.width
            text: composer.model.label !== undefined ? composer.model.label : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: AppColors.surfaceForegroundVariant
        }
        Item {
            width: 1
            height: 7
        }

        // Compact: one line, Enter sends, the 52 px icon button.
        RowLayout {
            objectName: "tournament-comment-compact-row"
            width: parent.width
            visible: composer.compact
            spacing: 8
            TextField {
                id: compactField
                objectName: composer.compact ? "tournament-comment-input" : ""
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                focus: composer.compact
                enabled: composer.sendAllowed
                placeholderText: composer.model.hint !== undefined ? composer.model.hint : ""
                inputMethodHints: Qt.ImhNoPredictiveText
                EnterKey.type: Qt.EnterKeySend
                topPadding: 12
                bottomPadding: 12
                leftPadding: 14
                rightPadding: 14
                background: Rectangle {
                    radius: 16
                    color: AppColors.inputFill
                    border.color: compactField.activeFocus ? AppColors.primary : AppColors.outlineVariant
                    border.width: compactField.activeFocus ? 2 : 1
                }
                onTextEdited: composer.take(compactField)
                onAccepted: composer.send()
            }
            Button {
                id: compactSend
                objectName: composer.compact ? "tournament-comment-send" : ""
                Layout.preferredWidth: 52
                Layout.preferredHeight: 52
                Layout.alignment: Qt.AlignVCenter
                highlighted: true
                enabled: composer.sendAllowed
                padding: 0
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Отправить")
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Отправить")
                background: Rectangle {
                    radius: 16
                    color: compactSend.enabled ? AppColors.primary : Qt.alpha(AppColors.primary, 0.4)
                    border.color: AppColors.surfaceForeground
                    border.width: compactSend.visualFocus ? 2 : 0
                }
                contentItem: Item {
                    AppIcon {
                        anchors.centerIn: parent
                        visible: composer.sendAllowed
                        name: "send"
                        size: 22
                        color: AppColors.primaryForeground
                    }
                    AppBusyIndicator {
                        objectName: "tournament-comment-send-busy"
                        anchors.centerIn: parent
                        visible: !composer.sendAllowed
                        running: visible
                        width: 17
                        height: 17
                        // The ring fills the size: the control's padding
                        // took 12 of it. It stands on the primary fill.
                        padding: 0
                        color: AppColors.primaryForeground
                    }
                }
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: composer.send()
            }
        }

        // Wide: up to four lines, Enter adds a line, the labelled button.
        RowLayout {
            objectName: "tournament-comment-wide-row"
            width: parent.width
            visible: !composer.compact
            spacing: 8
            ScrollView {
                id: wideScroll
                objectName: "tournament-comment-wide-scroll"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBottom
                // Four of the field's own lines: the font's line spacing is a
                // little short of them, and four lines scrolled by a pixel.
                Layout.preferredHeight: Math.min(wideField.implicitHeight,
                                                 wideField.topPadding + wideField.bottomPadding
                                                 + 4 * (wideField.lineCount > 0
                                                        ? wideField.contentHeight / wideField.lineCount
                                                        : wideMetrics.height))
                // The text wraps: nothing lies beside it.
                contentWidth: availableWidth
                ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
                TextArea {
                    id: wideField
                    objectName: composer.compact ? "" : "tournament-comment-input"
                    focus: !composer.compact
                    enabled: composer.sendAllowed
                    wrapMode: TextArea.Wrap
                    placeholderText: composer.model.hint !== undefined ? composer.model.hint : ""
                    EnterKey.type: Qt.EnterKeyReturn
                    topPadding: 12
                    bottomPadding: 12
                    leftPadding: 14
                    rightPadding: 14
                    background: Rectangle {
                        radius: 16
                        color: AppColors.inputFill
                        border.color: wideField.activeFocus ? AppColors.primary : AppColors.outlineVariant
                        border.width: wideField.activeFocus ? 2 : 1
                    }
                    onTextChanged: composer.take(wideField)
                    // Tab leaves the field rather than typing a tab.
                    KeyNavigation.priority: KeyNavigation.BeforeItem
                    KeyNavigation.tab: wideSend
                }
                FontMetrics {
                    id: wideMetrics
                    font: wideField.font
                }
            }
            Button {
                id: wideSend
                objectName: composer.compact ? "" : "tournament-comment-send"
                Layout.alignment: Qt.AlignBottom
                highlighted: true
                enabled: composer.sendAllowed
                text: qsTr("Отправить")
                Accessible.name: qsTr("Отправить")
                background: Rectangle {
                    implicitHeight: 44
                    radius: 14
                    color: wideSend.enabled ? AppColors.primary : Qt.alpha(AppColors.primary, 0.45)
                    border.color: AppColors.surfaceForeground
                    border.width: wideSend.visualFocus ? 2 : 0
                }
                contentItem: RowLayout {
                    spacing: 6
                    AppIcon {
                        visible: composer.sendAllowed
                        name: "send"
                        size: 18
                        color: AppColors.primaryForeground
                    }
                    AppBusyIndicator {
                        objectName: "tournament-comment-send-busy"
                        visible: !composer.sendAllowed
                        running: visible
                        Layout.preferredWidth: 16
                        Layout.preferredHeight: 16
                        padding: 0
                        color: AppColors.primaryForeground
                    }
                    Text {
                        text: wideSend.text
                        textFormat: Text.PlainText
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: AppColors.primaryForeground
                    }
                }
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: composer.send()
            }
        }
    }
}
