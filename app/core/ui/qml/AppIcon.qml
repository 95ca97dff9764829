import QtQuick

// One glyph of the Material icon font (Debian's fonts-material-design-icons-iconfont),
// named by its ligature: AppIcon { name: "person" }.
Text {
    property string name
    property real size: 24
    text: name
    font.family: "Material Icons"
    font.pixelSize: size
    renderType: Text.QtRendering
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    width: size
    height: size
}
