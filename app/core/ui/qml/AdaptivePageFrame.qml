import QtQuick
import Quorvinel.Core.Ui

// Centres a page body under a maximum width on TV and, when `desktop` is
// set, on the desktop; phones and tablets get the body unchanged. The
// padding (the form factor's page padding unless given) lies inside the
// width; on the desktop the space beside the page is painted.
Item {
    id: frame
    default property alias content: body.data
    property real maximumWidth: 1320
    property bool desktop: false
    // Explicit padding replaces the form factor's entirely.
    property bool customPadding: false
    property real leftPadding: 0
    property real topPadding: 0
    property real rightPadding: 0
    property real bottomPadding: 0

    readonly property bool applies: frame.FormFactor.isTv || (frame.desktop && frame.FormFactor.isDesktop)
    readonly property real padLeft: !frame.applies ? 0
                                    : (frame.customPadding ? frame.leftPadding : frame.FormFactor.pagePaddingHorizontal)
    readonly property real padRight: !frame.applies ? 0
                                     : (frame.customPadding ? frame.rightPadding : frame.FormFactor.pagePaddingHorizontal)
    readonly property real padTop: !frame.applies ? 0
                                   : (frame.customPadding ? frame.topPadding : frame.FormFactor.pagePaddingVertical)
    readonly property real padBottom: !frame.applies ? 0
                                      : (frame.customPadding ? frame.bottomPadding : frame.FormFactor.pagePaddingVertical)
    // The padded page's width: 0..maximumWidth, the padding inside it.
    readonly property real pageWidth: !frame.applies ? frame.width
                                      : Math.max(0, Math.min(frame.width, frame.maximumWidth))

    // The body's box in the frame, for a page that lays out its own parts in it.
    readonly property rect bodyBox: Qt.rect(body.x, body.y, body.width, body.height)

    implicitHeight: body.childrenRect.height + frame.padTop + frame.padBottom

    Rectangle {
        objectName: "adaptivePageFrameFill"
        anchors.fill: parent
        visible: frame.applies && !frame.FormFactor.isTv
        color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground
    }

    Item {
        id: body
        objectName: "adaptivePageFrameBody"
        x: (frame.width - frame.pageWidth) / 2 + frame.padLeft
        y: frame.padTop
        width: Math.max(0, frame.pageWidth - frame.padLeft - frame.padRight)
        height: Math.max(0, frame.height - frame.padTop - frame.padBottom)
    }
}
