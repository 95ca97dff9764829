pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// The body the two TV title lists share, one scrolling column: the header
// with the back button, the title and the subtitle, then the grid with
// "Показать ещё", or a message panel. The Top-100 form ranks its tiles, keeps
// its title whole and shows an empty grid instead of the empty panel.
FocusScope {
    id: body
    property var listState: null
    property string heading: ""
    property string subheading: ""
    property bool topHundred: false
    property string backKey: "tvCategoryBack"
    property string keyPrefix: "tv-list"

    readonly property var titles: body.listState ? body.listState.titles : []
    readonly property bool hasTitles: body.titles.length > 0
    readonly property bool loading: body.listState ? body.listState.loading : false
    readonly property bool loadingMore: body.listState ? body.listState.loadingMore : false
    readonly property string errorText: body.listState ? body.listState.errorText : ""
    // Which body shows, in the order of the tests of each form.
    readonly property string shown: {
        if (body.loading && !body.hasTitles)
            return "progress";
        if (body.topHundred)
            return body.errorText === "" || body.hasTitles ? "grid" : "error";
        if (body.errorText !== "" && !body.hasTitles)
            return "error";
        return body.hasTitles ? "grid" : "empty";
    }
    readonly property real contentWidth: Math.min(scroller.width - 2 * FormFactor.pagePaddingHorizontal,
                                                  FormFactor.tvContentMaxWidth)
    readonly property int columns: Math.max(1, FormFactor.tvGridColumns(body.contentWidth))
    readonly property real spacing: FormFactor.tvGridSpacingAt(FormFactor.tvUiScale, body.columns)
    readonly property real tileWidth: (body.contentWidth - (body.columns - 1) * body.spacing) / body.columns
    property bool tileFocused: false

    function leave() {
        const stack = body.parent ? body.parent.StackView.view : null;
        if (stack)
            stack.pop();
    }
    function scrollTo(item) {
        const y = item.mapToItem(column, 0, 0).y;
        if (y < scroller.contentY || y + item.height > scroller.contentY + scroller.height)
            scroller.contentY = Math.max(0, Math.min(y - 40, scroller.contentHeight - scroller.height));
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * FormFactor.pagePaddingVertical
        boundsBehavior: Flickable.DragOverBounds
        // Pulling down past the top reloads.
        onDragEnded: if (scroller.contentY < -80) body.listState.refresh()

        Column {
            id: column
            x: (scroller.width - body.contentWidth) / 2
            y: FormFactor.pagePaddingVertical
            width: body.contentWidth
            spacing: FormFactor.tvScaledAt(FormFactor.tvUiScale, 16, 20, 12)

            Row {
                width: parent.width
                spacing: 16
                TvActionButton {
                    id: back
                    objectName: body.backKey
                    focus: true
                    text: body.topHundred ? qsTr("Назад") : qsTr("Вернуться")
                    iconName: "arrow_back"
                    onClicked: body.leave()
                    KeyNavigation.down: body.shown === "grid" && repeater.count > 0 ? repeater.itemAt(0) : null
                }
                Text {
                    objectName: body.keyPrefix + "-title"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - back.width - (busyMore.visible ? busyMore.width + 16 : 0) - 16
                    text: qsTr(body.heading)
                    color: AppColors.surfaceForeground
                    font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 30, 36, 22)
                    font.weight: Font.Black
                    elide: body.topHundred ? Text.ElideNone : Text.ElideRight
                    wrapMode: body.topHundred ? Text.Wrap : Text.NoWrap
                    maximumLineCount: body.topHundred ? 3 : 1
                }
                AppBusyIndicator {
                    id: busyMore
                    anchors.verticalCenter: parent.verticalCenter
                    visible: body.loadingMore
                    running: visible
                    width: 24
                    height: 24
                }
            }
            Text {
                width: parent.width
                visible: text !== ""
                text: body.subheading === "" ? "" : qsTr(body.subheading)
                wrapMode: Text.Wrap
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 16, 18, 13)
            }

            AppBusyIndicator {
                objectName: body.keyPrefix + "-progress"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: body.shown === "progress"
                running: visible
            }

            TvMessagePanel {
                objectName: body.keyPrefix + "-message"
                visible: body.shown === "error" || body.shown === "empty"
                width: Math.min(parent.width, 720)
                anchors.horizontalCenter: parent.horizontalCenter
                heading: body.shown === "empty" ? qsTr("Здесь пока пусто")
                         : body.topHundred ? qsTr("Не удалось загрузить Топ-100")
                         : qsTr("Не удалось загрузить {title}").replace("{title}", qsTr(body.heading))
                body: body.shown === "empty" ? qsTr("В этом разделе пока нет тайтлов для показа.") : body.errorText
                TvActionButton {
                    objectName: body.keyPrefix + (body.shown === "empty" ? "-refresh" : "-retry")
                    text: body.shown === "empty" ? qsTr("Обновить") : qsTr("Повторить")
                    iconName: "refresh"
                    onClicked: body.listState.refresh()
                }
            }

            Grid {
                id: grid
                objectName: body.keyPrefix + "-grid"
                visible: body.shown === "grid"
                columns: body.columns
                spacing: body.spacing
                Repeater {
                    id: repeater
                    model: body.shown === "grid" ? body.titles : []
                    delegate: Item {
                        id: cell
                        required property int index
                        required property var modelData
                        width: body.tileWidth
                        height: body.tileWidth / FormFactor.tvGridTileRatio(body.columns)
                        CatalogAnimeTile {
                            id: tile
                            anchors.fill: parent
                            anime: cell.modelData
                            tapAction: function() { body.listState.openTitleAt(cell.index); }
                            onActiveFocusChanged: if (activeFocus) body.scrollTo(cell)
                            KeyNavigation.up: cell.index < body.columns ? back : null
                            Component.onCompleted: {
                                // The first tile takes the focus once the grid is first built.
                                if (cell.index === 0 && !body.tileFocused) {
                                    body.tileFocused = true;
                                    tile.forceActiveFocus();
                                }
                            }
                        }
                        Rectangle {
                            visible: body.topHundred
                            x: 10
                            y: 10
                            radius: height / 2
                            color: Qt.rgba(0, 0, 0, 0.62)
                            width: rank.implicitWidth + 18
                            height: rank.implicitHeight + 8
                            Text {
                                id: rank
                                objectName: "tvTopRankBadge"
                                anchors.centerIn: parent
                                text: "#" + (cell.index + 1)
                                color: "white"
                                font.weight: Font.Black
                                font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 16, 18, 13)
                            }
                        }
                    }
                }
            }

            TvActionButton {
                objectName: body.keyPrefix + "-more"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: body.shown === "grid" && body.listState.hasMore
                enabled: !body.loadingMore
                busy: body.loadingMore
                text: qsTr("Показать ещё")
                iconName: "expand_more"
                onClicked: body.listState.showMore()
            }
        }
    }
}
