import QtQuick
import Quorvinel.Core.Ui

// Every scroll bar is the app's (AppScrollBar).
AppScrollBar {}
