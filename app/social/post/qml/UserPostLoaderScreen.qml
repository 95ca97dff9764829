import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Social.Post

// A post opened by its id: "Открываем пост...", then the post page inside
// this page, or the error page with "Назад".
Rectangle {
    id: loaderPage
    objectName: "userPostLoaderScreen"
    property real postId: 0
    // What a notice hands over with the id; the page loads the post itself.
    property string postTitle
    property bool dashboard: false
    // Set by a frame that shows this page inside itself: closes the frame.
    property var onClose: null
    readonly property UserPostLoaderScreenState loaderState: loading
    color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground

    function closePage() {
        const close = loaderPage.onClose;
        if (close)
            close();
        else if (loaderPage.StackView.view)
            loaderPage.StackView.view.pop();
    }
    // The root's back (Escape, Alt+Left) leaves through the post page, so
    // what changed on it is handed back.
    function systemBack() {
        if (loading.phase === "loaded")
            shownPost.postState.closeWithResult();
        else
            loaderPage.closePage();
    }

    UserPostLoaderScreenState {
        id: loading
        postId: loaderPage.postId
    }

    Column {
        anchors.centerIn: parent
        spacing: 12
        visible: loading.phase !== "loaded"
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: loading.phase === "loading"
            running: visible
        }
        Text {
            objectName: "userPostLoaderText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: loading.phase === "loading" ? qsTr("Открываем пост...") : qsTr("Не удалось открыть пост")
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 16
            font.bold: loading.phase === "failed"
        }
        Text {
            objectName: "userPostLoaderDetails"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: loading.phase === "failed"
            text: loading.errorDetails
            textFormat: Text.PlainText
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 13
        }
        Button {
            objectName: "userPostLoaderBack"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: loading.phase === "failed"
            text: qsTr("Назад")
            highlighted: true
            onClicked: loaderPage.closePage()
        }
    }

    UserPostScreen {
        id: shownPost
        objectName: "userPostLoaderPost"
        anchors.fill: parent
        visible: loading.phase === "loaded"
        post: loading.post
        pageHost: loaderPage
        closeAction: function() { loaderPage.closePage(); }
    }
}
