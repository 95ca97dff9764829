import QtQuick

// The same chip on the primary tint (the release time, "Китай").
ScheduleStatChip {
    accent: true
}
