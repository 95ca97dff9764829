import QtQuick
import Quorvinel.Core.Images
import Quorvinel.Core.MediaView

// A picture of the app's own assets ("assets/…"): the copy shipped inside
// the app, else the copy under the server's app-assets folder. `error`
// replaces the view when neither loads.
Item {
    id: view
    property string source
    property int fillMode: Image.PreserveAspectFit
    property int horizontalAlignment: Image.AlignHCenter
    property int verticalAlignment: Image.AlignVCenter
    property bool smooth: true
    // Pixels to decode the picture at; 0 decodes it whole.
    property int sourceWidth: 0
    property Component error: null

    readonly property string path: view.source.trim().replace(/^\.\//, "").replace(/^\//, "")
    readonly property string bundledUrl: AppMediaSources.bundledAssetUrl(view.path)
    readonly property bool bundledFailed: view.bundledUrl.length === 0 || bundled.status === Image.Error
    readonly property bool failed: view.bundledFailed && (remote.failed || remote.source.length === 0)
    readonly property bool ready: bundled.status === Image.Ready || (view.bundledFailed && remote.ready)

    Image {
        id: bundled
        anchors.fill: parent
        visible: !view.bundledFailed
        source: view.bundledUrl
        fillMode: view.fillMode
        horizontalAlignment: view.horizontalAlignment
        verticalAlignment: view.verticalAlignment
        smooth: view.smooth
        sourceSize.width: view.sourceWidth
        asynchronous: true
    }
    AppImage {
        id: remote
        anchors.fill: parent
        // Not hidden by its own failure: hiding it re-checks its visibility
        // while its failure is being read, a binding loop. Its failure draws
        // nothing of its own; `error` stands in.
        visible: view.bundledFailed
        source: view.bundledFailed && view.path.length > 0 ? AppMediaSources.resolve(view.path) : ""
        fillMode: view.fillMode
        error: Component { Item {} }
    }
    Loader {
        anchors.fill: parent
        active: view.failed && view.error !== null
        sourceComponent: view.error
    }
}
