import QtQuick
import Quorvinel.Core.Ui

// Fades without an animator (see AppBusyIndicator).
AppBusyIndicator {}
