import QtQuick
import QtQuick.Window
import Quorvinel.Core.Images
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// The header above the window's content on the desktop: the navigation
// buttons, the logo and title, and the window buttons. Hidden in media full
// screen; a bar inside another shows only its content. The bar's empty area
// moves the window; a double click maximises or restores it.
Item {
    id: topBar
    objectName: "desktopTopBar"
    default property alias content: scope.data
    property bool hidden: false
    readonly property bool nested: topBar.AppScopes.underDesktopTopBar
    readonly property bool showsHeader: !topBar.hidden && !topBar.nested
    readonly property real headerHeight: topBar.showsHeader ? 44 : 0

    Rectangle {
        id: header
        objectName: "desktopTopBarHeader"
        visible: topBar.showsHeader
        width: topBar.width
        height: topBar.headerHeight
        color: Qt.alpha(AppColors.pageBackground, 0.98)

        // Below the buttons: the empty area.
        DragHandler {
            id: dragging
            target: null
            grabPermissions: PointerHandler.CanTakeOverFromAnything
            onActiveChanged: {
                const win = topBar.Window.window;
                if (win && dragging.active)
                    win.startSystemMove();
            }
        }
        TapHandler {
            onDoubleTapped: captionBar.toggleMaximised()
        }

        Row {
            id: navigation
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            CooldownIconButton {
                objectName: "desktopTopBarHome"
                icon: "home"
                label: qsTr("Главная")
                onActivated: DesktopNavigation.home()
            }
            CooldownIconButton {
                objectName: "desktopTopBarBack"
                icon: "arrow_back"
                label: qsTr("Назад")
                hasAction: DesktopNavigation.canGoBack
                onActivated: DesktopNavigation.back()
            }
            CooldownIconButton {
                objectName: "desktopTopBarRefresh"
                icon: "refresh"
                label: qsTr("Обновить")
                cooldown: 5000
                onActivated: DesktopNavigation.requestRefresh()
            }
            CooldownIconButton {
                objectName: "desktopTopBarForward"
                icon: "arrow_forward"
                label: qsTr("Вперёд")
                hasAction: DesktopNavigation.canGoForward
                onActivated: DesktopNavigation.forward()
            }
        }

        Row {
            anchors.left: navigation.right
            anchors.leftMargin: 10
            anchors.right: captionBar.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 9
            RoundedClip {
                objectName: "desktopTopBarLogoClip"
                width: 23
                height: 23
                radius: 7
                Image {
                    objectName: "desktopTopBarLogo"
                    anchors.fill: parent
                    source: "qrc:/assets/logo/logo.png"
                    fillMode: Image.PreserveAspectCrop
                    sourceSize.width: 46
                    sourceSize.height: 46
                    smooth: true
                }
            }
            Text {
                objectName: "desktopTopBarTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, parent.width - 23 - 9)
                text: "Quorvinel"
                textFormat: Text.PlainText
                font.pointSize: 10.125  // 13.5 logical pixels (pixel sizes are whole)
                font.weight: Font.ExtraBold
                color: AppColors.surfaceForeground
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        DesktopCaptionBar {
            id: captionBar
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: AppColors.outlineVariant
        }
    }

    // The content, marked as having the header above it.
    DesktopTopBarScope {
        id: scope
        objectName: "desktopTopBarContent"
        y: topBar.headerHeight
        width: topBar.width
        height: Math.max(0, topBar.height - topBar.headerHeight)
    }
}
