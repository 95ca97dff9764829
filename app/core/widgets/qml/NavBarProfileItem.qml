import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// The navigation bar's profile entry: the signed-in user's decorated avatar
// with a level pill, and the label unless compact.
Item {
    id: item
    required property string label
    property string photoUrl
    property string framePath
    property string decorationAvatarPath
    property string userName
    property int level: 1
    property string levelTitle: qsTr("Уровень профиля")
    property real avatarSize: 34
    property bool selected: false
    property bool compact: false
    signal tapped()

    readonly property real availableWidth: item.width, AppWidgets.availableWidth(item)
    readonly property var metrics: AppWidgets.navBarProfileItemMetrics(item.avatarSize, item.framePath.trim() !== "",
                                                                       item.compact, item.availableWidth)
    readonly property color tint: item.selected ? AppColors.primary : Qt.alpha(AppColors.surfaceForegroundVariant, 0.92)

    implicitWidth: Math.max(box.width, labelText.visible ? labelText.implicitWidth : 0)
    implicitHeight: item.metrics.height

    activeFocusOnTab: true
    Accessible.role: Accessible.PageTab
    Accessible.name: qsTr(item.label)
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            item.tapped();
            event.accepted = true;
        }
    }

    Rectangle {
        objectName: "navBarProfileItemInk"
        anchors.fill: parent
        radius: 26
        color: mouse.pressed ? Qt.alpha(AppColors.primary, 0.12)
                             : (mouse.containsMouse ? Qt.alpha(AppColors.primary, 0.06) : "transparent")
        Behavior on color { ColorAnimation { duration: 200 } }
        FocusRing { shown: item.activeFocus }
    }

    Item {
        id: box
        objectName: "navBarProfileItemBox"
        anchors.horizontalCenter: parent.horizontalCenter
        width: item.metrics.boxWidth
        height: item.metrics.boxHeight

        UserAvatarView {
            objectName: "navBarProfileItemAvatar"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            name: item.userName
            photoUrl: item.photoUrl
            decorationAvatarPath: item.decorationAvatarPath
            framePath: item.framePath
            radius: item.avatarSize / 2
            frameExtra: item.metrics.frameExtra
            backgroundColor: Qt.alpha(AppColors.primary, item.selected ? 0.2 : 0.14)
            letterColor: AppColors.primary
            visibilityMargin: 24
            animate: true
        }

        SoftShadow {
            objectName: "navBarProfileItemLevelShadow"
            x: pill.x
            y: pill.y
            width: pill.width
            height: pill.height
            cornerRadius: pill.radius
            blurRadius: 6
            shadowOpacity: AppColors.dark ? 0.22 : 0.1
            offsetY: 2
        }
        Rectangle {
            id: pill
            objectName: "navBarProfileItemLevel"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 2
            width: pillRow.implicitWidth + 10
            height: pillRow.implicitHeight + 4
            radius: 9
            color: AppColors.dark ? "#101826" : "#FFFFFF"
            border.width: 1
            border.color: Qt.alpha(AppColors.primary, 0.45)
            Row {
                id: pillRow
                anchors.centerIn: parent
                spacing: 2
                Text {
                    anchors.baseline: levelText.baseline
                    textFormat: Text.PlainText
                    text: qsTr("LVL")
                    color: AppColors.primaryText
                    font.pixelSize: item.metrics.lvlSize
                    font.weight: Font.Black
                    lineHeight: 0.9
                }
                Text {
                    id: levelText
                    objectName: "navBarProfileItemLevelNumber"
                    textFormat: Text.PlainText
                    text: String(item.level)
                    color: AppColors.surfaceForeground
                    font.pixelSize: item.metrics.levelSize
                    font.weight: Font.Black
                    lineHeight: 0.9
                }
            }
        }
    }

    Text {
        id: labelText
        objectName: "navBarProfileItemLabel"
        visible: !item.compact
        anchors.top: box.bottom
        anchors.topMargin: 1
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, item.width)
        textFormat: Text.PlainText
        text: qsTr(item.label)
        elide: Text.ElideRight
        maximumLineCount: 1
        horizontalAlignment: Text.AlignHCenter
        color: item.tint
        font.pixelSize: item.metrics.labelSize
        font.weight: item.selected ? Font.Black : Font.ExtraBold
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: item.tapped()
        ToolTip.visible: mouse.containsMouse
        ToolTip.text: AppWidgets.navBarProfileTooltip(item.levelTitle, item.level)
    }
}
