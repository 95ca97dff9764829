import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui

// One free text of the owner with its pencil button.
Column {
    id: field
    property string title
    property string icon
    property string value
    property string emptyText
    property int maximumLines: 2
    signal edit()
    property bool busy: false
    // The TV form of the pencil; the form factor unless a caller says.
    property bool tv: FormFactor.isTv
    readonly property string shownText: field.value.trim().length > 0 ? field.value.trim() : qsTr(field.emptyText)

    spacing: 4
    Item {
        width: field.width
        height: field.tv ? 40 : 32
        AppIcon {
            id: fieldIcon
            anchors.verticalCenter: parent.verticalCenter
            name: field.icon
            size: 18
            color: AppColors.primaryText
        }
        Text {
            anchors.left: fieldIcon.right
            anchors.leftMargin: 8
            anchors.right: edit.left
            anchors.rightMargin: field.tv ? tvEdit.width - edit.width : 0
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr(field.title)
            color: AppColors.surfaceForeground
            font.pixelSize: 14
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
        ToolButton {
            id: edit
            objectName: "profileInfoEdit"
            visible: !field.tv
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            enabled: !field.busy
            contentItem: AppIcon { name: "edit"; size: 18; color: AppColors.surfaceForegroundVariant }
            onClicked: field.edit()
        }
        // On TV the pencil is a remote's focus stop: it grows a little and
        // the profile's list brings it into view, so the focus never sits
        // off screen.
        FocusableTapCard {
            id: tvEdit
            objectName: "profileInfoTvEdit"
            visible: field.tv
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            borderRadius: 20
            focusable: field.tv
            activeFocusOnTab: field.tv
            focusScale: 1.01
            tapAction: field.busy ? null : function() { field.edit(); }
            focusedAction: function() { revealLater.restart(); }
            AppIcon {
                anchors.centerIn: parent
                name: "edit"
                size: 20
                color: AppColors.surfaceForegroundVariant
            }
        }
    }
    // After the next frame, so the list has laid out what took the focus;
    // the timer goes with the field, so a closed screen scrolls nothing.
    Timer {
        id: revealLater
        interval: 0
        onTriggered: field.revealTvEdit()
    }
    NumberAnimation {
        id: revealScroll
        property: "contentY"
        duration: MotionPolicy.animationsEnabled ? 220 : 0
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
    }
    // The nearest list around the field: the one that scrolls it.
    function scrollingAncestor() {
        for (let p = field.parent; p; p = p.parent) {
            if (p.contentItem !== undefined && p.contentY !== undefined && p.contentHeight !== undefined)
                return p;
        }
        return null;
    }
    // The focused pencil slides to 0.12 of the list's height.
    function revealTvEdit() {
        const list = field.scrollingAncestor();
        if (!list || !tvEdit.activeFocus)
            return;
        const top = tvEdit.mapToItem(list.contentItem, 0, 0).y;
        const limit = Math.max(0, list.contentHeight - list.height);
        revealScroll.stop();
        revealScroll.target = list;
        revealScroll.to = Math.max(0, Math.min(top - 0.12 * list.height, limit));
        revealScroll.start();
    }
    Text {
        objectName: "profileInfoText"
        width: field.width
        text: field.shownText
        textFormat: Text.PlainText
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: 13
        wrapMode: Text.Wrap
        maximumLineCount: field.maximumLines
        elide: Text.ElideRight
    }
}
