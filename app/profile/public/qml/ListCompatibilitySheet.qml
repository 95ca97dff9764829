pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Profile.Public
import Quorvinel.Profile.Views as Views

// The comparison of both lists in a modal sheet that sizes to its content:
// four counters beside the ring of the percent and the verdict, a note on
// how it is built, and up to six shared titles. Texts scale down on small
// dense screens.
Popup {
    id: sheet
    objectName: "listCompatibilitySheet"
    property string name
    // {percent (clamped), commonTitles, sameStatusTitles, sharedWatchedTitles,
    // listSizes, verdict, previewItems}.
    property var compatibility: ({})
    property real safeTop: 0
    readonly property real screenWidth: sheet.parent ? sheet.parent.width : 0
    readonly property real screenHeight: sheet.parent ? sheet.parent.height : 0
    readonly property real textScale: Views.ProfileViewRules.denseScreenTextScale(
                                          Math.min(Screen.width, Screen.height), Screen.devicePixelRatio)
    readonly property int percent: sheet.compatibility && sheet.compatibility.percent !== undefined
                                   ? Math.max(0, Math.min(100, Number(sheet.compatibility.percent))) : 0
    readonly property var items: sheet.compatibility && sheet.compatibility.previewItems !== undefined
                                 ? sheet.compatibility.previewItems.slice(0, PublicProfileSectionRules.previewLimit()) : []
    readonly property var metrics: PublicProfileSectionRules.compatibilityMetrics(content.width, Screen.devicePixelRatio)
    readonly property color accent: AppColors.dark ? "#7D9BFF" : "#4A63D9"
    function value(name) {
        return sheet.compatibility && sheet.compatibility[name] !== undefined ? String(sheet.compatibility[name]) : "0";
    }
    function px(size) { return Math.round(size * sheet.textScale); }

    modal: true
    dim: true
    padding: 0
    width: Math.min(sheet.screenWidth, 640)
    height: Math.min(sheet.screenHeight - Math.max(sheet.safeTop + 10, sheet.screenHeight * 0.1), body.implicitHeight)
    x: (sheet.screenWidth - sheet.width) / 2
    y: sheet.screenHeight - sheet.height
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // The barrier is made in this file's context: it reaches the sheet by id.
    // qmllint disable unqualified
    Overlay.modal: SheetBarrier { sheetPopup: sheet }
    // qmllint enable unqualified
    background: SheetGround { sheetPopup: sheet }

    Flickable {
        anchors.fill: parent
        contentHeight: body.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Item {
            id: body
            width: sheet.width
            implicitHeight: content.implicitHeight + 40
            Column {
                id: content
                x: 20
                y: 12
                width: Math.max(0, body.width - 40)
                spacing: 14
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 40
                    height: 4
                    radius: 2
                    color: AppColors.outlineVariant
                }
                Flow {
                    width: parent.width
                    spacing: 8
                    Rectangle {
                        width: pill.implicitWidth + 16
                        height: pill.implicitHeight + 6
                        radius: height / 2
                        color: Qt.rgba(sheet.accent.r, sheet.accent.g, sheet.accent.b, 0.16)
                        Text {
                            id: pill
                            anchors.centerIn: parent
                            text: qsTr("Анализ списков")
                            color: sheet.accent
                            font.pixelSize: sheet.px(12)
                            font.weight: Font.DemiBold
                        }
                    }
                    Text {
                        objectName: "compatibilityTitle"
                        width: Math.min(implicitWidth, content.width)
                        text: AppTexts.fill(qsTr("Совместимость с {name}"), { name: sheet.name })
                        color: AppColors.surfaceForeground
                        font.pixelSize: sheet.px(19)
                        font.weight: Font.Bold
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                    }
                }
                Row {
                    objectName: "compatibilityMetrics"
                    width: parent.width
                    spacing: sheet.metrics.gap
                    Column {
                        width: sheet.metrics.columnWidth
                        spacing: 8
                        Repeater {
                            model: [
                                { icon: "library_books", label: "Общих тайтлов", value: sheet.value("commonTitles") },
                                { icon: "done_all", label: "Одинаковый статус", value: sheet.value("sameStatusTitles") },
                                { icon: "visibility", label: "Общее “Просмотрено”", value: sheet.value("sharedWatchedTitles") },
                                { icon: "straighten", label: "Размер списков", value: sheet.compatibility && sheet.compatibility.listSizes !== undefined ? sheet.compatibility.listSizes : "0 / 0" }
                            ]
                            delegate: Rectangle {
                                id: tile
                                required property var modelData
                                required property int index
                                objectName: "compatibilityTile-" + tile.index
                                width: sheet.metrics.columnWidth
                                height: Math.max(sheet.metrics.tileHeight, tileText.implicitHeight + 16)
                                radius: 14
                                color: AppColors.surfaceNeutral
                                Rectangle {
                                    id: iconBox
                                    x: 10
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 32
                                    height: 32
                                    radius: 10
                                    color: Qt.rgba(sheet.accent.r, sheet.accent.g, sheet.accent.b, 0.16)
                                    AppIcon { anchors.centerIn: parent; name: tile.modelData.icon; size: 18; color: sheet.accent }
                                }
                                Column {
                                    id: tileText
                                    x: iconBox.x + iconBox.width + 10
                                    width: Math.max(0, tile.width - x - 10)
                                    anchors.verticalCenter: parent.verticalCenter
                                    Text {
                                        objectName: "compatibilityTileValue"
                                        width: parent.width
                                        text: tile.modelData.value
                                        color: AppColors.surfaceForeground
                                        font.pixelSize: sheet.px(18)
                                        font.weight: Font.Bold
                                        fontSizeMode: Text.HorizontalFit
                                        minimumPixelSize: 9
                                    }
                                    Text {
                                        width: parent.width
                                        text: qsTr(tile.modelData.label)
                                        color: AppColors.surfaceForegroundVariant
                                        font.pixelSize: sheet.px(12)
                                        wrapMode: Text.Wrap
                                        maximumLineCount: 2
                                        elide: Text.ElideRight
                                    }
                                }
                            }
                        }
                    }
                    Rectangle {
                        width: sheet.metrics.columnWidth
                        height: Math.max(ringColumn.implicitHeight + 24, 4 * sheet.metrics.tileHeight + 24)
                        radius: 18
                        color: AppColors.surfaceNeutral
                        Column {
                            id: ringColumn
                            x: 12
                            y: 12
                            width: parent.width - 24
                            spacing: 10
                            Rectangle {
                                width: matchPill.implicitWidth + 16
                                height: matchPill.implicitHeight + 6
                                radius: height / 2
                                color: Qt.rgba(sheet.accent.r, sheet.accent.g, sheet.accent.b, 0.16)
                                Text {
                                    id: matchPill
                                    anchors.centerIn: parent
                                    text: qsTr("Совпадение")
                                    color: sheet.accent
                                    font.pixelSize: sheet.px(12)
                                }
                            }
                            Item {
                                objectName: "compatibilityRing"
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: sheet.metrics.ringDiameter
                                height: sheet.metrics.ringDiameter
                                readonly property real stroke: Math.min(Math.max(0.13 * sheet.metrics.ringDiameter, 14), 20)
                                // One segment: its share of the sum closes the ring for any percent above 0.
                                SegmentRingPainter {
                                    objectName: "compatibilityRingPainter"
                                    anchors.fill: parent
                                    values: sheet.percent > 0 ? [sheet.percent] : []
                                    colors: [sheet.accent]
                                    trackColor: Qt.rgba(AppColors.outline.r, AppColors.outline.g, AppColors.outline.b, 0.25)
                                    thickness: parent.stroke
                                }
                                Column {
                                    anchors.centerIn: parent
                                    Text {
                                        objectName: "compatibilityPercent"
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        text: sheet.percent + "%"
                                        color: AppColors.surfaceForeground
                                        font.pixelSize: sheet.px(28)
                                        font.weight: Font.Black
                                    }
                                    Text {
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        text: qsTr("совместимость")
                                        color: AppColors.surfaceForegroundVariant
                                        font.pixelSize: sheet.px(11)
                                    }
                                }
                            }
                            Text {
                                objectName: "compatibilityVerdict"
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: sheet.compatibility && sheet.compatibility.verdict !== undefined
                                      ? qsTr(sheet.compatibility.verdict) : ""
                                color: AppColors.surfaceForeground
                                font.pixelSize: sheet.px(14)
                                font.weight: Font.DemiBold
                                wrapMode: Text.Wrap
                                textFormat: Text.PlainText
                            }
                        }
                    }
                }
                Rectangle {
                    width: parent.width
                    height: note.implicitHeight + 20
                    radius: 14
                    color: Qt.rgba(sheet.accent.r, sheet.accent.g, sheet.accent.b, 0.1)
                    Text {
                        id: note
                        x: 12
                        y: 10
                        width: parent.width - 24
                        text: qsTr("Сравнение строится по пересечениям ваших списков и совпадению статусов.")
                        color: AppColors.surfaceForeground
                        font.pixelSize: sheet.px(13)
                        wrapMode: Text.Wrap
                    }
                }
                Text {
                    objectName: "compatibilityPreviewHeading"
                    visible: sheet.items.length > 0
                    text: qsTr("Что у вас уже пересекается")
                    color: AppColors.surfaceForeground
                    font.pixelSize: sheet.px(16)
                    font.weight: Font.Bold
                }
                Repeater {
                    model: sheet.items
                    delegate: Rectangle {
                        id: itemCard
                        required property var modelData
                        required property int index
                        objectName: "compatibilityItem-" + itemCard.index
                        width: content.width
                        height: itemColumn.implicitHeight + 20
                        radius: 14
                        color: AppColors.surfaceNeutral
                        Column {
                            id: itemColumn
                            x: 12
                            y: 10
                            width: parent.width - 24
                            spacing: 6
                            Text {
                                width: parent.width
                                text: qsTr(itemCard.modelData.title)
                                color: AppColors.surfaceForeground
                                font.pixelSize: sheet.px(14)
                                font.weight: Font.DemiBold
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                textFormat: Text.PlainText
                            }
                            Flow {
                                width: parent.width
                                spacing: 6
                                Repeater {
                                    model: [
                                        AppTexts.fill(qsTr("У тебя: {status}"), { status: itemCard.modelData.myStatus }),
                                        AppTexts.fill(qsTr("У него: {status}"), { status: itemCard.modelData.otherStatus })
                                    ]
                                    delegate: CompatibilityStatusPill {
                                        required property string modelData
                                        text: modelData
                                        accent: sheet.accent
                                        fontSize: sheet.px(12)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
