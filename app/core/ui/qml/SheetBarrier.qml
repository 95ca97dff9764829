import QtQuick
import QtQuick.Templates as T
import Quorvinel.Core.Ui

// The barrier behind a modal bottom sheet: over the app backdrop black at
// 0.48 (dark) or 0.28 (light), lighter than elsewhere (0.5), so the picture
// still shows around the sheet. Give it as the sheet's `Overlay.modal`; a
// sheet drawn inside a page (no popup) says whether it lies over the backdrop.
Rectangle {
    id: sheetBarrier
    objectName: "sheetBarrier"
    property T.Popup sheetPopup: null
    // A sheet that knows its page's backdrop better may say so.
    property bool overBackdrop: sheetBarrier.sheetPopup !== null
                                && sheetBarrier.sheetPopup.AppScopes.hasAppBackdrop
    // A sheet that wants its own dim over the backdrop gives it here.
    property color backdropColor: Qt.rgba(0, 0, 0, AppColors.dark ? 0.48 : 0.28)
    color: sheetBarrier.overBackdrop ? sheetBarrier.backdropColor : Qt.rgba(0, 0, 0, 0.5)
}
