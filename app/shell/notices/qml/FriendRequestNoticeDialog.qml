import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Images
import Quorvinel.Core.Ui

// The prompt for a received friend request: "Да" accepts, "Нет" rejects;
// "Решить позже", the back key and a tap outside put the answer off ("").
Item {
    id: prompt
    objectName: "friendRequestPrompt"

    property string name
    property string avatar
    property string title
    property string body
    readonly property string shownName: prompt.name.trim()
    // The given title and message are translated too: a notice often
    // carries one of the app's own texts.
    readonly property string shownTitle: prompt.title.trim() !== "" ? qsTr(prompt.title) : qsTr("Новая заявка в друзья")
    readonly property string shownBody: prompt.body.trim() !== ""
                                        ? qsTr(prompt.body)
                                        : AppTexts.fill(qsTr("{name} хочет добавить вас в друзья. Принять заявку?"),
                                                        { name: prompt.name })
    readonly property string initial: prompt.shownName !== "" ? prompt.shownName.charAt(0).toUpperCase() : "?"
    property bool answeredOnce: false

    signal answered(string action)

    function answer(action) {
        if (prompt.answeredOnce) return;
        prompt.answeredOnce = true;
        prompt.answered(action);
    }

    anchors.fill: parent
    focus: true
    Keys.onEscapePressed: prompt.answer("")
    Keys.onBackPressed: prompt.answer("")
    Component.onCompleted: prompt.forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        color: "#99000000"
        MouseArea {
            objectName: "friendRequestPromptOutside"
            anchors.fill: parent
            onClicked: prompt.answer("")
        }
    }

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: Math.min(420, prompt.width - 48)
        height: column.implicitHeight + 40
        radius: 24
        color: AppColors.dialog

        MouseArea { anchors.fill: parent }

        ToolButton {
            objectName: "friendRequestLater"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 6
            contentItem: AppIcon { name: "close"; size: 20; color: AppColors.surfaceForegroundVariant }
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Решить позже")
            onClicked: prompt.answer("")
        }

        Column {
            id: column
            x: 20
            y: 24
            width: card.width - 40
            spacing: 12

            Rectangle {
                objectName: "friendRequestAvatarRing"
                width: 76
                height: 76
                radius: 38
                anchors.horizontalCenter: parent.horizontalCenter
                gradient: Gradient {
                    GradientStop { position: 0; color: AppColors.primary }
                    GradientStop { position: 1; color: AppColors.secondaryContainer }
                }
                // The initial on its disc, covered by the picture once it is
                // there; the picture is cut to the circle.
                Rectangle {
                    anchors.centerIn: parent
                    width: 68
                    height: 68
                    radius: 34
                    color: AppColors.primaryContainer
                    Text {
                        objectName: "friendRequestInitial"
                        anchors.centerIn: parent
                        text: prompt.initial
                        color: AppColors.surfaceForeground
                        font.pixelSize: 28
                        font.weight: Font.Bold
                        textFormat: Text.PlainText
                    }
                }
                RoundAppImage {
                    objectName: "friendRequestPhoto"
                    anchors.centerIn: parent
                    radius: 34
                    source: prompt.avatar.trim()
                    backgroundColor: "transparent"
                }
            }
            Text {
                objectName: "friendRequestTitle"
                width: column.width
                text: prompt.shownTitle
                color: AppColors.surfaceForeground
                font.pixelSize: 19
                font.weight: Font.Bold
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            Text {
                objectName: "friendRequestMessage"
                width: column.width
                text: prompt.shownBody
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 14
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            Rectangle {
                width: column.width
                height: nameColumn.implicitHeight + 20
                radius: 14
                color: Qt.rgba(AppColors.surfaceNeutral.r, AppColors.surfaceNeutral.g, AppColors.surfaceNeutral.b, 0.6)
                Column {
                    id: nameColumn
                    x: 12
                    y: 10
                    width: parent.width - 24
                    spacing: 2
                    Text {
                        width: parent.width
                        text: prompt.name
                        color: AppColors.surfaceForeground
                        font.pixelSize: 15
                        font.weight: Font.Bold
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                    }
                    Text {
                        width: parent.width
                        text: qsTr("Выберите действие для этой заявки")
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                    }
                }
            }
            // Anchored, not a Row: both halves keep their place while the
            // card still takes its width.
            Item {
                width: column.width
                height: rejectButton.implicitHeight
                Button {
                    id: rejectButton
                    objectName: "friendRequestReject"
                    anchors.left: parent.left
                    width: (parent.width - 10) / 2
                    flat: true
                    contentItem: Item {
                        implicitWidth: children[0].implicitWidth
                        implicitHeight: children[0].implicitHeight
                        Row {
                            anchors.centerIn: parent
                            spacing: 6
                            AppIcon { name: "close"; size: 18; color: AppColors.surfaceForeground; anchors.verticalCenter: parent.verticalCenter }
                            Text { text: qsTr("Нет"); color: AppColors.surfaceForeground; font.pixelSize: 15; anchors.verticalCenter: parent.verticalCenter }
                        }
                    }
                    onClicked: prompt.answer("reject")
                }
                Button {
                    objectName: "friendRequestAccept"
                    anchors.right: parent.right
                    width: (parent.width - 10) / 2
                    highlighted: true
                    contentItem: Item {
                        implicitWidth: children[0].implicitWidth
                        implicitHeight: children[0].implicitHeight
                        Row {
                            anchors.centerIn: parent
                            spacing: 6
                            AppIcon { name: "check"; size: 18; color: AppColors.primaryForeground; anchors.verticalCenter: parent.verticalCenter }
                            Text { text: qsTr("Да"); color: AppColors.primaryForeground; font.pixelSize: 15; anchors.verticalCenter: parent.verticalCenter }
                        }
                    }
                    onClicked: prompt.answer("accept")
                }
            }
        }
    }
}
