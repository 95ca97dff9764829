pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui

// The guest's bottom bar: four destinations on a rounded translucent panel;
// labels only when not compact. Home stands for the tabs a guest has no
// destination for.
Item {
    id: bar
    property bool compact: false
    property int selectedIndex: 0
    property Item blurSource: null
    signal tabTapped(int index)

    readonly property bool dark: AppColors.dark
    readonly property bool backdrop: panel.AppScopes.hasAppBackdrop
    readonly property var destinations: [
        { label: qsTrId("nav_home"), icon: "movie", selectedIcon: "movie" },
        { label: qsTrId("nav_schedule"), icon: "calendar_month", selectedIcon: "calendar_month" },
        { label: qsTrId("nav_my_list"), icon: "favorite_border", selectedIcon: "favorite" },
        { label: qsTrId("nav_profile"), icon: "person_outline", selectedIcon: "person" }
    ]

    SoftShadow {
        anchors.fill: panel
        cornerRadius: panel.radius
        offsetY: 12
        blurRadius: 28
        shadowOpacity: bar.dark ? 0.28 : 0.10
    }

    BlurredBehind {
        objectName: "guestNavBarBlur"
        anchors.fill: panel
        tracked: bar
        source: bar.blurSource
        radius: panel.radius
        // Sigma 18.
        blurRadius: 54
    }

    Rectangle {
        id: panel
        objectName: "mobile-root-navigation-panel"
        anchors.fill: parent
        radius: 28
        color: bar.backdrop ? Qt.alpha(AppColors.surface, bar.dark ? 0.70 : 0.76)
                            : (bar.dark ? Qt.rgba(12 / 255, 24 / 255, 42 / 255, 0.84) : Qt.rgba(1, 1, 1, 0.90))
        border.width: 1
        border.color: bar.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.alpha(AppColors.outline, 0.70)

        Row {
            anchors.fill: parent
            anchors.margins: 4
            Repeater {
                model: bar.destinations
                delegate: Item {
                    id: entry
                    required property var modelData
                    required property int index
                    readonly property bool selected: bar.selectedIndex === entry.index
                    objectName: "guestNavDestination" + entry.index
                    width: (panel.width - 8) / bar.destinations.length
                    height: panel.height - 8
                    activeFocusOnTab: true
                    Accessible.role: Accessible.PageTab
                    Accessible.name: entry.modelData.label
                    Keys.onPressed: event => {
                        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                            bar.tabTapped(entry.index);
                            event.accepted = true;
                        }
                    }

                    Column {
                        anchors.centerIn: parent
                        spacing: 4
                        Rectangle {
                            id: indicator
                            objectName: "guestNavIndicator" + entry.index
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: bar.compact ? 52 : 60
                            height: 30
                            radius: 15
                            color: entry.selected ? Qt.alpha(AppColors.primary, bar.dark ? 0.24 : 0.18)
                                                  : (mouse.containsMouse ? Qt.alpha(AppColors.primary, 0.08) : "transparent")
                            Behavior on color { ColorAnimation { duration: 200 } }
                            AppIcon {
                                anchors.centerIn: parent
                                name: entry.selected ? entry.modelData.selectedIcon : entry.modelData.icon
                                size: 23
                                color: entry.selected ? AppColors.primaryText : AppColors.surfaceForegroundVariant
                            }
                            FocusRing { shown: entry.activeFocus }
                        }
                        Text {
                            objectName: "guestNavLabel" + entry.index
                            visible: !bar.compact
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: Math.min(implicitWidth, entry.width - 4)
                            text: entry.modelData.label
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: entry.selected ? AppColors.surfaceForeground : AppColors.surfaceForegroundVariant
                            font.pixelSize: 11
                            font.weight: entry.selected ? Font.Black : Font.DemiBold
                        }
                    }
                    MouseArea {
                        id: mouse
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: bar.tabTapped(entry.index)
                    }
                }
            }
        }
    }
}
