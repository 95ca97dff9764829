pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Messages

// The search over one personal conversation, over the whole window: the
// field, then the rows found; a tapped row closes the page with its id.
// Made when first asked for; destroys itself once closed.
Popup {
    id: page
    objectName: "pmMessageSearchPage"

    property string hint
    property alias userId: search.userId
    property alias peerId: search.peerId

    signal chosen(double messageId)

    parent: Overlay.overlay
    width: parent ? parent.width : 480
    height: parent ? parent.height : 640
    padding: 0
    modal: true
    closePolicy: Popup.CloseOnEscape
    onOpened: field.forceActiveFocus()
    onClosed: page.destroy()

    background: Rectangle { color: AppColors.surface }

    PmMessageSearchState { id: search }

    Column {
        anchors.fill: parent
        Row {
            width: parent.width
            height: 56
            spacing: 4
            leftPadding: 4
            ToolButton {
                id: back
                objectName: "pmMessageSearchBack"
                anchors.verticalCenter: parent.verticalCenter
                contentItem: AppIcon { name: "arrow_back"; size: 22; color: AppColors.surfaceForeground }
                onClicked: page.close()
            }
            TextField {
                id: field
                objectName: "pmMessageSearchField"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - back.width - 16
                placeholderText: page.hint
                onTextChanged: search.setQuery(field.text)
            }
        }
        Item {
            width: parent.width
            height: parent.height - 56
            BusyIndicator {
                anchors.centerIn: parent
                running: visible
                visible: search.isLoading
            }
            Text {
                objectName: "pmMessageSearchNotice"
                anchors.centerIn: parent
                width: parent.width - 32
                visible: !search.isLoading && search.notice !== ""
                text: search.notice
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 14
                color: AppColors.surfaceForegroundVariant
            }
            ListView {
                anchors.fill: parent
                clip: true
                model: search.results
                delegate: ItemDelegate {
                    id: row
                    required property var modelData
                    required property int index
                    objectName: "pmMessageSearchRow" + row.index
                    width: ListView.view.width
                    contentItem: Column {
                        spacing: 2
                        Text {
                            width: parent.width
                            text: row.modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: AppColors.surfaceForeground
                        }
                        Text {
                            width: parent.width
                            text: row.modelData.preview
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            maximumLineCount: 2
                            font.pixelSize: 13
                            color: AppColors.surfaceForegroundVariant
                        }
                    }
                    onClicked: {
                        const id = search.chosenId(row.modelData.id)
                        page.close()
                        if (id > 0)
                            page.chosen(id)
                    }
                }
            }
        }
    }
}
