import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// The history card's picture: a plain surface box while it loads and a
// broken-image icon when it cannot be shown. Its state components live in
// this file's own context, where the picture instantiates them.
AppImage {
    loading: Component {
        Rectangle {
            objectName: "tvHistoryPictureLoading"
            color: AppColors.surface
        }
    }
    error: Component {
        Rectangle {
            objectName: "tvHistoryPictureError"
            color: AppColors.surface
            AppIcon {
                anchors.centerIn: parent
                name: "broken_image"
                size: FormFactor.tvScaledAt(FormFactor.tvUiScale, 34, 42, 28)
                color: AppColors.surfaceForegroundVariant
            }
        }
    }
}
