import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// A favourite's picture, clipped to its corners; the placeholder icon while
// it loads, when it fails and without an address.
Rectangle {
    id: poster
    property string source
    // "movie" or "face".
    property string placeholderIcon: "movie"
    readonly property string address: poster.source.trim()

    radius: 9
    clip: true
    color: Qt.rgba(AppColors.surfaceNeutral.r, AppColors.surfaceNeutral.g, AppColors.surfaceNeutral.b, 0.7)

    // The placeholder while loading and on failure; one per icon, so the
    // component needs nothing from this file.
    readonly property Component placeholder: poster.placeholderIcon === "face" ? facePlaceholder : moviePlaceholder
    Component {
        id: moviePlaceholder
        Placeholder { icon: "movie" }
    }
    Component {
        id: facePlaceholder
        Placeholder { icon: "face" }
    }

    component Placeholder: Item {
        id: placeholder
        property string icon
        AppIcon {
            anchors.centerIn: parent
            name: placeholder.icon
            size: 24
            color: AppColors.surfaceForegroundVariant
        }
    }
    Placeholder {
        objectName: "favoritePosterPlaceholder"
        icon: poster.placeholderIcon
        anchors.fill: parent
        visible: poster.address === ""
    }
    RoundedClip {
        anchors.fill: parent
        radius: poster.radius
        visible: poster.address !== ""
        RetryingNetworkImage {
            anchors.fill: parent
            source: poster.address
            loading: poster.placeholder
            error: poster.placeholder
        }
    }
}
