import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Shell

// The boot screen: the poster (its gradient while no picture is bundled),
// the overlay, and the status panel with "N%", the progress bar and, after a
// failure, "Ошибка загрузки", the error text and a retry.
Item {
    id: boot
    property bool dark: true
    readonly property alias bootState: bootModel
    readonly property bool wide: width > height
    signal bootFinished()

    AppBootState {
        id: bootModel
        objectName: "appBootState"
        autoStart: true
        onFinishedChanged: if (finished) boot.bootFinished()
    }

    Rectangle {
        anchors.fill: parent
        color: boot.dark ? "#000000" : "#F7FAFF"
    }

    // Poster.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: boot.dark ? "#03070F" : "#F8FBFF" }
            GradientStop { position: 1; color: boot.dark ? "#0A1320" : "#E8F1FF" }
        }
        Text {
            objectName: "bootTitle"
            anchors.centerIn: parent
            text: qsTrId("app_title")
            color: boot.dark ? "#ffffff" : "#15171c"
            font.pixelSize: 40
            font.weight: Font.DemiBold
        }
        Rectangle {
            visible: !boot.wide
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.height / 3
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: boot.dark ? Qt.rgba(0, 0, 0, 34 / 255) : Qt.rgba(1, 1, 1, 24 / 255) }
            }
        }
    }

    // Overlay.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: boot.dark ? Qt.rgba(0, 0, 0, 51 / 255) : Qt.rgba(1, 1, 1, 18 / 255) }
            GradientStop { position: 0.5; color: boot.dark ? Qt.rgba(0, 0, 0, 20 / 255) : Qt.rgba(1, 1, 1, 8 / 255) }
            GradientStop { position: 1; color: boot.dark ? Qt.rgba(0, 0, 0, 102 / 255) : Qt.rgba(0.918, 0.949, 1, 38 / 255) }
        }
    }

    Column {
        id: panel
        objectName: "bootPanel"
        width: Math.max(220, Math.min(430, boot.width * 0.76))
        anchors.horizontalCenter: parent.horizontalCenter
        // Vertical alignment 0.9 (wide) or 0.86 of the lower half.
        y: (boot.height - height) / 2 * (1 + (boot.wide ? 0.9 : 0.86))
        spacing: 12

        Text {
            objectName: "bootStatus"
            width: parent.width
            horizontalAlignment: Text.AlignRight
            maximumLineCount: 2
            elide: Text.ElideRight
            wrapMode: Text.Wrap
            text: bootModel.failed ? qsTr("Ошибка загрузки") : bootModel.progress + "%"
            color: boot.dark ? Qt.rgba(1, 1, 1, 0.96) : Qt.rgba(1, 1, 1, 0.92)
            font.pixelSize: 18
            font.weight: Font.Black
            style: Text.Raised
            styleColor: Qt.rgba(0, 0, 0, 136 / 255)
        }

        Rectangle {
            objectName: "bootProgressTrack"
            width: parent.width
            height: 12
            radius: 6
            color: boot.dark ? Qt.rgba(1, 1, 1, 0.18) : Qt.rgba(1, 1, 1, 0.46)
            Rectangle {
                objectName: "bootProgressFill"
                height: parent.height
                radius: parent.radius
                // The width follows the progress at once; only colours animate.
                width: parent.width * bootModel.progress / 100
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop {
                        position: 0
                        color: bootModel.accentColor
                        Behavior on color { ColorAnimation { duration: 100; easing.type: Easing.OutCubic } }
                    }
                    GradientStop {
                        position: 1
                        color: Qt.alpha(bootModel.accentColor, 0.74)
                        Behavior on color { ColorAnimation { duration: 100; easing.type: Easing.OutCubic } }
                    }
                }
            }
        }

        Text {
            objectName: "bootError"
            visible: bootModel.failed
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 6
            elide: Text.ElideRight
            text: qsTr(bootModel.errorText)
            color: boot.dark ? Qt.rgba(1, 1, 1, 0.88) : Qt.rgba(1, 1, 1, 0.82)
            font.pixelSize: 13
        }

        Button {
            objectName: "bootRetry"
            visible: bootModel.failed
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Повторить")
            onClicked: bootModel.retry()
        }
    }
}
