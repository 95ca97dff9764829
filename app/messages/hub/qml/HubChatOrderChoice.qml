pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Messages.Hub

// Where new messages of a chat appear: the heading, with `withHint` its
// explanation, and two segments over the full width, always exactly one of
// them chosen.
Column {
    id: section
    required property MessagesHubScreenState hub
    property bool withHint: false
    readonly property var segments: [{ value: "bottom", label: qsTr("Внизу") }, { value: "top", label: qsTr("Вверху") }]
    spacing: 8

    Text {
        text: qsTr("Новые сообщения в чатах")
        color: AppColors.surfaceForeground
        font.pixelSize: 13
        font.weight: Font.Bold
    }
    Text {
        visible: section.withHint
        width: section.width
        text: qsTr("Выберите, где показывать новые сообщения: сверху или снизу. Настройка применяется и к ЛС, и к беседам.")
        wrapMode: Text.Wrap
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: 12
    }
    Rectangle {
        id: choice
        objectName: "chatOrderChoice"
        width: section.width
        height: 40
        radius: 12
        color: "transparent"
        border.width: 1
        border.color: AppColors.outline
        Row {
            anchors.fill: parent
            anchors.margins: 2
            Repeater {
                model: section.segments
                Rectangle {
                    id: segment
                    required property var modelData
                    readonly property bool selected: AppSettings.chatMessageOrder === segment.modelData.value
                    objectName: "chatOrderSegment-" + segment.modelData.value
                    width: (choice.width - 4) / 2
                    height: choice.height - 4
                    radius: 10
                    color: segment.selected ? Qt.alpha(AppColors.primary, 0.18) : "transparent"
                    Text {
                        anchors.centerIn: parent
                        text: segment.modelData.label
                        color: segment.selected ? AppColors.primaryText : AppColors.surfaceForeground
                        font.pixelSize: 13
                        font.weight: segment.selected ? Font.Bold : Font.Normal
                    }
                    TapHandler {
                        onTapped: section.hub.chooseChatMessageOrder(segment.modelData.value)
                    }
                }
            }
        }
    }
}
