pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui

// One taxonomy kind as a titled, horizontally scrolling row of pills; pills
// that name a category open it.
Column {
    id: carousel
    property string sectionKey
    property string carouselId
    property string title
    property string icon
    property var items: []
    property color kindColor: "#43C8E8"
    property color innerBackground: "transparent"
    property bool compact: false
    signal categorySelected(real categoryId, string name)

    objectName: carousel.sectionKey
    spacing: carousel.compact ? 6 : 8

    Row {
        spacing: 6
        AppIcon {
            name: carousel.icon
            size: 18
            color: carousel.kindColor
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: carousel.title
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 15
            font.weight: Font.Bold
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    ListView {
        id: list
        objectName: carousel.carouselId
        width: carousel.width
        height: carousel.compact ? 34 : 38
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: carousel.items
        delegate: Rectangle {
            id: pill
            required property var modelData
            required property int index
            readonly property bool tappable: pill.modelData.categoryId !== null && pill.modelData.categoryId !== undefined
            objectName: carousel.carouselId + "-pill-" + pill.index
            width: pillLabel.implicitWidth + 24
            height: list.height
            radius: height / 2
            color: pillArea.containsMouse ? Qt.alpha(carousel.kindColor, 0.22) : carousel.innerBackground
            border.width: 1
            border.color: Qt.alpha(carousel.kindColor, 0.5)
            Text {
                id: pillLabel
                anchors.centerIn: parent
                text: pill.modelData.label
                textFormat: Text.PlainText
                color: carousel.kindColor
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
            MouseArea {
                id: pillArea
                anchors.fill: parent
                enabled: pill.tappable
                hoverEnabled: pill.tappable
                cursorShape: pill.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: carousel.categorySelected(pill.modelData.categoryId, pill.modelData.label)
            }
        }
    }
}
