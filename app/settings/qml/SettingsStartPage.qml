pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Settings

// The single column's start page: a header card with the version and the
// form factor, then one tile per section with its live value.
Column {
    id: home
    objectName: "settings-compact-home"
    required property SettingsScreenState settings
    property bool compact: true
    readonly property int tileColumns: home.settings.startTileColumns(home.compact, home.width)
    spacing: 14

    function tileOf(id) {
        const tiles = home.settings.startTiles;
        for (let i = 0; i < tiles.length; ++i) {
            if (tiles[i].id === id)
                return tiles[i];
        }
        return ({ id: id, icon: "tune", title: "", subtitle: "", value: "", accent: "#888888", badge: "" });
    }

    Item {
        width: home.width
        height: header.height
        SoftShadow {
            anchors.fill: parent
            color: AppColors.primary
            shadowOpacity: 0.08
            offsetY: 8
            blurRadius: 20
            cornerRadius: 28
        }
        Rectangle {
            id: header
            width: parent.width
            height: headerRow.implicitHeight + 2 * headerRow.anchors.margins
            radius: 28
            color: "transparent"
            border.width: 1
            border.color: AppColors.outlineVariant
            // From the top left to the bottom right, inside the outline.
            DiagonalGradientPainter {
                objectName: "settings-compact-home-tint"
                anchors.fill: parent
                anchors.margins: 1
                radius: 27
                from: Qt.alpha(AppColors.primary, AppColors.dark ? 0.25 : 0.13)
                to: AppColors.card
            }
            Row {
                id: headerRow
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: home.compact ? 16 : 20 }
                spacing: 14
                Rectangle {
                    width: 54
                    height: 54
                    radius: 18
                    color: Qt.alpha(AppColors.primary, 0.14)
                    AppIcon { anchors.centerIn: parent; name: "tune"; size: 28; color: AppColors.primaryText }
                }
                Column {
                    width: headerRow.width - 68
                    spacing: 6
                    Flow {
                        width: parent.width
                        spacing: 8
                        Text {
                            text: qsTr("Настройки")
                            textFormat: Text.PlainText
                            color: AppColors.surfaceForeground
                            font.pixelSize: 22
                            font.weight: Font.Black
                            font.letterSpacing: -0.2
                        }
                        SettingsChip {
                            objectName: "settings-version-chip"
                            icon: "info_outline"
                            text: home.settings.versionText
                        }
                    }
                    Flow {
                        width: parent.width
                        spacing: 8
                        Text {
                            width: Math.min(implicitWidth, parent.width)
                            text: qsTr("Общие настройки приложения")
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: AppColors.surfaceForegroundVariant
                            font.pixelSize: 14
                        }
                        SettingsChip {
                            muted: true
                            icon: home.settings.deviceIcon(home.settings.formFactorCode(home.FormFactor.isTv, home.FormFactor.isDesktop, home.FormFactor.isTablet))
                            text: home.settings.formFactorWord(home.settings.formFactorCode(home.FormFactor.isTv, home.FormFactor.isDesktop, home.FormFactor.isTablet))
                        }
                    }
                }
            }
        }
    }

    Flow {
        id: tiles
        width: home.width
        spacing: 14
        Repeater {
            model: home.settings.sectionIds
            delegate: ItemDelegate {
                id: tile
                required property string modelData
                readonly property var tileData: home.tileOf(tile.modelData)
                readonly property bool hasBadge: tile.tileData.badge.trim().length > 0
                objectName: "settings-tile-" + tile.modelData
                width: home.tileColumns === 2 ? (tiles.width - 14) / 2 : tiles.width
                hoverEnabled: true
                padding: 16
                onClicked: home.settings.selectSection(tile.modelData)
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                background: Item {
                    SoftShadow {
                        objectName: "settings-tile-shadow-" + tile.modelData
                        anchors.fill: parent
                        color: tile.tileData.accent
                        shadowOpacity: 0.06
                        offsetY: 8
                        blurRadius: 18
                        cornerRadius: 24
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 24
                        color: AppColors.card
                        border.width: 1
                        border.color: tile.hovered ? Qt.alpha(tile.tileData.accent, 0.4) : AppColors.outlineVariant
                        // The press highlight, inside the tile's corners.
                        Rectangle {
                            anchors.fill: parent
                            radius: 24
                            color: Qt.alpha(tile.tileData.accent, 0.08)
                            visible: tile.down
                        }
                    }
                }
                contentItem: Row {
                    spacing: 13
                    Rectangle {
                        width: 42
                        height: 42
                        radius: 15
                        color: Qt.alpha(tile.tileData.accent, 0.12)
                        AppIcon { anchors.centerIn: parent; name: tile.tileData.icon; size: 22; color: tile.tileData.accent }
                    }
                    Column {
                        width: tile.availableWidth - 42 - 13 - 8 - 24 - 8
                        spacing: 3
                        Row {
                            width: parent.width
                            spacing: 8
                            Text {
                                width: Math.min(implicitWidth, parent.width - (tile.hasBadge ? 48 : 0))
                                text: tile.tileData.title
                                textFormat: Text.PlainText
                                maximumLineCount: 2
                                wrapMode: Text.Wrap
                                elide: Text.ElideRight
                                color: AppColors.surfaceForeground
                                font.pixelSize: 16
                                font.weight: Font.Black
                            }
                            Rectangle {
                                objectName: "settings-tile-badge-" + tile.modelData
                                visible: tile.hasBadge
                                width: Math.max(24, children[0].implicitWidth + 14)
                                height: 22
                                radius: 11
                                color: Qt.alpha(tile.tileData.accent, 0.12)
                                Text {
                                    anchors.centerIn: parent
                                    text: tile.tileData.badge
                                    textFormat: Text.PlainText
                                    color: tile.tileData.accent
                                    font.pixelSize: 12
                                    font.weight: Font.Black
                                }
                            }
                        }
                        Text {
                            width: parent.width
                            text: tile.tileData.subtitle
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 4
                            lineHeight: 1.25
                            color: AppColors.surfaceForegroundVariant
                            font.pixelSize: 13
                        }
                        Item { width: 1; height: 3 }
                        Text {
                            objectName: "settings-tile-value-" + tile.modelData
                            width: parent.width
                            text: tile.tileData.value
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            color: tile.tileData.accent
                            font.pixelSize: 14
                            font.weight: Font.Black
                        }
                    }
                    Item { width: 8; height: 1 }
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron_right"
                        size: 24
                        color: AppColors.surfaceForegroundVariant
                    }
                }
            }
        }
    }
}
