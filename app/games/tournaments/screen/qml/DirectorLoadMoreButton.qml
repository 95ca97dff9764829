import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// "Показать ещё …": disabled with a ring and "Загрузка…" while loading.
Rectangle {
    id: button
    property var palette: DirectorViews.palette(AppColors.dark)
    property bool loading: false
    property string label
    signal pressed()

    implicitWidth: row.implicitWidth + 32
    implicitHeight: 44
    radius: 14
    color: "transparent"
    border.color: button.palette.accent
    opacity: button.loading ? 0.7 : 1
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        AppIcon {
            visible: !button.loading
            name: "add"
            size: 18
            color: button.palette.accent
            anchors.verticalCenter: parent.verticalCenter
        }
        BusyIndicator {
            visible: button.loading
            running: button.loading
            width: 18
            height: 18
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "director-load-more-text"
            text: button.loading ? qsTr("Загрузка…") : button.label
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: button.palette.accent
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    MouseArea {
        objectName: "director-load-more-tap"
        anchors.fill: parent
        enabled: !button.loading
        cursorShape: button.loading ? Qt.ArrowCursor : Qt.PointingHandCursor
        onClicked: button.pressed()
    }
}
