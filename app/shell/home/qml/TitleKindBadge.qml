import QtQuick
import Quorvinel.Core.Ui

// The coloured kind pill on a poster ("Movie", "Ova", "Full", "Anons"):
// `badgeStyle` is CatalogCards.kindBadge's map.
Item {
    id: badge
    property var badgeStyle: ({})
    property bool small: false
    property real maximumWidth: 200

    readonly property string label: badge.badgeStyle && badge.badgeStyle.label ? qsTr(badge.badgeStyle.label) : ""
    readonly property real sidePadding: badge.small ? 6 : 8

    objectName: "titleKindBadge"
    visible: badge.label.length > 0
    implicitWidth: Math.min(badge.maximumWidth, labelText.implicitWidth + 2 * badge.sidePadding)
    implicitHeight: labelText.implicitHeight + (badge.small ? 5 : 7)

    SoftShadow {
        anchors.fill: parent
        color: badge.badgeStyle.shadow !== undefined ? badge.badgeStyle.shadow : "black"
        shadowOpacity: 0.25
        blurRadius: 4
        cornerRadius: height / 2
        offsetY: 1
    }
    // Top-left to bottom-right, under the border.
    DiagonalGradientPainter {
        objectName: "titleKindBadgeFill"
        anchors.fill: parent
        radius: height / 2
        from: badge.badgeStyle.start !== undefined ? badge.badgeStyle.start : "gray"
        to: badge.badgeStyle.end !== undefined ? badge.badgeStyle.end : "gray"
    }
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: badge.badgeStyle.border !== undefined ? badge.badgeStyle.border : "transparent"
    }
    Text {
        id: labelText
        objectName: "titleKindBadgeLabel"
        x: badge.sidePadding
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, badge.width - 2 * badge.sidePadding)
        text: badge.label
        color: "white"
        // Fractional sizes: pixel sizes are whole, point sizes are not.
        font.pointSize: (badge.small ? 8.9 : 10.6) * 72
                        / (badge.Screen.logicalPixelDensity > 0 ? badge.Screen.logicalPixelDensity * 25.4 : 96)
        font.weight: Font.ExtraBold
        font.letterSpacing: 0.03
        lineHeight: 1.0
        elide: Text.ElideRight
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 6
        minimumPointSize: 5
        style: Text.Raised
        styleColor: Qt.rgba(0, 0, 0, 0.25)
    }
}
