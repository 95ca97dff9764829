pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Messages.Hub

// The full-screen search page of a search delegate: the back button, the
// field, "Очистить" while the field holds anything, and the results view of
// the delegate. It closes with what the user picked, or with nothing.
Page {
    id: page
    required property SearchDelegate delegate
    signal closed(var result)

    function finish(result) {
        page.closed(result);
        if (page.StackView.view) page.StackView.view.pop();
    }

    objectName: "searchPage"
    background: Rectangle { color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground }
    Component.onCompleted: field.forceActiveFocus()

    header: Rectangle {
        height: 60
        color: AppColors.surface
        HubIconButton {
            id: back
            objectName: "searchBackButton"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            glyph: "arrow_back"
            tip: qsTr("Назад")
            onClicked: page.finish(null)
        }
        TextField {
            id: field
            objectName: "searchField"
            anchors.left: back.right
            anchors.leftMargin: 8
            // From the condition the button shows by: the page is made hidden.
            anchors.right: page.delegate.query !== "" ? clear.left : parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            placeholderText: page.delegate.fieldLabel
            color: AppColors.surfaceForeground
            background: null
            font.pixelSize: 16
            inputMethodHints: Qt.ImhNoPredictiveText
            text: page.delegate.query
            onTextEdited: page.delegate.query = field.text
            onAccepted: page.delegate.submit()
        }
        HubIconButton {
            id: clear
            objectName: "searchClearButton"
            visible: page.delegate.query !== ""
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            glyph: "clear"
            tip: qsTr("Очистить")
            onClicked: page.delegate.query = ""
        }
    }

    Text {
        objectName: "searchNotice"
        visible: page.delegate.viewState !== "loading" && page.delegate.viewState !== "list"
        anchors.fill: parent
        anchors.margins: 16
        text: page.delegate.notice
        textFormat: Text.PlainText
        color: AppColors.surfaceForegroundVariant
        wrapMode: Text.WordWrap
    }
    AppBusyIndicator {
        objectName: "searchProgress"
        visible: page.delegate.viewState === "loading"
        running: visible
        anchors.centerIn: parent
    }
    AppListView {
        id: results
        objectName: "searchResults"
        visible: page.delegate.viewState === "list"
        anchors.fill: parent
        model: page.delegate.rows
        delegate: ItemDelegate {
            id: row
            required property var modelData
            required property int index
            objectName: "searchRow-" + row.index
            width: results.width
            height: 68
            onClicked: page.finish(page.delegate.resultAt(row.index))
            Item {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                // The plain framed avatar: a search knows nothing of the
                // users' online state.
                UserAvatarView {
                    id: rowAvatar
                    objectName: "searchRowAvatar-" + row.index
                    visible: page.delegate.userRows
                    x: -(rowAvatar.width - 2 * rowAvatar.radius) / 2
                    anchors.verticalCenter: parent.verticalCenter
                    radius: 20
                    name: row.modelData.name || ""
                    photoUrl: row.modelData.avatarUrl || ""
                    framePath: row.modelData.framePath || ""
                    decorationAvatarPath: row.modelData.decorPath || ""
                }
                Column {
                    objectName: "searchRowTexts-" + row.index
                    anchors.left: parent.left
                    anchors.leftMargin: page.delegate.userRows ? 2 * rowAvatar.radius + 12 : 0
                    anchors.right: page.delegate.canPin ? pin.left : parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        width: parent.width
                        text: row.modelData.title
                        textFormat: Text.PlainText
                        color: AppColors.surfaceForeground
                        font.weight: Font.Bold
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Text {
                        width: parent.width
                        text: row.modelData.subtitle
                        textFormat: Text.PlainText
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 13
                        elide: Text.ElideRight
                        wrapMode: Text.Wrap
                        maximumLineCount: page.delegate.userRows ? 1 : 2
                    }
                }
                Button {
                    id: pin
                    objectName: "searchPinButton-" + row.index
                    visible: page.delegate.canPin
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    flat: true
                    icon.name: "push_pin"
                    // The hub's pin action toggles: on a pinned user it
                    // unpins, and the button says so.
                    text: row.modelData.pinned === true ? qsTr("Открепить") : qsTr("Закрепить")
                    onClicked: page.delegate.pinAt(row.index)
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Qt.alpha(AppColors.outlineVariant, 0.5)
            }
        }
    }
}
