import QtQuick

// The root of the view tree. The window owns the size; the root fills it.
Rectangle {
    id: root
    objectName: "appRoot"
    color: "#0e1014"
}
