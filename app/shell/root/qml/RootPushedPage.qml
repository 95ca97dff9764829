pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The frame of a page the root pushes over itself: the screen registered
// under the page's name, or (in tests) a stand-in with a title, optional
// choices that close the page with a value, and a close button.
Rectangle {
    id: page
    property string title
    // [{ label, value }]: each closes the page with its value.
    property var choices: []
    // Called once with the chosen value, or -1 when closed without one.
    property var onClosedWith: null
    property bool closing: false
    // The page's own view, shown inside this frame above the choices; its
    // back action closes the page without a value.
    property string contentUrl
    // Handed to the page's own view when it loads.
    property var contentProperties: ({})
    // Lines the stand-in shows: what the page was handed.
    property var inputs: []
    // The page's name and inputs, so the same push twice opens one page.
    property string pushKey
    // The chosen value, for whoever pushed the page from C++.
    signal finished(var value)

    color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground

    function close(value) {
        if (page.closing)
            return;
        page.closing = true;
        const done = page.onClosedWith;
        if (value !== -1)
            page.finished(value);
        if (page.StackView.view)
            page.StackView.view.pop();
        if (done)
            done(value);
    }

    Loader {
        id: content
        objectName: "pushedPageContent"
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: choiceBar.top }
        active: page.contentUrl.length > 0
        Component.onCompleted: {
            if (page.contentUrl.length > 0)
                content.setSource(page.contentUrl, page.contentProperties);
        }
        onLoaded: {
            if ("onClose" in content.item)
                content.item.onClose = function() { page.close(-1); };
            if ("onFinished" in content.item)
                content.item.onFinished = function(value) { page.close(value); };
            // A screen that asks to be closed (a left or deleted chat).
            if (typeof content.item["closeRequested"] === "function")
                content.item["closeRequested"].connect(function() { page.close(-1); });
        }
    }

    // The main navigation under the page's own view.
    Row {
        id: choiceBar
        anchors { bottom: parent.bottom; horizontalCenter: parent.horizontalCenter; bottomMargin: content.active ? 8 : 0 }
        height: content.active ? implicitHeight : 0
        visible: content.active
        spacing: 8
        Repeater {
            model: content.active ? page.choices : []
            delegate: Button {
                id: barButton
                required property var modelData
                text: barButton.modelData.label
                onClicked: page.close(barButton.modelData.value)
            }
        }
    }

    Column {
        anchors.centerIn: parent
        visible: !content.active
        spacing: 12
        Text {
            objectName: "pushedPageTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: page.title
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 24
            font.weight: Font.Black
        }
        Repeater {
            model: page.inputs
            delegate: Text {
                id: inputLine
                required property var modelData
                anchors.horizontalCenter: parent.horizontalCenter
                text: String(inputLine.modelData)
                textFormat: Text.PlainText
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 14
            }
        }
        Repeater {
            model: page.choices
            delegate: Button {
                id: choiceButton
                required property var modelData
                anchors.horizontalCenter: parent.horizontalCenter
                text: choiceButton.modelData.label
                onClicked: page.close(choiceButton.modelData.value)
            }
        }
        Button {
            objectName: "pushedPageClose"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Закрыть")
            onClicked: page.close(-1)
        }
    }
}
