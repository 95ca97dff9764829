pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui

// The two favourites tabs as equal chips in a rounded frame: "Аниме" and
// "Герои", each with its count; a tap asks for its tab, shown or not.
Rectangle {
    id: tabs
    objectName: "profile-favorites-tab-switch"
    property string tab: "anime"
    property var titleCount: 0
    property var characterCount: 0
    property bool tv: false
    signal selected(string tab)
    signal targetFocused(Item target)

    implicitHeight: 40
    radius: 14
    color: Qt.rgba(AppColors.surfaceNeutral.r, AppColors.surfaceNeutral.g, AppColors.surfaceNeutral.b,
                   AppColors.dark ? 0.45 : 0.65)

    Row {
        x: 3
        y: 3
        spacing: 3
        Repeater {
            model: [
                { key: "anime", label: "Аниме", icon: "movie", count: tabs.titleCount },
                { key: "characters", label: "Герои", icon: "face", count: tabs.characterCount }
            ]
            delegate: FavoritesTapTarget {
                id: chip
                required property var modelData
                readonly property bool shown: tabs.tab === chip.modelData.key
                objectName: "profile-favorites-tab-" + chip.modelData.key
                width: (tabs.width - 9) / 2
                height: tabs.height - 6
                borderRadius: 11
                tv: tabs.tv
                tapAction: function() { tabs.selected(chip.modelData.key); }
                onTargetFocused: (target) => tabs.targetFocused(target)
                Accessible.role: Accessible.PageTab
                Accessible.name: chipText.text
                Accessible.checked: chip.shown
                Rectangle {
                    width: chip.width
                    height: chip.height
                    radius: 11
                    color: chip.shown ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.22)
                                      : "transparent"
                    Behavior on color { ColorAnimation { duration: 160 } }
                    Row {
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, parent.width - 12)
                        spacing: 6
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: chip.modelData.icon
                            size: 16
                            color: chip.shown ? AppColors.primary : AppColors.surfaceForegroundVariant
                        }
                        Text {
                            id: chipText
                            objectName: "profile-favorites-tab-text-" + chip.modelData.key
                            width: Math.min(implicitWidth, chip.width - 34)
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr(chip.modelData.label) + "  " + chip.modelData.count
                            color: chip.shown ? AppColors.surfaceForeground : AppColors.surfaceForegroundVariant
                            font.pixelSize: 13
                            font.weight: chip.shown ? Font.Bold : Font.Normal
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }
    }
}
