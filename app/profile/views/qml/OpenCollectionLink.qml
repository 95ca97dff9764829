import QtQuick
import Quorvinel.Core.Ui

// "Открыть коллекцию" with a forward arrow, at the start of its line.
FavoritesTapTarget {
    id: link
    objectName: "profile-favorites-open-collection"
    signal activated()

    borderRadius: 10
    tapAction: function() { link.activated(); }
    implicitWidth: row.implicitWidth + 16
    implicitHeight: 34
    Accessible.role: Accessible.Link
    Accessible.name: label.text

    Row {
        id: row
        x: 8
        y: (link.height - height) / 2
        spacing: 4
        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Открыть коллекцию")
            color: AppColors.primary
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "arrow_forward"
            size: 16
            color: AppColors.primary
        }
    }
}
