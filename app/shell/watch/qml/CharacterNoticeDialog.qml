pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Images
import Quorvinel.Core.Ui
import Quorvinel.Shell.Watch

// A notice with a drawn character standing on the card's top edge: the
// icon in an accent circle, the title, the message and the actions. Sizes
// follow the screen; a picture that cannot be shown leaves an accent disc
// with the icon in its place, and a notice without one is the card alone.
// In the error tone (a question whose action cannot be undone) the icons
// take the theme's error colour. Answers the tab with the pressed action.
Popup {
    id: notice
    // Takes the keys when it opens: Escape closes it, Tab stays inside.
    focus: true
    objectName: "character-notice-dialog"
    required property AnimeWatchTabState tabState
    property color accent: "#4A90FF"
    // The tab's notice: "title", "message", "picture", "pictureSize",
    // "offsetX", "offsetY", "icon", "actions", "actionIcons", "tone".
    property var noticeContent: ({})
    readonly property bool hasPicture: !!notice.noticeContent.picture
    readonly property bool errorTone: notice.noticeContent.tone === "error"
    readonly property color tint: notice.errorTone ? AppColors.error : notice.accent
    readonly property real spaceAbove: notice.hasPicture ? notice.metrics.spaceAbove : 0
    property bool answered: false
    // Measured on and centred in the window: the tab it is made for is only
    // the part of the title page under its header and tabs.
    parent: Overlay.overlay
    readonly property real screenWidth: notice.parent ? notice.parent.width : 0
    readonly property real screenHeight: notice.parent ? notice.parent.height : 0
    readonly property var metrics: PlayerPanelRules.characterNotice(notice.screenWidth, notice.screenHeight,
                                                                    notice.noticeContent.pictureSize !== undefined
                                                                    ? notice.noticeContent.pictureSize : 164)
    readonly property real pictureSide: notice.metrics.picture
    readonly property bool compact: notice.metrics.compact


    modal: true
    padding: 0
    width: notice.metrics.width
    height: Math.min(card.height + notice.spaceAbove, notice.screenHeight - 2 * notice.metrics.marginY)
    x: (notice.screenWidth - notice.width) / 2
    y: (notice.screenHeight - notice.height) / 2
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Item {}
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 100 } }

    // The icon of the action at `index`, none when it was given none.
    function actionIcon(index: int): string {
        const icons = notice.noticeContent.actionIcons;
        return icons !== undefined && index < icons.length && icons[index] ? icons[index] : "";
    }
    function openWith(noticeContent) {
        notice.noticeContent = noticeContent;
        notice.answered = false;
        notice.open();
    }
    function answer(index: int) {
        if (notice.answered)
            return;
        notice.answered = true;
        notice.tabState.answerCharacterNotice(index);
        notice.close();
    }
    onClosed: notice.answer(-1)

    Rectangle {
        id: card
        objectName: "character-notice-card"
        y: notice.spaceAbove
        width: notice.width
        height: Math.min(body.implicitHeight + 2 * pad + overlap, notice.metrics.maxCardHeight)
        readonly property real pad: notice.compact ? 16 : 22
        // Room for the picture's foot over the card's top.
        readonly property real overlap: notice.hasPicture ? 0.17 * notice.pictureSide : 0
        radius: notice.metrics.radius
        color: AppColors.dialog
        border.color: AppColors.outlineVariant

        // Measures the actions on one line (never seen, never pressed).
        Row {
            id: actionsRow
            opacity: 0
            enabled: false
            y: -height
            spacing: 10
            Repeater {
                model: notice.noticeContent.actions !== undefined ? notice.noticeContent.actions : []
                delegate: Button {
                    id: measure
                    required property int index
                    required property string modelData
                    text: measure.modelData
                    icon.name: notice.actionIcon(measure.index)
                }
            }
        }
        Flickable {
            anchors.fill: parent
            anchors.margins: card.pad
            anchors.topMargin: card.pad + card.overlap
            contentHeight: body.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: body
                width: parent.width
                spacing: notice.compact ? 8 : 12
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: notice.compact ? 42 : 50
                    height: width
                    radius: width / 2
                    color: Qt.alpha(notice.tint, 0.18)
                    AppIcon {
                        objectName: "character-notice-icon"
                        anchors.centerIn: parent
                        name: notice.noticeContent.icon !== undefined ? notice.noticeContent.icon : "info"
                        size: notice.compact ? 22 : 26
                        color: notice.tint
                    }
                }
                Text {
                    objectName: "character-notice-title"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: notice.noticeContent.title !== undefined ? notice.noticeContent.title : ""
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForeground
                    font.pixelSize: notice.compact ? 18 : 21
                    font.weight: Font.Black
                    font.letterSpacing: -0.3
                }
                Text {
                    objectName: "character-notice-message"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: notice.noticeContent.message !== undefined ? notice.noticeContent.message : ""
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: notice.compact ? 13 : 14
                    lineHeight: notice.compact ? 1.3 : 1.42
                }
                // The actions, centred; they wrap when the card is too narrow.
                Flow {
                    id: actions
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(parent.width, actionsRow.implicitWidth)
                    spacing: 10
                    Repeater {
                        model: notice.noticeContent.actions !== undefined ? notice.noticeContent.actions : []
                        delegate: Button {
                            id: action
                            required property int index
                            required property string modelData
                            objectName: "character-notice-action-" + action.index
                            text: action.modelData
                            icon.name: notice.actionIcon(action.index)
                            // The error tone's actions are text buttons, the
                            // one with an icon marked in the error colour.
                            flat: notice.errorTone
                            highlighted: !notice.errorTone && action.index === 0
                            Binding on icon.color {
                                when: notice.errorTone
                                value: AppColors.error
                            }
                            onClicked: notice.answer(action.index)
                        }
                    }
                }
            }
        }
    }

    // The character over the card's top edge.
    Item {
        objectName: "character-notice-picture"
        visible: notice.hasPicture
        width: notice.pictureSide
        height: notice.pictureSide
        x: (notice.width - width) / 2 + (notice.noticeContent.offsetX !== undefined ? notice.noticeContent.offsetX : 0) * notice.metrics.scale
        y: card.y - height + 0.34 * notice.pictureSide
           + (notice.noticeContent.offsetY !== undefined ? notice.noticeContent.offsetY : 0) * notice.metrics.scale
        // Transparent, not hidden, until it is ready: an animated picture
        // (WebP) decodes only while it is shown.
        AppImage {
            id: picture
            objectName: "character-notice-character"
            anchors.fill: parent
            opacity: picture.ready ? 1 : 0
            source: notice.noticeContent.picture ? PlayerPanelRules.noticeCharacter(notice.noticeContent.picture) : ""
            fillMode: Image.PreserveAspectFit
            decodeWidth: Math.round(notice.pictureSide * 3)
        }
        Rectangle {
            objectName: "character-notice-disc"
            visible: !picture.ready
            anchors.centerIn: parent
            width: 0.62 * notice.pictureSide
            height: width
            radius: width / 2
            color: notice.accent
            AppIcon {
                anchors.centerIn: parent
                name: notice.noticeContent.icon !== undefined ? notice.noticeContent.icon : "info"
                size: 0.28 * notice.pictureSide
                color: "white"
            }
        }
    }
}
