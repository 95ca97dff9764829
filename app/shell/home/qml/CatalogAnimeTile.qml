import QtQuick
import QtQuick.Window
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Shell.Home

// A poster tile for remote and keyboard navigation: the picture fills it,
// a gradient rises from the bottom under the title and the meta line, the
// corner label sits top left and the rating top right.
FocusableTapCard {
    id: tile

    property var anime: null

    // CatalogAnimeTile.build: the values prepared once per build.
    readonly property string imageUrl: CatalogCards.tileImageUrl(tile.anime)
    readonly property var rating: tile.anime ? tile.anime.rating : undefined
    readonly property bool hasRating: tile.rating !== undefined && tile.rating !== null
    readonly property string kindLabel: CatalogCards.tileKindLabel(tile.anime)
    readonly property string metaLine: CatalogCards.tileMetaLine(tile.anime)
    readonly property real pixelRatio: FormFactor.isTv ? Math.min(Math.max(Screen.devicePixelRatio, 1.0), 1.6)
                                                       : Math.min(Math.max(Screen.devicePixelRatio, 1.0), 2.0)

    readonly property real d: tile.width > 0 ? tile.width : (tile.Window.width > 0 ? tile.Window.width : 320)
    readonly property bool narrow: tile.d < 310
    readonly property bool veryNarrow: tile.d < 235
    readonly property real innerRadius: tile.narrow ? FormFactor.tvScaledAt(FormFactor.tvUiScale, 18, 22, 12) : FormFactor.tvScaledAt(FormFactor.tvUiScale, 24, 26, 18)
    readonly property real panelPadding: tile.narrow ? FormFactor.tvScaledAt(FormFactor.tvUiScale, 5, 6, 3) : FormFactor.tvScaledAt(FormFactor.tvUiScale, 8, 9, 6)
    readonly property real textInset: tile.narrow ? FormFactor.tvScaledAt(FormFactor.tvUiScale, 10, 12, 7) : FormFactor.tvScaledAt(FormFactor.tvUiScale, 14, 16, 10)
    readonly property real textBottom: tile.narrow ? FormFactor.tvScaledAt(FormFactor.tvUiScale, 11, 13, 8) : FormFactor.tvScaledAt(FormFactor.tvUiScale, 16, 18, 12)
    readonly property real pillInset: tile.narrow ? FormFactor.tvScaledAt(FormFactor.tvUiScale, 8, 10, 5) : FormFactor.tvScaledAt(FormFactor.tvUiScale, 12, 14, 8)
    readonly property real metaGap: tile.narrow ? FormFactor.tvScaledAt(FormFactor.tvUiScale, 5, 6, 4) : FormFactor.tvScaledAt(FormFactor.tvUiScale, 8, 10, 6)
    readonly property real titleSize: tile.veryNarrow ? FormFactor.tvScaledAt(FormFactor.tvUiScale, 15, 16, 12)
                                    : tile.narrow ? FormFactor.tvScaledAt(FormFactor.tvUiScale, 17, 18, 14) : 22
    readonly property real metaSize: tile.narrow ? FormFactor.tvScaledAt(FormFactor.tvUiScale, 12, 13, 10) : 14
    readonly property int decodeWidth: tile.width > 0 ? Math.round(Math.max(0, tile.width - 2 * tile.panelPadding)
                                                                   * tile.pixelRatio)
                                                      : (FormFactor.isTv ? 720 : 0)

    objectName: "catalogAnimeTile"
    padding: tile.panelPadding
    borderRadius: tile.narrow ? FormFactor.tvScaledAt(FormFactor.tvUiScale, 20, 24, 14) : FormFactor.tvScaledAt(FormFactor.tvUiScale, 28, 30, 20)
    focusScale: 1.03
    implicitWidth: 240
    implicitHeight: 360

    Rectangle {
        id: picture
        objectName: "catalogAnimeTilePicture"
        width: tile.width - 2 * tile.panelPadding
        height: tile.height - 2 * tile.panelPadding
        radius: tile.innerRadius
        color: AppColors.surface

        // The picture and its gradient are cut to the rounded corners: an
        // item's own clip cuts only its bounding box.
        RoundedClip {
            objectName: "catalogAnimeTileClip"
            anchors.fill: parent
            radius: parent.radius
            Rectangle {
                anchors.fill: parent
                color: AppColors.surfaceNeutral
            }
            AppImage {
                id: image
                objectName: "catalogAnimeTileImage"
                anchors.fill: parent
                visible: tile.imageUrl.length > 0
                source: tile.imageUrl
                filterQuality: 0
                decodeWidth: tile.decodeWidth
                // A plain box while it loads; the broken picture on the same box.
                loading: Component {
                    Rectangle {
                        objectName: "catalogAnimeTileLoading"
                        color: AppColors.surfaceNeutral
                    }
                }
                // Made by the image view in this file's context, so it reaches `tile`.
                // qmllint disable unqualified
                error: Component {
                    Rectangle {
                        color: AppColors.surfaceNeutral
                        AppIcon {
                            objectName: "catalogAnimeTileBroken"
                            anchors.centerIn: parent
                            name: "broken_image"
                            size: tile.narrow ? 28 : 36
                            color: AppColors.surfaceForegroundVariant
                        }
                    }
                }
                // qmllint enable unqualified
            }
            AppIcon {
                anchors.centerIn: parent
                visible: tile.imageUrl.length === 0
                name: "movie"
                size: tile.narrow ? 30 : 40
                color: AppColors.surfaceForegroundVariant
            }
            Rectangle {
                objectName: "catalogAnimeTileGradient"
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0.10) }
                    GradientStop { position: 0.34; color: Qt.rgba(0, 0, 0, 0.24) }
                    GradientStop { position: 0.72; color: Qt.rgba(0, 0, 0, 0.68) }
                    GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.88) }
                }
            }
        }
        // The thin border over the picture's edge.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "transparent"
            border.width: 1
            border.color: AppColors.outlineVariant
        }
        TileInfoPill {
            objectName: "catalogAnimeTileKind"
            x: tile.pillInset
            y: tile.pillInset
            visible: tile.kindLabel.length > 0
            narrow: tile.narrow
            glyph: "play_circle_outline"
            text: tile.kindLabel
            maximumWidth: tile.d * (tile.hasRating ? 0.54 : 0.72)
            width: implicitWidth
        }
        TileInfoPill {
            objectName: "catalogAnimeTileRating"
            x: parent.width - width - tile.pillInset
            y: tile.pillInset
            visible: tile.hasRating
            narrow: tile.narrow
            glyph: "star"
            text: tile.hasRating ? CatalogCards.oneDecimal(tile.rating) : ""
            width: implicitWidth
        }
        Column {
            x: tile.textInset
            width: parent.width - 2 * tile.textInset
            y: parent.height - height - tile.textBottom
            spacing: tile.metaLine.length > 0 ? tile.metaGap : 0
            Text {
                objectName: "catalogAnimeTileTitle"
                width: parent.width
                text: tile.anime ? tile.anime.title : ""
                color: "white"
                font.pixelSize: Math.round(tile.titleSize)
                font.weight: Font.Black
                lineHeight: 1.08
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
            }
            Text {
                objectName: "catalogAnimeTileMeta"
                width: parent.width
                visible: tile.metaLine.length > 0
                text: qsTr(tile.metaLine)
                color: Qt.rgba(1, 1, 1, 0.82)
                font.pixelSize: Math.round(tile.metaSize)
                font.weight: Font.DemiBold
                lineHeight: 1.2
                maximumLineCount: tile.narrow ? 1 : 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
            }
        }
    }
}
