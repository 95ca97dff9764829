import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// A screenshot of the TV title page: a broken-image icon when it cannot be
// read. Its error component lives in this file's own context, where the
// picture instantiates it (a bound one from the page would fail there).
AppImage {
    fillMode: Image.PreserveAspectCrop
    error: Component {
        Item {
            objectName: "tvDetailsScreenshotError"
            AppIcon {
                anchors.centerIn: parent
                name: "broken_image"
                size: 48
                color: AppColors.surfaceForegroundVariant
            }
        }
    }
}
