import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell

// The daily wheel as its own page: the wheel alone on phones, framed by the
// root's navigation on tablets and the desktop. Choosing a sidebar entry
// closes the page with its DailyWheelRootTarget (finished); closing the
// wheel closes the page without one.
Rectangle {
    id: page
    objectName: "dailyWheelPage"
    // The wheel's view; empty: a stand-in.
    property url wheelUrl
    readonly property bool framed: page.FormFactor.isDesktop || page.FormFactor.isTablet
    property bool closing: false
    signal finished(var value)

    color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground

    function close(target) {
        if (page.closing)
            return;
        page.closing = true;
        if (target !== undefined && target !== null)
            page.finished(target);
        if (page.StackView.view)
            page.StackView.view.pop();
    }

    function closeWithout() {
        page.close(undefined);
    }

    // Made with its values, so the frame starts knowing its form factor.
    Loader {
        id: body
        anchors.fill: parent
        Component.onCompleted: {
            if (page.framed) {
                body.setSource(Qt.resolvedUrl("DailyWheelPageFrame.qml"), {
                    objectName: "dailyWheelPageFrame",
                    isDesktop: page.FormFactor.isDesktop,
                    navigator: page.StackView.view,
                    wheelUrl: page.wheelUrl
                });
            } else {
                body.setSource("qrc:/Quorvinel/Shell/DailyWheelScreenHolder.qml", { wheelUrl: page.wheelUrl });
            }
        }
        onLoaded: {
            const frame = body.item as DailyWheelPageFrame;
            if (frame) {
                frame.targetChosen.connect(page.close);
                frame.wheelClosed.connect(page.closeWithout);
                return;
            }
            const holder = body.item as DailyWheelScreenHolder;
            if (holder)
                holder.closeRequested.connect(page.closeWithout);
        }
    }
}
