import QtQuick
import Quorvinel.Core

// The root of the view tree. The window owns the size; the root fills it and
// follows the theme and the app language.
Rectangle {
    id: root
    objectName: "appRoot"
    color: AppThemeController.darkMode ? "#0e1014" : "#f4f5f7"

    AppBootScreen {
        objectName: "appBootScreen"
        anchors.fill: parent
        dark: AppThemeController.darkMode
    }
}
