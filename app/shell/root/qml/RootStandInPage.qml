pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// Holds a tab's place until its own screen arrives: its title, the inputs
// the root hands to it, and buttons for the root links it receives. It
// scrolls, so a kept page shows that it kept its state.
Rectangle {
    id: page
    // title; inputs: lines describing what the root handed over; links:
    // [{ label, run }] for the root links; bottomPadding: the room the
    // floating bar takes on phones.
    property var outline: ({})
    readonly property string title: page.outline.title || ""
    readonly property var inputs: page.outline.inputs || []
    readonly property var links: page.outline.links || []
    readonly property real bottomPadding: page.outline.bottomPadding || 0

    color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground

    AppFlickable {
        id: flick
        objectName: "standInScroll"
        anchors.fill: parent
        contentHeight: content.implicitHeight + 48 + page.bottomPadding
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            x: 24
            y: 24
            width: flick.width - 48
            spacing: 10

            Text {
                objectName: "standInTitle"
                width: content.width
                text: page.title
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 24
                font.weight: Font.Black
                elide: Text.ElideRight
            }
            Repeater {
                model: page.inputs
                delegate: Text {
                    id: inputLine
                    required property var modelData
                    width: content.width
                    text: String(inputLine.modelData)
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                }
            }
            Flow {
                width: content.width
                spacing: 8
                Repeater {
                    model: page.links
                    delegate: Button {
                        id: linkButton
                        required property var modelData
                        text: linkButton.modelData.label
                        onClicked: {
                            const run = linkButton.modelData.run;
                            run();
                        }
                    }
                }
            }
        }
    }
}
