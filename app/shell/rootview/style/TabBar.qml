import QtQuick
import QtQuick.Controls.Basic as Basic

// Tabs sit on what is under them: their own buttons draw the rule.
Basic.TabBar {
    id: control
    background: Item {}
}
