pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Social.SupportBoard

// One announcement or information card: picture and texts in a row from
// 320 px (the picture at the right when the card asks for it), the picture
// on top below that. The card and its button open the link when there is one.
FocusableTapCard {
    id: view
    property var card: ({})
    // "announcement" or "info".
    property string mode: "announcement"
    // Runs on a tap; null when the card has no link.
    property var openAction: null

    readonly property var layout: SupportBoardRules.layout(view.card.style || "", view.card.layout || "", view.width)
    readonly property bool compact: view.layout.compact === true
    readonly property bool highlight: view.layout.highlight === true
    readonly property bool row: view.layout.row === true
    readonly property bool imageRight: view.layout.imageRight === true
    readonly property var parsedAccent: SupportBoardRules.accent(view.card.accentColor || "")
    readonly property color accent: view.parsedAccent !== undefined
                                    ? view.parsedAccent
                                    : (view.mode === "info" ? AppColors.secondary : AppColors.primary)
    readonly property string modeIcon: view.mode === "info" ? "info" : "campaign"
    readonly property real gap: 14
    readonly property real inner: 14
    readonly property real pictureWidth: view.row ? view.layout.pictureWidth : view.width - 2 * view.inner
    readonly property real pictureHeight: view.layout.pictureHeight
    readonly property real textWidth: view.row ? view.width - 2 * view.inner - view.pictureWidth - view.gap
                                               : view.width - 2 * view.inner

    implicitHeight: view.row ? Math.max(view.pictureHeight, texts.implicitHeight) + 2 * view.inner
                             : view.pictureHeight + view.gap + texts.implicitHeight + 2 * view.inner
    borderRadius: 20
    tapAction: view.openAction

    // The tint runs diagonally, from the accent at the top-left corner to the
    // surface at the bottom-right one.
    DiagonalGradientPainter {
        objectName: "supportBoardCardTint"
        width: view.width
        height: view.height
        radius: 20
        from: Qt.tint(AppColors.surface, Qt.alpha(view.accent, view.highlight ? 0.3 : 0.14))
        to: AppColors.surface
    }
    Rectangle {
        objectName: "supportBoardCardBox"
        width: view.width
        height: view.height
        radius: 20
        color: "transparent"
        border.width: view.highlight ? 1.6 : 1
        border.color: Qt.alpha(view.accent, view.highlight ? 0.85 : 0.38)
    }

    Rectangle {
        id: picture
        objectName: "supportBoardCardPicture"
        x: !view.row ? view.inner
                     : (view.imageRight ? view.width - view.inner - view.pictureWidth : view.inner)
        y: view.inner
        width: view.pictureWidth
        height: view.pictureHeight
        radius: 16
        color: Qt.alpha(view.accent, 0.16)
        RoundedClip {
            anchors.fill: parent
            radius: 16
            SupportBoardImage {
                id: image
                anchors.fill: parent
                source: view.card.image || ""
                fillMode: Image.PreserveAspectCrop
            }
            // No picture: the mode's icon; a picture that fails: a broken one.
            Rectangle {
                anchors.fill: parent
                visible: image.failed
                color: Qt.alpha(view.accent, 0.16)
                AppIcon {
                    objectName: "supportBoardCardIcon"
                    anchors.centerIn: parent
                    name: image.resolved === "" ? view.modeIcon : "broken_image"
                    size: Math.min(40, parent.height / 2)
                    color: view.accent
                }
            }
        }
    }

    Column {
        id: texts
        x: !view.row ? view.inner
                     : (view.imageRight ? view.inner : view.inner + view.pictureWidth + view.gap)
        y: view.row ? view.inner : view.inner + view.pictureHeight + view.gap
        width: view.textWidth
        spacing: 8

        Rectangle {
            objectName: "supportBoardCardBadge"
            visible: (view.card.badge || "") !== ""
            width: badgeText.implicitWidth + 16
            height: 24
            radius: 12
            color: Qt.alpha(view.accent, 0.18)
            Text {
                id: badgeText
                anchors.centerIn: parent
                text: qsTr(view.card.badge || "")
                textFormat: Text.PlainText
                color: view.accent
                font.pixelSize: 12
                font.weight: Font.Bold
            }
        }
        Text {
            objectName: "supportBoardCardTitle"
            width: texts.width
            text: qsTr(view.card.title || "")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.surfaceForeground
            font.pixelSize: view.compact ? 15 : 17
            font.weight: Font.Bold
        }
        Text {
            objectName: "supportBoardCardText"
            visible: (view.card.text || "") !== ""
            width: texts.width
            text: qsTr(view.card.text || "")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 14
            lineHeight: 1.15
        }
        Text {
            objectName: "supportBoardCardFooter"
            visible: (view.card.footer || "") !== ""
            width: texts.width
            text: qsTr(view.card.footer || "")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 12
        }
        Button {
            objectName: "supportBoardCardButton"
            visible: view.openAction !== null
            flat: true
            leftPadding: 12
            rightPadding: 14
            contentItem: Row {
                spacing: 6
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "open_in_new"
                    size: 18
                    color: AppColors.primaryText
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: (view.card.linkLabel || "") !== "" ? qsTr(view.card.linkLabel) : qsTr("Открыть в браузере")
                    textFormat: Text.PlainText
                    color: AppColors.primaryText
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
            }
            onClicked: view.activate()
        }
    }
}
