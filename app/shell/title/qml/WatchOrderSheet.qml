pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// "Порядок просмотра": the franchise in the editors' order; a tappable row
// closes the sheet and opens that title a moment later.
TitleBottomSheet {
    id: sheet
    objectName: "anime-watch-order-sheet"
    property var rows: []
    property color accentColor: "#4A90FF"
    readonly property bool empty: sheet.rows.length === 0
    signal rowPicked(int index)

    maxHeightFraction: 0.82
    backdropBarrierColor: Qt.rgba(0, 0, 0, AppColors.dark ? 0.46 : 0.32)
    contentHeight: header.height + 12 + (sheet.empty ? emptyState.implicitHeight + 48 : list.contentHeight + 22)

    Item {
        id: header
        x: 16
        width: parent.width - 32
        height: 48
        Rectangle {
            id: tile
            width: 42
            height: 42
            radius: 12
            color: Qt.alpha(sheet.accentColor, 0.16)
            AppIcon {
                anchors.centerIn: parent
                name: "history"
                size: 22
                color: sheet.accentColor
            }
        }
        Column {
            anchors.left: tile.right
            anchors.leftMargin: 12
            anchors.right: close.left
            anchors.rightMargin: 8
            anchors.verticalCenter: tile.verticalCenter
            spacing: 2
            Text {
                width: parent.width
                text: qsTr("Порядок просмотра")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: AppColors.surfaceForeground
                font.pixelSize: 17
                font.weight: Font.Bold
            }
            Text {
                width: parent.width
                text: sheet.empty ? qsTr("Для этого тайтла список пока не заполнен")
                                  : qsTr("Порядок и связанные тайтлы франшизы")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 13
            }
        }
        SheetCloseButton {
            id: close
            objectName: "anime-watch-order-close"
            anchors.right: parent.right
            anchors.verticalCenter: tile.verticalCenter
            color: AppColors.surfaceForeground
            onClicked: sheet.close()
        }
    }

    Column {
        id: emptyState
        objectName: "anime-watch-order-empty"
        visible: sheet.empty
        anchors.centerIn: parent
        anchors.verticalCenterOffset: header.height / 2
        width: parent.width - 64
        spacing: 8
        Rectangle {
            width: 56
            height: 56
            radius: 28
            anchors.horizontalCenter: parent.horizontalCenter
            color: Qt.alpha(sheet.accentColor, 0.16)
            AppIcon {
                anchors.centerIn: parent
                name: "history_toggle_off"
                size: 28
                color: sheet.accentColor
            }
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("Хронология пока не добавлена")
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 15
            font.weight: Font.Bold
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("Когда её заполнят на сайте, она появится здесь.")
            textFormat: Text.PlainText
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 13
        }
    }

    ListView {
        id: list
        visible: !sheet.empty
        anchors.fill: parent
        anchors.topMargin: header.height + 12
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        topMargin: 4
        bottomMargin: 18
        spacing: 8
        clip: true
        model: sheet.rows
        boundsBehavior: Flickable.StopAtBounds
        delegate: WatchOrderRow {
            required property var modelData
            required property int index
            objectName: "anime-watch-order-row-" + index
            width: ListView.view.width
            model: modelData
            accentColor: sheet.accentColor
            onPicked: {
                const picked = index;
                sheet.close();
                sheet.rowPicked(picked);
            }
        }
    }
}
