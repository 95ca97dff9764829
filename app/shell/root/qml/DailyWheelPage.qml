pragma ComponentBehavior: Bound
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

    color: AppColors.pageBackground

    function close(target) {
        if (page.closing)
            return;
        page.closing = true;
        if (target !== undefined && target !== null)
            page.finished(target);
        if (page.StackView.view)
            page.StackView.view.pop();
    }

    Loader {
        anchors.fill: parent
        sourceComponent: page.framed ? framedWheel : wheelAlone
    }

    Component {
        id: wheelAlone
        DailyWheelScreenHolder {
            wheelUrl: page.wheelUrl
            onCloseRequested: page.close(undefined)
        }
    }
    Component {
        id: framedWheel
        DailyWheelPageFrame {
            objectName: "dailyWheelPageFrame"
            isDesktop: page.FormFactor.isDesktop
            navigator: page.StackView.view
            wheelUrl: page.wheelUrl
            onTargetChosen: target => page.close(target)
            onWheelClosed: page.close(undefined)
        }
    }
}
