pragma Singleton
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Rooms

// The room creation sheet and its friend picker open over the title page,
// not inside the room: their inks take the room's dark look in the dark
// theme and the app's own in the light one; they stand on the sheets' ground.
QtObject {
    readonly property color text: AppColors.dark ? WatchRoomDarkTheme.text : AppColors.surfaceForeground
    readonly property color mutedText: AppColors.dark ? WatchRoomDarkTheme.mutedText : AppColors.surfaceForegroundVariant
    readonly property color accent: AppColors.dark ? WatchRoomDarkTheme.accent : AppColors.primary
    // What stands on the accent. Not named "on…": compiled into the module,
    // such a property's binding never ran and it stayed black.
    readonly property color accentInk: AppColors.dark ? WatchRoomDarkTheme.background : AppColors.primaryForeground

    // A faint fill of the text's colour.
    function tint(alpha: real): color {
        return Qt.rgba(text.r, text.g, text.b, alpha);
    }
}
