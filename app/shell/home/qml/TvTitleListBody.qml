pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// The body the two TV title lists share: the back button, the heading, the
// grid of tiles with "Показать ещё", and the error text with retry and
// refresh.
FocusScope {
    id: body
    property var listState: null
    property string heading: ""
    property string subheading: ""
    property string keyPrefix: "tv-list"

    Column {
        id: head
        width: parent.width
        spacing: 6
        Row {
            spacing: 12
            Button {
                id: back
                objectName: body.keyPrefix + "-back"
                focus: true
                text: qsTr("Назад")
                onClicked: if (body.parent && body.parent.StackView.view) body.parent.StackView.view.pop()
            }
            Button {
                objectName: body.keyPrefix + "-refresh"
                text: qsTr("Обновить")
                onClicked: body.listState.refresh()
            }
        }
        Text {
            text: qsTr(body.heading)
            color: AppColors.surfaceForeground
            font.pixelSize: 26
            font.weight: Font.Black
        }
        Text {
            visible: body.subheading.length > 0
            text: qsTr(body.subheading)
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 15
        }
    }
    BusyIndicator {
        anchors.centerIn: parent
        visible: body.listState.loading
        running: body.listState.loading
    }
    Column {
        objectName: body.keyPrefix + "-error"
        anchors.centerIn: parent
        spacing: 12
        visible: !body.listState.loading && body.listState.errorText.length > 0
        Text {
            width: Math.min(body.width - 48, 640)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: body.listState.errorText
            color: AppColors.surfaceForeground
            font.pixelSize: 16
        }
        Button {
            anchors.horizontalCenter: parent.horizontalCenter
            objectName: body.keyPrefix + "-retry"
            text: qsTr("Повторить")
            onClicked: body.listState.refresh()
        }
    }
    GridView {
        id: grid
        objectName: body.keyPrefix + "-grid"
        anchors.top: head.bottom
        anchors.topMargin: 16
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: !body.listState.loading && body.listState.errorText.length === 0
        clip: true
        readonly property int columns: Math.max(2, Math.floor(width / 200))
        cellWidth: width / columns
        cellHeight: cellWidth * 1.5
        model: body.listState.titles
        delegate: Item {
            id: cell
            required property int index
            required property var modelData
            width: grid.cellWidth
            height: grid.cellHeight
            CatalogAnimeTile {
                anchors.fill: parent
                anchors.margins: 8
                anime: cell.modelData
                tapAction: function() { body.listState.openTitleAt(cell.index); }
            }
        }
        footer: Item {
            width: grid.width
            height: body.listState.hasMore || body.listState.loadingMore ? 72 : 0
            Button {
                objectName: body.keyPrefix + "-more"
                anchors.centerIn: parent
                visible: body.listState.hasMore && !body.listState.loadingMore
                text: qsTr("Показать ещё")
                onClicked: body.listState.showMore()
            }
            BusyIndicator {
                anchors.centerIn: parent
                visible: body.listState.loadingMore
                running: body.listState.loadingMore
            }
        }
    }
}
