import QtQuick

// The collapsed rail's tinted 42×42 tiles.
ScheduleHeaderIconButton {
    tinted: true
    iconSize: 20
}
