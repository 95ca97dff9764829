pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Core.MediaView
import Quorvinel.Shell.Notices

// The illustrated notice dialog: the content over its gradient, a character
// picture in a corner, ticked points and one full-width button. The button
// closes it with true (finished); a tap outside or the back key close it
// without a result (dismissed). Every text is shown as plain text.
Item {
    id: dialog
    objectName: "noticeDialog"

    property string kicker
    property string title
    property string body
    property string highlight
    property var bullets: []
    property string buttonLabel
    property string footer
    property string pictureAsset
    property string icon: "bell"
    property color gradientStart: "#133B5C"
    property color gradientEnd: "#4EA4FF"
    property color accent: "#4EA4FF"
    // The system's insets at the top and bottom of the window.
    property real topInset: 0
    property real bottomInset: 0

    signal finished(bool confirmed)
    signal dismissed()

    readonly property var windowClass: NoticeCardRules.window(dialog.width, dialog.height, dialog.topInset,
                                                              dialog.bottomInset)
    readonly property bool compact: dialog.windowClass.compact
    readonly property real contentWidth: card.width
    readonly property var sizes: NoticeCardRules.content(dialog.width, dialog.height, card.width, card.height,
                                                         dialog.footer.trim().length > 0)
    readonly property string iconGlyph: dialog.icon === "trophy" ? "emoji_events" : "notifications"

    anchors.fill: parent
    focus: true
    Keys.onEscapePressed: dialog.dismissed()
    Keys.onBackPressed: dialog.dismissed()

    property real sideInset: dialog.windowClass.sideInset
    property real verticalInset: dialog.windowClass.verticalInset
    Behavior on sideInset { NumberAnimation { duration: 100 } }
    Behavior on verticalInset { NumberAnimation { duration: 100 } }

    Rectangle {
        anchors.fill: parent
        color: "#99000000"
        MouseArea {
            objectName: "noticeDialogOutside"
            anchors.fill: parent
            onClicked: dialog.dismissed()
        }
    }

    // Spread 1: the shadow's shape stands 1 beyond the card on every side.
    SoftShadow {
        objectName: "noticeDialogShadow"
        x: card.x - 1
        y: card.y - 1
        width: card.width + 2
        height: card.height + 2
        color: dialog.gradientStart
        shadowOpacity: 0.34
        cornerRadius: card.radius + 1
        offsetY: dialog.compact ? 10 : 16
        blurRadius: dialog.compact ? 18 : 28
    }

    Rectangle {
        id: card
        objectName: "noticeDialogCard"
        anchors.centerIn: parent
        width: Math.max(0, Math.min(dialog.windowClass.maxWidth, dialog.width - 2 * dialog.sideInset))
        height: Math.max(0, Math.min(dialog.windowClass.maxHeight, dialog.height - 2 * dialog.verticalInset,
                                     texts.implicitHeight + footer.height + 2 * card.padding))
        radius: dialog.windowClass.radius
        clip: true
        readonly property real padding: dialog.compact ? 16 : 22
        color: "transparent"

        // From the top-left to the bottom-right corner.
        RankBadgeSurface {
            objectName: "noticeDialogGradient"
            anchors.fill: parent
            radius: card.radius
            gradientStart: dialog.gradientStart
            gradientEnd: dialog.gradientEnd
            borderColor: "transparent"
        }

        // Taps on the card stay on the card.
        MouseArea { anchors.fill: parent }

        // The sheen from top to bottom.
        Rectangle {
            anchors.fill: parent
            radius: card.radius
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.08) }
                GradientStop { position: 0.5; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.08) }
            }
        }

        // The picture runs past the card's rounded corner; the card's own
        // clip cuts it square there.
        RoundedClip {
            objectName: "noticeDialogPictureClip"
            anchors.fill: parent
            radius: card.radius
            Item {
                id: picture
                objectName: "noticeDialogPicture"
                width: dialog.sizes.pictureWidth
                height: dialog.sizes.pictureHeight
                x: dialog.compact ? card.width - width - 10 : card.width - width + 8
                y: dialog.compact ? 18 : card.height - height + 6
                opacity: dialog.compact ? 0.6 : 1
                enabled: false
                AppAssetImage {
                    id: pictureImage
                    anchors.fill: parent
                    source: dialog.pictureAsset
                    fillMode: Image.PreserveAspectFit
                }
                AppIcon {
                    objectName: "noticeDialogIcon"
                    anchors.centerIn: parent
                    visible: pictureImage.failed
                    name: dialog.iconGlyph
                    size: card.width * (dialog.compact ? 0.12 : 0.24)
                    color: Qt.rgba(1, 1, 1, dialog.compact ? 0.18 : 0.28)
                }
            }
        }

        Flickable {
            id: scroller
            x: card.padding
            y: card.padding
            width: card.width - 2 * card.padding
            height: Math.max(0, card.height - 2 * card.padding - footer.height)
            contentHeight: texts.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: texts
                width: scroller.width
                spacing: dialog.compact ? 8 : 12
                readonly property real textWidth: Math.max(0, width - dialog.sizes.pictureMargin)

                Rectangle {
                    width: kickerText.implicitWidth + 20
                    height: kickerText.implicitHeight + 8
                    radius: height / 2
                    color: Qt.rgba(dialog.accent.r, dialog.accent.g, dialog.accent.b, 0.34)
                    border.width: 1
                    border.color: Qt.rgba(1, 1, 1, 0.24)
                    Text {
                        id: kickerText
                        objectName: "noticeDialogKicker"
                        anchors.centerIn: parent
                        text: qsTr(dialog.kicker)
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: dialog.sizes.labelSize
                        font.weight: Font.DemiBold
                    }
                }
                Text {
                    objectName: "noticeDialogTitle"
                    width: texts.textWidth
                    text: qsTr(dialog.title)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: "white"
                    font.pixelSize: dialog.sizes.titleSize
                    font.weight: Font.Bold
                }
                Text {
                    objectName: "noticeDialogBody"
                    width: texts.textWidth
                    text: qsTr(dialog.body)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Qt.rgba(1, 1, 1, 0.95)
                    font.pixelSize: dialog.sizes.bodySize
                }
                Rectangle {
                    objectName: "noticeDialogHighlight"
                    visible: dialog.highlight.trim().length > 0
                    width: Math.min(dialog.sizes.highlightMaxWidth, highlightRow.implicitWidth + 20)
                    height: highlightRow.implicitHeight + 14
                    radius: 12
                    color: Qt.rgba(0, 0, 0, 0.16)
                    Row {
                        id: highlightRow
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        AppIcon { name: "star"; size: dialog.sizes.highlightSize + 4; color: "#FFD54F" }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, dialog.sizes.highlightMaxWidth - 20 - dialog.sizes.highlightSize - 12)
                            text: qsTr(dialog.highlight.trim())
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: "white"
                            font.pixelSize: dialog.sizes.highlightSize
                            font.weight: Font.DemiBold
                        }
                    }
                }
                Rectangle {
                    objectName: "noticeDialogPoints"
                    width: texts.width
                    height: points.implicitHeight + 20
                    radius: 14
                    color: Qt.rgba(1, 1, 1, 0.12)
                    Column {
                        id: points
                        x: 12
                        y: 10
                        width: parent.width - 24
                        spacing: 8
                        Repeater {
                            model: dialog.bullets
                            delegate: Row {
                                id: pointRow
                                required property string modelData
                                width: points.width
                                spacing: 10
                                Rectangle {
                                    width: 20
                                    height: 20
                                    radius: 10
                                    color: Qt.rgba(1, 1, 1, 0.22)
                                    AppIcon { anchors.centerIn: parent; name: "check"; size: 14; color: "white" }
                                }
                                Text {
                                    width: parent.width - 30
                                    text: qsTr(pointRow.modelData)
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    color: "white"
                                    font.pixelSize: dialog.sizes.pointSize
                                }
                            }
                        }
                    }
                }
                Text {
                    objectName: "noticeDialogFootnote"
                    visible: dialog.sizes.showFootnote
                    width: texts.textWidth
                    text: qsTr(dialog.footer)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Qt.rgba(1, 1, 1, 0.82)
                    font.pixelSize: dialog.sizes.footnoteSize
                }
            }
        }

        Item {
            id: footer
            x: card.padding
            y: card.height - card.padding - height
            width: card.width - 2 * card.padding
            height: action.height + (dialog.compact ? 8 : 12)
            Button {
                id: action
                objectName: "noticeDialogButton"
                anchors.bottom: parent.bottom
                width: parent.width
                height: dialog.compact ? 40 : 48
                text: qsTr(dialog.buttonLabel)
                onClicked: dialog.finished(true)
                background: Rectangle {
                    radius: 14
                    color: action.down ? Qt.darker(dialog.gradientStart, 1.15) : dialog.gradientStart
                    border.width: 1
                    border.color: Qt.rgba(1, 1, 1, 0.28)
                }
                contentItem: Text {
                    text: action.text
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: dialog.sizes.buttonSize
                    font.weight: Font.Bold
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
