import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// A TV card's picture: a plain surface box while it loads and a
// broken-image icon when it cannot be shown. Its state components live in
// this file's own context, where the picture instantiates them.
AppImage {
    id: picture
    property real brokenIconSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 34, 42, 28)
    loading: Component {
        Rectangle {
            objectName: "tvPictureLoading"
            color: AppColors.surface
        }
    }
    error: Component {
        Rectangle {
            objectName: "tvPictureError"
            color: AppColors.surface
            AppIcon {
                objectName: "tvPictureBrokenIcon"
                anchors.centerIn: parent
                name: "broken_image"
                // The component is made in this file's context: the id reaches.
                size: picture.brokenIconSize // qmllint disable unqualified
                color: AppColors.surfaceForegroundVariant
            }
        }
    }
}
