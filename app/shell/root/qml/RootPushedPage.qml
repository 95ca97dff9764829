pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// Stands in for a page the root pushes over itself (settings, the daily
// wheel on phones, the messages hub): a title, optional choices that close
// the page with a value, and a close button.
Rectangle {
    id: page
    property string title
    // [{ label, value }]: each closes the page with its value.
    property var choices: []
    // Called once with the chosen value, or -1 when closed without one.
    property var onClosedWith: null
    property bool closing: false

    color: AppColors.pageBackground

    function close(value) {
        if (page.closing)
            return;
        page.closing = true;
        const done = page.onClosedWith;
        if (page.StackView.view)
            page.StackView.view.pop();
        if (done)
            done(value);
    }

    Column {
        anchors.centerIn: parent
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
