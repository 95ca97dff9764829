import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// The title's description: whole when short, else folded to five lines that
// fade into the page, with the button that opens and closes it.
Column {
    id: block
    objectName: "anime-description-block"
    property string text
    property bool expanded: false
    property color accentColor: "#4A90FF"
    readonly property string shownText: block.text.trim()
    readonly property bool folds: TitleInfoRules.descriptionFolds(block.text)

    spacing: 4

    Text {
        objectName: "anime-description-empty"
        visible: block.shownText === ""
        width: block.width
        text: qsTr("Описание скоро будет")
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: 15
        wrapMode: Text.Wrap
    }
    Item {
        visible: block.shownText !== ""
        width: block.width
        height: body.height
        Text {
            id: body
            objectName: "animeInfoDescription"
            width: parent.width
            text: qsTr(block.shownText)
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 15
            lineHeight: 1.3
            wrapMode: Text.Wrap
            maximumLineCount: block.folds && !block.expanded ? 5 : 100000
            elide: block.folds && !block.expanded ? Text.ElideRight : Text.ElideNone
        }
        Rectangle {
            visible: block.folds && !block.expanded
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 40
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.alpha(AppColors.pageBackground, 0) }
                GradientStop { position: 1; color: AppColors.pageBackground }
            }
        }
    }
    AbstractButton {
        id: toggle
        objectName: "anime-description-toggle"
        visible: block.shownText !== "" && block.folds
        anchors.horizontalCenter: parent.horizontalCenter
        implicitWidth: toggle.contentItem.implicitWidth + 24
        implicitHeight: 34
        text: block.expanded ? qsTr("Скрыть описание") : qsTr("Читать описание")
        hoverEnabled: true
        onClicked: block.expanded = !block.expanded
        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
        background: Rectangle {
            radius: 17
            color: toggle.hovered ? Qt.alpha(block.accentColor, 0.12) : "transparent"
        }
        contentItem: Text {
            text: toggle.text
            color: block.accentColor
            font.pixelSize: 14
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}
