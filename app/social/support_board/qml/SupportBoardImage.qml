import QtQuick
import Quorvinel.Core.Images
import Quorvinel.Social.SupportBoard

// A board picture: a packaged one from the app's resources, an address
// through the media cache; `fallback` with no source or when it fails,
// `loading` while an address loads.
Item {
    id: view
    property string source
    property int fillMode: Image.PreserveAspectCrop
    property Component loading: null
    property Component fallback: null
    readonly property var picture: SupportBoardRules.picture(view.source)
    readonly property bool isAsset: view.picture.asset === true
    readonly property string resolved: view.picture.source
    readonly property bool failed: view.resolved === ""
                                   || (view.isAsset ? packaged.status === Image.Error : network.failed)

    Image {
        id: packaged
        objectName: "supportBoardAssetPicture"
        anchors.fill: parent
        visible: view.isAsset && status === Image.Ready
        source: view.isAsset ? view.resolved : ""
        fillMode: view.fillMode
        asynchronous: true
        smooth: true
        mipmap: true
        sourceSize.width: Math.max(1, Math.ceil(width * 2))
    }
    AppImage {
        id: network
        objectName: "supportBoardNetworkPicture"
        anchors.fill: parent
        visible: !view.isAsset && view.resolved !== ""
        source: visible ? view.resolved : ""
        fillMode: view.fillMode
        filterQuality: 0
        loading: view.loading
        error: view.fallback
    }
    Loader {
        anchors.fill: parent
        active: view.fallback !== null && (view.resolved === "" || (view.isAsset && packaged.status === Image.Error))
        sourceComponent: view.fallback
    }
}
