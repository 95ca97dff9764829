pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui

// The two download settings and the clear-all button: the quality of new
// downloads as four chips, the offline data cache switch. Both write
// AppSettings at once; the card follows its changes.
Rectangle {
    id: card
    objectName: "download-settings-card"
    // Under the heading: the players' cache size line.
    property string cacheLine: ""
    property bool clearEnabled: true
    property bool showClearButton: true
    signal clearAllRequested()

    readonly property var qualities: ["1080", "720", "480", "360"]
    implicitHeight: column.implicitHeight + 32
    radius: 22
    color: AppColors.card
    border.width: 1
    border.color: AppColors.outlineVariant

    Column {
        id: column
        x: 16
        y: 16
        width: card.width - 32
        spacing: 12

        Item {
            width: parent.width
            height: 44
            Rectangle {
                id: glyph
                width: 40
                height: 40
                radius: 12
                anchors.verticalCenter: parent.verticalCenter
                color: Qt.alpha(AppColors.primary, 0.14)
                AppIcon { anchors.centerIn: parent; name: "settings"; size: 22; color: AppColors.primaryText }
            }
            Column {
                anchors.left: glyph.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    width: parent.width
                    text: qsTrId("download_settings")
                    color: AppColors.surfaceForeground
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "download-settings-cache-line"
                    width: parent.width
                    visible: card.cacheLine.length > 0
                    text: card.cacheLine
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 12
                    elide: Text.ElideRight
                }
            }
        }

        Text {
            width: parent.width
            text: qsTrId("offline_download_quality")
            color: AppColors.surfaceForeground
            font.pixelSize: 14
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
        Flow {
            width: parent.width
            spacing: 8
            Repeater {
                model: card.qualities
                delegate: FocusableTapCard {
                    id: chip
                    required property string modelData
                    readonly property bool selected: AppSettings.downloadQuality === chip.modelData
                    objectName: "download-quality-" + chip.modelData
                    width: chipText.implicitWidth + 32
                    height: 36
                    borderRadius: 18
                    autofocus: false
                    tapAction: () => { AppSettings.downloadQuality = chip.modelData; }
                    Rectangle {
                        anchors.fill: parent
                        radius: 18
                        color: chip.selected ? Qt.alpha(AppColors.primary, 0.16) : "transparent"
                        border.width: 1
                        border.color: chip.selected ? AppColors.primary : AppColors.outlineVariant
                        Behavior on color { ColorAnimation { duration: 150 } }
                        Row {
                            anchors.centerIn: parent
                            spacing: 4
                            AppIcon {
                                visible: chip.selected
                                anchors.verticalCenter: parent.verticalCenter
                                name: "check"
                                size: 16
                                color: AppColors.primaryText
                            }
                            Text {
                                id: chipText
                                anchors.verticalCenter: parent.verticalCenter
                                text: qsTr(chip.modelData + "p")
                                color: chip.selected ? AppColors.primaryText : AppColors.surfaceForeground
                                font.pixelSize: 14
                                font.weight: chip.selected ? Font.Bold : Font.Normal
                            }
                        }
                    }
                }
            }
        }
        Text {
            width: parent.width
            text: qsTrId("offline_download_quality_hint")
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }

        Item {
            width: parent.width
            height: Math.max(cacheSwitch.implicitHeight, switchTexts.implicitHeight)
            Column {
                id: switchTexts
                anchors.left: parent.left
                anchors.right: cacheSwitch.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    width: parent.width
                    text: qsTrId("offline_cache")
                    color: AppColors.surfaceForeground
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                }
                Text {
                    width: parent.width
                    text: qsTrId("offline_cache_sub")
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                }
            }
            Switch {
                id: cacheSwitch
                objectName: "offline-cache-switch"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                checked: AppSettings.offlineContentCacheEnabled
                onToggled: AppSettings.offlineContentCacheEnabled = cacheSwitch.checked
            }
        }

        Button {
            objectName: "offline-clear-all-downloads"
            visible: card.showClearButton
            width: parent.width
            enabled: card.clearEnabled
            text: qsTrId("offline_clear_all_downloads")
            icon.name: "delete_sweep"
            onClicked: card.clearAllRequested()
        }
    }
}
