import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Shell.Title

// "Рейтинг тайтла": the summary, the tops the title stands in, and the
// scales the user scores; redrawn from the page state after each score.
TitleBottomSheet {
    id: sheet
    objectName: "title-rating-sheet"
    property AnimeDetailsPageState pageState: null
    property string pictureUrl
    readonly property RatingSheetPalette ratingPalette: RatingSheetPalette {
        dark: AppColors.dark
    }
    readonly property var summary: sheet.pageState ? sheet.pageState.ratingSummary : ({})
    readonly property bool hasState: sheet.pageState !== null && sheet.pageState.hasRatingState
    readonly property bool hasTops: sheet.hasState && sheet.summary.hasTopPositions === true

    maxHeightFraction: Math.min(0.86, (sheet.height - 64) / Math.max(1, sheet.height))
    backdropBarrierColor: Qt.rgba(0, 0, 0, AppColors.dark ? 0.56 : 0.36)
    panelOnSheetGround: false
    // Over a backdrop the palette's fill lets it show through; elsewhere the theme's sheet surface.
    panelColor: sheet.overBackdrop ? Qt.alpha(sheet.ratingPalette.panelFill, AppColors.dark ? 0.92 : 0.94)
                                   : AppColors.dialog
    panelBorder: sheet.overBackdrop ? Qt.alpha(sheet.ratingPalette.border, AppColors.dark ? 0.82 : 0.72)
                                    : sheet.ratingPalette.border
    panelShadowOpacity: sheet.overBackdrop ? (AppColors.dark ? 0.36 : 0.16) : 0
    panelShadowBlur: 28
    panelShadowOffsetY: 14
    contentHeight: header.height + 16 + column.implicitHeight + 24

    AppImage {
        objectName: "title-rating-character"
        visible: sheet.pictureUrl !== ""
        width: 170
        height: 170
        x: (parent.width - width) / 2 - 6
        y: -24 - 85 - 73
        fillMode: Image.PreserveAspectFit
        source: sheet.pictureUrl
        error: Component {
            Item {}
        }
    }

    Item {
        id: header
        x: 16
        width: parent.width - 32
        height: Math.max(48, texts.implicitHeight, total.implicitHeight)
        Rectangle {
            id: starTile
            width: 44
            height: 44
            radius: 12
            color: Qt.alpha(sheet.ratingPalette.accent, 0.18)
            AppIcon {
                anchors.centerIn: parent
                name: "star"
                size: 24
                color: sheet.ratingPalette.accent
            }
        }
        Column {
            id: texts
            anchors.left: starTile.right
            anchors.leftMargin: 12
            anchors.right: total.visible ? total.left : close.left
            anchors.rightMargin: 12
            spacing: 2
            Text {
                width: parent.width
                text: qsTr("Рейтинг тайтла")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: sheet.ratingPalette.primaryText
                font.pixelSize: 17
                font.weight: Font.Bold
            }
            Text {
                width: parent.width
                text: sheet.hasTops ? qsTr("В лучших подборках") : qsTr("Оцените тайтл по шкалам ниже")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: sheet.ratingPalette.secondaryText
                font.pixelSize: 13
            }
        }
        RatingTotalTile {
            id: total
            visible: sheet.hasState
            anchors.right: close.left
            anchors.rightMargin: 8
            totalText: sheet.summary.totalText || "—"
            votes: sheet.summary.votes || 0
            palette: sheet.ratingPalette
        }
        SheetCloseButton {
            id: close
            objectName: "title-rating-sheet-close"
            anchors.right: parent.right
            color: sheet.ratingPalette.primaryText
            onClicked: sheet.close()
        }
    }

    Flickable {
        anchors.fill: parent
        anchors.topMargin: header.height + 16
        anchors.bottomMargin: 12
        contentWidth: width
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            x: 16
            width: parent.width - 32
            spacing: 12
            TitleTopPositionsPanel {
                visible: sheet.hasTops
                width: column.width
                entries: sheet.hasTops ? sheet.summary.topPositions : []
                palette: sheet.ratingPalette
                onOpenRequested: entry => sheet.pageState.openTopPosition(entry)
            }
            Item {
                visible: !sheet.hasState && sheet.pageState !== null && sheet.pageState.ratingLoading
                width: column.width
                height: 26 + 56
                BusyIndicator {
                    objectName: "title-rating-loading"
                    anchors.centerIn: parent
                    width: 26
                    height: 26
                    running: parent.visible
                }
            }
            RatingsEmptyPanel {
                visible: !sheet.hasState && (sheet.pageState === null || !sheet.pageState.ratingLoading)
                width: column.width
                palette: sheet.ratingPalette
            }
            RatingScalesPanel {
                visible: sheet.hasState
                width: column.width
                rows: sheet.pageState ? sheet.pageState.ratingRows : []
                busy: sheet.pageState !== null && sheet.pageState.ratingSubmitting
                palette: sheet.ratingPalette
                onScorePicked: (area, score) => sheet.pageState.submitScore(area, score)
            }
        }
    }
}
