import QtQuick
import Quorvinel.Core.Ui

// The body of a TV support dialog: a title line (with a back arrow when
// `backName` is set), the content stacked and scrolling when taller than the
// room, and the dialog's actions at the bottom end, which never scroll away;
// Up and Down move through its focusable items.
FocusScope {
    id: body
    property string title: ""
    property string backName: ""
    default property alias content: stack.data
    property alias actions: actionRow.data
    readonly property real contentWidth: body.width
    readonly property real actionsHeight: actionRow.children.length > 0 ? actionRow.implicitHeight + 18 : 0
    signal back()

    implicitHeight: heading.height + 18 + stack.implicitHeight + body.actionsHeight

    function holds(item, within) {
        for (let p = item; p; p = p.parent) {
            if (p === within)
                return true;
        }
        return false;
    }
    function move(forward) {
        const focused = body.Window.activeFocusItem;
        const next = focused ? focused.nextItemInFocusChain(forward) : null;
        if (next && body.holds(next, body)) {
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason);
            if (!body.holds(next, stack))
                return;
            const top = next.mapToItem(scroller.contentItem, 0, 0).y;
            if (top < scroller.contentY)
                scroller.contentY = Math.max(0, top - 8);
            else if (top + next.height > scroller.contentY + scroller.height)
                scroller.contentY = Math.min(scroller.contentHeight - scroller.height, top + next.height - scroller.height + 8);
        }
    }
    Keys.onDownPressed: body.move(true)
    Keys.onUpPressed: body.move(false)
    Keys.onBackPressed: body.back()

    Row {
        id: heading
        spacing: 12
        FocusableTapCard {
            id: backArrow
            objectName: body.backName
            visible: body.backName !== ""
            autofocus: body.backName !== ""
            width: visible ? height : 0
            height: FormFactor.tvScaledAt(FormFactor.tvUiScale, 52, 60, 44)
            borderRadius: 18
            tapAction: body.backName !== "" ? function() { body.back(); } : null
            AppIcon {
                anchors.centerIn: parent
                name: "arrow_back"
                size: FormFactor.tvScaledAt(FormFactor.tvUiScale, 26, 30, 22)
                color: AppColors.surfaceForeground
            }
        }
        Text {
            text: body.title
            color: AppColors.surfaceForeground
            font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 24, 28, 20)
            font.weight: Font.Black
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    AppFlickable {
        id: scroller
        anchors.top: heading.bottom
        anchors.topMargin: 18
        width: body.width
        height: body.height - heading.height - 18 - body.actionsHeight
        contentHeight: stack.implicitHeight
        clip: true
        Column {
            id: stack
            width: scroller.width
            spacing: 14
        }
    }
    Row {
        id: actionRow
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: 12
    }
}
