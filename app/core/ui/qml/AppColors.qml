pragma Singleton
import QtQuick
import Quorvinel.Core

// The app's colour roles by the theme: primary is the accent; surfaces,
// borders and backgrounds are the fixed colours of the themes; the roles a
// generated scheme would give stay fixed values for now.
QtObject {
    readonly property bool dark: AppThemeController.darkMode
    readonly property color primary: AppThemeController.accentColor
    readonly property color primaryForeground: "#FFFFFF"
    readonly property color surface: dark ? "#0F1D31" : "#FFFFFF"
    readonly property color outlineVariant: dark ? "#223754" : "#D6E2F0"
    readonly property color pageBackground: dark ? "#081221" : "#F4F8FD"
    readonly property color card: dark ? "#0F1D31" : "#FFFFFF"
    readonly property color inputFill: dark ? "#13243C" : "#FFFFFF"
    readonly property color surfaceForeground: dark ? "#E2E2E6" : "#1A1C1E"
    readonly property color surfaceForegroundVariant: dark ? "#C3C6CF" : "#43474E"
    readonly property color error: dark ? "#FFB4AB" : "#BA1A1A"
    readonly property color errorContainer: dark ? "#93000A" : "#FFDAD6"
    readonly property color errorContainerForeground: dark ? "#FFDAD6" : "#410002"
    readonly property color surfaceNeutral: dark ? "#1B2B42" : "#E7ECF3"
}
